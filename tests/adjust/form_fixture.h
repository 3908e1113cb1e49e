#pragma once
// What the filter window tests start from: the settings in a temporary folder, a main window with
// one image window on a made picture, messages answered (and recorded) in place of a user, and a
// catcher for commands that show a modal window.

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/message_box.h"
#include "app/settings_store.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

class FormFixture {
public:
    void Start(ImageBlock picture)
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation((dir_->path() + QStringLiteral("/settings")).toStdString());
        Settings() = GlobalSettings{};
        messages.clear();
        SetMessageAnswerer([this](const MessageRequest& r) {
            messages.push_back(r.text + QLatin1Char('|') + r.caption);
            return QMessageBox::Ok;
        });
        main = std::make_unique<TMainForm>();
        main->show();
        child = main->CreateImageWindow(QStringLiteral("test"));
        SetPicture(std::move(picture));
    }

    void Stop()
    {
        child = nullptr;
        main.reset();
        SetMessageAnswerer({});
        dir_.reset();
    }

    void SetPicture(ImageBlock picture)
    {
        child->picture = std::move(picture);
        child->RefreshImageInfo();
        child->RefreshDisplay();
        child->RebuildPreviewImage();
    }

    ImageBlock CopyOfPicture() const { return ImgKitCopy(child->picture, "", ""); }

    std::unique_ptr<TMainForm> main;
    TMDIChild* child = nullptr;
    QStringList messages;

private:
    std::unique_ptr<QTemporaryDir> dir_;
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

// While it lives, any modal window that opens is recorded by its object name and cancelled, so a
// command that shows its window returns instead of waiting for a user.
class ModalCatcher {
public:
    ModalCatcher()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown.push_back(dialog->objectName());
                dialog->reject();
            }
        });
        timer_.start();
    }
    QStringList shown;

private:
    QTimer timer_;
};
