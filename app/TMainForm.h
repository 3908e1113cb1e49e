#pragma once
// The main window: the MDI frame holding one TMDIChild per open picture and the command panel
// Panel4 along its left edge (the only command surface of the start layout: the main menu is
// built but detached, the speed bar, the second button row and the status bar are hidden). It
// owns the wait message and the version dialog, opens and saves files, keeps every command's
// enabled state with UpdateMenuItems, and writes the settings when it closes. The tools' commands
// come from the folders' command tables (app/command_table.h); the shell's own are below.
//
// TMainForm.cpp: creation, image windows, command states, start and end;
// TMainForm_menu.cpp: the menu layout, tool rows and panel, and binding the command tables;
// TMainForm_file.cpp: file commands; TMainForm_window.cpp: undo, zoom, preview and window commands;
// TMainForm_recovery.cpp: recovery copies of modified pictures.

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include <QSet>

#include "app/TfWaitMess.h"
#include "app/command_host.h"
#include "app/command_table.h"
#include "services/toolbar_layout.h"
#include "services/zoom_scale.h"

class PictureButton;
class GuideScreen;
class QAbstractButton;
class QAction;
class QActionGroup;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolButton;
class RecoveryStore;
struct SaveQualityChoice;
class TAboutBox;
class TMDIChild;
struct FullPictureResult;
enum class SaveFormat;

// The command surfaces shown besides the command panel: none (the start layout), the normal
// screen (menu, tool rows, status bar) or the guidance pages.
enum class ScreenLayout { Start, Normal, Guide };

class TMainForm : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Keeps recovery copies of modified pictures in folder from now on (main gives the user's
    // folder, tests their own), after offering back the pictures of a program that ended
    // abnormally. A normal end removes this program's copies.
    void StartRecovery(const std::filesystem::path& folder);
    // One round of the recovery timer: a copy of each picture modified for RecoveryInterval
    // since its last one; the copies of saved, unmodified and closed windows removed.
    void RecoveryTick();
    RecoveryStore* Recovery() const { return recovery_.get(); }

    // Names given on the command line, opened when the frame is first shown.
    void SetCommandLineFiles(const QStringList& files) { commandLineFiles_ = files; }

    // What the commands and tool windows use of the shell (app/command_host.h).
    QWidget* Frame() override { return this; }
    QWidget* CommandPanel() const override { return Panel4; }
    QMdiArea* PictureArea() const override { return MDIClient; }
    TMDIChild* ActiveChild() const override;
    QList<TMDIChild*> Children() const override; // open image windows, in MDI order
    TMDIChild* CreateImageWindow(const QString& caption) override;
    void FitImageWindow(TMDIChild* child) override;
    bool OpenImageFile(const QString& fileName) override;
    void UpdateMenuItems(QObject* sender = nullptr) override;
    // Overwrite save of one window (the save question of a closing window uses it too). True
    // when the picture was written.
    bool SaveOverwrite(TMDIChild* child) override;
    bool SaveAs(TMDIChild* child);
    void CancelClose() override { closeCancelled = true; }
    // A closing window hands the activation to the window used before it.
    void ActivateBefore(TMDIChild* closing) override;
    // True while a command runs (the panel disabled, a file being read, a modal window open):
    // names handed over or dropped meanwhile wait until it ends.
    bool CommandRunning() const;
    // Windows still decoding their full picture in the background (a large JPEG shown reduced
    // first) get it now, the loading notice up if that takes long. False when one of them could
    // not be read after all (its window closed, the user told).
    bool FinishPendingOpens();
    // Swaps the full picture into the window once its decode is done; wait: block until it is.
    // A call while a file is being read or a modal window is up comes back later by itself.
    bool FinishOpen(TMDIChild* child, bool wait);
    // The open's messages, shared by the one-step and the two-step open.
    static QString DamagedFileText();
    static QString UnreadableFileText();
    // Names that arrived from a second start, opened in order; then the frame comes to the front.
    void OpenHandedOverFiles(const QStringList& names);
    void FormDropFiles(const QStringList& names);
    void ClipboardChanged() override;
    void CloseAllLoop();

    QAction* Action(const QString& name) const override { return actions_.value(name); }
    QAbstractButton* ToolButton(const QString& name) const override { return toolButtons_.value(name); }
    PictureButton* PanelButton(const QString& name) const override { return panelButtons_.value(name); }
    QString StatusText() const;
    bool ClipboardHasPicture() const override { return clipboardHasBitmap_; }
    // Runs a command of the tables by its name, as its menu item would; false when there is none.
    bool RunCommand(const QString& name, QObject* sender = nullptr) override;
    bool HasCommand(const QString& name) const { return byName_.contains(name); }
    // Shows the row's buttons whose flag is 1, packed from the left in display order.
    void ApplyToolbarFlags(ToolbarRow row, const std::vector<int>& flags);
    ScreenLayout Screen() const { return screen_; }
    GuideScreen* Guide() const;
    TfWaitMess* WaitMessage() const override { return fWaitMess; }
    void ShowFileMess(bool visible) override;
    int ScreenPaletteSize() const override { return screenPaletteSize; }
    void ShowFullScreen(QWidget* owner, const QImage& image) override;

    // Commands of the shell.
    void FileOpenItemClick();
    void mReloadClick();
    void FileCloseItemClick();
    void mCloseAllClick();
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    void mDeleteFileClick();
    void mOptionClick();
    void FileExitItemClick();
    void Undo1Click();
    void RedoClick();
    void mClearUndoClick();
    void sbZoomInClick();
    void sbZoomOutClick();
    void DispClick(int step);
    void ZoomToFitClick();
    void mSambNailClick();
    void mAreaClick();
    void bPreviewAreaClick();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void SpeedButton16Click();
    void SpeedButton17Click();
    void HelpAboutItemClick();
    void mHelpClick();
    // Screens: the panel's Image3 (and F10) opens the normal screen and closes it again.
    void Image3Click();
    void mBeginnerClick();
    void Label2Click();
    void Label30Click();
    void sbToolClick();
    void C3Click();
    void SetScreen(ScreenLayout layout);
    // The least frame size: 940 x 668, or less where the screen's work area is smaller.
    void FitMinimumToScreen();

    void FormCreate();
    void FormShow();
    void FormClose(QCloseEvent* event);
    void FormDestroy();

    QMdiArea* MDIClient;
    QWidget* Panel4;
    QWidget* SpeedPanel;
    QWidget* ToolPanel;
    QWidget* GuidePanel;
    QStatusBar* StatusBar;
    QMenuBar* MainMenu1 = nullptr;
    QFrame* FileMess;
    QLabel* PanelInfo = nullptr;  // zoom, size and changes of the active picture, under the panel
    QLabel* StatusInfo = nullptr; // the same in the status bar
    TAboutBox* AboutBox;
    TfWaitMess* fWaitMess;

    int screenPaletteSize = 0;
    bool closeCancelled = false;
    bool paintingWindowCreated = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override { FormClose(event); }
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenu();
    void BuildToolPanels();
    void BuildCommandPanel();
    void BuildFileMess();
    // Puts every command of the folders' tables on its menu item, tool buttons and panel pictures.
    void BindCommands();
    QAction* Item(QMenu* menu, const char* name, const QString& caption, const char* shortcut = nullptr);
    QMenu* SubMenu(QMenu* parent, const char* name, const QString& caption);
    // Runs a row's handler, its caption naming the undo steps it makes.
    void Run(const Command* command, QObject* sender);
    // The two-step open of a large JPEG: the reduced picture shown, the full one on its way.
    // False when the file takes the ordinary open; prefetched then holds a full decode that was
    // already made (its picture empty when there is none).
    bool OpenReducedFirst(TMDIChild* child, const QString& fileName, FullPictureResult& prefetched,
                          bool& havePrefetched);
    void PanelClick(QObject* sender);
    void PanelRightPress(QObject* sender);
    // The info line, the undo and redo pictures' look and the windows' titles, after the states.
    void BuildPanelInfo();
    void RefreshPanelInfo(TMDIChild* child);
    // The room a window's picture has in the window area at its place.
    QSize FitRoom(TMDIChild* child) const;
    // An image window sticking out of the window area moved and sized back into it.
    void KeepInArea(TMDIChild* child);
    // The shown scale at which the window's picture fits whole into its room.
    ZoomScale FitOf(TMDIChild* child) const;
    // Goes to a zoom step keeping the centre of the view where it was.
    void SetZoom(TMDIChild* child, int step);
    void OpenPendingNames();
    void QueuePendingNames(const QStringList& names, bool handedOver);
    void SchedulePendingNames(int delayMs);
    void OpenHandedOverNow(const QStringList& names);
    void DropFilesNow(const QStringList& names);
    QToolButton* MakeToolButton(QWidget* row, const QString& name, const QString& hint);
    void LayoutRow(ToolbarRow row);
    // The "»" button at the right end of a row too long for the frame, with the cut-off buttons.
    void PlaceOverflow(ToolbarRow row);
    void RebuildWindowList();
    void RebuildRecentMenu();
    // choice: the quality of this save, or the file already made for a target size.
    bool SaveTo(TMDIChild* child, const QString& file, SaveFormat format, const SaveQualityChoice* choice = nullptr);

    QHash<QString, QAction*> actions_;
    QHash<QString, QAbstractButton*> toolButtons_;
    QHash<QString, PictureButton*> panelButtons_;
    std::vector<Command> commands_;
    QHash<QString, const Command*> byName_;
    QSet<QString> bound_; // menu items and buttons that run a command
    QSet<QString> submenus_;
    std::vector<int> speedFlags_, toolFlags_;
    QList<QAbstractButton*> speedExtra_, toolExtra_; // buttons outside the customisation lists
    QToolButton* speedMore_ = nullptr;
    QToolButton* toolMore_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> windowList_;
    ScreenLayout screen_ = ScreenLayout::Start;
    QHash<QString, const Command*> panelCommands_;      // picture name -> its click
    QHash<QString, const Command*> panelRightCommands_; // picture name -> its right press
    QActionGroup* zoomGroup_ = nullptr;
    QActionGroup* previewGroup_ = nullptr;
    QStringList commandLineFiles_;
    std::unique_ptr<WaitProgress> waitProgress_;
    Progress* previousKitProgress_ = nullptr;
    bool clipboardHasBitmap_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    int saveFilterIndex_ = 1;
    // Names handed over (true) or dropped (false) while a command ran, in order of arrival.
    std::vector<std::pair<QStringList, bool>> pendingNames_;
    bool pendingScheduled_ = false;
    int opening_ = 0; // OpenImageFile calls in progress
    std::unique_ptr<RecoveryStore> recovery_;
    QTimer* recoveryTimer_ = nullptr;
    QElapsedTimer recoveryClock_;
    QSet<int> recoveryWritten_; // serials with a copy on disk (or on its way)
};

// The running main window (nullptr when there is none).
TMainForm* MainForm();
