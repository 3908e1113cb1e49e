/*
 * Finds the date to print for a photo. The EXIF block is walked as a TIFF file: the header leads
 * to the first directory, that to the EXIF directory, and that to the date text, which must then
 * prove to be a real calendar date. A break anywhere along this path gives no date, and the
 * printed text falls back to today.
 */
#include "print/photo_date.h"

#include <string>

#include "services/settings_store.h"
#include "print/shooting_date.h"

namespace {

constexpr std::uint16_t kExifPointer = 0x8769;
constexpr std::uint16_t kDateTimeOriginal = 0x9003;
constexpr std::uint16_t kAscii = 2;

// Holds a reference to the bytes, so they must outlive the reader. Offsets count from the first
// byte, which therefore has to be the byte order mark itself.
class TiffReader {
public:
    explicit TiffReader(const std::vector<std::uint8_t>& bytes) : b_(bytes)
    {
        if (b_.size() >= 8 && b_[0] == 'I' && b_[1] == 'I' && U16(2) == 42) ok_ = true, little_ = true;
        if (b_.size() >= 8 && b_[0] == 'M' && b_[1] == 'M') {
            // The byte order must be set before the check: 00 2A reads as 42 only with the high
            // byte first.
            little_ = false;
            ok_ = U16(2) == 42;
        }
    }
    bool ok() const { return ok_; }
    std::uint16_t U16(std::size_t at) const
    {
        // Reads past the end give 0, which Find then rejects as a directory offset.
        if (at + 2 > b_.size()) return 0;
        return little_ ? static_cast<std::uint16_t>(b_[at] | b_[at + 1] << 8)
                       : static_cast<std::uint16_t>(b_[at] << 8 | b_[at + 1]);
    }
    std::uint32_t U32(std::size_t at) const
    {
        if (at + 4 > b_.size()) return 0;
        return little_ ? std::uint32_t{U16(at)} | std::uint32_t{U16(at + 2)} << 16
                       : std::uint32_t{U16(at)} << 16 | std::uint32_t{U16(at + 2)};
    }
    // The entry of tag in the directory at offset, as the offset of its 12 bytes; 0 when absent.
    std::size_t Find(std::size_t directory, std::uint16_t tag) const
    {
        // The header fills the first 8 bytes, so no directory starts there; this also leaves 0
        // free to mean absent.
        if (directory < 8 || directory + 2 > b_.size()) return 0;
        const std::size_t count = U16(directory);
        for (std::size_t i = 0; i < count; ++i) {
            // A two-byte count precedes the 12-byte entries, so the third one starts at directory
            // + 26.
            const std::size_t entry = directory + 2 + i * 12;
            if (entry + 12 > b_.size()) return 0;
            if (U16(entry) == tag) return entry;
        }
        return 0;
    }
    std::string Ascii(std::size_t entry) const
    {
        if (U16(entry + 2) != kAscii) return {};
        const std::size_t count = U32(entry + 4);
        // Up to four bytes are stored in the entry itself; longer text, such as a 20-byte date and
        // time, lies at the offset given there.
        const std::size_t at = count <= 4 ? entry + 8 : U32(entry + 8);
        // Subtracting after the check on at avoids a sum that could wrap.
        if (count == 0 || at > b_.size() || count > b_.size() - at) return {};
        std::string text(reinterpret_cast<const char*>(b_.data() + at), count);
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        return text;
    }

private:
    const std::vector<std::uint8_t>& b_;
    bool little_ = true;
    bool ok_ = false;
};

// Accepts exactly n digits, so blanks and signs fail; value may hold a partial number after a
// failure.
bool Digits(const std::string& text, std::size_t at, std::size_t n, int& value)
{
    value = 0;
    if (at + n > text.size()) return false;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

std::optional<CalendarDate> ExifShootingDate(const std::vector<std::uint8_t>& exif)
{
    const TiffReader tiff(exif);
    if (!tiff.ok()) return std::nullopt;
    const std::size_t pointer = tiff.Find(tiff.U32(4), kExifPointer);
    if (pointer == 0) return std::nullopt;
    const std::size_t entry = tiff.Find(tiff.U32(pointer + 8), kDateTimeOriginal);
    if (entry == 0) return std::nullopt;
    const std::string text = tiff.Ascii(entry);
    CalendarDate d;
    // The length is checked before the separators are indexed. Ten characters are enough, as the
    // time is not read.
    if (!Digits(text, 0, 4, d.year) || text.size() < 10 || text[4] != ':' || !Digits(text, 5, 2, d.month) ||
        text[7] != ':' || !Digits(text, 8, 2, d.day))
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1900 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    // February gains a day in leap years: the 29th passes for 2024 but not for 2100.
    if (d.day > kDays[d.month - 1] + (d.month == 2 && IsLeap(d.year) ? 1 : 0)) return std::nullopt;
    return d;
}

bool UseExifShootingDate()
{
    return ParseDecimal(ReadSetting("ShootingDateFromExif", "1")) != 0;
}

void SetUseExifShootingDate(bool use)
{
    WriteSetting("ShootingDateFromExif", use ? "1" : "0");
}

std::string PrintDateText(const std::vector<std::uint8_t>& exif, bool useExif)
{
    TOstrel_Date date;
    const std::optional<CalendarDate> taken = useExif ? ExifShootingDate(exif) : std::nullopt;
    // Today's date also steps in when the text built from the photo's date is refused.
    if (!taken || !date.SetFromText(std::to_string(taken->year) + "." + std::to_string(taken->month) + "." +
                                    std::to_string(taken->day)))
        date.SetToday();
    return date.text;
}
