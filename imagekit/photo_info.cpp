// The facts of one picture for listings. The file is read as the loader reads it; the metadata
// blocks are parsed by libexiv2, which throws: every call into it is caught here, so a damaged
// block only leaves its fields empty.

// libexiv2 0.27's public types are std::auto_ptr.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include "imagekit/photo_info.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/translate_noop.h"
#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace kit {
void InitExiv2Once();
}

namespace {

// Where the n-th coefficient of a table stored in zigzag order lies in the 8 x 8 block.
constexpr std::array<int, 64> kNaturalOrder = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                               12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                               35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                               58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard (Annex K), which libjpeg scales by its quality.
constexpr std::array<int, 64> kLuminance = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
// Both example tables are in row order, while a file stores its tables in zigzag order; the file's
// entries go through kNaturalOrder before they are compared with these.
constexpr std::array<int, 64> kChrominance = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                              24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                              99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// libjpeg's jpeg_quality_scaling and jpeg_add_quant_table (baseline: at most 255).
int ScaledEntry(int standard, int quality)
{
    // The scale is a percentage: quality 50 gives 100, the table as it stands, 25 gives 200 and 75
    // gives 50, which turns an entry of 16 into (800 + 50) / 100 = 8. At quality 100 the scale is
    // 0 and the clamp raises each entry to 1. quality must be at least 1, because it is a divisor.
    const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    return static_cast<int>(std::clamp((standard * scale + 50) / 100, 1L, 255L));
}

// Removes spaces and NUL bytes at the end, but just spaces at the start. A text of nothing but
// padding comes back empty, which callers take as a missing value.
std::string Trimmed(std::string v)
{
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
    std::size_t start = 0;
    while (start < v.size() && v[start] == ' ') ++start;
    return v.substr(start);
}

// "2.80" as "2.8", "50.0" as "50".
std::string Decimal(double value, int places)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string s = text;
    // Zeros are cut only behind a decimal point; without this test "250" written with no places
    // would become "25".
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::optional<double> RationalValue(const Exiv2::Rational& r)
{
    // A zero denominator means there is no value, so the field stays empty instead of showing
    // infinity.
    if (r.second == 0) return std::nullopt;
    return static_cast<double>(r.first) / r.second;
}

// EXIF dates "2024:01:31 10:20:30" and XMP dates "2024-01-31T10:20:30+09:00" as "2024-01-31 10:20:30".
std::string ShownDate(std::string date)
{
    date = Trimmed(date);
    // The length test comes first because positions 4 and 7 are read next. A text of another
    // shape, such as one without separators, skips the rewriting and is returned trimmed.
    if (date.size() >= 10 && (date[4] == ':' || date[4] == '-') && (date[7] == ':' || date[7] == '-')) {
        date[4] = date[7] = '-';
        if (date.size() > 10 && (date[10] == 'T' || date[10] == ' ')) {
            date[10] = ' ';
            // The zone and fractions of seconds go; the clock time stays.
            date = date.substr(0, std::min<std::size_t>(date.size(), 19));
        } else {
            // Anything but a T or a space after the day is not taken as a clock time, so the date
            // alone remains.
            date = date.substr(0, 10);
        }
    }
    // A camera without a clock writes "0000:00:00 00:00:00" or blanks.
    if (date.rfind("0000", 0) == 0 || date.find_first_not_of(" :-") == std::string::npos) return {};
    return date;
}

// Fills the exposure values, the position and the rating from the EXIF block. It may throw out of
// libexiv2, so it has to run inside Guarded; fields set before the throw keep their values. A
// block that CheckExifBlock turns down is not given to the parser.
void ReadExif(PhotoInfo& info, const std::vector<std::uint8_t>& block)
{
    std::string reason;
    if (block.empty() || !CheckExifBlock(block.data(), block.size(), reason)) return;
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, block.data(), static_cast<std::uint32_t>(block.size()));
    const auto find = [&](const char* key) { return exif.findKey(Exiv2::ExifKey(key)); };
    // The n-th rational of a key, or nothing when the key is missing, has too few values or has a
    // zero denominator, so callers need a single test.
    const auto rational = [&](const char* key, long n = 0) -> std::optional<double> {
        auto it = find(key);
        if (it == exif.end() || it->count() <= n) return std::nullopt;
        return RationalValue(it->toRational(n));
    };
    if (auto it = find("Exif.Photo.ExposureTime"); it != exif.end() && it->count() > 0) {
        const Exiv2::Rational r = it->toRational(0);
        // Both parts must be above zero, because the time is inverted below.
        if (r.first > 0 && r.second > 0) {
            const double seconds = static_cast<double>(r.first) / r.second;
            // Short times as the fraction photographers say ("1/250"), the others in seconds ("0.6", "2").
            const double inverse = 1 / seconds;
            // The fraction is used when the inverse lies within 5% of a whole number: 0.004 s has
            // the inverse 250 and gives "1/250". For 0.3 s the inverse is 3.33, which is 0.33 away
            // from 3 where 0.17 is allowed, so it stays "0.3". From an inverse of 10 upwards
            // rounding moves it by 5% at most, so short times come out as fractions.
            info.exposureTime = seconds < 1 && std::abs(inverse - std::round(inverse)) < 0.05 * inverse
                                    ? "1/" + Decimal(std::round(inverse), 0)
                                    : Decimal(seconds, 2);
            info.exposureTime += " 秒";
        }
    }
    if (auto f = rational("Exif.Photo.FNumber"); f && *f > 0) info.aperture = "f/" + Decimal(*f, 1);
    if (auto it = find("Exif.Photo.ISOSpeedRatings"); it != exif.end() && it->count() > 0 && it->toLong(0) > 0)
        info.iso = std::to_string(it->toLong(0));
    if (auto mm = rational("Exif.Photo.FocalLength"); mm && *mm > 0) info.focalLength = Decimal(*mm, 1) + " mm";

    // The position: degrees, minutes and seconds with a hemisphere letter each.
    const auto degrees = [&](const char* key, const char* refKey, double limit) -> std::optional<double> {
        auto it = find(key);
        if (it == exif.end() || it->count() < 3) return std::nullopt;
        double value = 0, unit = 1;
        // unit goes 1, 60, 3600, so 35, 30 and 36 add up to 35 + 0.5 + 0.01 = 35.51. A negative
        // part is refused, since the sign comes from the hemisphere letter alone.
        for (long i = 0; i < 3; ++i) {
            const auto part = RationalValue(it->toRational(i));
            if (!part || *part < 0) return std::nullopt;
            value += *part / unit;
            unit *= 60;
        }
        auto ref = find(refKey);
        const std::string hemisphere = ref != exif.end() ? Trimmed(ref->toString()) : std::string();
        // South and west are negative. A missing or different letter leaves the value positive,
        // that is north or east.
        if (hemisphere == "S" || hemisphere == "W") value = -value;
        if (std::abs(value) > limit) return std::nullopt;
        return value;
    };
    const auto latitude = degrees("Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef", 90);
    const auto longitude = degrees("Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef", 180);
    // One coordinate without the other is no position, so both are required; the altitude may be
    // missing.
    if (latitude && longitude) {
        GpsPosition gps{*latitude, *longitude, rational("Exif.GPSInfo.GPSAltitude")};
        // A reference of 1 marks a height below sea level, which is stored as a negative altitude.
        if (auto ref = find("Exif.GPSInfo.GPSAltitudeRef");
            gps.altitude && ref != exif.end() && ref->count() > 0 && ref->toLong(0) == 1)
            gps.altitude = -*gps.altitude;
        info.gps = gps;
    }
    if (auto it = find("Exif.Image.Rating"); it != exif.end() && it->count() > 0) {
        const long r = it->toLong(0);
        // -1 stands for a rejected picture and 0 to 5 for the stars. A value outside that range is
        // ignored and leaves the rating unset.
        if (r >= -1 && r <= 5) info.rating = static_cast<int>(r);
    }
}

// Adds the IPTC title, keywords and date. The first title that is not empty wins, and the date is
// used only when the camera summary gave none, so this has to run after that summary has been
// stored.
void ReadIptc(PhotoInfo& info, const std::vector<std::uint8_t>& block)
{
    if (block.empty()) return;
    Exiv2::IptcData iptc;
    if (Exiv2::IptcParser::decode(iptc, block.data(), static_cast<std::uint32_t>(block.size())) != 0) return;
    for (const Exiv2::Iptcdatum& d : iptc) {
        const std::string key = d.key();
        if (key == "Iptc.Application2.ObjectName" && info.title.empty()) info.title = Trimmed(d.toString());
        else if (key == "Iptc.Application2.Keywords") {
            const std::string word = Trimmed(d.toString());
            // Keywords are a repeated dataset, one word in each; blanks and repeats are dropped
            // and the file's order is kept.
            if (!word.empty() && std::find(info.keywords.begin(), info.keywords.end(), word) == info.keywords.end())
                info.keywords.push_back(word);
        } else if (key == "Iptc.Application2.DateCreated" && info.dateTaken.empty()) {
            info.dateTaken = ShownDate(d.toString());
        }
    }
}

// Has to run after ReadExif and ReadIptc: its title and rating replace theirs, its keywords are
// merged with those already in info, and its lens and dates only fill fields still empty. An XMP
// value that is missing or empty never wipes an earlier one.
void ReadXmp(PhotoInfo& info, const std::string& packet)
{
    if (packet.empty()) return;
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, packet) != 0) return;
    const auto text = [&](const char* key) {
        auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it == xmp.end()) return std::string();
        // A text with language alternatives would otherwise print with its language tags. The
        // default language is asked for first, then the first alternative there is.
        if (const auto* alt = dynamic_cast<const Exiv2::LangAltValue*>(&it->value())) {
            std::string v = alt->toString("x-default");
            if (v.empty() && !alt->value_.empty()) v = alt->value_.begin()->second;
            return Trimmed(v);
        }
        return Trimmed(it->toString());
    };
    // XMP speaks for a newer edit than the IPTC block: its title and rating come first.
    if (std::string title = text("Xmp.dc.title"); !title.empty()) info.title = title;
    if (auto it = xmp.findKey(Exiv2::XmpKey("Xmp.dc.subject")); it != xmp.end()) {
        std::vector<std::string> words;
        for (long i = 0; i < it->count(); ++i) {
            const std::string word = Trimmed(it->toString(i));
            if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        }
        // The XMP words stay in front and the IPTC words not among them follow: "sea", "sky" with
        // "sky", "boat" gives "sea", "sky", "boat".
        for (const std::string& word : info.keywords)
            if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
        info.keywords = words;
    }
    if (std::string rating = text("Xmp.xmp.Rating"); !rating.empty()) {
        char* end = nullptr;
        const double r = std::strtod(rating.c_str(), &end);
        // end still at the start means that no number was read. The range is tested before
        // rounding, so 5.2 is refused rather than shown as 5, while 3.5 becomes 4.
        if (end != rating.c_str() && r >= -1 && r <= 5) info.rating = static_cast<int>(std::lround(r));
    }
    if (info.lens.empty()) info.lens = text("Xmp.aux.Lens");
    if (info.lens.empty()) info.lens = text("Xmp.exifEX.LensModel");
    // The time of shooting is tried before the date of creation; ShownDate returns an empty text
    // for a blank date, so the next source gets its turn.
    if (info.dateTaken.empty()) info.dateTaken = ShownDate(text("Xmp.exif.DateTimeOriginal"));
    if (info.dateTaken.empty()) info.dateTaken = ShownDate(text("Xmp.photoshop.DateCreated"));
}

// Each block on its own: one that libexiv2 refuses leaves the others' fields.
template <class Read>
void Guarded(Read read)
{
    // What read stored before it threw is kept. Running out of memory is swallowed here too, so a
    // field left empty does not prove that the file lacks it.
    try {
        read();
    } catch (const std::exception&) {
    }
}

std::string Grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in "1234567"
        // that is before the 2, with six left, and before the 5, with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string ShownSize(std::uint64_t bytes)
{
    const std::string exact = Grouped(bytes) + " バイト";
    // Below 1024 the exact count says it all. Above it the rounded size comes first: 1536 bytes
    // give 1.5 KB followed by the exact 1,536. MB is the largest unit, so 3 GB reads 3072 MB.
    if (bytes < 1024) return exact;
    const double kb = bytes / 1024.0;
    const std::string rounded = kb < 1024 ? Decimal(kb, 1) + " KB" : Decimal(kb / 1024, 1) + " MB";
    return rounded + "（" + exact + "）";
}

std::string ShownDegrees(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f°", value);
    return text;
}

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string out;
    // The separator goes in front of each word but the first, so none is left over at the end.
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// data: the whole file is read into it for the metadata; without it, only a JPEG is read (for its tables).
PhotoInfo FactsFromFile(const std::filesystem::path& file, std::vector<std::uint8_t>* data, bool& rawName)
{
    PhotoInfo info;
    // The names are set before anything can return early, so a file that is missing or not a
    // picture still gets them.
    info.fileName = file.filename().string();
    info.folder = file.parent_path().string();
    std::error_code error;
    // A regular file only: a FIFO named like a photo is never opened.
    if (!std::filesystem::is_regular_file(file, error)) return info;
    const std::uint64_t size = std::filesystem::file_size(file, error);
    // The size stays unset when it cannot be read, which the rows show as blank and not as 0
    // bytes.
    if (!error) info.fileSize = size;
    ImgKitFileInfo header;
    // A file whose type is not recognised ends here with its names and size.
    if (!ImgKitFileType(file, header)) return info;
    info.format = header.format;
    info.width = header.width;
    info.height = header.height;
    info.bitDepth = header.bitCount;
    std::vector<std::uint8_t> own;
    // The bytes go into the caller's buffer when there is one, so that it can parse the metadata
    // without reading the file again.
    std::vector<std::uint8_t>& bytes = data ? *data : own;
    if (!data && info.format != "JPEG") return info;
    // An empty buffer tells ReadPhotoInfo that there is nothing to parse, and EstimateJpegQuality
    // returns 0 for it. rawName is filled in by this call alone, so callers must initialise it.
    if (!kit::ReadPictureFile(file, bytes, &rawName)) bytes.clear();
    if (info.format == "JPEG") info.jpegQuality = EstimateJpegQuality(bytes.data(), bytes.size());
    return info;
}

} // namespace

// Collects the file's quantisation tables and finds the quality from 1 to 100 whose libjpeg tables
// differ least from them. 0 means unknown: not a JPEG, or no first table. A file written with
// tables of another kind still gets the nearest quality, so the result is an estimate.
int EstimateJpegQuality(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return 0;
    std::array<std::array<int, 64>, 2> tables{};
    std::array<bool, 2> present{};
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        // Bytes out of step with the markers give up the estimate altogether, whereas a segment
        // running past the end, below, keeps the tables found so far.
        if (data[pos] != 0xFF) return 0;
        const int marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break; // the first scan: every table is known
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const std::size_t length = (std::size_t{data[pos + 2]} << 8) | data[pos + 3];
        if (length < 2 || pos + 2 + length > size) break;
        if (marker == 0xDB) {
            std::size_t p = pos + 4;
            const std::size_t end = pos + 2 + length;
            // One segment may hold several tables, each a byte of precision and number followed by
            // 64 or 128 bytes: a length of 67 is one 8-bit table (2 + 1 + 64), 132 is two.
            while (p < end) {
                const int precision = data[p] >> 4, id = data[p] & 15;
                const std::size_t bytes = precision ? 128 : 64;
                ++p;
                // A table cut short is dropped whole, and no byte outside the segment is read.
                if (p + bytes > end) break;
                // Table 0 is compared as luminance and table 1 as chrominance; higher numbers are
                // stepped over.
                if (id < 2) {
                    for (int k = 0; k < 64; ++k) {
                        // Entries of 16 bits are stored high byte first.
                        const int v = precision ? (data[p + 2 * k] << 8) | data[p + 2 * k + 1] : data[p + k];
                        tables[static_cast<std::size_t>(id)][static_cast<std::size_t>(kNaturalOrder[k])] = v;
                    }
                    present[static_cast<std::size_t>(id)] = true;
                }
                p += bytes;
            }
        }
        pos += 2 + length;
    }
    // The luminance table is required. The chrominance table is not, since a grey picture has no
    // use for one.
    if (!present[0]) return 0;
    int best = 0;
    long bestError = std::numeric_limits<long>::max();
    for (int q = 1; q <= 100; ++q) {
        long error = 0;
        for (std::size_t i = 0; i < 64; ++i) {
            error += std::abs(tables[0][i] - ScaledEntry(kLuminance[i], q));
            if (present[1]) error += std::abs(tables[1][i] - ScaledEntry(kChrominance[i], q));
        }
        // An exact match has the error 0. On a tie the lower quality stays, because only a smaller
        // error replaces it.
        if (error < bestError) {
            bestError = error;
            best = q;
        }
    }
    return best;
}

// The quick form for listings: no metadata is parsed, and just JPEG files are read whole, for
// their tables. After an exception the file name is all that is returned.
PhotoInfo ReadFileFacts(const std::filesystem::path& file)
{
    try {
        bool rawName = false;
        return FactsFromFile(file, nullptr, rawName);
    } catch (const std::exception&) { // out of memory, a name the system refuses
        PhotoInfo info;
        info.fileName = file.filename().string();
        return info;
    }
}

// Fills info from metadata already read. The order counts: the summary assigns camera, lens and
// date outright, EXIF and IPTC follow, and XMP comes last because it replaces the title and rating
// and fills the gaps left by the others. Each step has its own Guarded, so a failure in one does
// not stop the next.
void AddMetadataFacts(PhotoInfo& info, const PhotoMetadata& meta)
{
    Guarded([&] { info.profile = ProfileDescription(meta.icc); });
    Guarded([&] { kit::InitExiv2Once(); });
    Guarded([&] {
        // The camera's name, lens and date as the other listings give them.
        const PhotoSummary summary = SummarisePhoto(meta);
        info.camera = summary.camera;
        info.lens = summary.lens;
        info.dateTaken = ShownDate(summary.dateTaken);
    });
    Guarded([&] { ReadExif(info, meta.exif); });
    Guarded([&] { ReadIptc(info, meta.iptc); });
    Guarded([&] { ReadXmp(info, meta.xmp); });
}

// Reads the file into memory once and takes both the file facts and, for a file not named as
// camera raw, the metadata from those bytes.
PhotoInfo ReadPhotoInfo(const std::filesystem::path& file)
{
    PhotoInfo info;
    try {
        std::vector<std::uint8_t> data;
        bool rawName = false;
        info = FactsFromFile(file, &data, rawName);
        if (data.empty()) return info;
        // A raw file's metadata is found by its name, as the loader finds it.
        const PhotoMetadata meta = rawName ? ReadPhotoMetadata(file) : ReadPhotoMetadata(data.data(), data.size());
        AddMetadataFacts(info, meta);
    } catch (const std::exception&) {
        // When parsing fails late, the facts already in info are kept. An empty name shows that
        // FactsFromFile itself threw, so the name is put back.
        if (info.fileName.empty()) info.fileName = file.filename().string();
    }
    return info;
}

// Adds the same rows in the same order for any picture. An unknown value gives an empty text and
// not a missing row, so callers can rely on the ids being there. The captions are the untranslated
// source texts.
std::vector<PhotoInfoRow> PhotoInfoRows(const PhotoInfo& info)
{
    std::vector<PhotoInfoRow> rows;
    const auto add = [&](const char* id, const char* caption, std::string value) {
        rows.push_back({id, caption, std::move(value)});
    };
    add("fileName", QT_TRANSLATE_NOOP("PhotoInfoPanel", "ファイル名"), info.fileName);
    add("folder", QT_TRANSLATE_NOOP("PhotoInfoPanel", "フォルダー"), info.folder);
    add("fileSize", QT_TRANSLATE_NOOP("PhotoInfoPanel", "ファイルサイズ"),
        info.fileSize ? ShownSize(*info.fileSize) : std::string());
    add("format", QT_TRANSLATE_NOOP("PhotoInfoPanel", "形式"), info.format);
    // A quality of 0 means that no estimate was made, so it is shown as blank.
    add("quality", QT_TRANSLATE_NOOP("PhotoInfoPanel", "品質（推定）"),
        info.jpegQuality > 0 ? std::to_string(info.jpegQuality) : std::string());
    add("pixelSize", QT_TRANSLATE_NOOP("PhotoInfoPanel", "画素数"),
        info.width > 0 && info.height > 0 ? std::to_string(info.width) + " × " + std::to_string(info.height)
                                          : std::string());
    add("depth", QT_TRANSLATE_NOOP("PhotoInfoPanel", "色深度"),
        info.bitDepth > 0 ? std::to_string(info.bitDepth) + " ビット" : std::string());
    add("profile", QT_TRANSLATE_NOOP("PhotoInfoPanel", "カラープロファイル"), info.profile);
    add("camera", QT_TRANSLATE_NOOP("PhotoInfoPanel", "カメラ"), info.camera);
    add("lens", QT_TRANSLATE_NOOP("PhotoInfoPanel", "レンズ"), info.lens);
    add("exposureTime", QT_TRANSLATE_NOOP("PhotoInfoPanel", "露出時間"), info.exposureTime);
    add("aperture", QT_TRANSLATE_NOOP("PhotoInfoPanel", "絞り"), info.aperture);
    add("iso", QT_TRANSLATE_NOOP("PhotoInfoPanel", "ISO 感度"), info.iso);
    add("focalLength", QT_TRANSLATE_NOOP("PhotoInfoPanel", "焦点距離"), info.focalLength);
    add("dateTaken", QT_TRANSLATE_NOOP("PhotoInfoPanel", "撮影日時"), info.dateTaken);
    add("gps", QT_TRANSLATE_NOOP("PhotoInfoPanel", "位置（緯度, 経度）"),
        info.gps ? ShownDegrees(info.gps->latitude) + ", " + ShownDegrees(info.gps->longitude) : std::string());
    // The altitude is part of the position, so without coordinates this row is empty.
    add("altitude", QT_TRANSLATE_NOOP("PhotoInfoPanel", "高度"),
        info.gps && info.gps->altitude ? Decimal(*info.gps->altitude, 1) + " m" : std::string());
    add("title", QT_TRANSLATE_NOOP("PhotoInfoPanel", "タイトル"), info.title);
    add("keywords", QT_TRANSLATE_NOOP("PhotoInfoPanel", "キーワード"), Joined(info.keywords, ", "));
    std::string rating;
    // An unset rating gives an empty text and -1 the word for rejected. Otherwise there are five
    // stars, as many filled as the rating says: 3 gives ★★★☆☆, and 0 gives five hollow ones, which
    // keeps it apart from unset.
    if (info.rating) {
        if (*info.rating < 0) rating = "不採用";
        else {
            for (int i = 0; i < 5; ++i) rating += i < *info.rating ? "★" : "☆";
        }
    }
    add("rating", QT_TRANSLATE_NOOP("PhotoInfoPanel", "評価"), rating);
    return rows;
}
