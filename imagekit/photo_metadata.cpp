// Shooting information: found in the file by our own walk over its segments, chunks or boxes
// (nothing is handed to the metadata library that we have not located and bounded ourselves),
// the EXIF structure checked before libexiv2 parses it, and written back by libexiv2 into the
// bytes our own encoders made. libexiv2 throws; every call into it is caught here.

// libexiv2 0.27's public types are std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "imagekit/photo_metadata.h"

#include <zlib.h>

#include <exiv2/exiv2.hpp>
#include <webp/mux.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "imagekit/colour_profile.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/orientation.h"

namespace kit {
void HeifReadMetadata(Bytes data, PhotoMetadata& meta);
void JxlReadMetadata(Bytes data, PhotoMetadata& meta);
} // namespace kit

namespace {

using kit::Bytes;

// 16 MiB, or 16777216 bytes. Inflate stops at this size while it unpacks, the raw profile text may
// not declare more, and ReadPhotoMetadata drops larger EXIF, IPTC and XMP blocks afterwards.
constexpr std::size_t kMaxBlock = 16u << 20; // any one metadata block
// Together with kMaxEntries this bounds the work WalkTiff does on a hostile or broken block: at
// most 32 directories of 4096 entries.
constexpr int kMaxDirectories = 32;
constexpr std::uint32_t kMaxEntries = 4096;

// The last note of this thread, for the saves that report it.
thread_local std::string gLastNote;

void Note(const std::string& what)
{
    gLastNote = what;
    std::fprintf(stderr, "kumirona: photo metadata dropped: %s\n", what.c_str());
}

// A library error's own text, or its code when it gives none.
std::string Why(const std::exception& e)
{
    if (e.what() && *e.what()) return e.what();
    if (const auto* exiv = dynamic_cast<const Exiv2::AnyError*>(&e))
        return "the metadata library failed with error " + std::to_string(exiv->code());
    return "the metadata library failed without saying why";
}

// Must run before libexiv2 is asked to handle XMP, since its XMP toolkit needs a start-up call
// that is not thread-safe. call_once lets callers on several threads come here freely; muting
// keeps the library's own warnings off stderr, where Note writes.
void InitExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

// The three readers below put the value together byte by byte, so the address needs no alignment
// and the machine's own byte order does not matter. They check no bounds: the caller must know
// that 2 or 4 bytes are there.
std::uint32_t Be16(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 8) | p[1];
}
std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint32_t Le32(const std::uint8_t* p)
{
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

// The length comes from the view, so a magic with NULs inside needs the sv literal: "Exif\0\0"sv
// compares 6 bytes, while a plain C string would end at the first NUL and compare 4.
bool Starts(Bytes d, std::string_view magic)
{
    return d.size() >= magic.size() && std::memcmp(d.data(), magic.data(), magic.size()) == 0;
}

// ---- the EXIF structure ----

struct TiffReader {
    // Borrowed, not owned: the block must outlive the reader. U16 and U32 check no bounds, so
    // WalkTiff proves that an offset lies inside before it reads there.
    const std::uint8_t* data;
    std::size_t size;
    bool little;
    std::uint32_t U16(std::size_t at) const
    {
        return little ? (std::uint32_t{data[at + 1]} << 8) | data[at] : Be16(data + at);
    }
    std::uint32_t U32(std::size_t at) const { return little ? Le32(data + at) : Be32(data + at); }
};

int TypeSize(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;
    case 3:
    case 8: return 2;
    case 4:
    case 9:
    case 11:
    case 13: return 4;
    case 5:
    case 10:
    case 12: return 8;
    default: return 0;
    }
}

bool OpenTiff(const std::uint8_t* data, std::size_t size, TiffReader& r, std::string& reason)
{
    // Eight bytes hold the byte-order mark, the number 42 and the first directory's offset. The
    // upper limit keeps the size within 32 bits, as TIFF offsets are, and makes the later casts to
    // uint32_t lossless.
    if (size < 8 || size > 0xFFFFFFFFu) return (reason = "the EXIF block is too short or too long"), false;
    if (std::memcmp(data, "II*\0", 4) == 0) r = {data, size, true};
    else if (std::memcmp(data, "MM\0*", 4) == 0) r = {data, size, false};
    else return (reason = "the EXIF block has no TIFF header"), false;
    return true;
}

// Walks the directories; onEntry(ifdKind, tag, type, count, valueAt) for every entry of IFD0 (kind 0).
template <class OnEntry>
bool WalkTiff(const std::uint8_t* data, std::size_t size, bool followChain, std::string& reason, OnEntry&& onEntry)
{
    // Entries are reported as they are met, so onEntry may already have run for some of them when
    // a later one makes the walk fail. A caller that needs a sound block must hold its results
    // back until true is returned.
    TiffReader r{};
    if (!OpenTiff(data, size, r, reason)) return false;
    // A stack of directories still to visit, with how each was reached: 0 is the first one, 1 came
    // from a pointer tag, 2 is the next in the chain. An explicit stack instead of recursion keeps
    // a deeply nested block from using up the call stack.
    std::vector<std::pair<std::uint32_t, int>> pending{{r.U32(4), 0}};
    std::set<std::uint32_t> seen;
    int directories = 0;
    while (!pending.empty()) {
        const auto [offset, kind] = pending.back();
        pending.pop_back();
        // An offset is accepted once, which is what ends the walk on a loop. Two pointers to one
        // directory are refused in the same way, even when they form no loop.
        if (!seen.insert(offset).second) return (reason = "an EXIF directory refers back to itself"), false;
        if (++directories > kMaxDirectories) return (reason = "too many EXIF directories"), false;
        // The first 8 bytes are the header, so no directory can start there. size is at least 8
        // after OpenTiff, so size - 2 cannot wrap, and the test leaves room for the two-byte entry
        // count.
        if (offset < 8 || offset > size - 2) return (reason = "an EXIF directory lies past the end"), false;
        const std::uint32_t count = r.U16(offset);
        if (count > kMaxEntries) return (reason = "an EXIF directory has too many entries"), false;
        // Worked out in 64 bits so that a large offset cannot wrap. With offset 8 and 10 entries,
        // end is 8 + 2 + 120 = 130, and the block must have at least 134 bytes because the next
        // directory's offset follows in 4 more.
        const std::uint64_t end = std::uint64_t{offset} + 2 + std::uint64_t{count} * 12;
        if (end + 4 > size) return (reason = "an EXIF directory runs past the end"), false;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = offset + 2 + std::size_t{i} * 12;
            const std::uint32_t tag = r.U16(at), type = r.U16(at + 2), n = r.U32(at + 4);
            const int unit = TypeSize(type);
            if (unit == 0) continue; // unknown types are skipped by readers, so is their value
            const std::uint64_t bytes = std::uint64_t{n} * static_cast<std::uint64_t>(unit);
            // A value of up to 4 bytes sits in the entry itself, a longer one at the offset stored
            // there. Two values of type 3 take 4 bytes and stay inline; one of type 5 takes 8 and
            // is looked up.
            std::size_t valueAt = at + 8;
            if (bytes > 4) {
                valueAt = r.U32(at + 8);
                // The order of the two tests matters: once bytes is known not to exceed size, size
                // - bytes cannot wrap. After this, onEntry may read the full value at valueAt
                // without checking again.
                if (bytes > size || valueAt > size - bytes)
                    return (reason = "an EXIF value lies past the end of its block"), false;
            }
            if (kind == 0) onEntry(tag, type, n, valueAt);
            // The tags that point to the Exif, GPS and interoperability directories. They are
            // followed from whichever directory holds them, since the interoperability pointer
            // sits inside the Exif directory, but must be a single 4-byte offset.
            const bool pointer = tag == 0x8769 || tag == 0x8825 || tag == 0xA005;
            if (pointer && (type == 4 || type == 13) && n == 1) {
                const std::uint32_t sub = r.U32(valueAt);
                if (sub != 0) pending.emplace_back(sub, 1);
            }
        }
        // The chain is followed from the first directory alone, so at most one further directory
        // is added, the one where EXIF keeps its thumbnail. The 4 bytes read here were covered by
        // the end + 4 test.
        const std::uint32_t next = r.U32(static_cast<std::size_t>(end));
        if (next != 0 && kind == 0 && followChain) pending.emplace_back(next, 2);
    }
    return true;
}

// ---- the containers ----

struct IccChunks {
    // Keyed by the sequence number in the segment, so that going through the map gives the parts
    // in the right order whatever their order in the file.
    std::map<int, std::vector<std::uint8_t>> parts;
    int count = 0;
};

// Photoshop image resources: the IPTC record is resource 0x0404.
void FromImageResources(Bytes d, PhotoMetadata& meta)
{
    std::size_t pos = 0;
    // 12 bytes is the smallest resource: 4 of signature, 2 of id, 2 for an empty padded name and 4
    // of length. The condition also makes the reads of the id and the name length below stay
    // inside.
    while (pos + 12 <= d.size() && std::memcmp(d.data() + pos, "8BIM", 4) == 0) {
        const std::uint32_t id = Be16(d.data() + pos + 4);
        std::size_t at = pos + 6;
        const std::size_t nameLength = d[at];
        // An empty name takes 2 bytes, a name of 3 takes 4, and a name of 4 takes 6. An error here
        // would make the length be read from the wrong place and lose the rest of the resources.
        at += (nameLength + 2) & ~std::size_t{1}; // the length byte and the name, padded to even
        if (at + 4 > d.size()) return;
        const std::uint32_t length = Be32(d.data() + at);
        at += 4;
        // Compared by subtraction, which cannot wrap because at has just been shown to lie within
        // the data; a sum with a huge length could wrap where size_t has 32 bits.
        if (length > d.size() - at) return;
        if (id == 0x0404 && meta.iptc.empty()) meta.iptc.assign(d.begin() + at, d.begin() + at + length);
        // Data of odd length is followed by a pad byte that length does not count: 5 bytes of data
        // advance by 6.
        pos = at + length + (length & 1);
    }
}

// The signature of the segments that carry extended XMP in JPEG: then a 32-digit GUID, the
// packet's full length and this part's offset (both 32 bits, big-endian) and the part.
constexpr std::string_view kXmpExtension("http://ns.adobe.com/xmp/extension/\0", 35);

struct XmpExtensionParts {
    std::uint32_t length = 0;
    std::map<std::uint32_t, std::vector<std::uint8_t>> parts;
};

// One extended XMP segment after its signature; parts of the first GUID met only.
void AddXmpExtension(Bytes p, XmpExtensionParts& parts, PhotoMetadata& meta)
{
    const std::string guid(reinterpret_cast<const char*>(p.data()), 32);
    const std::uint32_t length = Be32(p.data() + 32), offset = Be32(p.data() + 36);
    if (meta.xmpExtendedGuid.empty()) {
        if (length == 0 || length > kMaxBlock) return;
        meta.xmpExtendedGuid = guid;
        parts.length = length;
    }
    if (guid != meta.xmpExtendedGuid || length != parts.length || offset >= length || p.size() - 40 > length - offset)
        return;
    parts.parts[offset].assign(p.begin() + 40, p.end());
}

// The whole extended packet when its parts cover it exactly; else nothing of it is kept.
void AssembleXmpExtension(const XmpExtensionParts& parts, PhotoMetadata& meta)
{
    std::string whole;
    for (const auto& [offset, part] : parts.parts) {
        if (offset != whole.size()) break;
        whole.append(part.begin(), part.end());
    }
    if (!meta.xmpExtendedGuid.empty() && whole.size() == parts.length && parts.length > 0) {
        meta.xmpExtended = std::move(whole);
    } else {
        if (!meta.xmpExtendedGuid.empty()) Note("XMP: the extended packet is incomplete");
        meta.xmpExtended.clear();
        meta.xmpExtendedGuid.clear();
    }
}

void FromJpeg(Bytes d, PhotoMetadata& meta)
{
    using namespace std::string_view_literals;
    meta.icc = kit::JpegIccProfile(d);
    XmpExtensionParts extension;
    kit::ForEachJpegSegment(d, [&](std::uint8_t m, Bytes p) {
        if (m == 0xE1 && Starts(p, "Exif\0\0"sv) && meta.exif.empty()) {
            meta.exif.assign(p.begin() + 6, p.end());
        } else if (m == 0xE1 && Starts(p, "http://ns.adobe.com/xap/1.0/\0"sv) && meta.xmp.empty()) {
            meta.xmp.assign(p.begin() + 29, p.end());
        } else if (m == 0xE1 && Starts(p, kXmpExtension) && p.size() > kXmpExtension.size() + 40) {
            AddXmpExtension(p.subspan(kXmpExtension.size()), extension, meta);
        } else if (m == 0xED && Starts(p, "Photoshop 3.0\0"sv)) {
            FromImageResources(p.subspan(14), meta);
        }
        return true;
    });
    AssembleXmpExtension(extension, meta);
}

} // namespace

std::vector<std::uint8_t> kit::JpegIccProfile(Bytes d)
{
    using namespace std::string_view_literals;
    IccChunks icc;
    kit::ForEachJpegSegment(d, [&](std::uint8_t m, Bytes p) {
        if (m == 0xE2 && Starts(p, "ICC_PROFILE\0"sv) && p.size() > 14) {
            const int seq = p[12], count = p[13];
            if (seq >= 1 && seq <= count && (icc.count == 0 || icc.count == count)) {
                icc.count = count;
                icc.parts[seq].assign(p.begin() + 14, p.end());
            }
        }
        return true;
    });
    std::vector<std::uint8_t> out;
    if (icc.count > 0 && static_cast<int>(icc.parts.size()) == icc.count) {
        for (const auto& [seq, part] : icc.parts) {
            if (out.size() + part.size() > kMaxBlock) return {};
            out.insert(out.end(), part.begin(), part.end());
        }
    }
    return out;
}

namespace {

// zlib data, at most kMaxBlock bytes out; empty when broken or larger.
std::vector<std::uint8_t> Inflate(Bytes in)
{
    std::vector<std::uint8_t> out;
    // Zeroing the structure selects zlib's default allocator and sets the input fields that
    // inflateInit looks at.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = const_cast<Bytef*>(in.data());
    // zlib counts its input in 32 bits, so the length is capped before the cast instead of being
    // cut by it.
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(in.size(), 0x7FFFFFFF));
    std::uint8_t buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        // Runs in steps of 16384 bytes so that the limit can be tested between them. The output
        // may pass kMaxBlock by less than one buffer before the loop stops, however far the data
        // would expand.
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
        if (out.size() > kMaxBlock) break;
        // With the input used up and room left in the buffer, nothing more can come. A full buffer
        // is different: zlib may still hold output, so the loop goes round again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) break; // cut short
    }
    inflateEnd(&z);
    // Only a stream that reached its end counts, which also means zlib found its checksum right.
    // Partial output is thrown away, so callers need to handle just "whole" and "empty".
    if (status != Z_STREAM_END || out.size() > kMaxBlock) return {};
    return out;
}

// ImageMagick's text form of a raw profile: "\n<kind>\n  <length>\n<hex digits>".
std::vector<std::uint8_t> FromRawProfileText(std::string_view t)
{
    // For "\nexif\n  4\n49492a00" this skips the first line break, passes the line with the kind,
    // reads the length 4 and then turns the digits into the four bytes 49 49 2a 00.
    std::size_t at = t.find_first_not_of('\n');
    if (at == std::string_view::npos) return {};
    at = t.find('\n', at);
    if (at == std::string_view::npos) return {};
    at = t.find_first_not_of(" \t\n", at);
    // The digit loop stops once length has passed kMaxBlock, so the number cannot overflow however
    // many digits follow. If the searches ran off the text, at is npos and the loop does not
    // start, leaving 0, which is refused.
    std::size_t length = 0;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9' && length <= kMaxBlock) length = length * 10 + (t[at++] - '0');
    if (length == 0 || length > kMaxBlock) return {};
    std::vector<std::uint8_t> out;
    // The declared length is just a claim; two digits are needed per byte, so half the text's
    // length bounds what can really come out and what is reserved.
    out.reserve(std::min(length, t.size() / 2));
    // The first digit of a pair while it waits for the second, or -1 when none is waiting.
    int high = -1;
    for (; at < t.size() && out.size() < length; ++at) {
        const char c = t[at];
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        // Characters that are not hex digits are skipped, which takes care of the line breaks.
        // They may even fall between the two digits of a byte, because high is kept.
        if (v < 0) continue;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    // Fewer bytes than declared means the text was cut, and nothing is returned. Digits beyond the
    // declared length are not looked at.
    return out.size() == length ? out : std::vector<std::uint8_t>{};
}

void FromRawProfile(std::string_view keyword, std::vector<std::uint8_t> raw, PhotoMetadata& meta)
{
    using namespace std::string_view_literals;
    // A view into raw, which is taken by value and so lives as long as the view does. Advancing
    // the view drops a prefix without moving the bytes.
    Bytes b(raw);
    if ((keyword == "Raw profile type exif" || keyword == "Raw profile type APP1") && meta.exif.empty()) {
        if (Starts(b, "Exif\0\0"sv)) b = b.subspan(6);
        meta.exif.assign(b.begin(), b.end());
    } else if (keyword == "Raw profile type iptc" && meta.iptc.empty()) {
        if (Starts(b, "Photoshop 3.0\0"sv)) b = b.subspan(14);
        // The IPTC data comes in two forms: wrapped in Photoshop resources, or bare, in which case
        // it starts with the marker byte 0x1C of an IPTC dataset. Other content is ignored.
        if (Starts(b, "8BIM"sv)) FromImageResources(b, meta);
        else if (!b.empty() && b[0] == 0x1C) meta.iptc.assign(b.begin(), b.end());
    } else if (keyword == "Raw profile type xmp" && meta.xmp.empty()) {
        meta.xmp.assign(b.begin(), b.end());
    }
}

void FromPng(Bytes d, PhotoMetadata& meta)
{
    std::size_t pos = 8;
    while (pos + 12 <= d.size()) {
        const std::size_t length = Be32(d.data() + pos);
        if (length > d.size() - pos - 12) break;
        const std::string_view type(reinterpret_cast<const char*>(d.data()) + pos + 4, 4);
        const Bytes p = d.subspan(pos + 8, length);
        if (type == "IEND") break;
        const auto nul = std::find(p.begin(), p.end(), std::uint8_t{0});
        const std::string_view keyword(reinterpret_cast<const char*>(p.data()),
                                       static_cast<std::size_t>(nul - p.begin()));
        const std::size_t afterKey = keyword.size() + 1;
        if (type == "eXIf" && meta.exif.empty()) {
            meta.exif.assign(p.begin(), p.end());
        } else if (type == "iCCP" && meta.icc.empty() && afterKey + 1 < p.size()) {
            meta.icc = Inflate(p.subspan(afterKey + 1));
        } else if (type == "zTXt" && afterKey + 1 < p.size() && keyword.starts_with("Raw profile type ")) {
            const std::vector<std::uint8_t> text = Inflate(p.subspan(afterKey + 1));
            FromRawProfile(keyword, FromRawProfileText({reinterpret_cast<const char*>(text.data()), text.size()}),
                           meta);
        } else if (type == "tEXt" && afterKey < p.size() && keyword.starts_with("Raw profile type ")) {
            const Bytes text = p.subspan(afterKey);
            FromRawProfile(keyword, FromRawProfileText({reinterpret_cast<const char*>(text.data()), text.size()}),
                           meta);
        } else if (type == "iTXt" && afterKey + 2 < p.size()) {
            // keyword, compression flag and method, language tag, translated keyword, text
            const bool compressed = p[afterKey] != 0;
            std::size_t at = afterKey + 2;
            for (int skip = 0; skip < 2 && at <= p.size(); ++skip) {
                const auto end = std::find(p.begin() + static_cast<std::ptrdiff_t>(at), p.end(), std::uint8_t{0});
                at = static_cast<std::size_t>(end - p.begin()) + 1;
            }
            if (at <= p.size()) {
                std::vector<std::uint8_t> text =
                    compressed ? Inflate(p.subspan(at)) : std::vector<std::uint8_t>(p.begin() + at, p.end());
                const std::string_view t(reinterpret_cast<const char*>(text.data()), text.size());
                if (keyword == "XML:com.adobe.xmp" && meta.xmp.empty()) meta.xmp.assign(t);
                else if (keyword.starts_with("Raw profile type ")) FromRawProfile(keyword, FromRawProfileText(t), meta);
            }
        }
        pos += 12 + length;
    }
}

void FromWebp(Bytes d, PhotoMetadata& meta)
{
    using namespace std::string_view_literals;
    // The first chunk follows "RIFF", the 4-byte file size and "WEBP".
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::string_view type(reinterpret_cast<const char*>(d.data()) + pos, 4);
        const std::size_t length = Le32(d.data() + pos + 4);
        if (length > d.size() - pos - 8) break;
        Bytes p = d.subspan(pos + 8, length);
        if (type == "EXIF" && meta.exif.empty()) {
            // Some files carry the JPEG prefix inside the chunk. It must go, because
            // CheckExifBlock and libexiv2 expect the TIFF header at the first byte.
            if (Starts(p, "Exif\0\0"sv)) p = p.subspan(6);
            meta.exif.assign(p.begin(), p.end());
        } else if (type == "XMP " && meta.xmp.empty()) {
            meta.xmp.assign(p.begin(), p.end());
        } else if (type == "ICCP" && meta.icc.empty()) {
            meta.icc.assign(p.begin(), p.end());
        }
        // Chunks are padded to even length: one with 5 bytes of data advances by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
}

// Leaves the shooting tags of a TIFF-structured file's EXIF: the first directory's tags that
// describe its pixels, the blocks kept apart and the other directories go; for a raw file also
// the first directory's raw and DNG tags (from the EXIF/TIFF-EP range on).
void KeepShootingTags(Exiv2::ExifData& exif, bool raw)
{
    for (auto it = exif.begin(); it != exif.end();) {
        const std::uint16_t tag = it->tag();
        const bool ifd0 = it->groupName() == "Image";
        // Pixel layout and the blocks kept apart above.
        const bool structure =
            ifd0 &&
            (tag < 0x010E || (tag >= 0x0111 && tag <= 0x0119 && tag != 0x0112) || (tag >= 0x011C && tag <= 0x0153) ||
             tag == 0x0154 || tag == 0x0155 || tag == 0x0156 || tag == 0x0200 || tag == 0x0201 || tag == 0x0202 ||
             tag == 0x0211 || tag == 0x0212 || tag == 0x0213 || tag == 0x0214 || tag == 33723 || tag == 700 ||
             tag == 34675 || tag == 34377 || tag == 0x014A || tag == 0x011A || tag == 0x011B || tag == 0x0128);
        const bool rawOnly = raw && ifd0 && tag >= 0x828D && tag != 0x8298; // all but the copyright
        const std::string group = it->groupName();
        const bool otherIfd = group != "Image" && group != "Photo" && group != "GPSInfo" && group != "Iop";
        if (structure || rawOnly || otherIfd) it = exif.erase(it);
        else ++it;
    }
}

// A TIFF file is itself the EXIF structure: its first directory's shooting tags are kept, the
// tags that describe its pixels are left to the file they describe.
void FromTiff(Bytes d, PhotoMetadata& meta)
{
    std::string reason;
    TiffReader r{};
    if (!OpenTiff(d.data(), d.size(), r, reason)) return;
    struct Span {
        std::size_t at = 0, size = 0;
    } iptc, xmp, icc;
    const bool ok = WalkTiff(d.data(), d.size(), false, reason,
                             [&](std::uint32_t tag, std::uint32_t type, std::uint32_t n, std::size_t valueAt) {
                                 const std::size_t bytes = std::size_t{n} * static_cast<std::size_t>(TypeSize(type));
                                 if (tag == 0x0112 && type == 3) {
                                     const int o = static_cast<int>(r.U16(valueAt));
                                     meta.orientation = o >= 1 && o <= 8 ? o : 1;
                                 }
                                 if (tag == 33723) iptc = {valueAt, bytes};
                                 else if (tag == 700) xmp = {valueAt, bytes};
                                 else if (tag == 34675) icc = {valueAt, bytes};
                             });
    if (!ok) {
        Note(reason);
        return;
    }
    auto take = [&](const Span& s) { return std::vector<std::uint8_t>(d.begin() + s.at, d.begin() + s.at + s.size); };
    if (iptc.size > 0 && iptc.size <= kMaxBlock) meta.iptc = take(iptc);
    if (xmp.size > 0 && xmp.size <= kMaxBlock) {
        const std::vector<std::uint8_t> x = take(xmp);
        meta.xmp.assign(x.begin(), x.end());
    }
    if (icc.size > 0 && icc.size <= kMaxBlock) meta.icc = take(icc);
    try {
        InitExiv2();
        Exiv2::ExifData exif;
        const Exiv2::ByteOrder order = Exiv2::ExifParser::decode(exif, d.data(), static_cast<std::uint32_t>(d.size()));
        KeepShootingTags(exif, false);
        // A file that says nothing but how it is turned has no shooting information.
        if (exif.empty() || (exif.count() == 1 && exif.begin()->tag() == 0x0112)) return;
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, order, exif);
        meta.exif.assign(blob.begin(), blob.end());
    } catch (const std::exception& e) {
        Note(std::string("EXIF: ") + e.what());
        meta.exif.clear();
    }
}

// EXIF built from what LibRaw read: camera, lens, exposure and date.
void ExifFromRawFields(const kit::RawShooting& r, Exiv2::ExifData& exif)
{
    auto rational = [](double v, int denominator) {
        return Exiv2::URational(static_cast<std::uint32_t>(std::lround(v * denominator)),
                                static_cast<std::uint32_t>(denominator));
    };
    if (!r.make.empty()) exif["Exif.Image.Make"] = r.make;
    if (!r.model.empty()) exif["Exif.Image.Model"] = r.model;
    if (!r.lens.empty()) exif["Exif.Photo.LensModel"] = r.lens;
    if (r.exposureSeconds > 0 && r.exposureSeconds < 100000) {
        exif["Exif.Photo.ExposureTime"] =
            r.exposureSeconds < 1 ? Exiv2::URational(1, static_cast<std::uint32_t>(std::lround(1 / r.exposureSeconds)))
                                  : rational(r.exposureSeconds, 10);
    }
    if (r.aperture > 0 && r.aperture < 1000) exif["Exif.Photo.FNumber"] = rational(r.aperture, 10);
    if (r.iso > 0 && r.iso < 65536) exif["Exif.Photo.ISOSpeedRatings"] = static_cast<std::uint16_t>(std::lround(r.iso));
    if (r.focalLength > 0 && r.focalLength < 100000) exif["Exif.Photo.FocalLength"] = rational(r.focalLength, 10);
    if (r.timestamp > 0) {
        const std::time_t t = static_cast<std::time_t>(r.timestamp);
        std::tm tm{};
        if (::localtime_r(&t, &tm)) {
            char text[32];
            std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &tm);
            exif["Exif.Photo.DateTimeOriginal"] = std::string(text);
        }
    }
}

// A raw file's EXIF, from the metadata library where it reads the format (the TIFF-structured
// ones directly, ORF, RW2, RAF and CR3 through its image readers), else built from LibRaw's fields. The orientation is the one the raw decoder applies; the
// developed picture is sRGB, so no profile of the file is kept.
void FromRaw(Bytes d, PhotoMetadata& meta)
{
    using namespace std::string_view_literals;
    kit::RawShooting shooting;
    const bool libRawRead = kit::RawShootingInfo(d, shooting);
    Exiv2::ExifData exif;
    Exiv2::ByteOrder order = Exiv2::littleEndian;
    if (Starts(d, "II*\0"sv) || Starts(d, "MM\0*"sv)) {
        try {
            InitExiv2();
            order = Exiv2::ExifParser::decode(exif, d.data(), static_cast<std::uint32_t>(d.size()));
            KeepShootingTags(exif, true);
        } catch (const std::exception&) {
            exif.clear();
        }
    } else {
        // ORF, RW2, RAF, CR3: the metadata library's own readers, where it has them. Only its raw
        // readers: its video readers take a damaged CR3 for a QuickTime film and may never return
        // from it (found by fuzzing).
        try {
            InitExiv2();
            const int type = Exiv2::ImageFactory::getType(d.data(), static_cast<long>(d.size()));
            const bool rawReader = type == Exiv2::ImageType::orf || type == Exiv2::ImageType::rw2 ||
                                   type == Exiv2::ImageType::raf || type == Exiv2::ImageType::crw ||
                                   type == Exiv2::ImageType::mrw || type == Exiv2::ImageType::bmff;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations" // libexiv2 0.27's std::auto_ptr
            Exiv2::Image::AutoPtr image;
            if (rawReader) image = Exiv2::ImageFactory::open(d.data(), static_cast<long>(d.size()));
#pragma GCC diagnostic pop
            if (image.get()) {
                image->readMetadata();
                exif = image->exifData();
                order = image->byteOrder() == Exiv2::bigEndian ? Exiv2::bigEndian : Exiv2::littleEndian;
                KeepShootingTags(exif, true);
            }
        } catch (const std::exception&) {
            exif.clear();
        }
    }
    if (exif.empty() && libRawRead) ExifFromRawFields(shooting, exif);
    const auto turn = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
    if (turn != exif.end()) exif.erase(turn);
    meta.orientation = libRawRead ? shooting.orientation : 1;
    if (exif.empty()) return;
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, order, exif);
    meta.exif.assign(blob.begin(), blob.end());
}

// 132 bytes are the 128-byte ICC header and the tag count. The size is tested first so that the
// reads behind it stay inside; then the size the profile declares must fit in what we have, and
// the signature must stand at byte 36.
bool UsableIcc(const std::vector<std::uint8_t>& icc)
{
    return icc.size() >= 132 && icc.size() <= kMaxBlock && Be32(icc.data()) <= icc.size() &&
           std::memcmp(icc.data() + 36, "acsp", 4) == 0;
}

// ---- writing ----

void EraseGps(Exiv2::ExifData& exif)
{
    for (auto it = exif.begin(); it != exif.end();) {
        if (it->groupName() == "GPSInfo" || it->key() == "Exif.Image.GPSTag") it = exif.erase(it);
        else ++it;
    }
}

// libexiv2 holds a maker note twice, as the raw tag and as decoded groups. Both must go, or the
// block could be rebuilt from what is left.
void EraseMakerNote(Exiv2::ExifData& exif)
{
    for (auto it = exif.begin(); it != exif.end();) {
        if (Exiv2::ExifTags::isMakerGroup(it->groupName()) || it->key() == "Exif.Photo.MakerNote") it = exif.erase(it);
        else ++it;
    }
}

// Brings the tags into line with the picture being saved. Assigning through [] adds a tag that is
// not there, so a block with any EXIF at all comes out with orientation, software and size.
void UpdateExif(Exiv2::ExifData& exif, int width, int height, int orientation)
{
    Exiv2::ExifThumb(exif).erase(); // it shows the picture before the edit
    // The casts choose the stored type: 16 bits for the orientation, 32 bits for the two sizes.
    exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(orientation);
    exif["Exif.Image.Software"] = std::string("Kumirona");
    exif["Exif.Photo.PixelXDimension"] = static_cast<std::uint32_t>(width);
    exif["Exif.Photo.PixelYDimension"] = static_cast<std::uint32_t>(height);
    // These would repeat the old size; they are removed, and the pixel dimensions set above carry
    // the new one.
    for (const char* key : {"Exif.Image.ImageWidth", "Exif.Image.ImageLength"}) {
        auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it != exif.end()) exif.erase(it);
    }
}

// The EXIF resolution in pixels per metre (inches unless the unit says centimetres); 0 when absent.
void ExifResolution(const Exiv2::ExifData& exif, std::int32_t& x, std::int32_t& y)
{
    x = y = 0;
    double unitsPerMeter = 1 / 0.0254;
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    if (unit != exif.end() && unit->count() > 0) {
        if (unit->toLong() == 3) unitsPerMeter = 100;
        else if (unit->toLong() != 2) return; // no unit: only an aspect ratio
    }
    auto perMeter = [&](const char* key) -> std::int32_t {
        const auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it == exif.end() || it->count() == 0) return 0;
        const double v = it->toFloat() * unitsPerMeter;
        return v >= 1 && v < 2e9 ? static_cast<std::int32_t>(std::lround(v)) : 0;
    };
    x = perMeter("Exif.Image.XResolution");
    y = perMeter("Exif.Image.YResolution");
    if (x == 0 || y == 0) x = y = 0;
}

// Whole dots per inch (or per centimetre) when the pixels per metre came from such a value.
Exiv2::URational ExifDensity(std::int32_t perMeter, bool& centimetres)
{
    const double inch = std::round(perMeter * 0.0254), cm = std::round(perMeter / 100.0);
    if (inch >= 1 && std::lround(inch / 0.0254) == perMeter) return {static_cast<std::int32_t>(inch), 1};
    if (cm >= 1 && std::lround(cm * 100) == perMeter) {
        centimetres = true;
        return {static_cast<std::int32_t>(cm), 1};
    }
    return {static_cast<std::int32_t>(std::lround(perMeter * 2.54)), 100};
}

void EraseExifKeys(Exiv2::ExifData& exif, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        auto it = exif.findKey(Exiv2::ExifKey(key));
        if (it != exif.end()) exif.erase(it);
    }
}

// DNG's own tags (DNGVersion up to the last the format defines) describe raw data and its
// colour calibration, which no picture we save has; in the first directory of a TIFF they would
// also make readers take the file for a camera raw one.
void EraseDngTags(Exiv2::ExifData& exif)
{
    for (auto it = exif.begin(); it != exif.end();) {
        const std::uint16_t tag = it->tag();
        if (it->groupName() == "Image" && tag >= 0xC612 && tag <= 0xCDFF) it = exif.erase(it);
        else ++it;
    }
}

// What the EXIF standard asks of the file the tags go into, so that checkers (exiftool
// -validate) find nothing to object to: the tags that describe compressed data left out of TIFF
// and the pixel layout tags out of JPEG, the required ones added when missing, the resolution
// that of the picture, the modification date now.
void FitExifToFile(Exiv2::ExifData& exif, PictureFileFormat format, bool gray, std::int32_t xPelsPerMeter,
                   std::int32_t yPelsPerMeter, const std::vector<std::uint8_t>& icc)
{
    // SOURCE_DATE_EPOCH (seconds, UTC) stands for now where saves must be reproducible.
    std::time_t now = std::time(nullptr);
    std::tm when{};
    const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    const long long epoch = fixed && *fixed ? std::strtoll(fixed, &end, 10) : -1;
    if (epoch >= 0 && end && *end == '\0') {
        now = static_cast<std::time_t>(epoch);
        gmtime_r(&now, &when);
    } else {
        localtime_r(&now, &when);
    }
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y:%m:%d %H:%M:%S", &when);
    exif["Exif.Image.DateTime"] = std::string(stamp);
    EraseExifKeys(exif, {"Exif.Photo.SubSecTime", "Exif.Photo.OffsetTime"}); // they belong to the old date

    if (xPelsPerMeter > 0 && yPelsPerMeter > 0) {
        bool cmX = false, cmY = false;
        const Exiv2::URational x = ExifDensity(xPelsPerMeter, cmX), y = ExifDensity(yPelsPerMeter, cmY);
        if (cmX == cmY) {
            exif["Exif.Image.XResolution"] = x;
            exif["Exif.Image.YResolution"] = y;
            exif["Exif.Image.ResolutionUnit"] = static_cast<std::uint16_t>(cmX ? 3 : 2);
        }
    }
    EraseDngTags(exif);
    if (format == PictureFileFormat::Tiff) {
        EraseExifKeys(exif,
                      {"Exif.Photo.ComponentsConfiguration", "Exif.Photo.CompressedBitsPerPixel",
                       "Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension", "Exif.Iop.InteroperabilityIndex",
                       "Exif.Image.JPEGInterchangeFormat", "Exif.Image.JPEGInterchangeFormatLength"});
    } else if (format == PictureFileFormat::Jpeg) {
        EraseExifKeys(exif,
                      {"Exif.Image.BitsPerSample", "Exif.Image.Compression", "Exif.Image.PhotometricInterpretation",
                       "Exif.Image.StripOffsets", "Exif.Image.SamplesPerPixel", "Exif.Image.RowsPerStrip",
                       "Exif.Image.StripByteCounts", "Exif.Image.PlanarConfiguration", "Exif.Image.YCbCrSubSampling",
                       "Exif.Image.JPEGInterchangeFormat", "Exif.Image.JPEGInterchangeFormatLength"});
        if (exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution")) == exif.end() ||
            exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution")) == exif.end()) {
            exif["Exif.Image.XResolution"] = Exiv2::URational(72, 1); // the customary default
            exif["Exif.Image.YResolution"] = Exiv2::URational(72, 1);
            exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
        }
        if (exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit")) == exif.end())
            exif["Exif.Image.ResolutionUnit"] = std::uint16_t(2);
        if (exif.findKey(Exiv2::ExifKey("Exif.Image.YCbCrPositioning")) == exif.end())
            exif["Exif.Image.YCbCrPositioning"] = std::uint16_t(1);
        auto components = exif.findKey(Exiv2::ExifKey("Exif.Photo.ComponentsConfiguration"));
        if (components != exif.end()) exif.erase(components);
        Exiv2::DataValue layout(Exiv2::undefined);
        const Exiv2::byte colour[4] = {1, 2, 3, 0}, grey[4] = {1, 0, 0, 0};
        layout.read(gray ? grey : colour, 4);
        exif.add(Exiv2::ExifKey("Exif.Photo.ComponentsConfiguration"), &layout);
    }
    auto setIfMissing = [&](const char* key, const std::string& undefinedBytes) {
        if (exif.findKey(Exiv2::ExifKey(key)) != exif.end()) return;
        Exiv2::DataValue v(Exiv2::undefined);
        v.read(reinterpret_cast<const Exiv2::byte*>(undefinedBytes.data()), static_cast<long>(undefinedBytes.size()));
        exif.add(Exiv2::ExifKey(key), &v);
    };
    bool gps = false;
    for (const Exiv2::Exifdatum& d : exif) gps = gps || d.groupName() == "GPSInfo";
    if (gps && exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID")) == exif.end()) {
        Exiv2::Value::AutoPtr version = Exiv2::Value::create(Exiv2::unsignedByte);
        version->read("2 2 0 0");
        exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID"), version.get());
    }
    setIfMissing("Exif.Photo.ExifVersion", "0232");
    setIfMissing("Exif.Photo.FlashpixVersion", "0100");
    // 1 is sRGB; a picture with another profile is "uncalibrated" (its profile tells the colours).
    // Without a profile the camera's value stays: its Adobe RGB files say 0xFFFF and carry none.
    const bool srgb = icc.empty() || ProfileDescription(icc).rfind("sRGB", 0) == 0;
    if (!srgb) exif["Exif.Photo.ColorSpace"] = std::uint16_t(0xFFFF);
    else if (exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace")) == exif.end())
        exif["Exif.Photo.ColorSpace"] = std::uint16_t(1);
}

void UpdateXmp(Exiv2::XmpData& xmp, int width, int height, int orientation, bool stripGps)
{
    // Unlike UpdateExif this changes existing properties and adds none, so a packet that does not
    // mention size or orientation does not start to.
    auto setIfThere = [&](const char* key, const std::string& value) {
        auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it != xmp.end()) it->setValue(value);
    };
    setIfThere("Xmp.tiff.Orientation", std::to_string(orientation));
    setIfThere("Xmp.exif.PixelXDimension", std::to_string(width));
    setIfThere("Xmp.exif.PixelYDimension", std::to_string(height));
    setIfThere("Xmp.tiff.ImageWidth", std::to_string(width));
    setIfThere("Xmp.tiff.ImageLength", std::to_string(height));
    if (!stripGps) return;
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (it->key().rfind("Xmp.exif.GPS", 0) == 0) it = xmp.erase(it);
        else ++it;
    }
}

// WebP's chunks are set with libwebpmux, which also makes the extended header they need.
bool EmbedInWebp(std::vector<std::uint8_t>& encoded, const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp,
                 const std::string& rawXmp, const std::vector<std::uint8_t>& icc)
{
    // The encoder is not called for empty data; the empty blob then tells set to write no chunk.
    Exiv2::Blob exifBlob;
    if (!exif.empty()) Exiv2::ExifParser::encode(exifBlob, Exiv2::littleEndian, exif);
    // A raw packet goes in as it is and takes precedence over the parsed properties. If those
    // cannot be turned into text, the XMP is left out and the rest is still written.
    std::string packet = rawXmp;
    if (packet.empty() && !xmp.empty() && Exiv2::XmpParser::encode(packet, xmp) != 0) packet.clear();
    const WebPData input{encoded.data(), encoded.size()};
    // The 1 makes the mux copy its input, so encoded may be overwritten further down. The deleter
    // releases the mux on each of the early returns.
    std::unique_ptr<WebPMux, void (*)(WebPMux*)> mux(WebPMuxCreate(&input, 1), WebPMuxDelete);
    if (!mux) return false;
    auto set = [&](const char* fourcc, const std::uint8_t* bytes, std::size_t size) {
        // Having nothing to write counts as success, so the chained test below fails just on a
        // real error.
        if (size == 0) return true;
        const WebPData chunk{bytes, size};
        return WebPMuxSetChunk(mux.get(), fourcc, &chunk, 1) == WEBP_MUX_OK;
    };
    if (!set("EXIF", exifBlob.data(), exifBlob.size()) ||
        !set("XMP ", reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()) ||
        !set("ICCP", icc.data(), icc.size()))
        return false;
    // Assemble allocates this buffer and leaves it to the caller: the bytes are copied out before
    // WebPDataClear frees them.
    WebPData output{nullptr, 0};
    if (WebPMuxAssemble(mux.get(), &output) != WEBP_MUX_OK) return false;
    encoded.assign(output.bytes, output.bytes + output.size);
    WebPDataClear(&output);
    return true;
}

// JPEG XL's boxes are our own to write; its profile lies in the codestream, where the encoder put it.
bool EmbedInJxl(std::vector<std::uint8_t>& encoded, const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp,
                const std::string& rawXmp)
{
    Exiv2::Blob exifBlob;
    if (!exif.empty()) Exiv2::ExifParser::encode(exifBlob, Exiv2::littleEndian, exif);
    std::string packet = rawXmp;
    if (packet.empty() && !xmp.empty() && Exiv2::XmpParser::encode(packet, xmp) != 0) packet.clear();
    if (exifBlob.empty() && packet.empty()) return true;
    return kit::JxlAddMetadataBoxes(encoded, Bytes(exifBlob.data(), exifBlob.size()), packet);
}

// ImageMagick's text form of a raw profile, as exiv2 writes it: "\n<kind>\n<length>\n" and hex
// digits, 72 to a line.
std::string RawProfileText(const char* kind, const std::uint8_t* data, std::size_t size)
{
    char head[64];
    std::snprintf(head, sizeof head, "\n%s\n%8zu\n", kind, size);
    std::string text = head;
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
        if (i % 36 == 35 || i + 1 == size) text += '\n';
    }
    return text;
}

// PNG's chunks are made by libpng, which names the profile and checks it as PNG readers will.
bool EmbedInPng(std::vector<std::uint8_t>& encoded, const Exiv2::ExifData& exif, const Exiv2::IptcData& iptc,
                const Exiv2::XmpData& xmp, const std::string& rawXmp, const std::vector<std::uint8_t>& icc)
{
    kit::PngMetadata chunks;
    if (!exif.empty()) {
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        chunks.exif.assign(blob.begin(), blob.end());
    }
    chunks.xmp = rawXmp;
    if (chunks.xmp.empty() && !xmp.empty() && Exiv2::XmpParser::encode(chunks.xmp, xmp) != 0) chunks.xmp.clear();
    if (!iptc.empty()) {
        const Exiv2::DataBuf irb = Exiv2::Photoshop::setIptcIrb(nullptr, 0, iptc);
        if (irb.size_ > 0) chunks.iptcText = RawProfileText("iptc", irb.pData_, static_cast<std::size_t>(irb.size_));
    }
    chunks.icc = icc;
    if (!icc.empty()) chunks.iccLabel = ProfileLabel(icc);
    bool refused = false;
    if (!kit::PngAddMetadata(encoded, chunks, refused)) return false;
    if (refused) Note("the colour profile does not suit a PNG file of this kind");
    return true;
}

// True when the encoded file holds grey pixels (JPEG with one component, PNG grey, TIFF
// black-is-zero or white-is-zero): a profile must then be a grey one.
bool GrayOutput(const std::vector<std::uint8_t>& bytes, PictureFileFormat format)
{
    const Bytes d(bytes.data(), bytes.size());
    switch (format) {
    case PictureFileFormat::Png: return d.size() > 25 && (d[25] == 0 || d[25] == 4);
    case PictureFileFormat::Jpeg: {
        bool gray = false;
        kit::ForEachJpegSegment(d, [&](std::uint8_t m, Bytes p) {
            const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            if (frame && p.size() >= 6) gray = p[5] == 1;
            return !frame;
        });
        return gray;
    }
    case PictureFileFormat::Tiff: {
        std::string reason;
        TiffReader r{};
        if (!OpenTiff(d.data(), d.size(), r, reason)) return false;
        bool gray = false;
        WalkTiff(d.data(), d.size(), false, reason,
                 [&](std::uint32_t tag, std::uint32_t type, std::uint32_t, std::size_t valueAt) {
                     if (tag == 262 && type == 3) gray = r.U16(valueAt) <= 1;
                 });
        return gray;
    }
    default: return false;
    }
}

void EraseXmpKey(Exiv2::XmpData& xmp, std::string_view key)
{
    for (auto it = xmp.begin(); it != xmp.end();) {
        if (it->key() == key) it = xmp.erase(it);
        else ++it;
    }
}

// Where a JPEG's extended XMP goes in the saved file. JPEG keeps it in segments of its own, as
// it came (returned, for AddXmpExtensionSegments), unless GPS is to go and it holds some; the
// other formats hold one packet of any size, so its properties join the main packet. Whatever is
// not written takes the main packet's pointer to it along.
std::string PlaceXmpExtension(const PhotoMetadata& meta, PictureFileFormat format, MetadataPolicy policy, bool rawXmp,
                              Exiv2::XmpData& xmp)
{
    constexpr std::string_view kPointer = "Xmp.xmpNote.HasExtendedXMP";
    if (rawXmp || policy == MetadataPolicy::StripAll) return {};
    const bool stripGps = policy != MetadataPolicy::Keep;
    if (!meta.xmpExtended.empty() && format == PictureFileFormat::Jpeg &&
        !(stripGps && meta.xmpExtended.find("GPS") != std::string::npos))
        return meta.xmpExtended;
    if (!meta.xmpExtended.empty() && format != PictureFileFormat::Jpeg) {
        Exiv2::XmpData more;
        if (Exiv2::XmpParser::decode(more, meta.xmpExtended) == 0) {
            for (const Exiv2::Xmpdatum& d : more) {
                if (stripGps && d.key().rfind("Xmp.exif.GPS", 0) == 0) continue;
                if (xmp.findKey(Exiv2::XmpKey(d.key())) == xmp.end()) xmp.add(d);
            }
        }
    }
    EraseXmpKey(xmp, kPointer);
    return {};
}

// Puts the extended packet after the main XMP segment of a JPEG file, in parts that fit a segment.
void AddXmpExtensionSegments(std::vector<std::uint8_t>& jpeg, const std::string& packet, const std::string& guid)
{
    using namespace std::string_view_literals;
    std::size_t at = 0;
    kit::ForEachJpegSegment(Bytes(jpeg), [&](std::uint8_t m, Bytes p) {
        if (m == 0xE1 && Starts(p, "http://ns.adobe.com/xap/1.0/\0"sv)) {
            at = static_cast<std::size_t>(p.data() + p.size() - jpeg.data());
            return false;
        }
        return true;
    });
    if (at == 0 || guid.size() != 32) return;
    constexpr std::size_t kPart = 65000;
    std::vector<std::uint8_t> segments;
    auto put32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) segments.push_back(static_cast<std::uint8_t>(v >> shift));
    };
    const auto total = static_cast<std::uint32_t>(packet.size());
    for (std::size_t offset = 0; offset < packet.size(); offset += kPart) {
        const std::size_t n = std::min(kPart, packet.size() - offset);
        const std::size_t length = 2 + kXmpExtension.size() + 32 + 8 + n;
        segments.insert(segments.end(),
                        {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)});
        segments.insert(segments.end(), kXmpExtension.begin(), kXmpExtension.end());
        segments.insert(segments.end(), guid.begin(), guid.end());
        put32(total);
        put32(static_cast<std::uint32_t>(offset));
        segments.insert(segments.end(), packet.begin() + static_cast<std::ptrdiff_t>(offset),
                        packet.begin() + static_cast<std::ptrdiff_t>(offset + n));
    }
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), segments.begin(), segments.end());
}

// True when the kit reads the file's header and structure back.
bool ReadsBack(const std::vector<std::uint8_t>& bytes, PictureFileFormat format)
{
    ImgKitFileInfo info;
    const Bytes d(bytes.data(), bytes.size());
    switch (format) {
    case PictureFileFormat::Jpeg: return kit::JpegProbe(d, info);
    case PictureFileFormat::Png: return kit::PngProbe(d, info);
    case PictureFileFormat::Tiff: return kit::TiffProbe(d, info);
    default: return true;
    }
}

// Where the first scan of JPEG bytes starts (its marker), walking the segments as
// kit::ForEachJpegSegment does; 0 when the walk finds none.
std::size_t JpegFirstScan(const std::vector<std::uint8_t>& d)
{
    std::size_t pos = 2;
    while (pos + 4 <= d.size()) {
        if (d[pos] != 0xFF) return 0;
        const std::uint8_t m = d[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            pos += 2;
            continue;
        }
        if (m == 0xDA) return pos;
        if (m == 0xD9) return 0;
        const std::size_t length = (std::size_t{d[pos + 2]} << 8) | d[pos + 3];
        if (length < 2 || pos + 2 + length > d.size()) return 0;
        pos += 2 + length;
    }
    return 0;
}

// A JPEG or TIFF is left as it was when this returns false or throws; the others may not be.
bool Embed(std::vector<std::uint8_t>& encoded, PictureFileFormat format, const PhotoMetadata& meta, int width,
           int height, MetadataPolicy policy, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter)
{
    InitExiv2();
    const bool stripAll = policy == MetadataPolicy::StripAll;
    const bool stripGps = policy != MetadataPolicy::Keep;
    const bool gray = GrayOutput(encoded, format);
    // A profile describes pixels of one kind: a CMYK profile on RGB pixels (or RGB on grey) would
    // make every reader misshow them.
    std::vector<std::uint8_t> icc = meta.icc;
    if (!icc.empty() && ProfileColourSpaceOf(icc) != (gray ? ProfileColourSpace::Gray : ProfileColourSpace::Rgb))
        icc.clear();
    Exiv2::ExifData exif;
    if (!stripAll && !meta.exif.empty()) {
        Exiv2::ExifParser::decode(exif, meta.exif.data(), static_cast<std::uint32_t>(meta.exif.size()));
        UpdateExif(exif, width, height, meta.orientation);
        if (stripGps) EraseGps(exif);
        FitExifToFile(exif, format, gray, xPelsPerMeter, yPelsPerMeter, icc);
    }
    Exiv2::IptcData iptc;
    if (!stripAll && !meta.iptc.empty())
        Exiv2::IptcParser::decode(iptc, meta.iptc.data(), static_cast<std::uint32_t>(meta.iptc.size()));
    Exiv2::XmpData xmp;
    bool rawXmp = false;
    if (!stripAll && !meta.xmp.empty()) {
        if (Exiv2::XmpParser::decode(xmp, meta.xmp) == 0) UpdateXmp(xmp, width, height, meta.orientation, stripGps);
        else rawXmp = !stripGps; // a packet we cannot read cannot be cleared of its position either
    }
    const std::string extension = PlaceXmpExtension(meta, format, policy, rawXmp, xmp);
    if ((format == PictureFileFormat::Webp || format == PictureFileFormat::Jxl) && !iptc.empty()) {
        // WebP and JPEG XL have no IPTC block: the same fields go into XMP, where readers look for them.
        // What XMP says already stays as it is (it is the newer record); IPTC adds only the
        // properties XMP lacks.
        if (!rawXmp) {
            Exiv2::XmpData fromIptc;
            Exiv2::copyIptcToXmp(iptc, fromIptc);
            for (const Exiv2::Xmpdatum& d : fromIptc)
                if (xmp.findKey(Exiv2::XmpKey(d.key())) == xmp.end()) xmp.add(d);
        }
        iptc.clear();
    }
    if (exif.empty() && iptc.empty() && xmp.empty() && !rawXmp && icc.empty()) return true;
    if (format == PictureFileFormat::Webp) return EmbedInWebp(encoded, exif, xmp, rawXmp ? meta.xmp : "", icc);
    if (format == PictureFileFormat::Jxl) return EmbedInJxl(encoded, exif, xmp, rawXmp ? meta.xmp : "");
    if (format == PictureFileFormat::Png) return EmbedInPng(encoded, exif, iptc, xmp, rawXmp ? meta.xmp : "", icc);

    // exiv2 copies a JPEG from its first scan on as it stands, after the segments it writes: it
    // is given the segments before the scan alone (with the scan's header and the end marker),
    // and what it makes of them takes their place in front of the scans, in place. A big photo
    // is then not copied a few times over, and changed only when everything has worked.
    const std::size_t scan = format == PictureFileFormat::Jpeg ? JpegFirstScan(encoded) : 0;
    const std::size_t scanHeader =
        scan > 0 && scan + 4 <= encoded.size() ? 2 + ((std::size_t{encoded[scan + 2]} << 8) | encoded[scan + 3]) : 0;
    std::vector<std::uint8_t> head;
    if (scan > 0 && scanHeader >= 4 && scan + scanHeader <= encoded.size()) {
        head.assign(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(scan + scanHeader));
        head.insert(head.end(), {0xFF, 0xD9});
    }
    std::vector<std::uint8_t>& file = !head.empty() ? head : encoded;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size()));
            if (!image.get()) return false;
            image->readMetadata();
            image->setExifData(exif);
            if (format != PictureFileFormat::Webp) image->setIptcData(iptc);
            if (rawXmp) {
                image->setXmpPacket(meta.xmp);
                image->writeXmpFromPacket(true);
            } else {
                image->setXmpData(xmp);
            }
            if (!icc.empty()) {
                Exiv2::DataBuf profile(icc.data(), static_cast<long>(icc.size()));
                image->setIccProfile(profile, false);
            }
            image->writeMetadata();
            Exiv2::BasicIo& io = image->io();
            if (io.open() != 0) return false;
            io.seek(0, Exiv2::BasicIo::beg);
            Exiv2::DataBuf all = io.read(static_cast<long>(io.size()));
            io.close();
            if (all.size_ <= 0) return false;
            std::vector<std::uint8_t> written(all.pData_, all.pData_ + all.size_);
            if (!extension.empty()) AddXmpExtensionSegments(written, extension, meta.xmpExtendedGuid);
            // exiv2 copies entries of types it does not know (BigTIFF's 8-byte ones) without their
            // data: a file the tags would make unreadable is saved without them.
            if (!ReadsBack(written, format)) {
                Note("cannot write it: the file would not read back");
                return false;
            }
            if (head.empty()) {
                encoded = std::move(written);
                return true;
            }
            const std::size_t newScan = JpegFirstScan(written);
            if (newScan == 0) return false;
            // The new segments over the old ones: room is made first (which may throw, leaving
            // the file as it was), or the surplus taken off after.
            const auto old = static_cast<std::ptrdiff_t>(scan), now = static_cast<std::ptrdiff_t>(newScan);
            if (now > old) encoded.insert(encoded.begin(), static_cast<std::size_t>(now - old), 0);
            const std::ptrdiff_t at = std::max<std::ptrdiff_t>(old - now, 0);
            std::copy(written.begin(), written.begin() + now, encoded.begin() + at);
            encoded.erase(encoded.begin(), encoded.begin() + at);
            return true;
        } catch (const Exiv2::AnyError& e) {
            // A JPEG segment holds 64 KiB: the maker's private block goes first.
            if (attempt == 0 && !exif.empty()) {
                EraseMakerNote(exif);
                continue;
            }
            Note("cannot write it: " + Why(e));
            return false;
        }
    }
    return false;
}

bool Encode(const ImageBlock& picture, PictureFileFormat format, int quality, std::vector<std::uint8_t>& out,
            kit::KitJob& job, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter,
            const std::vector<std::uint8_t>& icc)
{
    switch (format) {
    case PictureFileFormat::Jpeg: return kit::JpegEncode(picture, std::clamp(quality, 30, 100), out, job);
    case PictureFileFormat::Bmp: return kit::BmpEncode(picture, out, job);
    case PictureFileFormat::Tiff: return kit::TiffEncodeWithDensity(picture, out, job, xPelsPerMeter, yPelsPerMeter);
    case PictureFileFormat::Png: return kit::PngEncode(picture, out, job);
    case PictureFileFormat::Webp: return kit::WebpEncode(picture, std::clamp(quality, 0, 100), out, job);
    case PictureFileFormat::Jxl: return kit::JxlEncode(picture, std::clamp(quality, 0, 100), icc, out, job);
    }
    return false;
}

} // namespace

// The chain is followed here, unlike in the other walks, because libexiv2 will also read the
// thumbnail directory and that must have been checked too. The empty callback leaves just the
// structural tests.
bool CheckExifBlock(const std::uint8_t* data, std::size_t size, std::string& reason)
{
    return WalkTiff(data, size, true, reason, [](std::uint32_t, std::uint32_t, std::uint32_t, std::size_t) {});
}

// Expects the block to start at its TIFF header, without the "Exif" prefix. A missing tag, an
// unreadable header and a value outside 1..8 give 1, so the result can go straight to
// ApplyOrientation.
int ExifOrientation(const std::vector<std::uint8_t>& exif)
{
    std::string reason;
    TiffReader r{};
    if (!OpenTiff(exif.data(), exif.size(), r, reason)) return 1;
    int orientation = 1;
    // The result of the walk is not looked at, so a value met before a failure counts.
    // ReadPhotoMetadata calls this after the block has passed CheckExifBlock.
    WalkTiff(exif.data(), exif.size(), false, reason,
             [&](std::uint32_t tag, std::uint32_t type, std::uint32_t n, std::size_t valueAt) {
                 if (tag == 0x0112 && type == 3 && n >= 1) orientation = static_cast<int>(r.U16(valueAt));
             });
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

namespace {

PhotoMetadata ReadMetadata(const void* data, std::size_t size, bool rawName)
{
    using namespace std::string_view_literals;
    PhotoMetadata meta;
    if (data == nullptr || size == 0) return meta;
    const Bytes d(static_cast<const std::uint8_t*>(data), size);
    const bool raw = kit::DecodesAsRaw(d, rawName);
    try {
        if (raw) FromRaw(d, meta);
        else if (Starts(d, "\xFF\xD8\xFF"sv)) FromJpeg(d, meta);
        else if (Starts(d, "\x89PNG\r\n\x1A\n"sv)) FromPng(d, meta);
        else if (Starts(d, "II*\0"sv) || Starts(d, "MM\0*"sv)) FromTiff(d, meta);
        else if (d.size() >= 12 && Starts(d, "RIFF"sv) && std::memcmp(d.data() + 8, "WEBP", 4) == 0) FromWebp(d, meta);
        else if (kit::IsHeif(d)) kit::HeifReadMetadata(d, meta);
        else if (kit::IsJxl(d)) kit::JxlReadMetadata(d, meta);
    } catch (const std::bad_alloc&) {
        Note("out of memory");
        return {};
    }

    if (meta.exif.size() > kMaxBlock) meta.exif.clear();
    if (!meta.exif.empty()) {
        std::string reason;
        bool ok = CheckExifBlock(meta.exif.data(), meta.exif.size(), reason);
        if (ok) {
            try {
                InitExiv2();
                Exiv2::ExifData exif;
                Exiv2::ExifParser::decode(exif, meta.exif.data(), static_cast<std::uint32_t>(meta.exif.size()));
            } catch (const std::exception& e) {
                ok = false;
                reason = e.what();
            }
        }
        if (!ok) {
            Note("EXIF: " + reason);
            meta.exif.clear();
        }
    }
    if (!meta.iptc.empty()) {
        bool ok = meta.iptc.size() <= kMaxBlock;
        try {
            Exiv2::IptcData iptc;
            ok = ok &&
                 Exiv2::IptcParser::decode(iptc, meta.iptc.data(), static_cast<std::uint32_t>(meta.iptc.size())) == 0;
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            Note("IPTC: the block is damaged");
            meta.iptc.clear();
        }
    }
    if (meta.xmp.size() > kMaxBlock) {
        Note("XMP: the packet is too large");
        meta.xmp.clear();
    }
    // A packet may end in NULs and padding; the library wants the text.
    while (!meta.xmp.empty() && meta.xmp.back() == '\0') meta.xmp.pop_back();
    if (!meta.icc.empty() && !UsableIcc(meta.icc)) {
        Note("the colour profile is damaged");
        meta.icc.clear();
    }
    // A TIFF's own first directory told its orientation already; a raw file's is LibRaw's.
    if (raw) meta.icc.clear();
    else if (!meta.exif.empty()) meta.orientation = ExifOrientation(meta.exif);
    else if (!(Starts(d, "II*\0"sv) || Starts(d, "MM\0*"sv))) meta.orientation = 1;
    return meta;
}

ImageBlock LoadWithMetadata(const void* data, std::size_t size, PhotoMetadata& meta, bool applyOrientation,
                            std::string_view caption, std::string_view text, bool rawName)
{
    meta = {};
    if (data == nullptr || size == 0) {
        ImgKitSetLastError("the file is empty");
        return {};
    }
    const Bytes d(static_cast<const std::uint8_t*>(data), size);
    ImageBlock picture;
    {
        kit::KitJob job(caption, text);
        picture = kit::DecodePicture(d, job, applyOrientation, rawName);
    }
    if (!picture) return {};
    meta = ReadMetadata(data, size, rawName);
    // The decoders turn CMYK and the rest into RGB (a CMYK JPEG through its profile into sRGB):
    // the file's profile stays only on the pixels it describes.
    if (!meta.icc.empty()) {
        const ProfileColourSpace space = ProfileColourSpaceOf(meta.icc);
        const bool gray = picture.BitCount() <= 8 && kit::IsGrayTable(picture.ColorTable(), picture.ColorCount());
        if (space != ProfileColourSpace::Rgb && !(space == ProfileColourSpace::Gray && gray)) meta.icc.clear();
    }
    // HEIF says how to show its picture in its own boxes, JPEG XL in its codestream (applied by
    // the decoders); the EXIF tag inside only repeats them.
    if (kit::IsHeif(d) || kit::IsJxl(d)) meta.orientation = 1;
    // The raw decoder turns its picture itself when asked.
    if (applyOrientation && kit::DecodesAsRaw(d, rawName)) meta.orientation = 1;
    if (applyOrientation && meta.orientation != 1) {
        bool ok = false;
        picture = ApplyOrientation(std::move(picture), meta.orientation, ok);
        if (ok) meta.orientation = 1; // else the tag stays as it was, and is saved so
    }
    return picture;
}

} // namespace

PhotoMetadata ReadPhotoMetadata(const void* data, std::size_t size)
{
    return ReadMetadata(data, size, false);
}

PhotoMetadata ReadPhotoMetadata(const std::filesystem::path& file)
{
    std::vector<std::uint8_t> data;
    bool rawName = false;
    if (!kit::ReadPictureFile(file, data, &rawName)) return {};
    return ReadMetadata(data.data(), data.size(), rawName);
}

ImageBlock LoadPictureWithMetadata(const void* data, std::size_t size, PhotoMetadata& meta, bool applyOrientation,
                                   std::string_view caption, std::string_view text)
{
    return LoadWithMetadata(data, size, meta, applyOrientation, caption, text, false);
}

ImageBlock LoadPictureWithMetadata(const std::filesystem::path& file, PhotoMetadata& meta, bool applyOrientation,
                                   std::string_view caption, std::string_view text)
{
    meta = {};
    std::vector<std::uint8_t> data;
    bool rawName = false;
    if (!kit::ReadPictureFile(file, data, &rawName)) return {};
    return LoadWithMetadata(data.data(), data.size(), meta, applyOrientation, caption, text, rawName);
}

bool EmbedPhotoMetadata(std::vector<std::uint8_t>& encoded, PictureFileFormat format, const PhotoMetadata& meta,
                        int width, int height, MetadataPolicy policy, std::int32_t xPelsPerMeter,
                        std::int32_t yPelsPerMeter)
{
    // Nothing to write (the file stays as encoded): no copy of a file of many megabytes either.
    if (format == PictureFileFormat::Bmp || meta.Empty()) return true;
    // A JPEG or TIFF is left as it was by a failure: no copy of it is needed to keep.
    const bool keptOnFailure = format == PictureFileFormat::Jpeg || format == PictureFileFormat::Tiff;
    std::vector<std::uint8_t> copy;
    if (!keptOnFailure) copy = encoded;
    std::vector<std::uint8_t>& work = keptOnFailure ? encoded : copy;
    try {
        if (!Embed(work, format, meta, width, height, policy, xPelsPerMeter, yPelsPerMeter)) return false;
    } catch (const std::exception& e) {
        Note("cannot write it: " + Why(e));
        return false;
    }
    if (!keptOnFailure) encoded = std::move(work);
    return true;
}

bool SavePictureWithMetadata(const std::filesystem::path& file, const ImageBlock& picture, const PhotoMetadata& meta,
                             PictureFileFormat format, int quality, MetadataPolicy policy, std::string_view caption,
                             std::string_view text, kit::LinkAtTarget links)
{
    std::string dropped;
    return SavePictureWithMetadata(file, picture, meta, format, quality, policy, caption, text, dropped, links);
}

void DensityForSave(const PhotoMetadata& meta, MetadataPolicy policy, std::int32_t& x, std::int32_t& y)
{
    // The picture's density, else the one its EXIF gives (a TIFF keeps no EXIF copy of it).
    if ((x <= 0 || y <= 0) && !meta.exif.empty() && policy != MetadataPolicy::StripAll) {
        try {
            InitExiv2();
            Exiv2::ExifData exif;
            Exiv2::ExifParser::decode(exif, meta.exif.data(), static_cast<std::uint32_t>(meta.exif.size()));
            ExifResolution(exif, x, y);
        } catch (const std::exception&) {
            x = y = 0;
        }
    }
}

bool EncodePictureWithMetadata(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                               int quality, MetadataPolicy policy, std::string_view caption, std::string_view text,
                               std::vector<std::uint8_t>& bytes, std::string& metadataDropped)
{
    metadataDropped.clear();
    bytes.clear();
    if (!picture || picture.size() < sizeof(BitmapInfoHeader)) {
        ImgKitSetLastError("no picture");
        return false;
    }
    return kit::OrOutOfMemory(
        [&] {
            std::int32_t x = picture.Header()->biXPelsPerMeter, y = picture.Header()->biYPelsPerMeter;
            DensityForSave(meta, policy, x, y);
            {
                kit::KitJob job(caption, text);
                // JPEG XL's encoder takes the profile; every picture it writes is RGB.
                std::vector<std::uint8_t> icc;
                if (format == PictureFileFormat::Jxl && ProfileColourSpaceOf(meta.icc) == ProfileColourSpace::Rgb)
                    icc = meta.icc;
                if (!Encode(picture, format, quality, bytes, job, x, y, icc)) return false;
            }
            // A picture matters more than its tags: when they cannot be written, it is saved without.
            gLastNote.clear();
            if (!EmbedPhotoMetadata(bytes, format, meta, picture.Width(), picture.Height(), policy, x, y))
                metadataDropped = gLastNote.empty() ? std::string("it could not be written") : gLastNote;
            return true;
        },
        [] { return false; });
}

bool SavePictureWithMetadata(const std::filesystem::path& file, const ImageBlock& picture, const PhotoMetadata& meta,
                             PictureFileFormat format, int quality, MetadataPolicy policy, std::string_view caption,
                             std::string_view text, std::string& metadataDropped, kit::LinkAtTarget links)
{
    std::vector<std::uint8_t> bytes;
    if (!EncodePictureWithMetadata(picture, meta, format, quality, policy, caption, text, bytes, metadataDropped))
        return false;
    return kit::OrOutOfMemory([&] { return kit::WriteFileAtomically(file, bytes, links); }, [] { return false; });
}

TargetSizeResult EncodeForTargetSize(const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                                     std::uint64_t targetBytes, MetadataPolicy policy, std::string_view caption,
                                     std::string_view text)
{
    TargetSizeResult r;
    if (format != PictureFileFormat::Jpeg && format != PictureFileFormat::Webp) {
        ImgKitSetLastError("a target size is for JPEG and WebP only");
        return r;
    }
    // WebP's 100 is lossless, a different kind of file: the search stays among the lossy qualities.
    int low = kTargetSizeLowestQuality, high = format == PictureFileFormat::Jpeg ? 100 : 99;
    std::vector<std::uint8_t> bytes;
    std::string dropped;
    // The lowest quality first: when even it is too large, it is what gets written.
    if (!EncodePictureWithMetadata(picture, meta, format, low, policy, caption, text, bytes, dropped)) return r;
    r.encoded = true;
    r.quality = low;
    r.bytes = std::move(bytes);
    r.metadataDropped = dropped;
    if (r.bytes.size() > targetBytes) return r;
    r.fits = true;
    // The file grows with the quality (near enough for a search): the largest quality that fits
    // lies in (low, high]; low always fits.
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (!EncodePictureWithMetadata(picture, meta, format, mid, policy, caption, text, bytes, dropped)) {
            r = {};
            return r;
        }
        if (bytes.size() <= targetBytes) {
            low = mid;
            r.quality = mid;
            r.bytes = std::move(bytes);
            r.metadataDropped = dropped;
            bytes = {};
        } else {
            high = mid - 1;
        }
    }
    return r;
}

PhotoSummary SummarisePhoto(const PhotoMetadata& meta)
{
    PhotoSummary s;
    s.orientation = meta.orientation;
    s.profileDescription = ProfileDescription(meta.icc);
    if (meta.exif.empty()) return s;
    try {
        InitExiv2();
        Exiv2::ExifData exif;
        Exiv2::ExifParser::decode(exif, meta.exif.data(), static_cast<std::uint32_t>(meta.exif.size()));
        auto text = [&](const char* key) {
            auto it = exif.findKey(Exiv2::ExifKey(key));
            if (it == exif.end()) return std::string();
            std::string v = it->toString();
            while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
            return v;
        };
        s.dateTaken = text("Exif.Photo.DateTimeOriginal");
        if (s.dateTaken.empty()) s.dateTaken = text("Exif.Image.DateTime");
        const std::string make = text("Exif.Image.Make"), model = text("Exif.Image.Model");
        // "NIKON CORPORATION" + "NIKON Z 6" reads as "NIKON Z 6"; "Canon" + "EOS R5" as "Canon EOS R5".
        const std::string brand = make.substr(0, make.find(' '));
        const bool modelNamesBrand =
            !brand.empty() && model.size() >= brand.size() &&
            std::equal(brand.begin(), brand.end(), model.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        s.camera = modelNamesBrand || make.empty() ? model : model.empty() ? make : make + " " + model;
        s.lens = text("Exif.Photo.LensModel");
        std::string exposure;
        auto exposureTime = exif.findKey(Exiv2::ExifKey("Exif.Photo.ExposureTime"));
        if (exposureTime != exif.end()) exposure = exposureTime->print(&exif);
        auto fNumber = exif.findKey(Exiv2::ExifKey("Exif.Photo.FNumber"));
        if (fNumber != exif.end()) exposure += (exposure.empty() ? "" : " ") + fNumber->print(&exif);
        const std::string iso = text("Exif.Photo.ISOSpeedRatings");
        if (!iso.empty()) exposure += (exposure.empty() ? "ISO " : " ISO ") + iso;
        s.exposure = exposure;
    } catch (const std::exception&) {
    }
    return s;
}

namespace kit {
// For the other readers of the metadata library in the kit (imagekit/photo_info.cpp).
void InitExiv2Once()
{
    InitExiv2();
}
} // namespace kit
