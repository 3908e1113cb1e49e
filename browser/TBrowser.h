#pragma once
// The image browser: a window of its own, owned by the main window, that walks the folders of the
// file system, shows the images of one folder as pages of thumbnail cells (CImageView), keeps the
// selection and hands the selected images to the editor, the slide show and the file commands.
// The main window makes it hidden on first use (BrowserWindow); closing it only hides it.
// A folder chosen is looked at at once (its thumbnails read, the missing ones made in the cache
// folder, nothing written into it) unless the option AutoThumbnail is off; F4 stores them there.
//
// Its batch menu ("A1".."F1"), "R2", "mMakeAlbum" and "SpeedButton13" hand the selection and the
// folder to the batch, rename and catalogue commands (browser/batch_commands.h); Action and
// ToolButton give the menu items and tool buttons by name.

#include <atomic>
#include <memory>
#include <optional>

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <QStyle>

#include "browser/thumbnail_build.h"

class CImageView;
class QAbstractButton;
class QAction;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QTimer;
class QToolButton;
class QTreeView;
class CommandHost;
class TrashCan;

class TBrowser : public QMainWindow {
    Q_OBJECT
public:
    explicit TBrowser(CommandHost& main);
    ~TBrowser() override;

    // What the other browser windows use.
    QStringList SelectedFiles() const;      // image paths whose flag is "1", in display order
    QStringList SelectedThumbnails() const; // their thumbnail paths, same order ("" when none)
    QString CurrentFolder() const;          // the folder of DirectoryListBox1, without a trailing "/"
    const BrowserLists& Lists() const { return lists_; }
    void RefreshFolderTree();
    void RunBuild() { SpeedButton2Click(); }
    QAction* Action(const QString& name) const { return actions_.value(name); }
    QAbstractButton* ToolButton(const QString& name) const { return toolButtons_.value(name); }
    // Selects folder in the drive box and the folder tree; false when it is not a folder.
    bool SetCurrentFolder(const QString& folder);
    bool Building() const { return building_; }
    CommandHost& Main() const { return main_; }

    // Handlers.
    void SpeedButton2Click();  // thumbnail build (F4): the one that writes into the folder
    void SpeedButton11Click(); // abort it
    void mSortClick();
    void SpeedButton1Click(); // open the selected images in the editor
    void mAllClick();
    void mNoneClick();
    void mViewFilesClick(); // slide show
    void mCopyFilesClick();
    void mMoveFilesClick();
    void mDeleteFilesClick();
    void mRenameClick();
    void mUprightClick(); // the selected JPEGs turned upright by their orientation, losslessly
    void pmSorvaneClick();
    void mbPreviewClick();
    void pmCopyClick();
    void pmMoveClick();
    void pmDeleteClick();
    void mMakeFolderClick();
    void mDeleteFolderClick(QObject* sender);
    void mBrowserOptionClick();
    void FileListBox1DblClick();
    void QuickRetouchClick(int mode); // the batch menu's items A1..F1, by job mode
    void R2Click();                   // serial renaming
    void mMakeAlbumClick();           // the image catalogue
    void FormShow();
    // A cell's double-click (list index) and the popup menu on it.
    void CellDoubleClick(int index);
    void OpenPopup(int index);
    // The single-image show; fileListVariant as from the file list and the popup menu.
    void ShowOneImage(const QString& image, bool fileListVariant);
    // Sets the paging thumb from the view.
    void SetThumb();

    // The desktop trash (tests give their own); nullptr restores the freedesktop trash.
    void SetTrashCan(TrashCan* trash);

    CImageView& View() { return *view_; }
    QString StatusText() const;

    // Controls.
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QListWidget* FileListBox1;
    QLabel* StaticText3; // selected count
    QLabel* StaticText5; // listed count
    QSplitter* Splitter1;
    QSplitter* Splitter2;
    QFrame* ImagePanel;
    QWidget* ScrollBox1;
    QFrame* JobPanel;
    QLabel* JobPicture;
    QToolButton* SpeedButton21;
    QWidget* Panel1;
    QWidget* ScrArea;
    QFrame* ScrBar;
    QLineEdit* STime;
    QToolBar* ToolBar1;
    QStatusBar* StatusBar;
    QMenu* PopupMenu1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Observer;
    // Written: the build of F4, which stores the thumbnails in the folder; Looking: the one that
    // runs when a folder is chosen, which makes what is missing in the cache folder only.
    enum class BuildKind { Written, Looking };
    void Build(BuildKind kind);
    void BuildOnce(BuildKind kind);
    void AutoBuild();
    void Relist(); // after a file command, as the folder was listed
    void BuildMenu();
    void BuildToolBar();
    void BuildColumns();
    void FolderChanged();
    void RefreshFileList();
    void Status(const QString& text);
    void OpenInEditor(const QStringList& images);
    QStringList SelectedOrPopup(bool popup, QStringList* thumbnails) const;
    void CopyOrMove(bool move, bool popup);
    void DeleteFiles(const QStringList& files, const QStringList& thumbnails, const QString& question);
    void AreaResized();
    void ThumbPressed(QMouseEvent* event);
    void TrackPressed(QMouseEvent* event);
    void Remember();
    void KeepOnScreen();
    void FormDestroy();
    QToolButton* Tool(const char* name, const QString& hint, QStyle::StandardPixmap icon);

    CommandHost& main_;
    BrowserLists lists_;
    std::unique_ptr<CImageView> view_;
    QFileSystemModel* folders_ = nullptr;
    QString folder_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QAbstractButton*> toolButtons_;
    std::atomic<bool> abort_{false};
    bool layoutSuspended_ = true;
    bool building_ = false;
    BuildKind buildKind_ = BuildKind::Written;
    std::optional<BuildKind> nextBuild_;
    QTimer* autoTimer_ = nullptr;
    bool autoPending_ = false; // a chosen folder waits for its look
    QString listedFolder_;     // the folder the lists show, after a build that ran to its end
    QString buildFolder_;      // the folder of the running build
    bool listedWritten_ = true;
    int sortDirection_ = 0;
    bool thumbDrag_ = false;
    int thumbDragY_ = 0;
    bool visibleAtClose_ = false;
    bool destroyed_ = false;
    bool columnsSized_ = false;
    bool placed_ = false;
    TrashCan* trash_ = nullptr;
    std::unique_ptr<TrashCan> desktopTrash_;
};

// frame moved (and, when larger, shrunk) so that it lies inside area; unchanged when area is empty.
QRect PlaceInside(const QRect& frame, const QRect& area);

// The browser of the main window, made hidden on first use.
TBrowser& BrowserWindow(CommandHost& main);
// The browser when one was made, else nullptr.
TBrowser* ExistingBrowser(CommandHost& main);
