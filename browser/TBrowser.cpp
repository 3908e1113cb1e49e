// The image browser window: made, remembered, placed on the screen, and its status line; and the
// browser of the main window.

#include "browser/TBrowser.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

#include "app/command_host.h"
#include "services/dialog_memory.h"
#include "services/settings_store.h"
#include "browser/browser_photo_info.h"
#include "browser/CImageView.h"
#include "browser/browser_settings.h"
#include "browser/thumbnail_store.h"
#include "browser/trash.h"

namespace {

constexpr char kMemoryName[] = "ImageBrowser";

} // namespace

TBrowser::TBrowser(CommandHost& main) : QMainWindow(main.Frame(), Qt::Window), main_(main)
{
    setObjectName(QStringLiteral("Browser"));
    setWindowTitle(QStringLiteral("IMAGE BROWSER"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    setFont(font);
    resize(622, 493);
    // A window of its own, which the main window only owns: it minimises alone, and its keys are
    // its own (a tool window, or one transient for the main window, goes down with that window,
    // and the main window's keys stay live over a tool window). Qt makes every child window
    // transient for its parent when the native window is made, so that is undone at once; and an
    // open browser does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    create();
    if (QWindow* window = windowHandle()) window->setTransientParent(nullptr);
    desktopTrash_ = std::make_unique<FreedesktopTrash>();
    trash_ = desktopTrash_.get();

    BuildColumns();
    BuildToolBar();
    BuildMenu();
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    view_ = std::make_unique<CImageView>(this, ScrollBox1, lists_, StaticText3, StaticText5);
    AttachPhotoInfo(*this);
    // The look at a newly chosen folder starts from the event loop, never inside the tree's signals.
    autoTimer_ = new QTimer(this);
    autoTimer_->setSingleShot(true);
    autoTimer_->setInterval(0);
    connect(autoTimer_, &QTimer::timeout, this, [this] { AutoBuild(); });

    main_.Frame()->installEventFilter(this);
    connect(main_.PictureArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        if (w && isVisible() && BrowserOptions().AutoClose == 0) hide();
    });

    // The remembered folder; the home folder when it cannot be selected.
    CResumeDialog memory;
    if (memory.Load(kMemoryName) == 0) {
        const QString folder = QString::fromStdString(memory.GetString(1));
        if (!SetCurrentFolder(folder)) SetCurrentFolder(QDir::homePath());
    } else {
        SetCurrentFolder(QDir::homePath());
    }
}

TBrowser::~TBrowser()
{
    FormDestroy();
}

// May be called before the destructor, which calls it again; destroyed_ turns the second call into
// nothing. The steps are ordered: the temporary thumbnails are found through lists_, and the view
// goes while the lists and labels it was given still exist.
void TBrowser::FormDestroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    // A build that is still running is told to stop.
    abort_ = true;
    DeleteTemporaryThumbnails(lists_, ThumbnailCacheFolder());
    Remember();
    view_.reset();
}

// The order of the two strings is part of the stored form, since the constructor reads the folder
// by its position.
void TBrowser::Remember()
{
    CResumeDialog memory;
    QString root = DriveComboBox1->currentData().toString();
    memory.AddString(root.toStdString());
    memory.AddString(folder_.toStdString());
    memory.Save(kMemoryName);
    // Uses the state noted when the main window received its close event, because by now the
    // browser may be hidden just through the closing.
    WriteSetting("ImageBrowser", visibleAtClose_ ? "1" : "0");
    WriteSetting("IBX", std::to_string(geometry().x()));
    WriteSetting("IBY", std::to_string(geometry().y()));
    WriteSetting("IBW", std::to_string(width()));
    WriteSetting("IBH", std::to_string(height()));
}

void TBrowser::Status(const QString& text)
{
    StatusBar->showMessage(text);
}

QString TBrowser::StatusText() const
{
    return StatusBar->currentMessage();
}

// Null brings back the desktop's trash. The given object is not deleted here, so its owner must
// keep it alive while the browser uses it.
void TBrowser::SetTrashCan(TrashCan* trash)
{
    trash_ = trash ? trash : desktopTrash_.get();
}

QRect PlaceInside(const QRect& frame, const QRect& area)
{
    if (!area.isValid()) return frame;
    const int w = std::min(frame.width(), area.width()), h = std::min(frame.height(), area.height());
    const int x = std::clamp(frame.x(), area.x(), area.x() + area.width() - w);
    const int y = std::clamp(frame.y(), area.y(), area.y() + area.height() - h);
    return {x, y, w, h};
}

void TBrowser::KeepOnScreen()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s || isMaximized() || isFullScreen()) return;
    const QRect frame = frameGeometry();
    const QRect placed = PlaceInside(frame, s->availableGeometry());
    if (placed == frame) return;
    if (placed.size() != frame.size()) resize(size() - (frame.size() - placed.size()));
    move(placed.topLeft());
}

void TBrowser::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // First shown over the middle of the main window, as a window of the main window is.
    if (!placed_) {
        placed_ = true;
        if (!testAttribute(Qt::WA_Moved) && main_.Frame() && main_.Frame()->isVisible()) {
            const QRect owner = main_.Frame()->frameGeometry();
            move(owner.x() + (owner.width() - frameGeometry().width()) / 2,
                 owner.y() + (owner.height() - frameGeometry().height()) / 2);
        }
    }
    // Inside the screen's free area; once more when the window manager has put its frame on.
    KeepOnScreen();
    QTimer::singleShot(200, this, [this] {
        if (frameGeometry() != geometry()) KeepOnScreen();
    });
    if (!columnsSized_) {
        columnsSized_ = true;
        Splitter1->setSizes({133, std::max(1, Splitter1->width() - 133 - Splitter1->handleWidth())});
    }
    FormShow();
}

void TBrowser::FormShow()
{
    LoadBrowserSettings();
    SetThumb();
    if (autoPending_ && !building_) autoTimer_->start();
}

void TBrowser::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window.
    event->ignore();
    hide();
}

// ---- the browser of the main window ------------------------------------------------------

TBrowser* ExistingBrowser(CommandHost& main)
{
    return main.Frame()->findChild<TBrowser*>(QStringLiteral("Browser"), Qt::FindDirectChildrenOnly);
}

TBrowser& BrowserWindow(CommandHost& main)
{
    if (TBrowser* b = ExistingBrowser(main)) return *b;
    return *new TBrowser(main);
}
