#pragma once
// What the colour tool tests share: settings in a temporary folder, a shown main window, image
// windows on made pictures, and a stand-in for the modal loop that lets a test drive the window.

#include <functional>
#include <memory>

#include <QDialog>
#include <QTemporaryDir>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "app/message_box.h"
#include "app/settings_store.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

class ColourUiFixture {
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
