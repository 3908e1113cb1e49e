#include "app/TMainForm.h"
#include "services/recovery_store.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

#include <QShortcut>

#include "app/GuideScreen.h"
#include "widgets/PictureButton.h"
#include "app/PictureView.h"
#include "app/SidePanel.h"
#include "app/TAboutBox.h"
#include "app/interface_texts.h"
#include "app/TMDIChild.h"
#include "app/TTBar.h"
#include "app/ToolForm.h"
#include "app/clipboard_transfer.h"
#include "app/photo_info_commands.h"
#include "services/command_state.h"
#include "services/data_folder.h"
#include "services/jpeg_encoding.h"
#include "services/file_helpers.h"
#include "services/file_names.h"
#include "services/handover_failures.h"
#include "app/single_instance.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "browser/TFullScreenView.h"
#include "imagekit/imgkit.h"

namespace {

// Set at the start of the constructor, and cleared by the destructor only if it still points to
// the form being destroyed, so a newer form keeps its place.
TMainForm* theMainForm = nullptr;

// The frame's size at start, and its least size where the screen holds it.
constexpr QSize kFrameSize(940, 668);

// An item runs only when every submenu on its way from the menu bar is enabled: the rules govern
// a submenu such as mResize, not each item under it.
bool ReachablyEnabled(const QAction* action)
{
    if (!action->isEnabled()) return false;
    for (QObject* owner : action->associatedObjects()) {
        const auto* menu = qobject_cast<const QMenu*>(owner);
        if (menu && menu->menuAction() != action && !ReachablyEnabled(menu->menuAction())) return false;
    }
    return true;
}

} // namespace

TMainForm* MainForm()
{
    return theMainForm;
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    theMainForm = this;
    SetHost(this);
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
    if (theMainForm == this) theMainForm = nullptr;
    if (Host() == this) SetHost(nullptr);
}

void TMainForm::FormCreate()
{
    InstallInterfaceTexts(); // main does it first; a window made without main (a test) too
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MDIClient = new QMdiArea(central);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setBackground(QColor(0x80, 0x80, 0x80));
    BuildToolPanels();
    BuildCommandPanel();
    // The tool rows span the frame above the command panel, the guidance pages and the images.
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(SpeedPanel);
    outer->addWidget(ToolPanel);
    column->addWidget(MDIClient, 1);
    row->addWidget(Panel4);
    row->addWidget(GuidePanel);
    row->addLayout(column, 1);
    outer->addLayout(row, 1);
    setCentralWidget(central);
    BuildFileMess();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    StatusBar->hide();
    BuildPanelInfo();

    fWaitMess = new TfWaitMess(this);
    AboutBox = new TAboutBox(this);
    waitProgress_ = std::make_unique<WaitProgress>(fWaitMess);
    previousKitProgress_ = SetKitProgress(waitProgress_.get());

    connect(MDIClient, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });

    screenPaletteSize = ImgKitSystemPalette();
    SetProgramFolder(PluginFolder()); // the plug-ins' folder, installed or in the build tree
    LoadSettings();
    ApplyJpegEncodingSettings();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
    }
    setWindowTitle(kAppTitle);
    BuildMenu();
    paintingWindowCreated = false;
    FitMinimumToScreen();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &TMainForm::Image3Click);
    }
    ClipboardChanged();
    UpdateMenuItems();
    // The screen in use is remembered only by a setting of its own; without it, the start layout.
    const std::string screen = PeekSetting("ScreenLayout");
    if (screen == "1") SetScreen(ScreenLayout::Normal);
    else if (screen == "2") SetScreen(ScreenLayout::Guide);
}

void TMainForm::FitMinimumToScreen()
{
    // 940 x 668 where the screen's work area holds it with the frame's borders; on a smaller
    // (or scaled: 1400 x 1000 at 1.5 is 933 x 666) screen, what the work area leaves.
    QSize least = kFrameSize;
    if (QScreen* screen = this->screen()) {
        const QSize borders = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
        least = least.boundedTo(screen->availableGeometry().size() - borders).expandedTo(QSize(320, 240));
    }
    setMinimumSize(least);
}

// The cast is unchecked and callers use the result directly, so GuidePanel must be a GuideScreen
// before the first UpdateMenuItems.
GuideScreen* TMainForm::Guide() const
{
    return static_cast<GuideScreen*>(GuidePanel);
}

void TMainForm::SetScreen(ScreenLayout layout)
{
    screen_ = layout;
    const bool normal = layout == ScreenLayout::Normal;
    const bool guide = layout == ScreenLayout::Guide;
    MainMenu1->setVisible(normal);
    SpeedPanel->setEnabled(normal);
    SpeedPanel->setVisible(normal);
    ToolPanel->setVisible(normal && Settings().Toolbar2Visible == 1);
    StatusBar->setVisible(normal);
    // The status bar shows the same line; the panel's room goes to its buttons.
    if (PanelInfo) PanelInfo->setVisible(!normal);
    GuidePanel->setEnabled(guide);
    GuidePanel->setVisible(guide);
    if (guide) Guide()->ShowPage(QStringLiteral("gdMenu"));
    WriteSetting("ScreenLayout", normal ? "1" : guide ? "2" : "0");
    FollowPhotoInfo(*this); // docked on the normal screen, a window of its own on the others
    // The guidance pages and the tool rows take room from the window area: the image windows
    // are brought back inside it, their right edges and title buttons in sight.
    if (QLayout* frame = this->layout()) frame->activate();
    if (QLayout* central = centralWidget()->layout()) central->activate();
    for (SidePanel* panel : findChildren<SidePanel*>(QString(), Qt::FindDirectChildrenOnly))
        panel->FollowScreen(normal);
    for (TMDIChild* child : Children()) KeepInArea(child);
}

void TMainForm::KeepInArea(TMDIChild* child)
{
    if (!child || child->isMaximized() || child->isMinimized()) return;
    const QSize room = MDIClient->viewport()->size();
    const QRect place = child->geometry();
    if (place.right() < room.width() && place.bottom() < room.height()) return;
    // Moved towards the top left only as far as it sticks out, then sized to what is left.
    const int x = std::max(0, std::min(place.x(), room.width() - 4 - place.width()));
    const int y = std::max(0, std::min(place.y(), room.height() - 4 - place.height()));
    child->move(x, y);
    if (child->zoomStep == kFitStep) SetZoom(child, kFitStep);
    FitImageWindow(child);
}

// Only Start leads to Normal; Normal and Guide both lead back to Start.
void TMainForm::Image3Click()
{
    SetScreen(screen_ == ScreenLayout::Start ? ScreenLayout::Normal : ScreenLayout::Start);
}

void TMainForm::mBeginnerClick()
{
    SetScreen(ScreenLayout::Guide);
}

void TMainForm::Label2Click()
{
    SetScreen(ScreenLayout::Normal);
}

void TMainForm::Label30Click()
{
    Guide()->ShowPage(QStringLiteral("gdMenu"));
}

// The setting flips on every screen, but the row appears only on the normal one; elsewhere the
// change shows at the next switch to Normal. Any value other than 1 counts as hidden.
void TMainForm::sbToolClick()
{
    const bool show = Settings().Toolbar2Visible != 1;
    Settings().Toolbar2Visible = show ? 1 : 0;
    ToolPanel->setVisible(show && screen_ == ScreenLayout::Normal);
}

void TMainForm::C3Click()
{
    TTBar form(this);
    ShowModal(form);
}

bool TMainForm::RunCommand(const QString& name, QObject* sender)
{
    const Command* command = byName_.value(name);
    if (!command || !command->handler) return false;
    Run(command, sender);
    return true;
}

TMDIChild* TMainForm::ActiveChild() const
{
    // The current window, not the active one: that is null whenever the frame itself is not the
    // active top-level window (the browser or another program has the focus, or the compositor
    // has not given it yet), and a command would then find no picture.
    auto* child = qobject_cast<TMDIChild*>(MDIClient->currentSubWindow());
    return child && !child->Closing() ? child : nullptr;
}

// The area's default order is creation order, so the last entry is the newest window. Closing
// windows are left out, which the cascade, the command states and FormClose all rely on.
QList<TMDIChild*> TMainForm::Children() const
{
    QList<TMDIChild*> children;
    for (QMdiSubWindow* w : MDIClient->subWindowList()) {
        if (auto* child = qobject_cast<TMDIChild*>(w); child && !child->Closing()) children.push_back(child);
    }
    return children;
}

TMDIChild* TMainForm::CreateImageWindow(const QString& caption)
{
    auto* child = new TMDIChild(nullptr);
    child->SetCaption(caption);
    child->screenPaletteSize = screenPaletteSize;
    // Counted before the new window is added, so the first one gets 0 and lands at the top left.
    const auto earlier = static_cast<int>(Children().size());
    MDIClient->addSubWindow(child);
    child->show();
    // The platform's cascade: each new window one title bar lower and further right than the one
    // before, back to the top left after half the area. The area's own placement would put it in
    // the emptiest corner, where fitting then squeezes it to a sliver.
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child) +
                     child->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
    const QSize room = MDIClient->viewport()->size();
    // With a step of 28 and an area of 800 x 600, 600 / 2 / 28 gives 10 places: the fourth window
    // goes to (84, 84) and the eleventh back to (0, 0). The inner max avoids dividing by zero, the
    // outer one a remainder by zero in a tiny area.
    const int steps = std::max(1, std::min(room.width(), room.height()) / 2 / std::max(1, step));
    child->move(QPoint(step, step) * (earlier % steps));
    MDIClient->setActiveSubWindow(child);
    return child;
}

void TMainForm::FitImageWindow(TMDIChild* child)
{
    if (!child) return;
    // A maximized or minimized window has its size from that state, so the picture's size is not
    // applied to it.
    if (!child->isMaximized() && !child->isMinimized()) child->SetClientSize(child->Image->size());
    const QSize room = MDIClient->viewport()->size();
    int w = child->width();
    int h = child->height();
    // Keeps 4 pixels free at the right and bottom: at x = 84 in an area 800 wide, the width is at
    // most 712.
    if (room.width() - child->x() - 4 < w) w = room.width() - child->x() - 4;
    if (room.height() - child->y() - 4 < h) h = room.height() - child->y() - 4;
    // The lower limit wins over the room: with only 96 pixels left the window still becomes 120
    // wide and reaches past the edge.
    if (w != child->width() || h != child->height()) child->resize(std::max(w, 120), std::max(h, 80));
}

void TMainForm::ShowFullScreen(QWidget* owner, const QImage& image)
{
    TFullScreenView view(owner);
    const ScreenSize screen = view.Screen();
    view.ShowImage(image, ScreenFit(image.width(), image.height(), screen.width, screen.height));
    ShowModal(view);
}

void TMainForm::UpdateMenuItems(QObject*)
{
    CommandInputs in;
    const QList<TMDIChild*> children = Children();
    in.windowCount = static_cast<int>(children.size());
    in.clipboardHasBitmap = clipboardHasBitmap_;
    TMDIChild* child = ActiveChild();
    if (!child && !children.isEmpty()) child = children.last();
    if (child) {
        in.bitDepth = child->bitDepth;
        in.gray = child->gray;
        in.undoCount = child->UndoCount();
        in.zoomStep = child->zoomStep;
        in.areaVisible = child->AreaMode();
        in.width = child->pictureWidth;
        in.height = child->pictureHeight;
        in.unchangedJpegFile = !child->Modified() && IsJpegFileName(child->Caption().toStdString());
    }
    const CommandStates states = ComputeCommandStates(in);
    for (const auto& [name, on] : states.enabled) {
        const QString key = QString::fromStdString(name);
        if (QAction* a = actions_.value(key)) a->setEnabled(on);
        if (QAbstractButton* b = toolButtons_.value(key)) b->setEnabled(on);
    }
    if (states.checkedZoom) {
        if (QAction* a = actions_.value(QString::fromLatin1(states.checkedZoom->c_str()))) a->setChecked(true);
    }
    if (states.areaChecked)
        actions_.value(*states.areaChecked ? QStringLiteral("mArea") : QStringLiteral("mSambNail"))->setChecked(true);
    // Items and buttons of tools still to come stay present but never pretend to work.
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        if (!bound_.contains(it.key()) && !submenus_.contains(it.key())) it.value()->setEnabled(false);
    for (auto it = toolButtons_.cbegin(); it != toolButtons_.cend(); ++it)
        if (!bound_.contains(it.key())) it.value()->setEnabled(false);
    Guide()->UpdateLabels([this](const QString& name) {
        if (!HasCommand(name)) return false;
        if (QAction* a = actions_.value(name)) return ReachablyEnabled(a);
        // The button's own state: its row is disabled while hidden.
        if (QAbstractButton* b = toolButtons_.value(name)) return b->isEnabledTo(b->parentWidget());
        return true;
    });
    // The rules' text is the Japanese one; the bar shows it in the interface language.
    QString status; // none without a picture
    if (!states.statusText.empty() && states.statusColours < 0)
        status = tr(" 画像情報：横[%1]ピクセル, 縦[%2]ピクセル, フルカラー").arg(in.width).arg(in.height);
    else if (!states.statusText.empty())
        status = tr(" 画像情報：横[%1]ピクセル, 縦[%2]ピクセル, [%3]色")
                     .arg(in.width)
                     .arg(in.height)
                     .arg(states.statusColours);
    StatusBar->showMessage(status);
    for (PictureButton* button : panelButtons_)
        button->SetLive(in.windowCount > 0 || button->objectName() == QLatin1String("Image29") ||
                        button->objectName() == QLatin1String("Image3"));
    RefreshPanelInfo(child);
    for (SidePanel* panel : findChildren<SidePanel*>(QString(), Qt::FindDirectChildrenOnly)) panel->Refresh();
    FollowPhotoInfo(*this);
}

QString TMainForm::StatusText() const
{
    return StatusBar->currentMessage();
}

void TMainForm::ClipboardChanged()
{
    const QMimeData* mime = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    clipboardHasBitmap_ = ClipboardHoldsPicture(mime);
    // A change that arrives before the menu exists is only recorded; FormCreate calls this again
    // after BuildMenu.
    if (MainMenu1) UpdateMenuItems();
}

void TMainForm::OpenHandedOverFiles(const QStringList& names)
{
    // While a command or a message is up, names wait; what comes meanwhile, from however many
    // starts, opens together afterwards and costs one message at most.
    if (CommandRunning() || !pendingNames_.empty()) {
        QueuePendingNames(names, true);
        return;
    }
    OpenHandedOverNow(names);
}

void TMainForm::OpenHandedOverNow(const QStringList& names)
{
    {
        OpenFailureScope collect;
        for (const QString& name : names) {
            if (!NameExists(name)) CollectOpenFailure(OpenFailure::Missing, DisplayName(name).toStdString());
            else OpenImageFile(name);
        }
    }
    UpdateMenuItems();
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    ReportOpenFailures(this);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        // Set before FormShow, which changes the window's state and size, so a show event arriving
        // meanwhile cannot run it twice.
        shown_ = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    AboutBox->Label3->show();
    AboutBox->Image1->hide();
    AboutBox->Image2->hide();
    AboutBox->Comments->hide();
    for (GuideLabel* label : Guide()->ExitLabels()) label->setText(kAppTitle);
    toolButtons_.value(QStringLiteral("SpeedButton15"))->setVisible(true);
    actions_.value(QStringLiteral("mWallOpen"))
        ->setText(QCoreApplication::translate("Commands", "Kumirona 保存の壁紙を開く(&W)"));
    actions_.value(QStringLiteral("mHelp"))->setText(QCoreApplication::translate("Commands", "Kumirona のヘルプ(&H)"));
    fWaitMess->setWindowTitle(kAppTitle);
    setWindowState(Qt::WindowNoState);
    std::string folder = ProgramFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    WriteSetting("SetupPath", folder);
    if (!commandLineFiles_.isEmpty()) {
        for (const QString& name : commandLineFiles_) OpenImageFile(name);
        UpdateMenuItems();
    }
    setAcceptDrops(true);
    FitMinimumToScreen();
    if (QWindow* window = windowHandle()) {
        // Another screen may have another work area and another pixel ratio: the pictures keep
        // one picture pixel per device pixel at 100 %.
        connect(window, &QWindow::screenChanged, this, [this] {
            FitMinimumToScreen();
            for (TMDIChild* child : Children()) {
                if (child->zoomStep == kFitStep) SetZoom(child, kFitStep);
                else child->ApplyZoomLayout();
                FitImageWindow(child);
            }
        });
    }
    resize(minimumSize()); // 940 x 668, unless the screen is smaller
    if (QScreen* screen = this->screen()) {
        const QRect work = screen->availableGeometry();
        move(std::max(0, work.x() + (work.width() - frameGeometry().width()) / 2),
             std::max(0, work.y() + (work.height() - frameGeometry().height()) / 2));
    }
}

void TMainForm::FormClose(QCloseEvent* event)
{
    CloseAllLoop();
    // Either a cancelled save question or a window still open keeps the program running; the
    // settings below are written only when the close goes ahead.
    if (closeCancelled || !Children().isEmpty()) {
        event->ignore();
        return;
    }
    WriteSetting("ImageBrowser", "0");
    for (const char* name : {"IBX", "IBY", "IBW", "IBH"}) WriteSetting(name, "0");
    event->accept();
}

void TMainForm::FormDestroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    // The picture windows are destroyed after this object's members, and an activation signal then
    // would run UpdateMenuItems on hashes that no longer exist.
    disconnect(MDIClient, &QMdiArea::subWindowActivated, this, nullptr);
    WriteSetting("UIMode", "NORMAL");
    WriteSetting("WPX", std::to_string(x()));
    WriteSetting("WPY", std::to_string(y()));
    WriteSetting("WPW", std::to_string(width()));
    WriteSetting("WPH", std::to_string(height()));
    SaveSettings();
    // Restored only if this form's receiver is still the current one, so one installed later is
    // left in place.
    if (&KitProgress() == waitProgress_.get()) SetKitProgress(previousKitProgress_);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) disconnect(clipboard, nullptr, this, nullptr);
}
