#include "services/spi_loader.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string_view>
#include <utility>

#include "services/data_folder.h"
#include "imagekit/unique_fd.h"

namespace {

thread_local std::string lastPluginError;

ImageBlock Refused(std::string reason)
{
    lastPluginError = std::move(reason);
    return {};
}

bool Failed(std::string reason)
{
    lastPluginError = std::move(reason);
    return false;
}

// --- the allocator offered to plug-ins ---------------------------------------------------------

// Blocks the host allocator gave out during the current plug-in call: address -> the size asked
// for. Underneath they are malloc blocks (so free() takes them), rounded up the way an allocator's
// spare bytes are, so that only the recorded size measures them.
struct HostBlocks {
    std::mutex mutex;
    std::map<std::uintptr_t, std::size_t> sizes;
};

HostBlocks& Recorded()
{
    static HostBlocks blocks;
    return blocks;
}

constexpr std::size_t kHostGranule = 64;

void* HostAllocate(std::size_t bytes)
{
    if (bytes == 0 || bytes > std::size_t{1} << 40) return nullptr;
    void* block = std::malloc((bytes + kHostGranule - 1) / kHostGranule * kHostGranule);
    if (!block) return nullptr;
    HostBlocks& r = Recorded();
    const std::lock_guard lock(r.mutex);
    try {
        r.sizes[reinterpret_cast<std::uintptr_t>(block)] = bytes;
    } catch (const std::bad_alloc&) {
        std::free(block);
        return nullptr;
    }
    return block;
}

void HostRelease(void* block)
{
    if (!block) return;
    {
        HostBlocks& r = Recorded();
        const std::lock_guard lock(r.mutex);
        r.sizes.erase(reinterpret_cast<std::uintptr_t>(block));
    }
    std::free(block);
}

// After each plug-in call: a host block the plug-in did not hand back and later freed with free()
// must not lend its size to a malloc block that reuses the address.
void ForgetHostBlocks()
{
    HostBlocks& r = Recorded();
    const std::lock_guard lock(r.mutex);
    r.sizes.clear();
}

// The recorded block that holds p: its start and size; start 0 when p is not in one.
struct HostBlock {
    std::uintptr_t start = 0;
    std::size_t size = 0;
};

HostBlock FindHostBlock(const std::map<std::uintptr_t, std::size_t>& sizes, const void* p)
{
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    auto next = sizes.upper_bound(at);
    if (p == nullptr || next == sizes.begin()) return {};
    --next;
    if (at - next->first >= next->second) return {};
    return {next->first, next->second};
}

// The two blocks of one GetPicture answer, taken over from the plug-in: every distinct block is
// freed once, whatever the plug-in made of them, and the sizes are known exactly for host blocks
// (malloc_usable_size, which counts spare bytes, for the others). A block that is the other one,
// or lies inside it, is refused.
class HandedBlocks {
public:
    HandedBlocks(void* info, void* bits);
    ~HandedBlocks()
    {
        for (void* block : owned_) std::free(block);
    }
    HandedBlocks(const HandedBlocks&) = delete;
    HandedBlocks& operator=(const HandedBlocks&) = delete;

    std::size_t infoSize = 0, bitsSize = 0;
    std::string refusal; // empty when the header and the pixels are blocks of their own

private:
    std::vector<void*> owned_;
};

HandedBlocks::HandedBlocks(void* info, void* bits)
{
    owned_.reserve(2);
    if (!info && !bits) return;
    if (info == bits) {
        refusal = "the plug-in returned one block for both the header and the pixels";
        owned_.push_back(info);
        return;
    }
    HostBlock hostInfo, hostBits;
    {
        HostBlocks& r = Recorded();
        const std::lock_guard lock(r.mutex);
        hostInfo = FindHostBlock(r.sizes, info);
        hostBits = FindHostBlock(r.sizes, bits);
        // Ours now: the plug-in's release must not free them again.
        if (hostInfo.start) r.sizes.erase(hostInfo.start);
        if (hostBits.start) r.sizes.erase(hostBits.start);
    }
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    if (hostInfo.start || hostBits.start) {
        if (hostInfo.start && hostInfo.start == hostBits.start) {
            refusal = "the plug-in's header and pixels share one block";
            owned_.push_back(reinterpret_cast<void*>(hostInfo.start));
            return;
        }
        // A pointer into a block it did not hand over is not ours to free.
        const bool infoInside = hostInfo.start && hostInfo.start != at(info);
        const bool bitsInside = hostBits.start && hostBits.start != at(bits);
        if (info && !infoInside) owned_.push_back(info);
        if (bits && !bitsInside) owned_.push_back(bits);
        if (infoInside || bitsInside) {
            refusal = "the plug-in returned a pointer into the middle of a block";
            return;
        }
        infoSize = hostInfo.start ? hostInfo.size : info ? ::malloc_usable_size(info) : 0;
        bitsSize = hostBits.start ? hostBits.size : bits ? ::malloc_usable_size(bits) : 0;
        return;
    }
    // Two malloc blocks. If one lies inside the other, the lower one is its start (a block starts
    // at or before every pointer into it): measure that one first, and never the inner pointer.
    if (!info || !bits) {
        owned_.push_back(info ? info : bits);
        (info ? infoSize : bitsSize) = ::malloc_usable_size(info ? info : bits);
        return;
    }
    void* lower = at(info) < at(bits) ? info : bits;
    void* upper = lower == info ? bits : info;
    owned_.push_back(lower);
    const std::size_t lowerSize = ::malloc_usable_size(lower);
    if (at(upper) - at(lower) < lowerSize) {
        refusal = "the plug-in's header and pixels share one block";
        return;
    }
    owned_.push_back(upper);
    const std::size_t upperSize = ::malloc_usable_size(upper);
    infoSize = lower == info ? lowerSize : upperSize;
    bitsSize = lower == bits ? lowerSize : upperSize;
}

// True for the user's own private group (same name as the user, no other members): with the umask
// 002 such systems use, group-writable files are still the user's alone.
bool OwnPrivateGroup(gid_t gid)
{
    static const gid_t privateGroup = [] {
        std::vector<char> buffer(1 << 16);
        passwd user{};
        passwd* userFound = nullptr;
        group own{};
        group* groupFound = nullptr;
        if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size() / 2, &userFound) != 0 || !userFound)
            return static_cast<gid_t>(-1);
        if (::getgrgid_r(user.pw_gid, &own, buffer.data() + buffer.size() / 2, buffer.size() / 2, &groupFound) != 0 ||
            !groupFound || std::strcmp(own.gr_name, user.pw_name) != 0 || (own.gr_mem && own.gr_mem[0]))
            return static_cast<gid_t>(-1);
        return own.gr_gid;
    }();
    return gid == privateGroup && gid != static_cast<gid_t>(-1);
}

// True when the file's POSIX access ACL lets another user or a shared group write it (the mode
// bits show only the mask of such entries, so a private group hides them). Linux keeps the ACL in
// system.posix_acl_access: a 4-byte version 2, then 8-byte entries (tag, permissions, id),
// little-endian. An ACL that cannot be read or understood counts as writable.
bool AclLetsOthersWrite(int fd, const struct stat& st)
{
    constexpr const char* kAcl = "system.posix_acl_access";
    std::vector<std::uint8_t> acl(4 + 8 * 32);
    ssize_t got = ::fgetxattr(fd, kAcl, acl.data(), acl.size());
    if (got < 0 && errno == ERANGE) {
        const ssize_t size = ::fgetxattr(fd, kAcl, nullptr, 0);
        if (size < 0 || size > (1 << 16)) return true;
        acl.resize(static_cast<std::size_t>(size));
        got = ::fgetxattr(fd, kAcl, acl.data(), acl.size());
    }
    if (got < 0) return errno != ENODATA && errno != ENOTSUP; // no ACL: the mode bits say it all
    const std::size_t size = static_cast<std::size_t>(got);
    const auto u16 = [&acl](std::size_t at) { return static_cast<unsigned>(acl[at] | acl[at + 1] << 8); };
    const auto u32 = [&acl](std::size_t at) {
        return static_cast<std::uint32_t>(acl[at]) | static_cast<std::uint32_t>(acl[at + 1]) << 8 |
               static_cast<std::uint32_t>(acl[at + 2]) << 16 | static_cast<std::uint32_t>(acl[at + 3]) << 24;
    };
    if (size < 4 || (size - 4) % 8 != 0 || u32(0) != 2) return true;
    enum : unsigned { kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10, kWrite = 0x02 };
    unsigned mask = 7;
    for (std::size_t at = 4; at < size; at += 8)
        if (u16(at) == kMask) mask = u16(at + 2);
    for (std::size_t at = 4; at < size; at += 8) {
        const unsigned tag = u16(at), write = u16(at + 2) & mask & kWrite;
        const std::uint32_t id = u32(at + 4);
        if (!write) continue;
        if (tag == kUser && id != ::geteuid() && id != 0) return true;
        if (tag == kGroup && !OwnPrivateGroup(static_cast<gid_t>(id))) return true;
        if (tag == kGroupObj && !OwnPrivateGroup(st.st_gid)) return true;
    }
    return false;
}

// Another user could change what we would load: someone else owns it (root excepted), everyone may
// write it, a group with other members may, or an ACL entry lets another user or group write it.
bool WritableByOthers(int fd, const struct stat& st)
{
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return true;
    if ((st.st_mode & S_IWOTH) != 0) return true;
    if ((st.st_mode & S_IWGRP) != 0 && !OwnPrivateGroup(st.st_gid)) return true;
    return AclLetsOthersWrite(fd, st);
}

// One stderr line per refused path and run: reloading the same folder does not repeat it.
void ReportRefused(const std::string& path, std::string_view what)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard lock(mutex);
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "kumirona: %s %s can be written by other users; it is not loaded\n", what.data(),
                 path.c_str());
}

bool EndsWithSpi(std::string_view name)
{
    if (name.size() <= 4) return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] | 0x20) == 's' && (tail[2] | 0x20) == 'p' && (tail[3] | 0x20) == 'i';
}

std::string UpperExtension(const std::filesystem::path& file)
{
    std::string ext = file.extension().string();
    if (ext.size() > 15) ext.resize(15);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

// The file's first bytes, zero-filled; false for anything but a readable regular file (a FIFO or
// a device must not block or be touched).
bool ReadHeader(const std::filesystem::path& file, std::array<char, SUSIE_HEADER_BYTES>& header)
{
    header.fill(0);
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::size_t done = 0;
    while (done < header.size()) {
        const ssize_t got = ::read(fd.get(), header.data() + done, header.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

template <class Fn>
void Bind(void* module, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(::dlsym(module, name));
}

} // namespace

ImageBlock DibFromPluginBlocks(const void* info, std::size_t infoSize, const void* bits, std::size_t bitsSize,
                               int expectWidth, int expectHeight)
{
    BitmapInfoHeader h{};
    if (!info || !bits || infoSize < sizeof h) return Refused("the plug-in returned no picture");
    std::memcpy(&h, info, sizeof h);
    const int depth = h.biBitCount;
    if (h.biSize < sizeof h || h.biSize > infoSize) return Refused("the plug-in's picture header is damaged");
    if (h.biCompression != 0 || (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32))
        return Refused("the plug-in returned an unsupported kind of picture");
    if (!DibSizeAllowed(h.biWidth, h.biHeight))
        return Refused("the plug-in returned a picture of " + std::to_string(h.biWidth) + " x " +
                       std::to_string(h.biHeight) + " pixels");
    if (expectWidth != 0 && (h.biWidth != expectWidth || h.biHeight != expectHeight))
        return Refused("the plug-in's picture does not have the size it announced");
    const std::int64_t maxEntries = depth <= 8 ? std::int64_t{1} << depth : 256;
    const std::int64_t entries = h.biClrUsed != 0 ? h.biClrUsed : depth <= 8 ? maxEntries : 0;
    if (entries > maxEntries || h.biSize + entries * 4 > static_cast<std::int64_t>(infoSize))
        return Refused("the plug-in's colour table is damaged");
    const std::int64_t need = DibStride(h.biWidth, depth) * h.biHeight;
    if (need > static_cast<std::int64_t>(bitsSize) || (h.biSizeImage != 0 && h.biSizeImage < need))
        return Refused("the plug-in returned fewer bytes than its picture needs");

    // Palette pictures get a full table, so an index past the plug-in's entries still names a colour.
    ImageBlock out = NewDib(h.biWidth, h.biHeight, depth, depth <= 8 ? static_cast<int>(maxEntries) : 0);
    if (!out) return Refused("out of memory");
    const auto* table = static_cast<const std::uint8_t*>(info) + h.biSize;
    if (depth <= 8) {
        for (std::int64_t i = 0; i < entries; ++i) {
            RgbQuad& q = out.ColorTable()[i];
            q.rgbBlue = table[i * 4];
            q.rgbGreen = table[i * 4 + 1];
            q.rgbRed = table[i * 4 + 2];
            q.rgbReserved = 0;
        }
    }
    std::memcpy(out.Bits(), bits, static_cast<std::size_t>(need));
    out.Header()->biXPelsPerMeter = std::max(h.biXPelsPerMeter, 0);
    out.Header()->biYPelsPerMeter = std::max(h.biYPelsPerMeter, 0);
    return out;
}

TSpi_plugin::TSpi_plugin(TSpi_plugin&& o) noexcept
{
    *this = std::move(o);
}

TSpi_plugin& TSpi_plugin::operator=(TSpi_plugin&& o) noexcept
{
    if (this != &o) {
        if (module) ::dlclose(module);
        module = std::exchange(o.module, nullptr);
        fileName = std::move(o.fileName);
        IsSupported = std::exchange(o.IsSupported, nullptr);
        GetPictureInfo = std::exchange(o.GetPictureInfo, nullptr);
        GetPicture = std::exchange(o.GetPicture, nullptr);
        GetPreview = std::exchange(o.GetPreview, nullptr);
        GetArchiveInfo = std::exchange(o.GetArchiveInfo, nullptr);
        GetFile = std::exchange(o.GetFile, nullptr);
    }
    return *this;
}

TSpi_plugin::~TSpi_plugin()
{
    if (module) ::dlclose(module);
}

void TSpiload::LoadPlugins(const std::string& folder)
{
    chosen_ = nullptr;
    bitmap_ = {};
    plugins_.clear();
    folder_ = folder;
    loaded_ = true;
    lastError_.clear();

    const std::string shown = folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (dir.get() < 0 || ::fstat(dir.get(), &st) != 0) return; // no such folder: no plug-ins
    if (WritableByOthers(dir.get(), st)) {
        ReportRefused(shown, "plug-in folder");
        return;
    }
    std::vector<std::string> names;
    if (DIR* list = ::fdopendir(::dup(dir.get()))) {
        while (const dirent* entry = ::readdir(list))
            if (EndsWithSpi(entry->d_name)) names.emplace_back(entry->d_name);
        ::closedir(list);
    }
    // Name order, so "the one found first" does not depend on the file system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // Look before opening: a symlink to a device or a FIFO is never opened.
        if (::fstatat(dir.get(), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        const std::string path = shown + "/" + name;
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) continue;
        const std::string real = resolved;
        std::free(resolved);
        const UniqueFd file(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // The file and the folder it really lives in (a symlink may lead elsewhere) must be safe
        // from other users, so that what is checked here is what dlopen maps.
        struct stat home {};
        const UniqueFd parent(
            ::open(std::filesystem::path(real).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (WritableByOthers(file.get(), st) || parent.get() < 0 || ::fstat(parent.get(), &home) != 0 ||
            WritableByOthers(parent.get(), home)) {
            ReportRefused(path, "plug-in");
            continue;
        }
        char magic[4] = {};
        if (::pread(file.get(), magic, sizeof magic, 0) != 4 || std::memcmp(magic,
                                                                            "\x7f"
                                                                            "ELF",
                                                                            4) != 0)
            continue;
        // By its real path: dlopen knows a module by its name, so one name must mean one file.
        TSpi_plugin plugin;
        plugin.module = ::dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!plugin.module) {
            const char* why = ::dlerror();
            lastError_ = path + ": " + (why ? why : "cannot be loaded");
            continue;
        }
        plugin.fileName = name;
        Bind(plugin.module, "IsSupported", plugin.IsSupported);
        Bind(plugin.module, "GetPictureInfo", plugin.GetPictureInfo);
        Bind(plugin.module, "GetPicture", plugin.GetPicture);
        Bind(plugin.module, "GetPreview", plugin.GetPreview);
        Bind(plugin.module, "GetArchiveInfo", plugin.GetArchiveInfo);
        Bind(plugin.module, "GetFile", plugin.GetFile);
        if (!plugin.IsSupported || !plugin.GetPicture) {
            lastError_ = path + ": not an import plug-in";
            continue; // the module is closed with the record
        }
        SusieSetHostAllocator setAllocator = nullptr;
        Bind(plugin.module, "SetHostAllocator", setAllocator);
        if (setAllocator) setAllocator(HostAllocate, HostRelease);
        plugins_.push_back(std::move(plugin));
    }
}

bool TSpiload::FindPluginFor(const std::filesystem::path& fileName)
{
    extension_ = UpperExtension(fileName);
    fileName_ = fileName;
    chosen_ = nullptr;
    colorDepth_ = 0;
    std::array<char, SUSIE_HEADER_BYTES> header{};
    if (plugins_.empty() || !ReadHeader(fileName, header)) return false;
    for (const TSpi_plugin& plugin : plugins_) {
        std::array<char, SUSIE_HEADER_BYTES> copy = header; // a plug-in may scribble on its buffer
        if (plugin.IsSupported(fileName.c_str(), reinterpret_cast<std::intptr_t>(copy.data())) != 0) {
            chosen_ = &plugin;
            return true;
        }
    }
    return false;
}

bool TSpiload::PictureInfo(ImgKitFileInfo& info)
{
    if (!chosen_) return Failed("no plug-in reads the file");
    if (!chosen_->GetPictureInfo) return Failed("the plug-in cannot describe the picture");
    SusiePictureInfo answer{};
    const int result = chosen_->GetPictureInfo(fileName_.c_str(), 0, SUSIE_INPUT_FILE, &answer);
    std::free(answer.hInfo);
    ForgetHostBlocks();
    if (result != SUSIE_SUCCESS) return Failed("the plug-in cannot read the file (" + std::to_string(result) + ")");
    if (!DibSizeAllowed(answer.width, answer.height))
        return Failed("the plug-in announced a picture of " + std::to_string(answer.width) + " x " +
                      std::to_string(answer.height) + " pixels");
    colorDepth_ = answer.colorDepth;
    info.format = "plug-in " + chosen_->fileName;
    info.width = answer.width;
    info.height = answer.height;
    info.bitCount = answer.colorDepth;
    return true;
}

bool TSpiload::DecodeToBitmap()
{
    bitmap_ = {};
    if (!chosen_) return Failed("no plug-in reads the file");
    // The platform's own loader for .BMP and the Windows metafile kinds has no counterpart here:
    // the kit already tried those, so the plug-in decodes every file it accepted.
    ImgKitFileInfo announced;
    if (chosen_->GetPictureInfo && !PictureInfo(announced)) return false;
    void* info = nullptr;
    void* bits = nullptr;
    const int result = chosen_->GetPicture(fileName_.c_str(), 0, SUSIE_INPUT_FILE, &info, &bits, nullptr, 0);
    const HandedBlocks blocks(info, bits);
    ForgetHostBlocks();
    if (result != SUSIE_SUCCESS) {
        lastError_ = fileName_.string() + ": the plug-in failed (" + std::to_string(result) + ")";
        return Failed("the plug-in cannot read the file (" + std::to_string(result) + ")");
    }
    if (!blocks.refusal.empty()) {
        lastError_ = fileName_.string() + ": " + blocks.refusal;
        return Failed(blocks.refusal);
    }
    bitmap_ = DibFromPluginBlocks(info, blocks.infoSize, bits, blocks.bitsSize, announced.width, announced.height);
    if (!bitmap_) lastError_ = fileName_.string() + ": " + lastPluginError;
    return static_cast<bool>(bitmap_);
}

namespace {

struct SharedLoader {
    std::mutex mutex;
    TSpiload loader;
    std::string folder;
    bool folderSet = false;
};

SharedLoader& Shared()
{
    static SharedLoader shared;
    return shared;
}

// Caller holds the lock.
TSpiload& Ready(SharedLoader& s)
{
    if (!s.folderSet) {
        s.folder = PluginFolder();
        s.folderSet = true;
    }
    if (!s.loader.Loaded() || s.loader.Folder() != s.folder) s.loader.LoadPlugins(s.folder);
    return s.loader;
}

} // namespace

const std::string& PluginLastError()
{
    return lastPluginError;
}

void UsePluginFolder(const std::string& folder)
{
    SharedLoader& s = Shared();
    const std::lock_guard lock(s.mutex);
    s.folder = folder;
    s.folderSet = true;
}

void ReloadPlugins(const std::string& folder)
{
    SharedLoader& s = Shared();
    const std::lock_guard lock(s.mutex);
    s.folder = folder;
    s.folderSet = true;
    s.loader.LoadPlugins(folder);
}

ImageBlock LoadPictureWithPlugins(const std::filesystem::path& file, const std::function<void()>& accepted)
{
    SharedLoader& s = Shared();
    const std::lock_guard lock(s.mutex);
    TSpiload& loader = Ready(s);
    if (!loader.FindPluginFor(file)) return Refused("no plug-in reads the file");
    if (accepted) accepted();
    if (!loader.DecodeToBitmap()) return {};
    ImageBlock picture = ImgKitConvertColor(std::move(loader.Bitmap()), 24, 0, 0, "", "");
    loader.ReleaseBitmap();
    if (!picture || picture.BitCount() != 24) return Refused("out of memory");
    return picture;
}

bool PluginFileInfo(const std::filesystem::path& file, ImgKitFileInfo& info)
{
    SharedLoader& s = Shared();
    const std::lock_guard lock(s.mutex);
    TSpiload& loader = Ready(s);
    if (!loader.FindPluginFor(file)) return Failed("no plug-in reads the file");
    if (!loader.PictureInfo(info)) return false;
    info.bitCount = 24;
    return true;
}
