#pragma once
// What the tool window tests share: settings in a temporary folder, a shown main window, image
// windows on made pictures, a stand-in for the modal loop that lets a test drive a window, and
// pictures and expected results made with the kit and TMDIB directly.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QProgressBar>
#include <QTemporaryDir>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TfWaitMess.h"
#include "app/ToolForm.h"
#include "app/message_box.h"
#include "app/settings_store.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

class UiFixture {
public:
    void Init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation(dir_->path().toStdString());
        Settings() = GlobalSettings{};
        ImgKitSetSystemPaletteForTesting(0);
        SetMessageAnswerer([](const MessageRequest&) { return QMessageBox::No; });
        shown_ = 0;
        SetModalRunner([this](QDialog& dialog) {
            ++shown_;
            return drive_ ? drive_(dialog) : int(QDialog::Rejected);
        });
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

    // What the "modal" window does when a command shows it; the result is its exec result.
    void Drive(std::function<int(QDialog&)> drive) { drive_ = std::move(drive); }
    int Shown() const { return shown_; }
    TMainForm& Main() { return *main_; }
    QProgressBar& Bar() { return *main_->WaitMessage()->ProgressBar; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> main_;
    std::function<int(QDialog&)> drive_;
    int shown_ = 0;
};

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
        const Rgb colours[] = {{220, 40, 30}, {230, 200, 40}, {40, 180, 60}, {40, 170, 200}, {50, 60, 210}, {128, 128, 128}};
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
