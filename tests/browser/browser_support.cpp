/*
 * Helpers for the browser tests: they make pictures, set and read file times, count folder entries
 * and give up capabilities for a while. The writers of plain pictures and times throw on failure,
 * so a broken setup can't pass for a test result.
 */
#include "tests/browser/browser_support.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "tests/support/dib_builders.h"

void WriteJpegPicture(const std::filesystem::path& file, int width, int height, int quality)
{
    const ImageBlock picture = MakeDib24(width, height, [](int x, int y) {
        return Rgb{(x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255};
    });
    if (!ImgKitJpegFileSave(file, picture, "", "", quality, 0))
        throw std::runtime_error("cannot write " + file.string());
}

void SetModified(const std::filesystem::path& file, std::time_t when)
{
    // Access and modification time both become when, to the whole second; for a symbolic link it
    // is the link's own time that changes.
    const timespec times[2] = {{when, 0}, {when, 0}};
    if (::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        throw std::runtime_error("cannot set the time of " + file.string());
}

std::time_t ModifiedOf(const std::filesystem::path& file)
{
    struct stat st {};
    // Follows symbolic links, unlike SetModified; 0 stands for a file that can't be read.
    if (::stat(file.c_str(), &st) != 0) return 0;
    return st.st_mtim.tv_sec;
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime work out whether summer time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

int FileCount(const std::filesystem::path& folder)
{
    int n = 0;
    // Counts subfolders and hidden files too, but doesn't go into subfolders.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

namespace {

// With these in effect, root passes permission checks that would stop an ordinary user.
constexpr unsigned kDropped = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

} // namespace

PermissionsApply::PermissionsApply()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return;
    saved_[0] = data[0].effective;
    saved_[1] = data[1].effective;
    // All three capability numbers are below 32, so only the first word changes. The permitted set
    // is left alone, which is what allows the destructor to raise them again.
    data[0].effective &= ~kDropped;
    changed_ = ::syscall(SYS_capset, &header, data) == 0;
}

PermissionsApply::~PermissionsApply()
{
    if (!changed_) return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // Reads the current sets again, so that only the effective words are put back.
    if (::syscall(SYS_capget, &header, data) != 0) return;
    data[0].effective = saved_[0];
    data[1].effective = saved_[1];
    ::syscall(SYS_capset, &header, data);
}

bool WriteTiffWithOversizedXmp(const std::filesystem::path& file)
{
    PhotoMetadata meta;
    // The label alone takes 100000 bytes, more than a 16-bit length can hold.
    meta.xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Label=\"" +
        std::string(100000, 'L') + "\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    std::string dropped;
    // True only if the file was saved and no metadata was reported as dropped.
    return SavePictureWithMetadata(file, MakeDib24(16, 12, Rgb{90, 120, 150}), meta, PictureFileFormat::Tiff, 0,
                                   MetadataPolicy::Keep, "", "", dropped) &&
           dropped.empty();
}
