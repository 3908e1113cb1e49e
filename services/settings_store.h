#pragma once
// The settings store: one INI file per user (organisation "Ostrel", application "Pelvarin"),
// groups for the subkeys ("Dialogs", "Browser", "Print"). Value names compare without regard to
// case; every value is text, numbers as decimal text; a missing or empty value is written with
// its default when it is first read. The location can be redirected so that tests and the CLI
// never touch a user's real settings unless meant to.

#include <functional>
#include <string>
#include <string_view>

#include "imagekit/photo_metadata.h"

// Folder of the settings file. Empty: KUMIRONA_SETTINGS_DIR when set, else the user's config folder.
void SetSettingsLocation(const std::string& folder);
std::string SettingsFilePath();

// The settings are kept in memory: the file is read again only when another program changed it,
// and written only when a value changes. A file over 1 MiB is not read: the run starts with the
// defaults and writes nothing to it.
// group "" is the settings key itself; "Dialogs", "Browser", "Print" its subkeys. Texts are UTF-8,
// at most 2047 characters (longer stored texts are cut on reading). Every write is on disk when the
// call returns, so another instance or the CLI sees it. Safe to call from several threads.
std::string ReadSetting(std::string_view name, std::string_view defaultText, std::string_view group = "");
void WriteSetting(std::string_view name, std::string_view text, std::string_view group = "");
// The stored text, empty when missing; unlike ReadSetting it never writes.
std::string PeekSetting(std::string_view name, std::string_view group = "");
// Who hears, once each, that the settings cannot be written or that the file was too large to
// read (a Japanese text for the user). Without a handler the text goes to stderr. The handler
// runs on the thread that met the problem, with no lock held.
void SetSettingsProblemHandler(std::function<void(const std::string&)> handler);

// The global settings, each clamped on load to the range of its control.
struct GlobalSettings {
    int JpegQuality = 90;            // 30..100
    int AutoScaleParam = 5;          // 1..30
    int Disp8BitSupportsPalette = 0; // 0/1
    int IppatsuAContrast = 3;        // 1..10
    int IppatsuBContrast = 4;        // 1..10
    int GammaInIppatsu = 0;          // 0/1
    int ColorInIppatsu = 0;          // 0/1
    int GammaInIppatsuParam = 100;   // 50..200
    int ColorInIppatsuR = 0;         // -20..20
    int ColorInIppatsuG = 0;
    int ColorInIppatsuB = 0;
    int UndoDepth = 5;           // 0..9
    int UndoSteps = 5;           // 5..50: the deeper undo; the larger of the two applies
    int UndoMemoryLimit = 0;     // 0..1048576 MiB for every window's undo copies; 0 automatic
    int AutoPaste = 0;           // 0/1
    int FullScrHighQuality = 0;  // 0/1
    int OpenLargeFitted = 1;     // 0/1: a picture larger than its window opens whole (the fit step)
    int PortalFileDialogs = 0;   // 0/1: the desktop's file dialogs (through its portal) instead of ours
    int Toolbar2Visible = 1;     // 0/1
    int WallPaperPalette = 0;    // 0/1
    int StartScreenPalette = 0;  // 0/1
    int FollowOrientation = 1;   // 0/1: pictures open upright by their EXIF orientation
    int StripMetadataOnSave = 0; // 0/1: saves write no shooting information
    int StripGpsOnSave = 0;      // 0/1: saves leave out only the position
    int DecodeMemoryLimit = 512; // 16..1048576 MiB: the most one picture's decode may take
    int RawWhiteBalance = 0;     // 0 the camera's, 1 automatic, 2 daylight: how raw files develop
    int RawBrightness = 100;     // 25..400 percent
    int RawHighlight = 0;        // 0 clip, 1 blend, 2 rebuild
    int RawHalfSize = 0;         // 0/1: raw files decode at half the size, for speed
    int JxlEffort = 7;           // 1..9: JPEG XL saves, fastest to smallest
    int JpegLossless = 1;        // 0/1: JPEG turns, flips and crops saved as JPEG move the blocks
    int JpegLosslessTrim = 0;    // 0/1: ... trimming partial edge blocks, else saved the ordinary way
    int RecoveryInterval = 120;  // 1..86400 s: a modified picture's recovery copy is this old at most
    int Language = 0;            // 0 automatic (the locale), 1 Japanese, 2 English; read at start
    std::string SusiePluginPath; // folder searched for plug-ins (in memory always a folder)
};
GlobalSettings& Settings();
// How many steps each picture can undo: the larger of UndoDepth and UndoSteps.
int EffectiveUndoDepth(const GlobalSettings& settings);
// What a save keeps of a picture's shooting information (StripMetadataOnSave, StripGpsOnSave).
MetadataPolicy SaveMetadataPolicy(const GlobalSettings& settings);

// The program folder with a trailing "/" (default of SusiePluginPath); set once at start.
void SetProgramFolder(const std::string& folder);
const std::string& ProgramFolder();

// SusiePluginPath is stored empty while it is the default folder, which each start resolves anew
// (a moved install or a remounted image still finds its plug-ins); only a folder the user chose is
// stored as such. A stored folder equal to the default of this start, or to the program folder of
// the start that last wrote SetupPath (an older version stored the default that way), counts as
// the default too. The folder to load: defaultFolder for the default, else stored.
bool IsDefaultPluginFolder(std::string_view stored, std::string_view setupPath, std::string_view defaultFolder);
std::string PluginFolderFromSetting(std::string_view stored, std::string_view setupPath,
                                    std::string_view defaultFolder);

// Reads every global (writing defaults), then forces UndoDepth to 5; gives the kit DecodeMemoryLimit
// and JxlEffort.
void LoadSettings();
// DecodeMemoryLimit as stored (512 when missing or not a number), clamped, to the kit, and the raw
// developing options the same way; never writes.
void ApplyDecodeMemoryLimit();
// The raw developing options of the settings to the kit (LoadSettings and the option dialog call it).
void ApplyRawOptions(const GlobalSettings& settings);
// JxlEffort as stored (7 when missing or not a number), clamped, to the kit; never writes.
void ApplyJxlEffort();
void SaveSettings();   // writes every global except JpegQuality
int ReadJpegQuality(); // reads JpegQuality (clamped into 30..100) into Settings() and returns it
void WriteJpegQuality();

// Decimal parse as the store does it: text that is not a number reads as 0. The whole text must be
// an optional sign and digits (surrounding white space allowed), so "12abc" is not a number and
// reads as 0; a number beyond the int range saturates to INT_MIN or INT_MAX.
int ParseDecimal(std::string_view text);
// Strict form: true and value set only for a whole decimal integer within the int range.
bool TryParseDecimal(std::string_view text, int& value);
// value clamped to lo..hi.
int ClampSetting(int value, int lo, int hi);
