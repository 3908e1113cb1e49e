#pragma once
// What the colour-balance, hue and variation window tests share: settings in a temporary folder,
// a shown main window, image windows on made pictures, a stand-in for the modal loop, and the
// expected results worked out with the kit and TMDIB directly.

#include <functional>
#include <memory>

#include <QDialog>
#include <QTemporaryDir>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "app/message_box.h"
#include "app/settings_store.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

class BalanceUiFixture {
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

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> main_;
    std::function<int(QDialog&)> drive_;
    int shown_ = 0;
};

// A copy of image with ImgKitRGB(offsets) applied, as the windows should leave it.
inline ImageBlock WithRgb(const ImageBlock& image, int r, int g, int b)
{
    ImageBlock copy = ImgKitCopy(image, "", "");
    ImgKitRGB(copy, "", "", r, g, b);
    return copy;
}

// A copy of image after one TMDIB operation.
inline ImageBlock WithTmdib(const ImageBlock& image, const std::function<void(TMDIB&)>& op)
{
    ImageBlock copy = ImgKitCopy(image, "", "");
    {
        TMDIB dib(copy);
        op(dib);
    }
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
