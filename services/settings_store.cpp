/*
 * Keeps the settings as texts in an INI file, mirrors that file in memory, and turns the texts
 * into the clamped integers of GlobalSettings. A read or write opens a Session, which locks
 * StoreMutex, lets Refresh reread the file if its stamp changed, works on the Store in memory, and
 * in its destructor writes the changed values together. Trouble met under the lock is queued in
 * Store::problems and handed out by ReportProblems, which must run after the Session is gone
 * because the mutex is not recursive. LoadSettings fills the shared GlobalSettings and passes
 * options on to imagekit; SaveSettings writes the fields back.
 */
#include "services/settings_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <sys/stat.h>

#include "imagekit/imgkit.h"
#include "imagekit/raw_decode.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Counted in QString's UTF-16 units, not bytes or characters; Read and Peek cut to it, while Write
// stores its text whole.
constexpr qsizetype kMaxTextLength = 2047;

// One lock for the location and every QSettings use: the CLI reads and writes from worker threads.
std::mutex& StoreMutex()
{
    static std::mutex mutex;
    return mutex;
}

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
    // An empty override means none was set, and an empty environment variable counts as unset too.
    // The folder is worked out afresh on every access, so a later SetSettingsLocation takes effect
    // with the next Session.
    if (!LocationOverride().empty()) return QString::fromStdString(LocationOverride());
    if (const char* env = std::getenv("KUMIRONA_SETTINGS_DIR"); env && *env) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsFilePathLocked()
{
    // Refresh compares paths as text, so a folder given with a trailing slash has to come out the
    // same as one without it; cleanPath removes the doubled slash.
    return QDir::cleanPath(SettingsFolderLocked() + QStringLiteral("/Ostrel/Pelvarin.ini"));
}

QString Truncated(QString text)
{
    if (text.size() > kMaxTextLength) {
        qsizetype keep = kMaxTextLength;
        if (text.at(keep - 1).isHighSurrogate()) --keep; // never leave half a character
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

constexpr std::int64_t kMaxSettingsFileBytes = 1 << 20;

// Two equal stamps are taken to mean unchanged content. Device and inode are included so that a
// file replaced by renaming another over it is noticed even when size and time agree.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return stamp;
    stamp.exists = true;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.size = st.st_size;
    stamp.mtimeNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

struct Entry {
    QString key; // as stored
    QString value;
};
struct Group {
    QString name; // as stored; empty for the settings key itself
    std::vector<Entry> entries;
};

// The settings of one file, kept in memory. The file is read again only when another program
// changed it (its stamp differs), and written only when a value changes.
struct Store {
    QString path;
    bool loaded = false;
    bool refused = false; // too large: memory only, for the rest of this run
    bool writeErrorShown = false;
    FileStamp stamp;
    std::vector<Group> groups;
    std::vector<std::string> problems; // to report once the lock is released
};

Store& TheStore()
{
    static Store store;
    return store;
}

std::function<void(const std::string&)>& ProblemHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

// The pointer leads into store.groups, so it lasts only until a group is added or the groups are
// reloaded; look it up again after either. Pointers from FindEntry have the same limit for their
// vector.
Group* FindGroup(Store& store, const QString& name)
{
    for (Group& g : store.groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0) return &g;
    return nullptr;
}

Entry* FindEntry(Group* group, const QString& key)
{
    if (!group) return nullptr;
    for (Entry& e : group->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

void LoadFrom(Store& store, const QSettings& ini)
{
    store.groups.clear();
    for (const QString& full : ini.allKeys()) {
        // Only the first slash splits: "A/b/c" is key "b/c" in group "A", and a key without a
        // slash goes to the unnamed group.
        const qsizetype slash = full.indexOf(QLatin1Char('/'));
        const QString groupName = slash < 0 ? QString() : full.left(slash);
        const QString key = slash < 0 ? full : full.mid(slash + 1);
        Group* group = FindGroup(store, groupName);
        if (!group) {
            store.groups.push_back({groupName, {}});
            group = &store.groups.back();
        }
        group->entries.push_back({key, TextOf(ini.value(full))});
    }
}

// Caller holds StoreMutex(). Makes the memory match the file.
void Refresh(Store& store)
{
    const QString path = SettingsFilePathLocked();
    if (path != store.path) {
        // Problems still queued for the old location are carried over the reset, as nobody has
        // been told of them yet.
        std::vector<std::string> problems = std::move(store.problems);
        store = Store{};
        store.path = path;
        store.problems = std::move(problems);
    }
    // A refused store is not looked at again until the path changes, so values set in this run
    // survive in memory even if the file shrinks.
    if (store.refused) return;
    // The stamp is taken before the file is read. Should another program write in between, the
    // next stamp differs and the file is read again; a stamp taken afterwards could hide that
    // change.
    const FileStamp stamp = StampOf(path);
    if (store.loaded && stamp == store.stamp) return;
    store.loaded = true;
    store.stamp = stamp;
    if (stamp.exists && stamp.size > kMaxSettingsFileBytes) {
        // A file this large is not ours to parse on every start; it stays as it is.
        store.refused = true;
        store.groups.clear();
        store.problems.push_back(QCoreApplication::translate(
                                     "settings_store", "設定ファイルが大きすぎるため読み込めません（%1 バイト）。\n%2\n"
                                                       "既定の設定で起動します。このファイルは変更しません。")
                                     .arg(static_cast<qint64>(stamp.size))
                                     .arg(QFile::decodeName(QFile::encodeName(path)))
                                     .toStdString());
        return;
    }
    // A file deleted while the program runs empties the memory too, so reads fall back to their
    // defaults.
    if (!stamp.exists) {
        store.groups.clear();
        return;
    }
    QSettings ini(path, QSettings::IniFormat);
    LoadFrom(store, ini);
}

struct PendingWrite {
    QString key; // "group/key" as stored
    QString value;
};

// One locked access to the settings, in one group. Changed values reach the file, in one write,
// before the session ends.
class Session {
public:
    explicit Session(std::string_view group) : lock_(StoreMutex()), store_(TheStore())
    {
        Refresh(store_);
        // Refresh has to come first, as the lookup below needs the current groups. Adopting the
        // stored spelling makes pending keys name the existing section rather than a second one
        // that differs in case.
        group_ = FromUtf8(group);
        if (Group* g = FindGroup(store_, group_)) group_ = g->name; // groups too ignore case
    }

    ~Session()
    {
        // A session that changed nothing leaves without touching the disk. A refused store keeps
        // its changes in memory only, which leaves the oversized file as it is.
        if (pending_.empty() || store_.refused) return;
        const QString folder = QFileInfo(store_.path).absolutePath();
        bool ok = QDir().mkpath(folder);
        if (ok) {
            QSettings ini(store_.path, QSettings::IniFormat);
            for (const PendingWrite& w : pending_) ini.setValue(w.key, w.value);
            ini.sync();
            ok = ini.status() == QSettings::NoError;
            // The file now holds what other programs wrote meanwhile as well.
            if (ok) LoadFrom(store_, ini);
        }
        // Done after a failed write as well: with the stamp matching, the next Refresh does not
        // reread the file and the unsaved values stay usable in memory. After a success it keeps
        // our own write from looking like another program's.
        store_.stamp = StampOf(store_.path);
        if (!ok && !store_.writeErrorShown) {
            store_.writeErrorShown = true;
            store_.problems.push_back(QCoreApplication::translate("settings_store",
                                                                  "設定を保存できません。\n%1\n"
                                                                  "変更した設定は次回の起動時には失われます。")
                                          .arg(store_.path)
                                          .toStdString());
        }
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Reads without creating anything. An absent entry and an empty one both give an empty text;
    // present tells them apart.
    QString Peek(const QString& name, bool& present)
    {
        const Entry* e = FindEntry(FindGroup(store_, group_), name);
        present = e != nullptr;
        return e ? Truncated(e->value) : QString();
    }

    std::string Read(std::string_view name, std::string_view defaultText)
    {
        if (name.empty()) return std::string(defaultText);
        bool present = false;
        const QString qname = FromUtf8(name);
        const QString text = Peek(qname, present);
        if (!text.isEmpty()) return text.toStdString();
        const QString fallback = Truncated(FromUtf8(defaultText));
        // An empty stored value counts as missing when there is a default, so "" with default "90"
        // is stored and returned as "90". With an empty default, an entry that is present and
        // empty is left alone, and an absent one is created empty.
        if (!present || !fallback.isEmpty()) Put(qname, fallback);
        return fallback.toStdString();
    }

    void Write(std::string_view name, std::string_view text)
    {
        if (name.empty()) return;
        Put(FromUtf8(name), FromUtf8(text));
    }

private:
    void Put(const QString& name, const QString& text)
    {
        Group* group = FindGroup(store_, group_);
        if (!group) {
            store_.groups.push_back({group_, {}});
            group = &store_.groups.back();
        }
        Entry* e = FindEntry(group, name);
        if (e && e->value == text) return; // unchanged: nothing to write
        if (!e) {
            group->entries.push_back({name, QString()});
            e = &group->entries.back();
        }
        e->value = text;
        // Queued under the stored spelling e->key, not the caller's, so "JPegQuality" replaces an
        // existing "JpegQuality". If one name is put twice with different texts, both are queued
        // in order and the last one wins.
        pending_.push_back({group_.isEmpty() ? e->key : group_ + QLatin1Char('/') + e->key, text});
    }

    std::lock_guard<std::mutex> lock_;
    Store& store_;
    QString group_;
    std::vector<PendingWrite> pending_;
};

// Hands what went wrong to the handler, outside the lock, each problem once.
void ReportProblems()
{
    std::vector<std::string> problems;
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(StoreMutex());
        // The swap empties the list under the lock and the handler is called after the lock is
        // released, so a handler may read settings itself without deadlock and does not meet the
        // same problem again.
        problems.swap(TheStore().problems);
        handler = ProblemHandler();
    }
    for (const std::string& p : problems) {
        if (handler) handler(p);
        else std::fprintf(stderr, "kumirona: %s\n", p.c_str());
    }
}

// Ties a key and its default text to the member it fills and the inclusive range it is clamped to.
// The pointer to member lets loading, saving and ApplyDecodeMemoryLimit share one table.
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
    {"UndoSteps", "5", &GlobalSettings::UndoSteps, 5, 50},
    {"UndoMemoryLimit", "0", &GlobalSettings::UndoMemoryLimit, 0, 1048576},
    {"AutoPaste", "0", &GlobalSettings::AutoPaste, 0, 1},
    {"FullScrHighQuality", "0", &GlobalSettings::FullScrHighQuality, 0, 1},
    {"OpenLargeFitted", "1", &GlobalSettings::OpenLargeFitted, 0, 1},
    {"PortalFileDialogs", "0", &GlobalSettings::PortalFileDialogs, 0, 1},
    {"Toolbar2Visible", "1", &GlobalSettings::Toolbar2Visible, 0, 1},
    {"WallPaperPalette", "0", &GlobalSettings::WallPaperPalette, 0, 1},
    {"StartScreenPalette", "0", &GlobalSettings::StartScreenPalette, 0, 1},
    {"FollowOrientation", "1", &GlobalSettings::FollowOrientation, 0, 1},
    {"StripMetadataOnSave", "0", &GlobalSettings::StripMetadataOnSave, 0, 1},
    {"StripGpsOnSave", "0", &GlobalSettings::StripGpsOnSave, 0, 1},
    {"DecodeMemoryLimit", "512", &GlobalSettings::DecodeMemoryLimit, 16, 1048576},
    {"RawWhiteBalance", "0", &GlobalSettings::RawWhiteBalance, 0, 2},
    {"RawBrightness", "100", &GlobalSettings::RawBrightness, 25, 400},
    {"RawHighlight", "0", &GlobalSettings::RawHighlight, 0, 2},
    {"RawHalfSize", "0", &GlobalSettings::RawHalfSize, 0, 1},
    {"JxlEffort", "7", &GlobalSettings::JxlEffort, 1, 9},
    {"JpegLossless", "1", &GlobalSettings::JpegLossless, 0, 1},
    {"JpegLosslessTrim", "0", &GlobalSettings::JpegLosslessTrim, 0, 1},
    {"RecoveryInterval", "120", &GlobalSettings::RecoveryInterval, 1, 86400},
    {"Language", "0", &GlobalSettings::Language, 0, 2},
};

enum class DecimalResult { Ok, NotNumber, Overflow };

// Accepts blanks around an optional sign and digits; "- 5", "+-5" and "12px" are NotNumber, and
// value is then untouched. On Overflow value holds the nearest int.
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
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            // The limit is INT_MAX + 1 so that "-2147483648" still fits; without the sign, the
            // range test below turns it into Overflow. Once overflow is set the sum stops growing,
            // which keeps the int64 in range, while the remaining characters are still checked, so
            // "99999999999x" is NotNumber.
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

} // namespace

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
    std::string text;
    {
        Session session(group);
        text = session.Read(name, defaultText);
    }
    ReportProblems();
    return text;
}

void WriteSetting(std::string_view name, std::string_view text, std::string_view group)
{
    {
        Session session(group);
        session.Write(name, text);
    }
    ReportProblems();
}

std::string PeekSetting(std::string_view name, std::string_view group)
{
    if (name.empty()) return {};
    std::string text;
    {
        Session session(group);
        bool present = false;
        text = session.Peek(FromUtf8(name), present).toStdString();
    }
    ReportProblems();
    return text;
}

void SetSettingsProblemHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard<std::mutex> lock(StoreMutex());
    ProblemHandler() = std::move(handler);
}

GlobalSettings& Settings()
{
    static GlobalSettings settings;
    return settings;
}

MetadataPolicy SaveMetadataPolicy(const GlobalSettings& settings)
{
    if (settings.StripMetadataOnSave != 0) return MetadataPolicy::StripAll;
    return settings.StripGpsOnSave != 0 ? MetadataPolicy::StripGps : MetadataPolicy::Keep;
}

void SetProgramFolder(const std::string& folder)
{
    std::string& stored = ProgramFolderText();
    stored = folder;
    if (!stored.empty() && stored.back() != '/') stored += '/';
}

const std::string& ProgramFolder()
{
    return ProgramFolderText();
}

namespace {

std::string_view WithoutTrailingSlashes(std::string_view folder)
{
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return folder;
}

// Compares text only: links and ".." are not resolved. An empty folder matches nothing, not even
// another empty one, so an unset SetupPath never equals a stored folder.
bool SameFolder(std::string_view a, std::string_view b)
{
    return !a.empty() && !b.empty() && WithoutTrailingSlashes(a) == WithoutTrailingSlashes(b);
}

} // namespace

// A stored path equal to setupPath counts as the default too: with stored "/old/app", setupPath
// "/old/app/" and default "/new/app/" the answer is true, and PluginFolderFromSetting gives
// "/new/app/".
bool IsDefaultPluginFolder(std::string_view stored, std::string_view setupPath, std::string_view defaultFolder)
{
    return stored.empty() || SameFolder(stored, defaultFolder) || SameFolder(stored, setupPath);
}

std::string PluginFolderFromSetting(std::string_view stored, std::string_view setupPath, std::string_view defaultFolder)
{
    return std::string(IsDefaultPluginFolder(stored, setupPath, defaultFolder) ? defaultFolder : stored);
}

void LoadSettings()
{
    GlobalSettings& g = Settings();
    {
        // One Session spans the whole table, so defaults missing from the file reach it in one
        // write. ProgramFolder() takes no lock and may be called inside; ReadSetting would
        // deadlock here.
        Session session("");
        // Text that is no number becomes 0 and is then clamped: "abc" for JpegQuality gives 30,
        // not the default 90.
        for (const IntSetting& s : kIntSettings)
            g.*s.field = ClampSetting(ParseDecimal(session.Read(s.name, s.defaultText)), s.lo, s.hi);
        const std::string stored = session.Read("SusiePluginPath", "");
        bool present = false;
        const std::string setupPath = session.Peek(QStringLiteral("SetupPath"), present).toStdString();
        g.SusiePluginPath = PluginFolderFromSetting(stored, setupPath, ProgramFolder());
        // An old default becomes "the default" now, before this start writes its own SetupPath.
        if (!stored.empty() && IsDefaultPluginFolder(stored, setupPath, ProgramFolder()))
            session.Write("SusiePluginPath", "");
    }
    ReportProblems();
    // The undo depth chosen in the option dialog lasts until the next load only.
    g.UndoDepth = 5;
    ImgKitSetDecodeMemoryLimit(g.DecodeMemoryLimit);
    ApplyRawOptions(g);
    ImgKitSetJxlEffort(g.JxlEffort);
}

int EffectiveUndoDepth(const GlobalSettings& settings)
{
    // UndoSteps is loaded as 5 to 50 and UndoDepth is reset to 5, so right after a load this is
    // UndoSteps; a depth of 9 set later outweighs steps of 6.
    return std::max(settings.UndoDepth, settings.UndoSteps);
}

void ApplyJxlEffort()
{
    int effort = 0;
    // PeekSetting adds no entry to the file. Unlike in LoadSettings, an unreadable or overflowing
    // text gives the default here instead of a clamped value; a plain "50" is still clamped to 9.
    if (!TryParseDecimal(PeekSetting("JxlEffort"), effort)) effort = kImgKitDefaultJxlEffort;
    ImgKitSetJxlEffort(ClampSetting(effort, 1, 9));
}

void ApplyRawOptions(const GlobalSettings& settings)
{
    ImgKitRawOptions o;
    o.whiteBalance = settings.RawWhiteBalance;
    o.brightness = settings.RawBrightness;
    o.highlight = settings.RawHighlight;
    o.halfSize = settings.RawHalfSize != 0;
    ImgKitSetRawOptions(o);
}

void ApplyDecodeMemoryLimit()
{
    int megabytes = 0;
    if (!TryParseDecimal(PeekSetting("DecodeMemoryLimit"), megabytes)) megabytes = kImgKitDefaultDecodeMemoryLimit;
    ImgKitSetDecodeMemoryLimit(ClampSetting(megabytes, 16, 1048576));
    GlobalSettings raw;
    for (const IntSetting& s : kIntSettings) {
        if (s.field != &GlobalSettings::RawWhiteBalance && s.field != &GlobalSettings::RawBrightness &&
            s.field != &GlobalSettings::RawHighlight && s.field != &GlobalSettings::RawHalfSize)
            continue;
        int value = 0;
        // An absent, unreadable or overflowing text falls back to the table's default, so
        // RawBrightness becomes 100; a stored "1000" is clamped to 400.
        if (!TryParseDecimal(PeekSetting(s.name), value) && !TryParseDecimal(s.defaultText, value)) continue;
        raw.*s.field = ClampSetting(value, s.lo, s.hi);
    }
    ApplyRawOptions(raw);
}

void SaveSettings()
{
    const GlobalSettings& g = Settings();
    {
        Session session("");
        for (const IntSetting& s : kIntSettings) {
            if (s.field == &GlobalSettings::JpegQuality) continue; // only WriteJpegQuality writes it
            session.Write(s.name, std::to_string(g.*s.field));
        }
        // The program folder is stored as an empty text, meaning the default, so the plug-in
        // folder follows the program when that moves.
        session.Write("SusiePluginPath", SameFolder(g.SusiePluginPath, ProgramFolder()) ? "" : g.SusiePluginPath);
    }
    ReportProblems();
}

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
    // Overflow keeps the nearest int, so "99999999999" gives INT_MAX and a following clamp yields
    // the upper limit; only NotNumber becomes 0.
    return ParseDecimalCore(text, value) == DecimalResult::NotNumber ? 0 : value;
}

bool TryParseDecimal(std::string_view text, int& value)
{
    int parsed = 0;
    // value changes only on success, so the caller's earlier content survives an empty text or an
    // overflow.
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
