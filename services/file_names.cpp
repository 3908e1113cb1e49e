/*
 * Carries file names between the raw bytes of the file system and QString without loss, even when
 * they are not valid UTF-8. NameFromBytes turns an undecodable byte into a lone low surrogate,
 * U+DC80 to U+DCFF, and BytesOfName turns it back; the functions that touch the disk go through
 * BytesOfName first. DisplayName is one-way, for showing a name.
 */
#include "services/file_names.h"

#include <QUrl>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Length of the valid UTF-8 sequence at s[i], 0 when the byte there starts none.
std::size_t Utf8Length(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    // Bounds for the second byte, narrowed below for some lead bytes to shut out overlong forms,
    // surrogates and values above U+10FFFF. E0 80 80 fails because E0 needs at least A0 next.
    unsigned lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F; // no UTF-16 surrogates
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    // A sequence cut off by the end of the text counts as invalid, so its bytes are escaped one by
    // one.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

bool IsEscape(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

} // namespace

QString NameFromBytes(std::string_view bytes)
{
    QString name;
    name.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = Utf8Length(bytes, i);
        if (n == 0) {
            // Byte 0xE9 on its own becomes U+DCE9. Bytes below 0x80 are always valid, so the
            // escapes start at U+DC80.
            name.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            name.append(QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n)));
            i += n;
        }
    }
    return name;
}

std::string BytesOfName(const QString& name)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(name.size()));
    qsizetype start = 0; // start of the current run of ordinary characters
    auto flush = [&](qsizetype end) {
        if (end > start) bytes += name.mid(start, end - start).toStdString();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A low surrogate after a high one is half of a real character: U+1F480 is stored as D83D
        // DC80, and its second half must not be taken for an escaped byte.
        const bool pairedLow = i > 0 && name.at(i - 1).isHighSurrogate();
        if (IsEscape(c) && !pairedLow) {
            // The ordinary characters before the escape are written first, to keep the byte order.
            flush(i);
            bytes += static_cast<char>(c - 0xDC00);
            start = i + 1;
        }
    }
    flush(name.size());
    return bytes;
}

// The replacement character drops the byte value, so the result cannot be used to open the file.
QString DisplayName(const QString& name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool pairedLow = i > 0 && shown.at(i - 1).isHighSurrogate();
        if (IsEscape(shown.at(i).unicode()) && !pairedLow) shown[i] = QChar(QChar::ReplacementCharacter);
    }
    return shown;
}

QString NameFromUrl(const QUrl& url)
{
    if (!url.isLocalFile()) return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0) return {};
    // The path is taken fully encoded and decoded to bytes here, so %E9 stays the single byte E9
    // for NameFromBytes to escape.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // A zero byte would end the name early in C calls such as stat.
    if (bytes.isEmpty() || bytes.contains('\0')) return {};
    return NameFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string AbsoluteBytes(std::string_view bytes)
{
    std::filesystem::path path{std::string(bytes)};
    if (path.is_relative()) {
        std::error_code ec;
        const std::filesystem::path cwd = std::filesystem::current_path(ec);
        if (ec) return std::string(bytes);
        path = cwd / path;
    }
    // Works on the text alone: "/a/x/../b" becomes "/a/b" even if x is a symlink.
    return path.lexically_normal().native();
}

bool DialogNameIsExact(const QString& name)
{
    const std::string bytes = BytesOfName(name);
    struct stat st {};
    if (bytes.empty() || ::stat(bytes.c_str(), &st) != 0) return false;
    // Only a U+FFFD may be a byte that the dialog could not decode; without one the name is exact.
    if (!name.contains(QChar(QChar::ReplacementCharacter))) return true;
    const std::filesystem::path path(bytes);
    const std::string base = path.filename().native();
    const std::string folder = path.has_parent_path() ? path.parent_path().native() : std::string(".");
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return true; // exists as given; the folder cannot be listed to compare
    // Two names such as "a" plus byte FE and "a" plus byte FF decode to the same text. If another
    // entry looks the same as this one, the dialog's text cannot tell which was chosen.
    const QString shown = QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size()));
    bool exact = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view other = entry->d_name;
        if (other == base) continue;
        if (QString::fromUtf8(other.data(), static_cast<qsizetype>(other.size())) == shown) {
            exact = false;
            break;
        }
    }
    ::closedir(dir);
    return exact;
}

// stat follows symlinks, so a dangling link counts as not existing.
bool NameExists(const QString& name)
{
    struct stat st {};
    const std::string bytes = BytesOfName(name);
    return !bytes.empty() && ::stat(bytes.c_str(), &st) == 0;
}
