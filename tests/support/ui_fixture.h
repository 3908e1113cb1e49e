#pragma once
// What every window test starts from: settings in a temporary folder, a shown main window, image
// windows on made pictures, messages recorded and answered in place of a user, and a stand-in for
// the modal loop (through ShowModal) that records each window shown and lets a test drive it;
// pictures and expected results made with the kit and TMDIB directly.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QProgressBar>
#include <QStringList>
#include <QTemporaryDir>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TfWaitMess.h"
#include "app/ToolForm.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

// On Wayland the compositor, not the program, decides which window is active and where a top-level
// window goes; the checks of those are skipped there.
inline bool CompositorPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class UiFixture {
public:
    void Init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation((dir_->path() + QStringLiteral("/settings")).toStdString());
        // The user's cache folder too (the desktop's shared thumbnails live there).
        savedCache_ = qgetenv("XDG_CACHE_HOME");
        hadCache_ = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", (dir_->path() + QStringLiteral("/cache")).toLocal8Bit());
        // And the data folder, where the desktop's recent-files list is written, unless the test
        // already chose a temporary one of its own.
        savedData_ = qgetenv("XDG_DATA_HOME");
        hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        if (!hadData_ || !QString::fromLocal8Bit(savedData_).startsWith(QDir::tempPath() + QLatin1Char('/')))
            qputenv("XDG_DATA_HOME", (dir_->path() + QStringLiteral("/data")).toLocal8Bit());
        Settings() = GlobalSettings{};
        ImgKitSetSystemPaletteForTesting(0);
        messages_.clear();
        answer_ = QMessageBox::No;
        SetMessageAnswerer([this](const MessageRequest& r) {
            messages_.push_back(r.text + QLatin1Char('|') + r.caption);
            return answer_;
        });
        shownNames_.clear();
        SetModalRunner([this](QDialog& dialog) {
            shownNames_.push_back(dialog.objectName());
            return drive_ ? drive_(dialog) : int(QDialog::Rejected);
        });
        RestartMain();
    }
    // A new main window in place of the old one (after a change of the display, say).
    void RestartMain()
    {
        main_.reset();
        main_ = std::make_unique<TMainForm>();
        main_->show();
    }
    void Cleanup()
    {
        main_.reset();
        SetModalRunner({});
        SetMessageAnswerer({});
        ImgKitSetSystemPaletteForTesting(0);
        drive_ = {};
        if (hadCache_) qputenv("XDG_CACHE_HOME", savedCache_);
        else qunsetenv("XDG_CACHE_HOME");
        if (hadData_) qputenv("XDG_DATA_HOME", savedData_);
        else qunsetenv("XDG_DATA_HOME");
    }

    TMDIChild* Make(ImageBlock picture)
    {
        TMDIChild* child = main_->CreateImageWindow(QStringLiteral("/tmp/made.bmp"));
        child->picture = std::move(picture);
        child->RefreshImageInfo();
        child->RefreshDisplay();
        child->RebuildPreviewImage();
        main_->FitImageWindow(child);
        main_->UpdateMenuItems();
        return child;
    }

    // A new picture in an image window, refreshed as a command leaves it.
    void SetPicture(TMDIChild* child, ImageBlock picture)
    {
        child->picture = std::move(picture);
        child->PictureChanged();
    }

    // What the "modal" window does when a command shows it (without a drive it is cancelled);
    // the result is its exec result.
    void Drive(std::function<int(QDialog&)> drive) { drive_ = std::move(drive); }
    int Shown() const { return static_cast<int>(shownNames_.size()); }
    // The object names of the windows shown since Init or ClearShown, in order.
    const QStringList& ShownNames() const { return shownNames_; }
    void ClearShown() { shownNames_.clear(); }
    // A folder of the test's own for files (the settings live in its "settings" folder).
    const QTemporaryDir& Dir() const { return *dir_; }
    // Every message shown, as "text|caption", answered with answer (QMessageBox::No unless set).
    const QStringList& Messages() const { return messages_; }
    void AnswerMessagesWith(QMessageBox::StandardButton answer) { answer_ = answer; }
    void ClearMessages() { messages_.clear(); }
    TMainForm& Main() { return *main_; }
    QProgressBar& Bar() { return *main_->WaitMessage()->ProgressBar; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray savedCache_;
    bool hadCache_ = false;
    QByteArray savedData_;
    bool hadData_ = false;
    std::unique_ptr<TMainForm> main_;
    std::function<int(QDialog&)> drive_;
    QStringList shownNames_;
    QStringList messages_;
    QMessageBox::StandardButton answer_ = QMessageBox::No;
};

// The dialog memory as stored ("" when nothing is).
inline QString Memory(const char* name)
{
    return QString::fromStdString(PeekSetting(name, "Dialogs"));
}

inline void SetMemory(const char* name, const char* list)
{
    WriteSetting(name, list, "Dialogs");
}

// A copy of picture with op run over it, for comparing a command with the operation it stands for.
template <class Op>
ImageBlock Expected(const ImageBlock& picture, Op op)
{
    ImageBlock copy = ImgKitCopy(picture, "", "");
    {
        TMDIB dib(copy);
        op(dib);
    }
    return copy;
}

// A picture with every level of every channel somewhere, so tone curves show.
inline ImageBlock MakeRamp(int width, int height)
{
    return MakeDib24(width, height, [width](int x, int y) {
        return Rgb{x * 255 / (width - 1), (x * 7 + y * 3) % 256, 255 - x * 255 / (width - 1)};
    });
}

// A copy of image with ImgKitRGB(offsets) applied, as the windows should leave it.
inline ImageBlock WithRgb(const ImageBlock& image, int r, int g, int b)
{
    ImageBlock copy = ImgKitCopy(image, "", "");
    ImgKitRGB(copy, "", "", r, g, b);
    return copy;
}

// Bands of colour, so that hue and colour operations have something to move.
inline ImageBlock ColourBands(int width, int height)
{
    return MakeDib24(width, height, [width](int x, int y) {
        const int band = x * 6 / width;
        const Rgb colours[] = {{220, 40, 30},  {230, 200, 40}, {40, 180, 60},
                               {40, 170, 200}, {50, 60, 210},  {128, 128, 128}};
        Rgb c = colours[band];
        c.r = std::min(255, c.r + y % 16);
        return c;
    });
}

// A 16-entry grey table and a few colours, for 4-bit pictures.
inline std::vector<Rgb> GreyTable16()
{
    std::vector<Rgb> t;
    for (int i = 0; i < 16; ++i) t.push_back(Gray(i * 17));
    return t;
}
inline std::vector<Rgb> ColourTable16()
{
    std::vector<Rgb> t = GreyTable16();
    t[1] = {200, 30, 40};
    t[2] = {20, 180, 60};
    t[3] = {30, 40, 220};
    return t;
}
