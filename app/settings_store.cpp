#include "app/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Counted in UTF-16 units, and applied to values and defaults when they are read; Write stores its
// text at full length.
constexpr qsizetype kMaxTextLength = 2047;

// One lock for the location and every QSettings use: the CLI reads and writes from worker threads.
std::mutex& StoreMutex()
{
    // Created on first use, so settings can be reached even while other static objects are being
    // initialised.
    static std::mutex mutex;
    return mutex;
}

// Empty means no override. Read and changed under StoreMutex().
std::string& LocationOverride()
{
    static std::string folder;
    return folder;
}

std::string& ProgramFolderText()
{
    static std::string folder;
    return folder;
}

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Caller holds StoreMutex().
QString SettingsFolderLocked()
{
    // An explicit location wins over the environment variable, and that over the user's
    // configuration folder. A variable set to nothing counts as unset.
    if (!LocationOverride().empty()) return QString::fromStdString(LocationOverride());
    if (const char* env = std::getenv("KUMIRONA_SETTINGS_DIR"); env && *env) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsFilePathLocked()
{
    // Cleaning folds doubled slashes, so "/tmp/x" and "/tmp/x/" give one path. Refresh compares
    // paths as text and would otherwise drop its memory for a mere difference in spelling.
    return QDir::cleanPath(SettingsFolderLocked() + QStringLiteral("/Ostrel/Pelvarin.ini"));
}

QString Truncated(QString text)
{
    if (text.size() > kMaxTextLength) {
        qsizetype keep = kMaxTextLength;
        // If the unit at index 2046 opens a surrogate pair, 2046 units are kept instead of 2047.
        if (text.at(keep - 1).isHighSurrogate()) --keep;  // never leave half a character
        text.truncate(keep);
    }
    return text;
}

// A list written by hand without quotes ("3,10,-2") reads back as a string list; the store only
// knows texts, so it is joined again.
QString TextOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// One locked access to the file, in one group. Writes reach the disk before the session ends.
class Session {
public:
    explicit Session(std::string_view group)
        : lock_(StoreMutex()), path_(SettingsFilePathLocked()), settings_(path_, QSettings::IniFormat)
    {
        if (group.empty()) return;
        // Group names, like value names, are matched without regard to case.
        const QString wanted = FromUtf8(group);
        QString stored = wanted;
        for (const QString& g : settings_.childGroups()) {
            if (g.compare(wanted, Qt::CaseInsensitive) == 0) {
                stored = g;
                break;
            }
        }
        settings_.beginGroup(stored);
    }

    ~Session()
    {
        if (dirty_) settings_.sync();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The stored spelling of name in this group; name itself when absent.
    QString KeyOf(const QString& name, bool& present) const
    {
        for (const QString& key : settings_.childKeys()) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                present = true;
                return key;
            }
        }
        present = false;
        return name;
    }

    QString Peek(const QString& name, bool& present) const
    {
        const QString key = KeyOf(name, present);
        return present ? Truncated(TextOf(settings_.value(key))) : QString();
    }

    std::string Read(std::string_view name, std::string_view defaultText)
    {
        if (name.empty()) return std::string(defaultText);
        const QString qname = FromUtf8(name);
        bool present = false;
        const QString key = KeyOf(qname, present);
        const QString text = present ? Truncated(TextOf(settings_.value(key))) : QString();
        if (!text.isEmpty()) return text.toStdString();
        const QString fallback = Truncated(FromUtf8(defaultText));
        if (!present || !fallback.isEmpty()) Put(key, fallback);
        return fallback.toStdString();
    }

    void Write(std::string_view name, std::string_view text)
    {
        if (name.empty()) return;
        bool present = false;
        const QString key = KeyOf(FromUtf8(name), present);
        Put(key, FromUtf8(text));
    }

private:
    void Put(const QString& key, const QString& text)
    {
        if (!dirty_) QDir().mkpath(QFileInfo(path_).absolutePath());
        settings_.setValue(key, text);
        dirty_ = true;
    }

    std::lock_guard<std::mutex> lock_;
    QString path_;
    QSettings settings_;
    bool dirty_ = false;
};

// field is a pointer to member, so one loop can fill or save any of the integers; lo and hi are
// inclusive.
struct IntSetting {
    const char* name;
    const char* defaultText;
    int GlobalSettings::*field;
    int lo, hi;
};

// Table order is the order of reading and writing; JpegQuality comes first and SaveSettings skips it.
constexpr IntSetting kIntSettings[] = {
    {"JpegQuality", "90", &GlobalSettings::JpegQuality, 30, 100},
    {"AutoScaleParam", "5", &GlobalSettings::AutoScaleParam, 1, 30},
    {"Disp8BitSupportsPalette", "0", &GlobalSettings::Disp8BitSupportsPalette, 0, 1},
    {"IppatsuAContrast", "3", &GlobalSettings::IppatsuAContrast, 1, 10},
    {"IppatsuBContrast", "4", &GlobalSettings::IppatsuBContrast, 1, 10},
    {"GammaInIppatsu", "0", &GlobalSettings::GammaInIppatsu, 0, 1},
    {"ColorInIppatsu", "0", &GlobalSettings::ColorInIppatsu, 0, 1},
    {"GammaInIppatsuParam", "100", &GlobalSettings::GammaInIppatsuParam, 50, 200},
    {"ColorInIppatsuR", "0", &GlobalSettings::ColorInIppatsuR, -20, 20},
    {"ColorInIppatsuG", "0", &GlobalSettings::ColorInIppatsuG, -20, 20},
    {"ColorInIppatsuB", "0", &GlobalSettings::ColorInIppatsuB, -20, 20},
    {"UndoDepth", "5", &GlobalSettings::UndoDepth, 0, 9},
    {"AutoPaste", "0", &GlobalSettings::AutoPaste, 0, 1},
    {"FullScrHighQuality", "0", &GlobalSettings::FullScrHighQuality, 0, 1},
    {"Toolbar2Visible", "1", &GlobalSettings::Toolbar2Visible, 0, 1},
    {"WallPaperPalette", "0", &GlobalSettings::WallPaperPalette, 0, 1},
    {"StartScreenPalette", "0", &GlobalSettings::StartScreenPalette, 0, 1},
};

enum class DecimalResult { Ok, NotNumber, Overflow };

// Accepts surrounding white space and one sign: " -12 " gives -12, while "12a", "+" and blank text
// are NotNumber and leave value alone. Overflow still sets value, to the nearest int.
DecimalResult ParseDecimalCore(std::string_view text, int& value)
{
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return DecimalResult::NotNumber;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return DecimalResult::NotNumber;

    std::int64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') return DecimalResult::NotNumber;
        // After an overflow the sum stops growing but the scan goes on, so "99999999999x" is still
        // NotNumber rather than Overflow.
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            // The limit is one above INT_MAX because "-2147483648" is a valid int; the same digits
            // without the minus are caught after the loop.
            overflow = magnitude > std::int64_t{INT_MAX} + 1;
        }
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (overflow || signedValue > INT_MAX || signedValue < INT_MIN) {
        value = negative ? INT_MIN : INT_MAX;
        return DecimalResult::Overflow;
    }
    value = static_cast<int>(signedValue);
    return DecimalResult::Ok;
}

}  // namespace

// Takes effect at the next session, when Refresh finds that the path has changed.
void SetSettingsLocation(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    LocationOverride() = folder;
}

std::string SettingsFilePath()
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    return SettingsFilePathLocked().toStdString();
}

std::string ReadSetting(std::string_view name, std::string_view defaultText, std::string_view group)
{
    Session session(group);
    return session.Read(name, defaultText);
}

void WriteSetting(std::string_view name, std::string_view text, std::string_view group)
{
    Session session(group);
    session.Write(name, text);
}

std::string PeekSetting(std::string_view name, std::string_view group)
{
    if (name.empty()) return {};
    Session session(group);
    bool present = false;
    return session.Peek(FromUtf8(name), present).toStdString();
}

GlobalSettings& Settings()
{
    static GlobalSettings settings;
    return settings;
}

void SetProgramFolder(const std::string& folder)
{
    std::string& stored = ProgramFolderText();
    stored = folder;
    // "/opt/app" is stored as "/opt/app/", so a file name can be appended directly; an empty
    // folder stays empty.
    if (!stored.empty() && stored.back() != '/') stored += '/';
}

const std::string& ProgramFolder()
{
    return ProgramFolderText();
}

void LoadSettings()
{
    GlobalSettings& g = Settings();
    {
        Session session("");
        for (const IntSetting& s : kIntSettings)
            g.*s.field = ClampSetting(ParseDecimal(session.Read(s.name, s.defaultText)), s.lo, s.hi);
        g.SusiePluginPath = session.Read("SusiePluginPath", ProgramFolder());
    }
    if (g.SusiePluginPath.empty()) g.SusiePluginPath = ProgramFolder();
    // The undo depth chosen in the option dialog lasts until the next load only.
    g.UndoDepth = 5;
}

void SaveSettings()
{
    const GlobalSettings& g = Settings();
    Session session("");
    for (const IntSetting& s : kIntSettings) {
        if (s.field == &GlobalSettings::JpegQuality) continue;  // only WriteJpegQuality writes it
        session.Write(s.name, std::to_string(g.*s.field));
    }
    session.Write("SusiePluginPath", g.SusiePluginPath);
}

// Goes back to the store instead of trusting the value in memory, so a change made by another
// program is picked up. Text such as "abc" parses as 0 and ends at 30.
int ReadJpegQuality()
{
    GlobalSettings& g = Settings();
    g.JpegQuality = ClampSetting(ParseDecimal(ReadSetting("JpegQuality", "90")), 30, 100);
    return g.JpegQuality;
}

void WriteJpegQuality()
{
    // Another spelling of JpegQuality: names compare without regard to case, so it is one value.
    WriteSetting("JPegQuality", std::to_string(Settings().JpegQuality));
}

int ParseDecimal(std::string_view text)
{
    int value = 0;
    // Overflow keeps its saturated value, so after ClampSetting a huge number lands on the upper
    // limit and not on 0.
    return ParseDecimalCore(text, value) == DecimalResult::NotNumber ? 0 : value;
}

// Stricter than ParseDecimal: a number beyond int fails as well, and value is changed only on
// success.
bool TryParseDecimal(std::string_view text, int& value)
{
    int parsed = 0;
    if (ParseDecimalCore(text, parsed) != DecimalResult::Ok) return false;
    value = parsed;
    return true;
}

int ClampSetting(int value, int lo, int hi)
{
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}
