/*
 * Turns a description of the active window, CommandInputs, into the enabled flags, checked items
 * and status text of the main window's commands. ComputeCommandStates keeps nothing between calls:
 * it fills one map keyed by control name, first with a broad rule based on the window count, then
 * with rules for colour depth, grey palette, undo count and clipboard. Many names sit in several
 * lists and the last write wins, so moving a call changes the result. SetAll writes a fixed list
 * of names, SetRange a run of numbered ones.
 */
#include "services/command_state.h"

#include <cctype>
#include <cstdio>
#include <initializer_list>

namespace {

// Indexed by zoom step, so the order matters: 0 is Disp200 and 6 is Disp25. ZoomItemName repeats
// the upper bound as a literal 6, which has to change together with the length of this array.
constexpr const char* kZoomItems[] = {"Disp200", "Disp150", "Disp100", "Disp75", "Disp50", "Disp33", "Disp25"};

// The first rule ties these to the window count alone, and later rules narrow many of them: Undo1
// is switched on here and then follows undoCount. A name that is left out, such as mSoften, has no
// entry at all in the map while no window is open.
constexpr const char* kBaseItems[] = {"FileCloseItem",
                                      "FileSaveItem",
                                      "FileSaveAsItem",
                                      "CutItem",
                                      "CopyItem",
                                      "PasteItem",
                                      "WindowCascadeItem",
                                      "WindowTileItem",
                                      "WindowArrangeItem",
                                      "WindowMinimizeItem",
                                      "mGousei",
                                      "Undo1",
                                      "mResize",
                                      "mSmall",
                                      "mCropFrame",
                                      "mRotate",
                                      "mRotateMain",
                                      "mRotateEx",
                                      "mColor",
                                      "mDither",
                                      "mIncColor",
                                      "mGray",
                                      "mReverse",
                                      "mTone",
                                      "mReload",
                                      "mDeleteFile",
                                      "DispStrech",
                                      "Disp200",
                                      "Disp150",
                                      "Disp100",
                                      "Disp75",
                                      "Disp50",
                                      "Disp33",
                                      "Disp25",
                                      "mPrint",
                                      "mHistgram",
                                      "mAspect",
                                      "mHistFunc",
                                      "mWall",
                                      "mSpecial",
                                      "mAuto1",
                                      "mAuto2",
                                      "mFilter",
                                      "mScanNoise",
                                      "mPreviewArea",
                                      "mClearUndo",
                                      "mVariation",
                                      "mLitening",
                                      "mBorder",
                                      "mShikisou",
                                      "mNoiz",
                                      "mZoom",
                                      "mLenz",
                                      "mTex",
                                      "mMedian",
                                      "mLetter",
                                      "mKika",
                                      "mNami",
                                      "mUzu",
                                      "mGlass",
                                      "N9",
                                      "BS1",
                                      "mSotowaku",
                                      "S3",
                                      "mCloseAll",
                                      "CutBtn",
                                      "SaveBtn",
                                      "CopyBtn",
                                      "PasteBtn",
                                      "sUndo",
                                      "sbAuto1",
                                      "sbAuto2",
                                      "sbHist",
                                      "sbHistFunc",
                                      "sbGamma",
                                      "sbYUV",
                                      "sbZoomIn",
                                      "sbZoomOut",
                                      "sbFull",
                                      "bClose",
                                      "bPreviewArea",
                                      "SpeedButton14",
                                      "tb31",
                                      "tb32",
                                      "SpeedButton49",
                                      "btnSai",
                                      "mRedEye",
                                      "mCompareSplit",
                                      "sbCompare"};

constexpr const char* kFullColourItems[] = {
    "mFilter",       "mSoften",       "mSharp",       "mSpSoften1",   "mSpSoften2",   "mScanNoise",   "mHQSmall",
    "mHQLarge",      "mLitening",     "mBorder",      "mLenz",        "mTex",         "mMedian",      "mKyocho",
    "mShikisou",     "mNoiz",         "mKika",        "mNami",        "mRotateEx",    "BS1",          "mSotowaku",
    "tb15",          "tb16",          "tb32",         "SpeedButton3", "SpeedButton4", "SpeedButton8", "SpeedButton9",
    "SpeedButton24", "SpeedButton27", "SpeedButton49"};

constexpr const char* kPaletteItems[] = {"mIncColor", "tb14", "SpeedButton35"};
// SpeedButton40, 42 and 43 here and SpeedButton41 in the emboss list fill the gap between the
// full-colour ranges 36 to 39 and 44 to 46, because they also work on grey pictures.
constexpr const char* kMosaicItems[] = {"mMozaic", "mRoberts",      "mLapratian",    "mBX",
                                        "mBY",     "SpeedButton40", "SpeedButton42", "SpeedButton43"};
constexpr const char* kEmbossItems[] = {"mEmboss", "SpeedButton41"};
constexpr const char* kAutoItems[] = {"mAuto1", "mAuto2", "sbAuto1", "sbAuto2", "SpeedButton22"};
constexpr const char* kUndoItems[] = {"sUndo", "Undo1", "SpeedButton20", "mClearUndo"};
constexpr const char* kClipboardItems[] = {"PasteItem", "PasteBtn", "mClearClipboard", "SpeedButton21"};
constexpr const char* kClipboardWindowItems[] = {"mGousei", "sbGousei"};

std::string Numbered(const char* prefix, int n, int digits)
{
    // Room for the longest prefix in use, the 11 letters of SpeedButton, plus an int of up to 11
    // characters. snprintf would silently cut a longer name, and the flag would land under the
    // wrong key.
    char text[32];
    // digits is a minimum width filled with zeros: "tb", 1 and 2 give tb01, while "SpeedButton",
    // 16 and 1 give SpeedButton16.
    std::snprintf(text, sizeof text, "%s%0*d", prefix, digits, n);
    return text;
}

// The array is taken by reference so that its length N is known to the loop. Assigning through the
// map's operator[] adds a missing name and overwrites a present one, which is what lets a later
// rule win.
template <std::size_t N>
void SetAll(CommandStates& s, const char* const (&names)[N], bool on)
{
    for (const char* name : names) s.enabled[name] = on;
}

// Both ends are included, so 2 to 9 writes eight names.
void SetRange(CommandStates& s, const char* prefix, int from, int to, int digits, bool on)
{
    for (int i = from; i <= to; ++i) s.enabled[Numbered(prefix, i, digits)] = on;
}

} // namespace

const char* ZoomItemName(int step)
{
    // A step outside 0..6 falls back to Disp100 instead of reading past the array.
    return step >= 0 && step <= 6 ? kZoomItems[step] : kZoomItems[2];
}

bool IsJpegFileName(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    // A dot that has a slash after it belongs to a folder: "my.dir/photo" has no extension,
    // although it contains a dot.
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, and a byte of a UTF-8 name can be
    // negative as a plain char, hence the cast to unsigned char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif";
}

CommandStates ComputeCommandStates(const CommandInputs& in)
{
    CommandStates s;
    const bool any = in.windowCount > 0;
    // No later rule writes this name, so the value set here is final.
    s.enabled["mApplyOrientation"] = any && in.unchangedJpegFile;

    // 1. Base rule.
    SetAll(s, kBaseItems, any);
    SetRange(s, "SpeedButton", 2, 9, 1, any);
    SetRange(s, "tb", 1, 29, 2, any);
    // SpeedButton10 to 15 lie between the two ranges; of these, kBaseItems covers just
    // SpeedButton14.
    SetRange(s, "SpeedButton", 16, 46, 1, any);

    // 2. Without a window the status text is empty and the picture rules are skipped.
    if (any) {
        // For example, an 8-bit grey picture makes full false: the full-colour items go off, the
        // palette, mosaic, emboss and automatic items go on, and mGray goes off because the
        // picture is grey already. A 24-bit picture gets full colour, mosaic, mGray and the
        // automatic items, but neither palette nor emboss.
        const int depth = in.bitDepth;
        // 3. Full colour or palette.
        const bool full = depth >= 16;
        SetAll(s, kFullColourItems, full);
        SetRange(s, "tb", 17, 27, 2, full);
        SetRange(s, "SpeedButton", 36, 39, 1, full);
        SetRange(s, "SpeedButton", 44, 46, 1, full);
        SetAll(s, kPaletteItems, !full);
        // 4. Mosaic and edges.
        SetAll(s, kMosaicItems, full || (depth >= 8 && in.gray));
        // 5. Emboss.
        SetAll(s, kEmbossItems, depth >= 8 && in.gray);
        // 6. Grey.
        s.enabled["mGray"] = depth >= 4 && !in.gray;
        // 7. Automatic corrections.
        SetAll(s, kAutoItems, depth >= 8);
        s.enabled["SpeedButton23"] = true;
        s.enabled["SpeedButton34"] = true;
        // 8. Undo.
        SetAll(s, kUndoItems, in.undoCount != 0);
        // 9. Zoom check.
        s.checkedZoom = ZoomItemName(in.zoomStep);
        // 10. Status text and preview mode.
        char text[160];
        // The Japanese characters take three bytes each in UTF-8; with every number at its
        // longest, 11 characters, both texts still stay below 100 bytes and fit the buffer.
        if (depth == 24) {
            std::snprintf(text, sizeof text, " 画像情報：横[%d]ピクセル, 縦[%d]ピクセル, フルカラー", in.width,
                          in.height);
        } else {
            const int colours = depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 256 : 0;
            s.statusColours = colours;
            std::snprintf(text, sizeof text, " 画像情報：横[%d]ピクセル, 縦[%d]ピクセル, [%d]色", in.width, in.height,
                          colours);
        }
        s.statusText = text;
        s.areaChecked = in.areaVisible;
    }

    // 11. Clipboard, also without a window.
    SetAll(s, kClipboardItems, in.clipboardHasBitmap);
    // These need a picture in the clipboard and an open window. The list before them looks at the
    // clipboard alone and replaces what the base rule said of PasteItem and PasteBtn, so pasting
    // stays possible with no window open.
    SetAll(s, kClipboardWindowItems, in.clipboardHasBitmap && any);
    return s;
}
