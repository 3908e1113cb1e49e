// The sample import plug-in: portable anymaps, plain and raw (P1 to P6: bitmaps as 1 bit, grey
// maps as 8-bit grey, pixel maps as 24 bits; samples up to 16 bits are scaled to 8). It is outside
// input to itself, too: the header's size is checked against the caps and the file's length before
// the picture is allocated.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/susie_plugin.h"

namespace {

// With both sides held to this first, width * height stays near 4.3 billion at most, so the area
// test in ParseHeader cannot overflow its 64-bit product.
constexpr std::int64_t kMaxSide = 65535;
constexpr std::int64_t kMaxArea = 150'000'000;
constexpr long kMaxFileBytes = 1L << 30;

// Filled by ParseHeader and read by the rest. The default maxval of 1 stays in force for bitmaps,
// whose header has no such field, and makes Decode count one byte per sample.
struct Anymap {
    int kind = 0; // 1..6 as in "P1".."P6"
    std::int64_t width = 0, height = 0, maxval = 1;
    std::size_t data = 0; // offset of the first sample
};

bool IsSpace(std::uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A cursor over the bytes, which it does not own; the buffer must outlive it. ParseHeader uses one
// for the header and Decode another for plain samples, starting where the first stopped. pos_
// never passes n_, so Left() cannot wrap.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t size, std::size_t pos) : p_(bytes), n_(size), pos_(pos) {}
    // White space and "#" comments; false at the end of the data.
    bool Skip()
    {
        while (pos_ < n_) {
            if (p_[pos_] == '#') {
                while (pos_ < n_ && p_[pos_] != '\n' && p_[pos_] != '\r') ++pos_;
            } else if (IsSpace(p_[pos_])) {
                ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }
    // A decimal number of at most nine digits.
    bool Number(std::int64_t& value)
    {
        // When Skip returns true, pos_ is inside the data, so the digit tests need no bounds check
        // of their own. A sign is refused here, so no negative number gets through.
        if (!Skip() || p_[pos_] < '0' || p_[pos_] > '9') return false;
        value = 0;
        int digits = 0;
        while (pos_ < n_ && p_[pos_] >= '0' && p_[pos_] <= '9') {
            // Nine digits give at most 999,999,999, which leaves the 64-bit sum far from overflow.
            // Leading zeros count as digits too, so a tenth digit fails whatever the value.
            if (++digits > 9) return false;
            value = value * 10 + (p_[pos_++] - '0');
        }
        return true;
    }
    // One "0" or "1" of a plain bitmap (they need not be separated).
    bool Bit(int& bit)
    {
        if (!Skip() || (p_[pos_] != '0' && p_[pos_] != '1')) return false;
        // Takes a single character, so "101" gives three bits where Number would read one hundred
        // and one.
        bit = p_[pos_++] - '0';
        return true;
    }
    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return n_ - pos_; }

private:
    const std::uint8_t* p_;
    std::size_t n_;
    std::size_t pos_;
};

// Fills m from the magic and the header numbers. On false, m may be partly filled and must not be
// used. On true, both sides are at least 1, maxval lies in 1 to 65535 and data is the offset where
// Decode starts.
bool ParseHeader(const std::uint8_t* bytes, std::size_t size, Anymap& m)
{
    if (size < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6' || !(IsSpace(bytes[2]) || bytes[2] == '#'))
        return false;
    m.kind = bytes[1] - '0';
    Reader r(bytes, size, 2);
    if (!r.Number(m.width) || !r.Number(m.height)) return false;
    // Kinds 1 and 4 go straight from the height to the samples; reading a maxval there would
    // swallow picture data.
    if (m.kind != 1 && m.kind != 4 && (!r.Number(m.maxval) || m.maxval < 1 || m.maxval > 65535)) return false;
    if (m.width < 1 || m.height < 1 || m.width > kMaxSide || m.height > kMaxSide || m.width * m.height > kMaxArea)
        return false;
    m.data = r.Pos();
    // Exactly one byte is skipped, because a raw sample may itself have the value of a space or a
    // newline. Skip() here would eat such samples and shift the picture.
    if (m.kind >= 4) { // one white-space character ends a raw header
        if (m.data >= size || !IsSpace(bytes[m.data])) return false;
        ++m.data;
    }
    return true;
}

int BitsOf(const Anymap& m)
{
    return m.kind == 1 || m.kind == 4 ? 1 : m.kind == 2 || m.kind == 5 ? 8 : 24;
}

std::int64_t Stride(std::int64_t width, int bits)
{
    // Rows are padded to whole 32-bit words, as a DIB wants. Ten pixels at 1 bit give 41 / 32 * 4
    // = 4 bytes; five pixels at 24 bits give 151 / 32 * 4 = 16 bytes, of which 15 are used.
    return (width * bits + 31) / 32 * 4;
}

// The file (from offset) or the memory block, as one malloc'd buffer of its own.
int LoadInput(const char* buf, long len, unsigned int flag, std::uint8_t*& bytes, std::size_t& size)
{
    bytes = nullptr;
    size = 0;
    if (!buf) return SUSIE_READ_ERROR;
    // The low three bits of flag tell the input's kind, and len changes meaning with it: the byte
    // count of a memory block, but the offset to start reading at when buf is a file name.
    if ((flag & 7) == SUSIE_INPUT_MEMORY) {
        if (len < 0 || len > kMaxFileBytes) return SUSIE_BROKEN_DATA;
        // At least one byte is asked for, since malloc(0) may return null and would then pass for
        // a lack of memory.
        bytes = static_cast<std::uint8_t*>(std::malloc(len > 0 ? static_cast<std::size_t>(len) : 1));
        if (!bytes) return SUSIE_NO_MEMORY;
        std::memcpy(bytes, buf, static_cast<std::size_t>(len));
        size = static_cast<std::size_t>(len);
        return SUSIE_SUCCESS;
    }
    std::FILE* file = std::fopen(buf, "rb");
    if (!file) return SUSIE_READ_ERROR;
    struct stat st {};
    int result = SUSIE_SUCCESS;
    // fstat looks at the descriptor already open, so the checks concern the very file that is
    // read. Only a regular file has an st_size that tells how much there is to read. An offset
    // equal to the size is accepted and gives an empty buffer.
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || len < 0 || len > st.st_size) result = SUSIE_READ_ERROR;
    else if (st.st_size - len > kMaxFileBytes) result = SUSIE_BROKEN_DATA;
    else if (std::fseek(file, len, SEEK_SET) != 0) result = SUSIE_READ_ERROR;
    if (result == SUSIE_SUCCESS) {
        const std::size_t want = static_cast<std::size_t>(st.st_size - len);
        bytes = static_cast<std::uint8_t*>(std::malloc(want > 0 ? want : 1));
        if (!bytes) result = SUSIE_NO_MEMORY;
        else if (std::fread(bytes, 1, want, file) != want) result = SUSIE_READ_ERROR;
        else size = want;
    }
    std::fclose(file);
    // On failure bytes is null again and size is still 0, so callers free the buffer only after
    // SUSIE_SUCCESS.
    if (result != SUSIE_SUCCESS) {
        std::free(bytes);
        bytes = nullptr;
    }
    return result;
}

std::uint8_t Scaled(std::int64_t v, std::int64_t maxval)
{
    // A sample above maxval counts as full brightness; without this the result could pass 255 and
    // wrap in the cast.
    if (v > maxval) v = maxval;
    // Adding half of maxval rounds to the nearest level: 1 of 4 gives (255 + 2) / 4 = 64, where
    // plain division would give 63.
    return static_cast<std::uint8_t>((v * 255 + maxval / 2) / maxval);
}

// Fills the bottom-up rows of out from the samples; false when the data is short or damaged.
bool Decode(const std::uint8_t* bytes, std::size_t size, const Anymap& m, std::uint8_t* out)
{
    const int bits = BitsOf(m);
    const std::int64_t stride = Stride(m.width, bits);
    const int channels = bits == 24 ? 3 : 1;
    const int sampleBytes = m.maxval > 255 ? 2 : 1;
    const std::int64_t samples = m.width * m.height * channels;
    Reader text(bytes, size, m.data);
    if (m.kind <= 3) {
        // A cheap early refusal. Separators make plain data longer still, so Number and Bit go on
        // checking for the end as they read.
        if (static_cast<std::int64_t>(text.Left()) < samples) return false; // a sample takes a byte at least
    } else {
        const std::int64_t row = m.kind == 4 ? (m.width + 7) / 8 : m.width * channels * sampleBytes;
        // The whole raster is checked here once, and the reads through raw below rely on it. Bytes
        // after the last row are ignored.
        if (static_cast<std::int64_t>(size - m.data) < row * m.height) return false;
    }
    const std::uint8_t* raw = bytes + m.data;
    for (std::int64_t y = 0; y < m.height; ++y) {
        // The file runs top to bottom and the DIB bottom to top: with a height of 3, file row 0
        // goes to output row 2.
        std::uint8_t* dst = out + (m.height - 1 - y) * stride;
        if (m.kind == 4) {
            const std::int64_t row = (m.width + 7) / 8;
            std::memcpy(dst, raw + y * row, static_cast<std::size_t>(row));
            // Clears the unused bits of the last byte. For a width of 10, 0xFF00 >> 2 is 0x3FC0,
            // whose low byte 0xC0 keeps the two leftmost pixels.
            if (m.width % 8 != 0) dst[row - 1] &= static_cast<std::uint8_t>(0xFF00 >> (m.width % 8));
            continue;
        }
        for (std::int64_t x = 0; x < m.width; ++x) {
            if (m.kind == 1) {
                int bit = 0;
                if (!text.Bit(bit)) return false;
                // Only ones are written, so out must come in zeroed. Pixel 10 sets 0x80 >> 2 =
                // 0x20 in byte 1, the leftmost pixel being the highest bit.
                if (bit) dst[x / 8] = static_cast<std::uint8_t>(dst[x / 8] | (0x80 >> (x % 8)));
                continue;
            }
            std::uint8_t v[3] = {};
            for (int c = 0; c < channels; ++c) {
                std::int64_t sample = 0;
                if (m.kind <= 3) {
                    if (!text.Number(sample)) return false;
                } else if (sampleBytes == 2) {
                    // Two-byte samples have the high byte first.
                    sample = raw[0] << 8 | raw[1];
                    raw += 2;
                } else {
                    sample = *raw++;
                }
                v[c] = Scaled(sample, m.maxval);
            }
            if (channels == 1) {
                dst[x] = v[0];
            } else {
                // Anymaps store red, green, blue; a 24-bit DIB stores blue, green, red.
                dst[x * 3] = v[2];
                dst[x * 3 + 1] = v[1];
                dst[x * 3 + 2] = v[0];
            }
        }
    }
    return true;
}

// The blocks handed back come from the host's allocator when it offered one, so that it knows
// their exact sizes; from calloc otherwise.
SusieAllocate hostAllocate = nullptr;
// The two pointers are tested separately, in AllocateZeroed and Release, so they must be set as a
// matching pair or both left null.
SusieRelease hostRelease = nullptr;

// Zeroing is part of the contract: Decode relies on it for 1-bit rows and row padding, and
// GetPicture for the header fields and table bytes it does not write.
void* AllocateZeroed(std::size_t bytes)
{
    if (!hostAllocate) return std::calloc(1, bytes);
    void* block = hostAllocate(bytes);
    if (block) std::memset(block, 0, bytes);
    return block;
}

void Release(void* block)
{
    if (hostRelease) hostRelease(block);
    else std::free(block);
}

// Copies what fits, always ends it with a NUL and returns the length without the NUL. With buflen
// 5, "Portable anymap" becomes "Port" and the result is 4.
int WriteText(char* buf, int buflen, const char* text)
{
    if (!buf || buflen <= 0) return 0;
    const std::size_t length = std::strlen(text);
    const std::size_t n = length < static_cast<std::size_t>(buflen - 1) ? length : static_cast<std::size_t>(buflen - 1);
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

} // namespace

extern "C" {

// Call it before GetPicture, and do not change the pair while a picture is being made, or blocks
// from one allocator would reach the other's release.
__attribute__((visibility("default"))) void SetHostAllocator(SusieAllocate allocate, SusieRelease release)
{
    hostAllocate = allocate;
    hostRelease = release;
}

__attribute__((visibility("default"))) int GetPluginInfo(int infono, char* buf, int buflen)
{
    switch (infono) {
    case 0: return WriteText(buf, buflen, "00IN");
    case 1: return WriteText(buf, buflen, "Kumirona portable anymap plug-in");
    case 2: return WriteText(buf, buflen, "*.pnm;*.pbm;*.pgm;*.ppm");
    case 3: return WriteText(buf, buflen, "Portable anymap");
    default: return 0;
    }
}

// header is an address passed as an integer, with at least three readable bytes behind it. Only
// the magic is looked at, so GetPictureInfo can still refuse what passes here.
__attribute__((visibility("default"))) int IsSupported(const char*, intptr_t header)
{
    if (header == 0) return 0;
    const auto* h = reinterpret_cast<const std::uint8_t*>(header);
    return h[0] == 'P' && h[1] >= '1' && h[1] <= '6' && (IsSpace(h[2]) || h[2] == '#');
}

// Loads the whole input but parses only the header, so a picture with short or damaged samples
// still reports its size. info is written on success only.
__attribute__((visibility("default"))) int GetPictureInfo(const char* buf, long len, unsigned int flag,
                                                          SusiePictureInfo* info)
{
    if (!info) return SUSIE_INTERNAL_ERROR;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const int loaded = LoadInput(buf, len, flag, bytes, size);
    if (loaded != SUSIE_SUCCESS) return loaded;
    Anymap m;
    const bool ok = ParseHeader(bytes, size, m);
    std::free(bytes);
    if (!ok) return SUSIE_UNKNOWN_FORMAT;
    *info = SusiePictureInfo{};
    info->width = static_cast<int32_t>(m.width);
    info->height = static_cast<int32_t>(m.height);
    info->colorDepth = static_cast<int16_t>(BitsOf(m));
    return SUSIE_SUCCESS;
}

// Loads, parses, allocates header and rows, then decodes. On success the host owns both blocks; on
// each failure they are released here and both outputs stay null.
__attribute__((visibility("default"))) int GetPicture(const char* buf, long len, unsigned int flag, void** info,
                                                      void** bits, SusieProgressCallback, long)
{
    if (!info || !bits) return SUSIE_INTERNAL_ERROR;
    *info = nullptr;
    *bits = nullptr;
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
    const int loaded = LoadInput(buf, len, flag, bytes, size);
    if (loaded != SUSIE_SUCCESS) return loaded;
    Anymap m;
    if (!ParseHeader(bytes, size, m)) {
        std::free(bytes);
        return SUSIE_UNKNOWN_FORMAT;
    }
    const int depth = BitsOf(m);
    // A DIB carries a colour table only up to 8 bits. The header block is 40 bytes plus 4 per
    // entry: 48 for a bitmap, 1064 for a grey map, 40 for a pixel map.
    const int entries = depth == 1 ? 2 : depth == 8 ? 256 : 0;
    const std::int64_t stride = Stride(m.width, depth);
    auto* header = static_cast<std::uint8_t*>(AllocateZeroed(40 + static_cast<std::size_t>(entries) * 4));
    auto* rows = static_cast<std::uint8_t*>(AllocateZeroed(static_cast<std::size_t>(stride * m.height)));
    if (!header || !rows) {
        std::free(bytes);
        Release(header);
        Release(rows);
        return SUSIE_NO_MEMORY;
    }
    if (!Decode(bytes, size, m, rows)) {
        std::free(bytes);
        Release(header);
        Release(rows);
        return SUSIE_BROKEN_DATA;
    }
    std::free(bytes);

    const std::uint16_t planes = 1;
    // The caps keep this within 32 bits: 150,000,000 pixels at 3 bytes make 450 million, and
    // padding adds at most 3 bytes a row.
    const std::uint32_t biSize = 40, sizeImage = static_cast<std::uint32_t>(stride * m.height);
    const std::int32_t width = static_cast<std::int32_t>(m.width), height = static_cast<std::int32_t>(m.height);
    const std::uint16_t bitCount = static_cast<std::uint16_t>(depth);
    // The fields are copied to their BITMAPINFOHEADER offsets one by one, and those skipped stay
    // zero. The positive height marks the rows as bottom-up, which matches Decode.
    std::memcpy(header + 0, &biSize, 4);
    std::memcpy(header + 4, &width, 4);
    std::memcpy(header + 8, &height, 4);
    std::memcpy(header + 12, &planes, 2);
    std::memcpy(header + 14, &bitCount, 2);
    std::memcpy(header + 20, &sizeImage, 4);
    std::uint8_t* table = header + 40;
    for (int i = 0; i < entries; ++i) {
        // A bitmap's 1 is black; grey maps run from black to white.
        const std::uint8_t level =
            depth == 1 ? static_cast<std::uint8_t>(i == 0 ? 255 : 0) : static_cast<std::uint8_t>(i);
        table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = level;
    }
    *info = header;
    *bits = rows;
    return SUSIE_SUCCESS;
}

__attribute__((visibility("default"))) int GetPreview(const char*, long, unsigned int, void**, void**,
                                                      SusieProgressCallback, long)
{
    return SUSIE_NOT_IMPLEMENTED;
}

} // extern "C"
