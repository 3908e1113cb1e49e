/*
 * Tests the INI file the settings live in and the GlobalSettings object filled from it. The first
 * tests write and read single values and compare them with what QSettings or the raw bytes show on
 * disk; later ones run LoadSettings and SaveSettings and check defaults, clamping and undo depth,
 * then the parsing helpers, and last the handling of files that cannot be used or written. The
 * fixture gives each of its tests a folder of its own, but the location, the program folder and
 * the settings object are process-wide, so it sets all three anew each time.
 */
#include "services/settings_store.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <QSettings>

#include <sys/stat.h>
#include <QString>

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::string>;

// Every value of a group as it is in the file, read past the store.
Values StoredValues(const std::string& group = "")
{
    QSettings ini(QString::fromStdString(SettingsFilePath()), QSettings::IniFormat);
    // Without a group, childKeys gives the values of the file's [General] section and none of the
    // named groups.
    if (!group.empty()) ini.beginGroup(QString::fromStdString(group));
    Values values;
    for (const QString& key : ini.childKeys()) values[key.toStdString()] = ini.value(key).toString().toStdString();
    return values;
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied, as the setenv that follows may overwrite the text getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly after another object had set the
    // variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsLocation(dir_.path().string());
        SetProgramFolder("/opt/kumirona/");
        // Replaces values an earlier test left in the shared object.
        Settings() = GlobalSettings{};
    }
    TempDir dir_;
};

TEST_F(SettingsStore, FileLandsUnderOrganisationFolderAndIsOnDiskAtOnce)
{
    EXPECT_EQ(SettingsFilePath(), (dir_ / "Ostrel/Pelvarin.ini").string());
    WriteSetting("LastOpenPath", "/home/u/写真");
    WriteSetting("Sharp", "0,90", "Dialogs");
    // A second instance reads the file itself; nothing may wait in memory.
    const std::string text = ReadBytes(dir_ / "Ostrel/Pelvarin.ini");
    EXPECT_NE(text.find("[General]\nLastOpenPath=/home/u/写真\n"), std::string::npos) << text;
    // QSettings puts quotes round a value with a comma, which would otherwise be read back as a
    // list.
    EXPECT_NE(text.find("[Dialogs]\nSharp=\"0,90\"\n"), std::string::npos) << text;
}

TEST_F(SettingsStore, LocationComesFromSetterThenEnvironmentThenConfigFolder)
{
    // The three sources point to different folders, so the path shows which one won: first the
    // setter's, then, with that cleared, KUMIRONA_SETTINGS_DIR, and with that unset
    // XDG_CONFIG_HOME.
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "xdg").c_str());
    {
        ScopedEnv env("KUMIRONA_SETTINGS_DIR", (dir_ / "env").c_str());
        EXPECT_EQ(SettingsFilePath(), (dir_ / "Ostrel/Pelvarin.ini").string());
        SetSettingsLocation("");
        EXPECT_EQ(SettingsFilePath(), (dir_ / "env/Ostrel/Pelvarin.ini").string());
    }
    {
        ScopedEnv env("KUMIRONA_SETTINGS_DIR", nullptr);
        EXPECT_EQ(SettingsFilePath(), (dir_ / "xdg/Ostrel/Pelvarin.ini").string());
    }
    SetSettingsLocation(dir_.path().string());
}

TEST_F(SettingsStore, MissingOrEmptyValueIsWrittenWithItsDefault)
{
    EXPECT_EQ(ReadSetting("LastOpenPath", "/home/u"), "/home/u");
    EXPECT_EQ(StoredValues()["LastOpenPath"], "/home/u");

    // An empty stored value counts as missing, so the read replaces it with the default on disk.
    WriteSetting("LastSavePath", "");
    EXPECT_EQ(ReadSetting("LastSavePath", "/tmp"), "/tmp");
    EXPECT_EQ(StoredValues()["LastSavePath"], "/tmp");

    WriteSetting("UIMode", "2");
    EXPECT_EQ(ReadSetting("UIMode", "0"), "2");
    EXPECT_EQ(StoredValues()["UIMode"], "2");

    // An empty default still creates the value, as a first read always does.
    EXPECT_EQ(ReadSetting("WPX", ""), "");
    // The count is checked because an absent key and an empty value would both compare as an empty
    // string.
    EXPECT_EQ(StoredValues().count("WPX"), 1u);
}

TEST_F(SettingsStore, NamesCompareWithoutRegardToCase)
{
    WriteSetting("JPegQuality", "55");
    EXPECT_EQ(ReadSetting("JpegQuality", "90"), "55");
    // This write goes to the key already in the file, so StoredValues finds one key in its first
    // spelling with the newest value.
    WriteSetting("jpegquality", "60");
    EXPECT_EQ(StoredValues(), (Values{{"JPegQuality", "60"}})); // one value, first spelling kept

    WriteSetting("Sharp", "1,2", "Dialogs");
    EXPECT_EQ(PeekSetting("SHARP", "dialogs"), "1,2");
    WriteSetting("sharp", "3", "DIALOGS");
    EXPECT_EQ(StoredValues("Dialogs"), (Values{{"Sharp", "3"}}));
}

TEST_F(SettingsStore, GroupsKeepTheirOwnValues)
{
    WriteSetting("Mode", "top");
    WriteSetting("Mode", "dialog", "Dialogs");
    WriteSetting("Mode", "print", "Print");
    EXPECT_EQ(ReadSetting("Mode", ""), "top");
    EXPECT_EQ(ReadSetting("Mode", "", "Dialogs"), "dialog");
    EXPECT_EQ(ReadSetting("Mode", "", "Print"), "print");
    // Mode exists at the top and in two other groups, yet a group without it gives nothing rather
    // than falling back to one of those.
    EXPECT_EQ(PeekSetting("Mode", "Browser"), "");
    EXPECT_EQ(StoredValues("Browser").size(), 0u); // a peek writes nothing
}

TEST_F(SettingsStore, JapaneseTextSurvivesAndLongTextsAreCut)
{
    WriteSetting("SusiePluginPath", "/tmp/プラグイン/写真");
    EXPECT_EQ(ReadSetting("SusiePluginPath", ""), "/tmp/プラグイン/写真");

    WriteSetting("Long", std::string(3000, 'x'));
    // The cut is at 2047 characters, so the last 953 of the 3000 are dropped.
    EXPECT_EQ(ReadSetting("Long", ""), std::string(2047, 'x'));

    // The limit counts characters, not bytes: each of these is three bytes in UTF-8.
    std::string kana, expected;
    for (int i = 0; i < 3000; ++i) kana += "あ";
    for (int i = 0; i < 2047; ++i) expected += "あ";
    WriteSetting("LongKana", kana);
    EXPECT_EQ(ReadSetting("LongKana", ""), expected);

    // A character outside the basic plane straddling the limit goes whole, never by halves.
    WriteSetting("LongEmoji", std::string(2046, 'x') + "😀");
    // The emoji takes two UTF-16 units, so the text has 2048, one above the limit; cutting at 2047
    // would leave half a pair, hence only the 2046 x's remain.
    EXPECT_EQ(ReadSetting("LongEmoji", ""), std::string(2046, 'x'));
}

TEST_F(SettingsStore, ConcurrentWritersLoseNothing)
{
    constexpr int kThreads = 4, kEach = 20;
    // Formatted rather than concatenated: g++ 12 at -O3 warns falsely (-Wrestrict) about "T" + std::string.
    const auto key = [](int t, int i) {
        char text[32];
        std::snprintf(text, sizeof text, "T%d_%d", t, i);
        return std::string(text);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop changes it while the threads run; key outlives them, as
        // they are joined in this function.
        threads.emplace_back([t, &key] {
            for (int i = 0; i < kEach; ++i) {
                const std::string name = key(t, i);
                // The value can be worked out from the key as t * 100 + i, so item 7 of thread 2
                // must hold 207.
                WriteSetting(name, std::to_string(t * 100 + i), "Browser");
                // The read writes as well, since a missing value is stored with its default: all
                // threads race to create one key.
                ReadSetting("Shared", "x", "Browser");
            }
        });
    }
    for (std::thread& th : threads) th.join();
    const Values stored = StoredValues("Browser");
    // 80 keys of their own, 4 threads with 20 each, plus the one Shared value that their reads
    // create.
    EXPECT_EQ(stored.size(), static_cast<std::size_t>(kThreads * kEach + 1));
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(stored.at(key(t, i)), std::to_string(t * 100 + i));
}

TEST_F(SettingsStore, ProgramFolderEndsWithSlash)
{
    SetProgramFolder("/opt/kumirona");
    EXPECT_EQ(ProgramFolder(), "/opt/kumirona/");
    SetProgramFolder("/usr/share/kumirona/");
    EXPECT_EQ(ProgramFolder(), "/usr/share/kumirona/");
}

// ---- the global settings ----

struct IntField {
    const char* name;
    // Pairs a key in the file with its GlobalSettings member, so one loop can compare them all.
    int GlobalSettings::*field;
};

const IntField kFields[] = {
    {"JpegQuality", &GlobalSettings::JpegQuality},
    {"AutoScaleParam", &GlobalSettings::AutoScaleParam},
    {"Disp8BitSupportsPalette", &GlobalSettings::Disp8BitSupportsPalette},
    {"IppatsuAContrast", &GlobalSettings::IppatsuAContrast},
    {"IppatsuBContrast", &GlobalSettings::IppatsuBContrast},
    {"GammaInIppatsu", &GlobalSettings::GammaInIppatsu},
    {"ColorInIppatsu", &GlobalSettings::ColorInIppatsu},
    {"GammaInIppatsuParam", &GlobalSettings::GammaInIppatsuParam},
    {"ColorInIppatsuR", &GlobalSettings::ColorInIppatsuR},
    {"ColorInIppatsuG", &GlobalSettings::ColorInIppatsuG},
    {"ColorInIppatsuB", &GlobalSettings::ColorInIppatsuB},
    {"UndoDepth", &GlobalSettings::UndoDepth},
    {"UndoSteps", &GlobalSettings::UndoSteps},
    {"UndoMemoryLimit", &GlobalSettings::UndoMemoryLimit},
    {"AutoPaste", &GlobalSettings::AutoPaste},
    {"FullScrHighQuality", &GlobalSettings::FullScrHighQuality},
    {"OpenLargeFitted", &GlobalSettings::OpenLargeFitted},
    {"PortalFileDialogs", &GlobalSettings::PortalFileDialogs},
    {"Toolbar2Visible", &GlobalSettings::Toolbar2Visible},
    {"WallPaperPalette", &GlobalSettings::WallPaperPalette},
    {"StartScreenPalette", &GlobalSettings::StartScreenPalette},
    {"FollowOrientation", &GlobalSettings::FollowOrientation},
    {"StripMetadataOnSave", &GlobalSettings::StripMetadataOnSave},
    {"StripGpsOnSave", &GlobalSettings::StripGpsOnSave},
    {"JxlEffort", &GlobalSettings::JxlEffort},
    {"Language", &GlobalSettings::Language},
};

// What one LoadSettings writes into an empty file. Keys without an entry in kFields, such as
// RecoveryInterval, are compared as stored text only. A new setting that is written on loading
// needs a row here, or the comparison of the whole map fails.
const Values kFreshProfile = {
    {"JpegQuality", "90"},
    {"AutoScaleParam", "5"},
    {"Disp8BitSupportsPalette", "0"},
    {"IppatsuAContrast", "3"},
    {"IppatsuBContrast", "4"},
    {"GammaInIppatsu", "0"},
    {"ColorInIppatsu", "0"},
    {"GammaInIppatsuParam", "100"},
    {"ColorInIppatsuR", "0"},
    {"ColorInIppatsuG", "0"},
    {"ColorInIppatsuB", "0"},
    {"UndoDepth", "5"},
    {"AutoPaste", "0"},
    {"FullScrHighQuality", "0"},
    {"Toolbar2Visible", "1"},
    {"OpenLargeFitted", "1"},
    {"PortalFileDialogs", "0"},
    {"WallPaperPalette", "0"},
    {"StartScreenPalette", "0"},
    {"SusiePluginPath", ""}, // the default folder
    {"FollowOrientation", "1"},
    {"StripMetadataOnSave", "0"},
    {"StripGpsOnSave", "0"},
    {"DecodeMemoryLimit", "512"},
    {"JxlEffort", "7"},
    {"RawWhiteBalance", "0"},
    {"RawBrightness", "100"},
    {"RawHighlight", "0"},
    {"RawHalfSize", "0"},
    {"JpegLossless", "1"},
    {"JpegLosslessTrim", "0"},
    {"RecoveryInterval", "120"},
    {"Language", "0"},
    {"UndoSteps", "5"},
    {"UndoMemoryLimit", "0"},
};

TEST_F(SettingsStore, FreshProfileGetsEveryDefaultWritten)
{
    Settings().Toolbar2Visible = 0; // whatever memory held before is replaced
    LoadSettings();
    EXPECT_EQ(StoredValues(), kFreshProfile);
    for (const IntField& f : kFields) EXPECT_EQ(Settings().*f.field, ParseDecimal(kFreshProfile.at(f.name))) << f.name;
    // The file holds an empty path while memory holds the program folder that SetUp set.
    EXPECT_EQ(Settings().SusiePluginPath, "/opt/kumirona/");
}

TEST_F(SettingsStore, DecodeMemoryLimitReachesTheKitClamped)
{
    struct Case {
        const char* stored;
        int expected;
    };
    // "many" parses as 0 and so is raised to the lower bound, 16, by LoadSettings;
    // ApplyDecodeMemoryLimit below takes the default for such text instead.
    for (const Case& c : {Case{"64", 64}, Case{"5", 16}, Case{"99999999", 1048576}, Case{"many", 16}}) {
        SCOPED_TRACE(c.stored);
        WriteSetting("DecodeMemoryLimit", c.stored);
        LoadSettings();
        EXPECT_EQ(ImgKitDecodeMemoryLimit(), c.expected);
    }
    // The command line only peeks: a missing or unreadable value is the default, and nothing is written.
    WriteSetting("DecodeMemoryLimit", "2048");
    ApplyDecodeMemoryLimit();
    EXPECT_EQ(ImgKitDecodeMemoryLimit(), 2048);
    WriteSetting("DecodeMemoryLimit", "lots");
    ApplyDecodeMemoryLimit();
    EXPECT_EQ(ImgKitDecodeMemoryLimit(), kImgKitDefaultDecodeMemoryLimit);
    EXPECT_EQ(StoredValues().at("DecodeMemoryLimit"), "lots");
    // The limit belongs to the whole process, so it is put back for the tests that follow.
    ImgKitSetDecodeMemoryLimit(kImgKitDefaultDecodeMemoryLimit);
}

TEST_F(SettingsStore, JxlEffortReachesTheKitClamped)
{
    struct Case {
        const char* stored;
        int expected;
    };
    // The bounds are 1 and 9: "0" goes up to 1, "12" down to 9, and "fast", parsed as 0, also ends
    // at 1.
    for (const Case& c : {Case{"3", 3}, Case{"0", 1}, Case{"12", 9}, Case{"fast", 1}}) {
        SCOPED_TRACE(c.stored);
        WriteSetting("JxlEffort", c.stored);
        LoadSettings();
        EXPECT_EQ(ImgKitJxlEffort(), c.expected);
    }
    // The command line only peeks, as for the memory limit.
    WriteSetting("JxlEffort", "9");
    ApplyJxlEffort();
    EXPECT_EQ(ImgKitJxlEffort(), 9);
    WriteSetting("JxlEffort", "slow");
    ApplyJxlEffort();
    EXPECT_EQ(ImgKitJxlEffort(), kImgKitDefaultJxlEffort);
    EXPECT_EQ(StoredValues().at("JxlEffort"), "slow");
}

TEST_F(SettingsStore, StoredUndoDepthIsUsedAsFive)
{
    WriteSetting("UndoDepth", "9");
    LoadSettings();
    // The stored 9 is ignored in memory but stays in the file; only a later SaveSettings replaces
    // it, with whatever memory then holds.
    EXPECT_EQ(Settings().UndoDepth, 5);
    EXPECT_EQ(StoredValues()["UndoDepth"], "9"); // loading does not write it back
    Settings().UndoDepth = 7;                    // chosen in the option dialog
    SaveSettings();
    EXPECT_EQ(StoredValues()["UndoDepth"], "7");
}

TEST_F(SettingsStore, UndoStepsIsRememberedClampedAndTheLargerDepthApplies)
{
    struct Case {
        const char* stored;
        int steps;
    };
    // The range is 5 to 50, both included: "2" goes up to 5, "51" down to 50, and "x" parses as 0
    // and ends at 5.
    for (const Case& c : {Case{"2", 5}, Case{"5", 5}, Case{"30", 30}, Case{"50", 50}, Case{"51", 50}, Case{"x", 5}}) {
        WriteSetting("UndoSteps", c.stored);
        LoadSettings();
        EXPECT_EQ(Settings().UndoSteps, c.steps) << c.stored;
    }
    WriteSetting("UndoSteps", "20");
    LoadSettings();
    EXPECT_EQ(EffectiveUndoDepth(Settings()), 20); // UndoDepth is forced to 5 on load
    Settings().UndoDepth = 9;
    Settings().UndoSteps = 5;
    // The larger of the two applies: 9 against 5 here, then 0 against 5 gives 5.
    EXPECT_EQ(EffectiveUndoDepth(Settings()), 9);
    Settings().UndoDepth = 0;
    EXPECT_EQ(EffectiveUndoDepth(Settings()), 5);
    Settings().UndoSteps = 12;
    SaveSettings();
    EXPECT_EQ(StoredValues()["UndoSteps"], "12");
    WriteSetting("UndoMemoryLimit", "-3");
    LoadSettings();
    EXPECT_EQ(Settings().UndoMemoryLimit, 0);
}

TEST_F(SettingsStore, SaveWritesEverythingButJpegQuality)
{
    SaveSettings();
    Values expected = kFreshProfile;
    // The quality is saved by WriteJpegQuality instead, so on an empty file SaveSettings leaves
    // the key absent.
    expected.erase("JpegQuality");
    expected["SusiePluginPath"] = ""; // memory held no folder yet
    EXPECT_EQ(StoredValues(), expected);

    // 80 on disk against 40 in memory: the file must still say 80 after the save.
    WriteSetting("JpegQuality", "80");
    GlobalSettings& g = Settings();
    g.JpegQuality = 40;
    g.AutoPaste = 1;
    g.ColorInIppatsuR = -12;
    g.SusiePluginPath = "/tmp/プラグイン";
    SaveSettings();
    const Values stored = StoredValues();
    EXPECT_EQ(stored.at("JpegQuality"), "80");
    EXPECT_EQ(stored.at("AutoPaste"), "1");
    EXPECT_EQ(stored.at("ColorInIppatsuR"), "-12");
    EXPECT_EQ(stored.at("SusiePluginPath"), "/tmp/プラグイン");
}

TEST_F(SettingsStore, JpegQualityIsWrittenUnderTheOtherSpellingAsOneValue)
{
    // This read creates the key as JpegQuality with 90. WriteJpegQuality uses the spelling
    // JPegQuality, as the next test shows, yet must update that same key.
    EXPECT_EQ(ReadJpegQuality(), 90);
    Settings().JpegQuality = 70;
    WriteJpegQuality();
    EXPECT_EQ(StoredValues(), (Values{{"JpegQuality", "70"}}));
    // Cleared so that the 70 can only have come from the file.
    Settings().JpegQuality = 0;
    LoadSettings();
    EXPECT_EQ(Settings().JpegQuality, 70);
}

TEST_F(SettingsStore, JpegQualityWrittenFirstIsReadUnderTheTableName)
{
    Settings().JpegQuality = 45;
    WriteJpegQuality();
    EXPECT_EQ(StoredValues(), (Values{{"JPegQuality", "45"}}));
    LoadSettings();
    EXPECT_EQ(Settings().JpegQuality, 45);
    EXPECT_EQ(StoredValues().count("JpegQuality"), 0u); // no second value was made
}

TEST_F(SettingsStore, SusiePluginPathKeepsAStoredFolder)
{
    WriteSetting("SusiePluginPath", "/home/u/spi/");
    LoadSettings();
    EXPECT_EQ(Settings().SusiePluginPath, "/home/u/spi/");
}

// The default plug-in folder is stored as "the default" and found again at every start, so an
// install moved from /old to /new keeps its plug-ins; a folder the user chose is kept as chosen.
TEST_F(SettingsStore, DefaultPluginFolderFollowsAMovedInstall)
{
    struct Case {
        const char* name;
        const char* stored;    // SusiePluginPath before the start (nullptr: none)
        const char* setupPath; // what the last start wrote as SetupPath (nullptr: none)
        const char* loaded;    // the folder this start loads from
        const char* kept;      // SusiePluginPath stored after loading and saving
    };
    // In old_default_of_the_last_start the stored path equals SetupPath, so it was the default
    // then: the new program folder is used and an empty text is stored.
    // chosen_inside_the_old_default only begins with SetupPath, so it is kept; a prefix comparison
    // would lose it.
    const Case cases[] = {
        {"first_start", nullptr, nullptr, "/new/plugins/", ""},
        {"stored_default", "", "/old/plugins/", "/new/plugins/", ""},
        {"old_default_of_the_last_start", "/old/plugins/", "/old/plugins/", "/new/plugins/", ""},
        {"old_default_without_slash", "/old/plugins", "/old/plugins/", "/new/plugins/", ""},
        {"this_starts_default", "/new/plugins/", "/old/plugins/", "/new/plugins/", ""},
        {"chosen_folder", "/home/u/spi/", "/old/plugins/", "/home/u/spi/", "/home/u/spi/"},
        {"chosen_inside_the_old_default", "/old/plugins/more/", "/old/plugins/", "/old/plugins/more/",
         "/old/plugins/more/"},
    };
    for (const Case& c : cases) {
        TempDir settings;
        SetSettingsLocation(settings.path().string());
        Settings() = GlobalSettings{};
        // Both stored values must be in place before LoadSettings, which needs them to tell a
        // default from a chosen folder.
        if (c.stored) WriteSetting("SusiePluginPath", c.stored);
        if (c.setupPath) WriteSetting("SetupPath", c.setupPath);
        SetProgramFolder("/new/plugins/");
        LoadSettings();
        EXPECT_EQ(Settings().SusiePluginPath, c.loaded) << c.name;
        EXPECT_EQ(PeekSetting("SusiePluginPath"), c.kept) << c.name << ": on loading";
        SaveSettings();
        EXPECT_EQ(PeekSetting("SusiePluginPath"), c.kept) << c.name << ": on saving";
        // What the command line makes of the stored values.
        EXPECT_EQ(
            PluginFolderFromSetting(PeekSetting("SusiePluginPath"), c.setupPath ? c.setupPath : "", "/new/plugins/"),
            c.loaded)
            << c.name;
    }
    // The last row's folder goes away with the loop, so the location returns to the fixture's own.
    SetSettingsLocation(dir_.path().string());
}

// A corrupt or hostile settings file must never hand a control a value outside its range.
struct ClampCase {
    const char* label;
    const char* name;
    const char* stored;
    int GlobalSettings::*field;
    int expected;
};

// WithParamInterface adds just the parameter to the existing fixture; TestWithParam would bring in
// a second ::testing::Test base.
class SettingsClampTable : public SettingsStore, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SettingsClampTable, LoadSettingsClampsIntoRange)
{
    const ClampCase& c = GetParam();
    WriteSetting(c.name, c.stored);
    LoadSettings();
    EXPECT_EQ(Settings().*c.field, c.expected);
    EXPECT_EQ(StoredValues()[c.name], c.stored); // the file is left as it was
}

// Text that is no number counts as 0 and then takes the nearest bound, so "abc" gives quality 30;
// "99999999999999" saturates at INT_MAX and gives 100. Flags run from 0 to 1, so 7 becomes 1 and
// -1 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    SettingsClamp, SettingsClampTable,
    ::testing::Values(ClampCase{"quality_not_a_number", "JpegQuality", "abc", &GlobalSettings::JpegQuality, 30},
                      ClampCase{"quality_too_high", "JpegQuality", "5000", &GlobalSettings::JpegQuality, 100},
                      ClampCase{"quality_huge", "JpegQuality", "99999999999999", &GlobalSettings::JpegQuality, 100},
                      ClampCase{"quality_in_range", "JpegQuality", "64", &GlobalSettings::JpegQuality, 64},
                      ClampCase{"clip_zero", "IppatsuAContrast", "0", &GlobalSettings::IppatsuAContrast, 1},
                      ClampCase{"clip_per_mille_1000", "IppatsuBContrast", "1000", &GlobalSettings::IppatsuBContrast,
                                10},
                      ClampCase{"auto_scale_negative", "AutoScaleParam", "-3", &GlobalSettings::AutoScaleParam, 1},
                      ClampCase{"gamma_low", "GammaInIppatsuParam", "20", &GlobalSettings::GammaInIppatsuParam, 50},
                      ClampCase{"shift_low", "ColorInIppatsuR", "-99", &GlobalSettings::ColorInIppatsuR, -20},
                      ClampCase{"shift_high", "ColorInIppatsuB", "21", &GlobalSettings::ColorInIppatsuB, 20},
                      ClampCase{"flag_seven", "Toolbar2Visible", "7", &GlobalSettings::Toolbar2Visible, 1},
                      ClampCase{"flag_negative", "AutoPaste", "-1", &GlobalSettings::AutoPaste, 0}),
    [](const auto& row) { return std::string(row.param.label); });

// ---- decimal parsing ----

struct ParseCase {
    const char* label;
    const char* text;
    // For a number out of range this is the nearest int, although isNumber is then false.
    int parsed;    // ParseDecimal
    bool isNumber; // TryParseDecimal
};

class SettingsParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParseTable, Decimal)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseDecimal(c.text), c.parsed);
    // A value none of the rows parses to, so a failed TryParseDecimal that wrote something would
    // show.
    int value = 12345;
    EXPECT_EQ(TryParseDecimal(c.text, value), c.isNumber);
    EXPECT_EQ(value, c.isNumber ? c.parsed : 12345); // untouched on failure
}

// Spaces and tabs are accepted round a number but not inside it, and one sign at most. 2147483647
// is a number, while 2147483648 is not: ParseDecimal gives INT_MAX and TryParseDecimal fails.
INSTANTIATE_TEST_SUITE_P(
    SettingsParse, SettingsParseTable,
    ::testing::Values(ParseCase{"plain", "90", 90, true}, ParseCase{"negative", "-12", -12, true},
                      ParseCase{"plus_sign", "+7", 7, true}, ParseCase{"leading_zeros", "007", 7, true},
                      ParseCase{"surrounding_space", " 42\t", 42, true},
                      ParseCase{"int_max", "2147483647", INT_MAX, true},
                      ParseCase{"int_min", "-2147483648", INT_MIN, true}, ParseCase{"empty", "", 0, false},
                      ParseCase{"blank", "   ", 0, false}, ParseCase{"letters", "abc", 0, false},
                      ParseCase{"trailing_junk", "12abc", 0, false}, ParseCase{"inner_space", "1 2", 0, false},
                      ParseCase{"sign_only", "-", 0, false}, ParseCase{"double_sign", "--1", 0, false},
                      ParseCase{"hex", "0x10", 0, false}, ParseCase{"fraction", "1.5", 0, false},
                      ParseCase{"above_int_max", "2147483648", INT_MAX, false},
                      ParseCase{"far_below_int_min", "-99999999999999999999999", INT_MIN, false}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(SettingsClampSetting, BoundsAreInclusive)
{
    EXPECT_EQ(ClampSetting(29, 30, 100), 30);
    EXPECT_EQ(ClampSetting(30, 30, 100), 30);
    EXPECT_EQ(ClampSetting(100, 30, 100), 100);
    EXPECT_EQ(ClampSetting(101, 30, 100), 100);
    EXPECT_EQ(ClampSetting(INT_MIN, -20, 20), -20);
}

} // namespace

namespace {

// Collects what the store reports, for the life of the object.
class ProblemLog {
public:
    ProblemLog()
    {
        // The handler holds this object's address, so the destructor has to take it away again.
        // Copying is forbidden below because a copy's end would remove the handler of the
        // original.
        SetSettingsProblemHandler([this](const std::string& text) { texts.push_back(text); });
    }
    ~ProblemLog() { SetSettingsProblemHandler({}); }
    ProblemLog(const ProblemLog&) = delete;
    ProblemLog& operator=(const ProblemLog&) = delete;
    std::vector<std::string> texts;
};

// Identifies the file on disk: a save that replaces the file gives it a new inode, one that is
// skipped leaves it. 0 stands for a file that stat cannot reach.
ino_t InodeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(SettingsStore, OversizedFileIsKeptAndTheRunUsesDefaults)
{
    ProblemLog log;
    fs::create_directories(dir_ / "Ostrel");
    std::string big = "[General]\nJpegQuality=40\nUndoDepth=2\n";
    // 2 << 20 is 2097152, so this one line makes the file larger than 2 MiB; the sound values
    // before it must be ignored too.
    big += "Junk=" + std::string(2 << 20, 'j') + "\n";
    WriteBytes(dir_ / "Ostrel/Pelvarin.ini", big);

    LoadSettings();
    // The default, not the 40 in the file: nothing of an oversized file is used.
    EXPECT_EQ(Settings().JpegQuality, 90);
    WriteSetting("LastOpenPath", "/home/x");
    EXPECT_EQ(ReadSetting("LastOpenPath", ""), "/home/x"); // kept in memory for this run
    SaveSettings();
    WriteJpegQuality();
    // The load, the single write, the save and the quality write all meet the same file, yet one
    // message comes.
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("設定ファイルが大きすぎる"), std::string::npos);
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes.
    EXPECT_TRUE(ReadBytes(dir_ / "Ostrel/Pelvarin.ini") == big);
}

TEST_F(SettingsStore, WriteErrorIsReportedOnce)
{
    ProblemLog log;
    // A plain file named Ostrel keeps the settings folder from being created, so the writes in
    // this test cannot reach the disk.
    WriteBytes(dir_ / "Ostrel", "a file where the folder should be");
    WriteSetting("LastSavePath", "/a");
    WriteSetting("LastSavePath", "/b");
    SaveSettings();
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_NE(log.texts[0].find("設定を保存できません"), std::string::npos);
    // The second value is readable although neither was saved, so values that fail to be written
    // live on in memory.
    EXPECT_EQ(ReadSetting("LastSavePath", ""), "/b");
}

TEST_F(SettingsStore, UnchangedValuesAreNotWrittenAndOtherProgramsAreSeen)
{
    WriteSetting("LastOpenPath", "/a");
    const std::string file = SettingsFilePath();
    const ino_t before = InodeOf(file);
    ASSERT_NE(before, 0u);
    for (int i = 0; i < 50; ++i) {
        WriteSetting("lastopenpath", "/a");
        ReadSetting("LastOpenPath", "");
    }
    SaveSettings(); // writes the table once
    const ino_t afterSave = InodeOf(file);
    SaveSettings(); // nothing changed since
    // An equal inode means the second save did not replace the file; the first one did, as the
    // table's missing values had to be written.
    EXPECT_EQ(InodeOf(file), afterSave);
    EXPECT_NE(afterSave, before);

    {
        // Leaving this block destroys the QSettings object, which writes its change to the file,
        // so the read below must notice a change made outside the store.
        QSettings other(QString::fromStdString(file), QSettings::IniFormat);
        other.setValue(QStringLiteral("LastOpenPath"), QStringLiteral("/from/elsewhere"));
    }
    EXPECT_EQ(ReadSetting("LastOpenPath", ""), "/from/elsewhere");
}

} // namespace
