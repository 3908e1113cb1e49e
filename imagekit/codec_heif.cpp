// HEIC and AVIF through libheif: the primary picture, turned by the file's own rotation and
// mirror properties unless told not to (those, not the EXIF tag inside, say how it is shown).
// Alpha is laid onto white; the result is 24 bits. The size is checked before anything is decoded.

#include <libheif/heif.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "imagekit/colour_profile.h"
#include "imagekit/kit_pvt.h"
#include "imagekit/photo_metadata.h"

namespace kit {

namespace {

// Turns an in-memory HEIF file into a 24-bit block, or into its size or metadata alone.
// OpenPrimary is the shared gate: it parses the bytes, finds the primary picture and refuses sizes
// beyond the caps, so the three entry points start from the same checks. Each caller declares its
// Context first and the Handle second, so the handle is released before the context. The deleters
// below give every libheif object one owner, which lets the early returns leave nothing behind.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;

// ---- the coded size --------------------------------------------------------------------------
// A file's ispe box says how large its picture is, but libheif decodes whatever the coded stream
// holds. The stream's own header (the HEVC sequence parameter set in hvcC, the AV1 sequence header
// in av1C) says what decoding will make, so the size is read from there.

std::uint32_t Be(Bytes d, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
    return v;
}

constexpr std::uint32_t FourCc(const char (&s)[5])
{
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint8_t(s[3]);
}

// The next box of rest: its type and body; false at the end or on a box that runs past it.
bool NextBox(Bytes& rest, std::uint32_t& type, Bytes& body)
{
    if (rest.size() < 8) return false;
    std::uint64_t size = Be(rest, 0, 4);
    type = Be(rest, 4, 4);
    std::size_t header = 8;
    if (size == 1) {
        if (rest.size() < 16) return false;
        size = (std::uint64_t{Be(rest, 8, 4)} << 32) | Be(rest, 12, 4);
        header = 16;
    } else if (size == 0) {
        size = rest.size();
    }
    if (size < header || size > rest.size()) return false;
    body = rest.subspan(header, static_cast<std::size_t>(size - header));
    rest = rest.subspan(static_cast<std::size_t>(size));
    return true;
}

Bytes FindBox(Bytes within, std::uint32_t wanted)
{
    std::uint32_t type = 0;
    Bytes body;
    while (NextBox(within, type, body))
        if (type == wanted) return body;
    return {};
}

// Reads bits from the front, most significant first; past the end every read gives 0 and sets bad.
class BitReader {
public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint32_t Bits(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= bytes_.size() * 8) {
                bad = true;
                return 0;
            }
            v = (v << 1) | ((bytes_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
            ++pos_;
        }
        return v;
    }
    void Skip(std::size_t n)
    {
        pos_ += n;
        if (pos_ > bytes_.size() * 8) bad = true;
    }
    std::uint32_t Golomb() // ue(v)
    {
        int zeros = 0;
        while (!bad && Bits(1) == 0)
            if (++zeros > 31) bad = true;
        if (bad) return 0;
        return static_cast<std::uint32_t>((std::uint64_t{1} << zeros) - 1 + Bits(zeros));
    }
    bool bad = false;

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The HEVC sequence parameter set's picture size, less its conformance window.
bool HevcSpsSize(Bytes nal, int& width, int& height)
{
    if (nal.size() < 3) return false;
    std::vector<std::uint8_t> rbsp; // without the NAL header and the emulation-prevention bytes
    int zeros = 0;
    for (std::size_t i = 2; i < nal.size(); ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        rbsp.push_back(nal[i]);
    }
    BitReader b(std::move(rbsp));
    b.Skip(4);
    const int subLayers = static_cast<int>(b.Bits(3));
    b.Skip(1);
    b.Skip(96); // the general profile, tier and level
    bool profile[8] = {}, level[8] = {};
    for (int i = 0; i < subLayers; ++i) {
        profile[i] = b.Bits(1) != 0;
        level[i] = b.Bits(1) != 0;
    }
    if (subLayers > 0) b.Skip(static_cast<std::size_t>(2 * (8 - subLayers)));
    for (int i = 0; i < subLayers; ++i) b.Skip((profile[i] ? 88u : 0u) + (level[i] ? 8u : 0u));
    b.Golomb(); // seq_parameter_set_id
    const std::uint32_t chroma = b.Golomb();
    const bool separatePlanes = chroma == 3 && b.Bits(1) != 0;
    const std::uint64_t w = b.Golomb(), h = b.Golomb();
    std::uint64_t left = 0, right = 0, top = 0, bottom = 0;
    if (b.Bits(1) != 0) left = b.Golomb(), right = b.Golomb(), top = b.Golomb(), bottom = b.Golomb();
    const std::uint64_t subWidth = !separatePlanes && (chroma == 1 || chroma == 2) ? 2 : 1;
    const std::uint64_t subHeight = !separatePlanes && chroma == 1 ? 2 : 1;
    if (b.bad || chroma > 3 || subWidth * (left + right) >= w || subHeight * (top + bottom) >= h || w > INT32_MAX ||
        h > INT32_MAX)
        return false;
    width = static_cast<int>(w - subWidth * (left + right));
    height = static_cast<int>(h - subHeight * (top + bottom));
    return true;
}

bool HvccSize(Bytes hvcc, int& width, int& height)
{
    if (hvcc.size() < 23) return false;
    std::size_t pos = 23;
    for (std::uint32_t a = 0, arrays = hvcc[22]; a < arrays; ++a) {
        if (pos + 3 > hvcc.size()) return false;
        const int nalType = hvcc[pos] & 0x3F;
        const std::uint32_t count = Be(hvcc, pos + 1, 2);
        pos += 3;
        for (std::uint32_t n = 0; n < count; ++n) {
            if (pos + 2 > hvcc.size()) return false;
            const std::size_t length = Be(hvcc, pos, 2);
            if (pos + 2 + length > hvcc.size()) return false;
            if (nalType == 33) return HevcSpsSize(hvcc.subspan(pos + 2, length), width, height);
            pos += 2 + length;
        }
    }
    return false;
}

// The body of the first sequence header among AV1 OBUs (each with its size field).
Bytes Av1SequenceHeader(Bytes obus)
{
    while (!obus.empty()) {
        const std::uint8_t header = obus[0];
        if ((header & 0x02) == 0) return {};
        std::size_t pos = 1 + ((header & 0x04) ? 1 : 0);
        std::uint64_t size = 0;
        for (int i = 0;; ++i) {
            if (i == 8 || pos >= obus.size()) return {};
            size |= std::uint64_t{obus[pos] & 0x7Fu} << (7 * i);
            if ((obus[pos++] & 0x80) == 0) break;
        }
        if (size > obus.size() - pos) return {};
        if (((header >> 3) & 0x0F) == 1) return obus.subspan(pos, static_cast<std::size_t>(size));
        obus = obus.subspan(pos + static_cast<std::size_t>(size));
    }
    return {};
}

// The AV1 sequence header's largest frame.
bool Av1Size(Bytes sequenceHeader, int& width, int& height)
{
    if (sequenceHeader.empty()) return false;
    BitReader b(std::vector<std::uint8_t>(sequenceHeader.begin(), sequenceHeader.end()));
    b.Skip(4);            // seq_profile, still_picture
    if (b.Bits(1) != 0) { // reduced_still_picture_header
        b.Skip(5);
    } else {
        bool decoderModel = false;
        std::size_t delayBits = 0;
        if (b.Bits(1) != 0) { // timing_info
            b.Skip(64);
            if (b.Bits(1) != 0) b.Golomb(); // num_ticks_per_picture: uvlc, read as ue(v)
            decoderModel = b.Bits(1) != 0;
            if (decoderModel) {
                delayBits = b.Bits(5) + 1;
                b.Skip(32 + 5 + 5);
            }
        }
        const bool displayDelay = b.Bits(1) != 0;
        const int points = static_cast<int>(b.Bits(5)) + 1;
        for (int i = 0; i < points; ++i) {
            b.Skip(12);
            if (b.Bits(5) > 7) b.Skip(1);
            if (decoderModel && b.Bits(1) != 0) b.Skip(2 * delayBits + 1);
            if (displayDelay && b.Bits(1) != 0) b.Skip(4);
        }
    }
    const int widthBits = static_cast<int>(b.Bits(4)) + 1, heightBits = static_cast<int>(b.Bits(4)) + 1;
    const std::uint64_t w = std::uint64_t{b.Bits(widthBits)} + 1, h = std::uint64_t{b.Bits(heightBits)} + 1;
    if (b.bad) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// An item's data as libheif reads it: every extent of its first entry in turn, from the file or
// from the meta box's idat (construction methods 0 and 1), empty when not there. libheif takes
// every item from this file whatever data reference the entry names, so the reference is not
// looked at either. One extent is given in place; more are joined in joined.
Bytes ItemData(Bytes data, Bytes meta, std::uint32_t wanted, std::vector<std::uint8_t>& joined)
{
    joined.clear();
    const Bytes iloc = FindBox(meta, FourCc("iloc"));
    if (iloc.size() < 8) return {};
    const int version = iloc[0];
    const int offsetSize = iloc[4] >> 4, lengthSize = iloc[4] & 15, baseSize = iloc[5] >> 4;
    const int indexSize = version >= 1 ? iloc[5] & 15 : 0;
    auto sized = [](int n) { return n == 0 || n == 4 || n == 8; };
    if (!sized(offsetSize) || !sized(lengthSize) || !sized(baseSize) || !sized(indexSize)) return {};
    std::size_t pos = 6;
    auto read = [&](int bytes, std::uint64_t& v) {
        if (pos + static_cast<std::size_t>(bytes) > iloc.size()) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | iloc[pos++];
        return true;
    };
    std::uint64_t count = 0;
    if (!read(version < 2 ? 2 : 4, count)) return {};
    // Extents of no bytes would let a small box make billions of steps.
    if (offsetSize + lengthSize + indexSize == 0) return {};
    for (std::uint64_t n = 0; n < count; ++n) {
        std::uint64_t item = 0, method = 0, reference = 0, base = 0, extents = 0;
        if (!read(version < 2 ? 2 : 4, item)) return {};
        if (version >= 1 && !read(2, method)) return {};
        if (!read(2, reference) || !read(baseSize, base) || !read(2, extents)) return {};
        const bool found = item == wanted && (method & 15) <= 1;
        const Bytes from = (method & 15) == 0 ? data : FindBox(meta, FourCc("idat"));
        Bytes first;
        for (std::uint64_t e = 0; e < extents; ++e) {
            std::uint64_t index = 0, offset = 0, length = 0;
            if (!read(indexSize, index) || !read(offsetSize, offset) || !read(lengthSize, length)) return {};
            if (!found) continue;
            // libheif refuses an extent beyond the data, so nothing of the item is told then.
            if (offset > from.size() || base > from.size() - offset) return {};
            const std::uint64_t start = base + offset, left = from.size() - start;
            if (length > left) return {};
            const Bytes extent =
                from.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(length == 0 ? left : length));
            if (e == 0) {
                first = extent;
                continue;
            }
            if (joined.empty()) {
                CheckAllocation(first.size() + extent.size());
                joined.assign(first.begin(), first.end());
            }
            if (joined.size() + extent.size() > data.size()) return {}; // extents read over again
            CheckAllocation(joined.size() + extent.size());
            joined.insert(joined.end(), extent.begin(), extent.end());
        }
        if (found) return joined.empty() ? first : Bytes(joined);
    }
    return {};
}

// libheif's rounding of a clean-aperture fraction.
int RoundedFraction(std::uint32_t numerator, std::uint32_t denominator)
{
    if (denominator == 0) return 0;
    const std::uint64_t rounded = (std::uint64_t{numerator} + denominator / 2) / denominator;
    return static_cast<int>(std::min<std::uint64_t>(rounded, INT32_MAX));
}

// The coded size of the primary item, one coded picture or a grid of them, and the size its ispe
// claims (libheif's reading of it, given in claimedWidth and claimedHeight), both cut to the clean
// aperture; false when the coded size cannot be told.
bool CodedAndClaimedSize(Bytes data, int& codedWidth, int& codedHeight, int& claimedWidth, int& claimedHeight)
{
    Bytes meta = FindBox(data, FourCc("meta"));
    if (meta.size() < 4) return false;
    meta = meta.subspan(4);
    const Bytes pitm = FindBox(meta, FourCc("pitm"));
    if (pitm.size() < 6) return false;
    const std::uint32_t primary = pitm[0] == 0 ? Be(pitm, 4, 2) : pitm.size() >= 8 ? Be(pitm, 4, 4) : 0;
    // The primary item's type, from its infe entry.
    Bytes iinf = FindBox(meta, FourCc("iinf"));
    if (iinf.size() < 6 || (iinf[0] != 0 && iinf.size() < 8)) return false;
    iinf = iinf.subspan(iinf[0] == 0 ? 6 : 8);
    std::uint32_t itemType = 0, type = 0;
    for (Bytes infe; NextBox(iinf, type, infe);) {
        if (type != FourCc("infe") || infe.size() < 4 || infe[0] < 2) continue;
        const std::size_t idBytes = infe[0] == 2 ? 2 : 4;
        if (infe.size() < 4 + idBytes + 2 + 4) continue;
        if (Be(infe, 4, static_cast<int>(idBytes)) == primary) itemType = Be(infe, 4 + idBytes + 2, 4);
    }
    const bool grid = itemType == FourCc("grid");
    if (itemType != FourCc("hvc1") && itemType != FourCc("av01") && !grid) return false;
    const Bytes iprp = FindBox(meta, FourCc("iprp"));
    std::vector<std::pair<std::uint32_t, Bytes>> properties;
    Bytes ipco = FindBox(iprp, FourCc("ipco"));
    for (Bytes body; NextBox(ipco, type, body);) properties.emplace_back(type, body);
    const Bytes ipma = FindBox(iprp, FourCc("ipma"));
    const int version = ipma.empty() ? 0 : ipma[0];
    const bool wideIndex = ipma.size() >= 4 && (ipma[3] & 1) != 0;
    bool coded = false, av1 = false;
    int clapWidth = 0, clapHeight = 0;
    std::size_t pos = 8;
    // Associations cut short end the walk; a grid's size does not depend on them.
    bool cut = ipma.size() < 8;
    for (std::uint32_t e = 0, entries = cut ? 0 : Be(ipma, 4, 4); e < entries && !cut; ++e) {
        const std::size_t idBytes = version < 1 ? 2 : 4;
        if (pos + idBytes + 1 > ipma.size()) break;
        const std::uint32_t item = Be(ipma, pos, static_cast<int>(idBytes));
        const int count = ipma[pos + idBytes];
        pos += idBytes + 1;
        for (int a = 0; a < count; ++a) {
            const std::size_t indexBytes = wideIndex ? 2 : 1;
            if (pos + indexBytes > ipma.size()) {
                cut = true;
                break;
            }
            const std::uint32_t index = Be(ipma, pos, static_cast<int>(indexBytes)) & (wideIndex ? 0x7FFFu : 0x7Fu);
            pos += indexBytes;
            if (item != primary || index == 0 || index > properties.size()) continue;
            const auto& [propertyType, body] = properties[index - 1];
            if (propertyType == FourCc("hvcC")) {
                coded = HvccSize(body, codedWidth, codedHeight);
            } else if (propertyType == FourCc("av1C") && body.size() >= 4) {
                // The sequence header may be in the record; else it leads the item's data.
                coded = Av1Size(Av1SequenceHeader(body.subspan(4)), codedWidth, codedHeight);
                av1 = true;
            } else if (propertyType == FourCc("clap") && body.size() >= 16) {
                clapWidth = RoundedFraction(Be(body, 0, 4), Be(body, 4, 4));
                clapHeight = RoundedFraction(Be(body, 8, 4), Be(body, 12, 4));
            }
        }
    }
    std::vector<std::uint8_t> joined;
    if (av1 && !coded)
        coded = Av1Size(Av1SequenceHeader(ItemData(data, meta, primary, joined)), codedWidth, codedHeight);
    // A grid of tiles is put together at the size its own descriptor gives.
    if (grid) {
        const Bytes descriptor = ItemData(data, meta, primary, joined);
        const std::size_t field = descriptor.size() >= 2 && (descriptor[1] & 1) ? 4 : 2;
        coded = descriptor.size() >= 4 + 2 * field;
        if (coded) {
            codedWidth =
                static_cast<int>(std::min<std::uint32_t>(Be(descriptor, 4, static_cast<int>(field)), INT32_MAX));
            codedHeight = static_cast<int>(
                std::min<std::uint32_t>(Be(descriptor, 4 + field, static_cast<int>(field)), INT32_MAX));
        }
    }
    // libheif crops the decoded picture to the clean aperture, within the picture.
    if (clapWidth > 0 && clapHeight > 0) {
        codedWidth = std::min(codedWidth, clapWidth);
        codedHeight = std::min(codedHeight, clapHeight);
        claimedWidth = std::min(claimedWidth, clapWidth);
        claimedHeight = std::min(claimedHeight, clapHeight);
    }
    return coded;
}

// The size the primary picture decodes to, turned as the handle says: the handle's own unless the
// coded stream holds a picture of another size than the file claims.
void DecodedSize(Bytes data, const heif_image_handle* handle, int& width, int& height)
{
    width = heif_image_handle_get_width(handle);
    height = heif_image_handle_get_height(handle);
    int codedWidth = 0, codedHeight = 0;
    int claimedWidth = heif_image_handle_get_ispe_width(handle),
        claimedHeight = heif_image_handle_get_ispe_height(handle);
    if (!CodedAndClaimedSize(data, codedWidth, codedHeight, claimedWidth, claimedHeight)) return;
    if (codedWidth == claimedWidth && codedHeight == claimedHeight) return;
    const bool turned = width != height && width == claimedHeight && height == claimedWidth;
    width = turned ? codedHeight : codedWidth;
    height = turned ? codedWidth : codedHeight;
}

// False when the primary picture is derived (an identity, grid or overlay) from an item that is no
// picture of the file, however deep: the libheif we build on stops the program on an assertion
// then instead of failing the decode.
bool DerivedFromPicturesOnly(Bytes data)
{
    Bytes meta = FindBox(data, FourCc("meta"));
    if (meta.size() < 4) return true; // libheif refuses the file itself
    meta = meta.subspan(4);
    const Bytes pitm = FindBox(meta, FourCc("pitm"));
    if (pitm.size() < 6) return true;
    const std::uint32_t primary = pitm[0] == 0 ? Be(pitm, 4, 2) : pitm.size() >= 8 ? Be(pitm, 4, 4) : 0;
    std::map<std::uint32_t, std::uint32_t> types; // item to type, the first infe of each as libheif
    Bytes iinf = FindBox(meta, FourCc("iinf"));
    if (iinf.size() >= 6 && (iinf[0] == 0 || iinf.size() >= 8)) {
        iinf = iinf.subspan(iinf[0] == 0 ? 6 : 8);
        std::uint32_t type = 0;
        for (Bytes infe; NextBox(iinf, type, infe);) {
            if (type != FourCc("infe") || infe.size() < 4 || infe[0] < 2) continue;
            const std::size_t idBytes = infe[0] == 2 ? 2 : 4;
            if (infe.size() < 4 + idBytes + 2 + 4) continue;
            types.emplace(Be(infe, 4, static_cast<int>(idBytes)), Be(infe, 4 + idBytes + 2, 4));
        }
    }
    std::multimap<std::uint32_t, std::uint32_t> derived; // item to the items it is made of
    const Bytes iref = FindBox(meta, FourCc("iref"));
    if (iref.size() >= 4) {
        const int idBytes = iref[0] == 0 ? 2 : 4;
        Bytes rest = iref.subspan(4);
        std::uint32_t type = 0;
        for (Bytes body; NextBox(rest, type, body);) {
            if (type != FourCc("dimg") || body.size() < static_cast<std::size_t>(idBytes) + 2) continue;
            const std::uint32_t from = Be(body, 0, idBytes);
            const std::size_t count = Be(body, idBytes, 2);
            for (std::size_t i = 0; i < count && idBytes + 2 + (i + 1) * idBytes <= body.size(); ++i)
                derived.emplace(from, Be(body, static_cast<std::size_t>(idBytes) + 2 + i * idBytes, idBytes));
        }
    }
    const std::uint32_t pictures[] = {FourCc("hvc1"), FourCc("av01"), FourCc("grid"), FourCc("iden"), FourCc("iovl")};
    std::set<std::uint32_t> seen;
    std::vector<std::uint32_t> left{primary};
    while (!left.empty()) {
        const std::uint32_t item = left.back();
        left.pop_back();
        if (!seen.insert(item).second) continue;
        const auto found = types.find(item);
        const std::uint32_t type = found == types.end() ? 0 : found->second;
        const bool picture = std::find(std::begin(pictures), std::end(pictures), type) != std::end(pictures);
        if (item != primary && !picture) return false; // a primary of another type libheif refuses itself
        if (type != FourCc("iden") && type != FourCc("grid") && type != FourCc("iovl")) continue;
        for (auto [to, end] = derived.equal_range(item); to != end; ++to) left.push_back(to->second);
    }
    return true;
}

// The primary picture's handle; empty with a reason when the file is not one libheif reads.
Handle OpenPrimary(Bytes data, Context& context)
{
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
        SetError("the HEIF file is too large");
        return {};
    }
    context.reset(heif_context_alloc());
    if (!context) {
        SetOutOfMemory();
        return {};
    }
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxPictureSide));
    heif_error e = heif_context_read_from_memory_without_copy(context.get(), data.data(), data.size(), nullptr);
    if (e.code != heif_error_Ok) {
        SetError(std::string("the HEIF file cannot be read: ") + (e.message ? e.message : ""));
        return {};
    }
    heif_image_handle* raw = nullptr;
    e = heif_context_get_primary_image_handle(context.get(), &raw);
    if (e.code != heif_error_Ok || raw == nullptr) {
        SetError("the HEIF file has no primary picture");
        return {};
    }
    Handle handle(raw);
    if (!DerivedFromPicturesOnly(data)) {
        SetError("the HEIF picture is made of an item the file does not hold as a picture");
        return {};
    }
    const int w = heif_image_handle_get_width(raw), h = heif_image_handle_get_height(raw);
    int decodedWidth = 0, decodedHeight = 0;
    DecodedSize(data, raw, decodedWidth, decodedHeight);
    if (!DibSizeAllowed(w, h) || !DibSizeAllowed(decodedWidth, decodedHeight)) {
        SetError("the picture is larger than 65535 pixels a side or 150 megapixels");
        return {};
    }
    return handle;
}

} // namespace

bool HeifProbe(Bytes data, ImgKitFileInfo& info)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return false;
    DecodedSize(data, handle.get(), info.width, info.height);
    info.bitCount = 24;
    return true;
}

ImageBlock HeifDecode(Bytes data, KitJob& job, bool applyTransforms)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options) {
        SetOutOfMemory();
        return {};
    }
    options->ignore_transformations = applyTransforms ? 0 : 1;
    // Enough for the decoded planes and our block side by side.
    int decodedWidth = 0, decodedHeight = 0;
    DecodedSize(data, handle.get(), decodedWidth, decodedHeight);
    const std::size_t w0 = static_cast<std::size_t>(decodedWidth);
    const std::size_t h0 = static_cast<std::size_t>(decodedHeight);
    CheckAllocation(w0 * h0 * (alpha ? 4 : 3));
    const std::uint64_t planes = std::uint64_t(w0) * h0 * (alpha ? 4 : 3);
    if (!DecodeBudgetAllows(planes + DibBytes(std::int64_t(w0), std::int64_t(h0), 24, 0))) return {};
    heif_image* rawImage = nullptr;
    const heif_error e =
        heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
    if (e.code != heif_error_Ok || rawImage == nullptr) {
        SetError(std::string("the HEIF picture cannot be decoded: ") + (e.message ? e.message : ""));
        return {};
    }
    std::unique_ptr<heif_image, ImageFree> image(rawImage);
    const int w = heif_image_get_width(rawImage, heif_channel_interleaved);
    const int h = heif_image_get_height(rawImage, heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(rawImage, heif_channel_interleaved, &stride);
    if (plane == nullptr || !DibSizeAllowed(w, h) || stride < w * (alpha ? 4 : 3)) {
        SetError("the HEIF picture cannot be decoded");
        return {};
    }
    // The size read before decoding is only as good as our reading of the file: a picture of
    // another size is taken only if it, too, fits the budget. libheif already holds its planes, but
    // our block is not made.
    if (w != decodedWidth || h != decodedHeight) {
        const std::uint64_t held = std::uint64_t(w) * std::uint64_t(h) * (alpha ? 4 : 3);
        if (!DecodeBudgetAllows(held + DibBytes(w, h, 24, 0))) return {};
    }
    ImageBlock out = NewDib(w, h, 24, 0);
    if (!out) return {};
    job.Start(h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = plane + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* d = out.PictureRow(y);
        if (alpha) {
            RgbaRowOnWhite(s, d, w);
        } else {
            for (int x = 0; x < w; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
        job.Step();
    }
    return out;
}

// Works as far as it can: a block that is missing, too large or unreadable is skipped, and the
// other fields are still filled. The first non-empty Exif and XMP blocks win.
void HeifReadMetadata(Bytes data, PhotoMetadata& meta)
{
    Context context;
    const Handle handle = OpenPrimary(data, context);
    if (!handle) return;
    heif_item_id ids[16];
    const int count = heif_image_handle_get_list_of_metadata_block_IDs(handle.get(), nullptr, ids, 16);
    // 16 MiB, checked before a vector is sized from a length the file supplies.
    constexpr std::size_t kMaxBlock = 16u << 20;
    for (int i = 0; i < count && i < 16; ++i) {
        const std::string type = heif_image_handle_get_metadata_type(handle.get(), ids[i]);
        const char* contentType = heif_image_handle_get_metadata_content_type(handle.get(), ids[i]);
        const std::size_t size = heif_image_handle_get_metadata_size(handle.get(), ids[i]);
        if (size == 0 || size > kMaxBlock) continue;
        std::vector<std::uint8_t> block(size);
        if (heif_image_handle_get_metadata(handle.get(), ids[i], block.data()).code != heif_error_Ok) continue;
        // More than 4 bytes are needed for the offset, and this also keeps size - 4 from wrapping.
        if (type == "Exif" && meta.exif.empty() && size > 4) {
            // Four bytes tell where the TIFF header starts after them.
            const std::uint32_t skip = (std::uint32_t{block[0]} << 24) | (std::uint32_t{block[1]} << 16) |
                                       (std::uint32_t{block[2]} << 8) | block[3];
            // With size 100 and skip 6, bytes 10 to 99 are kept. Comparing with size - 4 avoids a
            // sum that a huge skip could overflow. A skip of exactly 96 leaves exif empty, so a
            // later Exif block may still fill it.
            if (skip <= size - 4) meta.exif.assign(block.begin() + 4 + skip, block.end());
        } else if (type == "mime" && contentType && std::strcmp(contentType, "application/rdf+xml") == 0 &&
                   meta.xmp.empty()) {
            meta.xmp.assign(block.begin(), block.end());
        }
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    // Both types carry ICC bytes and are read the same way.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle.get());
        if (size > 0 && size <= kMaxBlock) {
            meta.icc.resize(size);
            // On failure the zero-filled buffer must not pass for a profile.
            if (heif_image_handle_get_raw_color_profile(handle.get(), meta.icc.data()).code != heif_error_Ok)
                meta.icc.clear();
        }
    } else if (profile == heif_color_profile_type_nclx) {
        // Phones often give wide-gamut colour as coded parameters instead of an ICC block.
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle.get(), &nclx).code == heif_error_Ok && nclx) {
            const ColourPrimaries primaries{nclx->color_primary_red_x,   nclx->color_primary_red_y,
                                            nclx->color_primary_green_x, nclx->color_primary_green_y,
                                            nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                                            nclx->color_primary_white_x, nclx->color_primary_white_y};
            // The matrix and range fields are left out: they describe the YCbCr coding, which the
            // decode to RGB has already undone.
            meta.icc = ProfileFromCodedColour(nclx->color_primaries, primaries, nclx->transfer_characteristics);
        }
        // Outside the inner test, so the struct is released whether or not a profile was built.
        heif_nclx_color_profile_free(nclx);
    }
}

} // namespace kit
