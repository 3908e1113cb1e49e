#include "app/screenshot_tour.h"

#include <cstdio>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "browser/CImageView.h"
#include "browser/TBrowser.h"

namespace {

// Lets the windows lay themselves out and paint.
void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits with the event loop going until done() holds or the time is up.
template <class Done>
bool WaitFor(Done done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        Pause(50);
    }
    return true;
}

class Tour {
public:
    Tour(TMainForm& main, QString folder, QString photos)
        : main_(main), folder_(std::move(folder)), photos_(std::move(photos))
    {
    }

    bool Run()
    {
        if (!QDir().mkpath(folder_)) return Fail("cannot make " + folder_);
        // Every window a command opens is shown, photographed and cancelled.
        const ModalRunner previous = SetModalRunner([this](QDialog& dialog) {
            dialog.show();
            Pause(800);
            Grab(modalName_);
            return int(QDialog::Rejected);
        });
        const bool done = Steps();
        SetModalRunner(previous);
        return done;
    }

private:
    bool Steps()
    {
        if (!WaitFor([this] { return !main_.Children().isEmpty(); }, 20000)) return Fail("no picture opened");
        main_.ZoomToFitClick();
        Pause(1000);
        if (!Grab("1-start-screen.png")) return false;

        main_.SetScreen(ScreenLayout::Normal);
        Pause(800);
        if (!Grab("2-normal-screen.png")) return false;

        if (!main_.RunCommand(QStringLiteral("mBrowse"))) return Fail("no browser command");
        TBrowser* browser = ExistingBrowser(main_);
        if (!browser) return Fail("the browser did not open");
        browser->move(160, 90);
        browser->resize(1040, 760);
        if (!browser->SetCurrentFolder(photos_)) return Fail("the browser cannot show " + photos_);
        browser->RunBuild();
        const bool thumbnails = WaitFor(
            [browser] {
                CImageView& view = browser->View();
                for (int i = 0; i < view.cellCount; ++i)
                    if (!view.CellPicture(i) || view.CellPicture(i)->pixmap().isNull()) return false;
                return view.cellCount > 0;
            },
            60000);
        if (!thumbnails) return Fail("the thumbnails did not come");
        browser->raise();
        Pause(800);
        if (!Grab("3-browser.png")) return false;
        main_.RunCommand(QStringLiteral("mBrowse")); // hidden again

        main_.activateWindow();
        Pause(300);
        if (!Modal("mGVar", "4-tool-window.png")) return false;
        if (!Modal("mOption", "5-option-dialog.png")) return false;

        main_.SetScreen(ScreenLayout::Guide);
        Pause(800);
        return Grab("6-guidance-screen.png");
    }

    bool Modal(const char* command, const char* name)
    {
        modalName_ = QString::fromLatin1(name);
        grabbed_ = false;
        if (!main_.RunCommand(QString::fromLatin1(command))) return Fail(QStringLiteral("no command ") + command);
        return grabbed_ || Fail(QStringLiteral("the command did not open a window: ") + command);
    }

    bool Grab(const QString& name)
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QString file = QDir(folder_).filePath(name);
        QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
        // A Wayland compositor shows no client the screen: the windows paint themselves instead,
        // each where the program put it.
        if (shot.isNull() && screen) {
            shot = QPixmap(screen->size());
            shot.fill(Qt::darkGray);
            QPainter painter(&shot);
            // Dialogs last: they stand above the windows they belong to.
            for (const bool dialogs : {false, true})
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->isVisible() && !window->isMinimized() &&
                        (qobject_cast<QDialog*>(window) != nullptr) == dialogs)
                        painter.drawPixmap(window->geometry().topLeft(), window->grab());
        }
        if (shot.isNull() || !shot.save(file)) return Fail("cannot save " + file);
        grabbed_ = true;
        std::printf("%s\n", qPrintable(file));
        return true;
    }

    static bool Fail(const QString& why)
    {
        std::fprintf(stderr, "kumirona: screenshots: %s\n", qPrintable(why));
        return false;
    }

    TMainForm& main_;
    QString folder_, photos_, modalName_;
    bool grabbed_ = false;
};

} // namespace

bool StartScreenshotTourIfAsked(TMainForm& main)
{
    const QString folder = qEnvironmentVariable("KUMIRONA_SCREENSHOTS");
    if (folder.isEmpty()) return false;
    const QString photos = qEnvironmentVariable("KUMIRONA_PHOTOS", QDir::homePath());
    QTimer::singleShot(0, &main, [&main, folder, photos] {
        Tour tour(main, folder, photos);
        QCoreApplication::exit(tour.Run() ? 0 : 1);
    });
    return true;
}
