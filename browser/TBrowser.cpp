#include "browser/TBrowser.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStorageInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "app/command_host.h"
#include "app/ToolForm.h"
#include "services/dialog_memory.h"
#include "services/file_names.h"
#include "app/folder_picker.h"
#include "app/image_transfer.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "browser/browser_photo_info.h"
#include "browser/CImageView.h"
#include "browser/TNewFullScr.h"
#include "browser/TfBrowserOption.h"
#include "browser/batch_commands.h"
#include "browser/browser_settings.h"
#include "browser/file_ops.h"
#include "browser/folder_listing.h"
#include "browser/thumbnail_store.h"
#include "browser/trash.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_lossless.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMemoryName[] = "ImageBrowser";
const QString kFolderHint = QStringLiteral("［サムネイルの作成／更新／表示］で、現在のフォルダーをサムネイル表示します");
const QString kNothingSelected = QStringLiteral("画像が選択されていません");

fs::path PathOf(const QString& name)
{
    return fs::path(BytesOfName(name));
}

QString NameOf(const fs::path& path)
{
    return NameFromBytes(path.string());
}

// A paging button: triangles pointing up or down, with a bar for the first and last page.
class PagingButton : public QToolButton {
public:
    enum Kind { Row, Page, End };
    PagingButton(QWidget* parent, Kind kind, bool up) : QToolButton(parent), kind_(kind), up_(up)
    {
        setFixedSize(16, 16);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
        const auto triangle = [&](int y) {
            const QPointF up[] = {{8, double(y)}, {3, double(y) + 4}, {13, double(y) + 4}};
            const QPointF down[] = {{8, double(y) + 4}, {3, double(y)}, {13, double(y)}};
            p.drawPolygon(up_ ? up : down, 3);
        };
        switch (kind_) {
        case Row: triangle(6); break;
        case Page: triangle(3); triangle(9); break;
        case End:
            triangle(up_ ? 7 : 4);
            p.drawRect(QRectF(3, up_ ? 3 : 10, 10, 2));
            break;
        }
    }

private:
    Kind kind_;
    bool up_;
};

// The mounted volumes a user sees in a file manager: the root, the home folder, and the
// removable and mounted media.
struct Volume {
    QString label, root;
};
std::vector<Volume> UserVolumes()
{
    std::vector<Volume> volumes{{QStringLiteral("/"), QStringLiteral("/")}};
    volumes.push_back({QStringLiteral("ホーム (%1)").arg(QDir::homePath()), QDir::homePath()});
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        const QString root = s.rootPath();
        if (!(root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
              root.startsWith(QLatin1String("/mnt/"))))
            continue;
        const QString name = s.displayName().isEmpty() ? root : s.displayName();
        volumes.push_back({QStringLiteral("%1 (%2)").arg(name, root), root});
    }
    return volumes;
}

// Seconds for the slide show's edit: its leading decimal digits; none count 0.
int SlideSeconds(const QString& text)
{
    int seconds = 0;
    for (QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        seconds = seconds * 10 + (c.unicode() - '0');
    }
    return seconds;
}

} // namespace

// The build's progress on the window: status texts, the job panel's picture, the cells as their
// thumbnails arrive, and the window's messages between images.
class TBrowser::Observer : public ThumbnailBuildObserver {
public:
    explicit Observer(TBrowser& b) : b_(b) {}
    void Status(std::string_view text) override
    {
        b_.Status(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        QCoreApplication::processEvents();
    }
    void ItemDone(ThumbnailEvent& e, int done) override
    {
        BrowserLists& lists = b_.lists_;
        if (static_cast<int>(lists.size()) != e.total) {
            // The first item: the lists get their places so that the visible page fills in as the
            // thumbnails arrive.
            lists.thumbnails.assign(static_cast<std::size_t>(e.total), std::string());
            lists.images.assign(static_cast<std::size_t>(e.total), std::string());
            lists.flags.assign(static_cast<std::size_t>(e.total), "0");
            b_.view_->topRow = 0;
            b_.view_->rangeAnchor = -1;
            b_.view_->Rebuild(true);
            b_.SetThumb();
        }
        const auto i = static_cast<std::size_t>(e.sortedIndex);
        if (i < lists.size() && e.status != ThumbnailStatus::Unreadable) {
            lists.thumbnails[i] = e.thumbnail.string();
            lists.images[i] = e.image.string();
            b_.view_->ItemArrived(e.sortedIndex, e.picture);
        }
        if (e.picture) {
            QImage image;
            if (CopyToImage(e.picture, image)) b_.JobPicture->setPixmap(QPixmap::fromImage(image));
        }
        b_.Status(QString::fromStdString(ThumbnailProgressText(done - 1, e.total)));
    }
    void Idle() override { QCoreApplication::processEvents(); }

private:
    TBrowser& b_;
};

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

void TBrowser::FormDestroy()
{
    if (destroyed_) return;
    destroyed_ = true;
    abort_ = true;
    DeleteTemporaryThumbnails(lists_, ThumbnailCacheFolder());
    Remember();
    view_.reset();
}

void TBrowser::Remember()
{
    CResumeDialog memory;
    QString root = DriveComboBox1->currentData().toString();
    memory.AddString(root.toStdString());
    memory.AddString(folder_.toStdString());
    memory.Save(kMemoryName);
    WriteSetting("ImageBrowser", visibleAtClose_ ? "1" : "0");
    WriteSetting("IBX", std::to_string(geometry().x()));
    WriteSetting("IBY", std::to_string(geometry().y()));
    WriteSetting("IBW", std::to_string(width()));
    WriteSetting("IBH", std::to_string(height()));
}

QToolButton* TBrowser::Tool(const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(32, 24);
    b->setIcon(style()->standardIcon(icon));
    ToolBar1->addWidget(b);
    toolButtons_.insert(b->objectName(), b);
    return b;
}

void TBrowser::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(18, 18));
    addToolBar(ToolBar1);
    using S = QStyle;
    const auto bind = [this](QToolButton* b, auto handler) { connect(b, &QToolButton::clicked, this, handler); };
    bind(Tool("SpeedButton14", QStringLiteral("新規フォルダを作成"), S::SP_FileDialogNewFolder),
         [this] { mMakeFolderClick(); });
    bind(Tool("SpeedButton2", QStringLiteral("サムネイルの作成／更新／表示"), S::SP_BrowserReload),
         [this] { SpeedButton2Click(); });
    QToolButton* stop = Tool("SpeedButton11", QStringLiteral("サムネイル作成中止"), S::SP_BrowserStop);
    stop->setEnabled(false);
    bind(stop, [this] { SpeedButton11Click(); });
    bind(Tool("SpeedButton10", QStringLiteral("名前順ソート切替え"), S::SP_ArrowDown),
         [this] { mSortClick(); });
    bind(Tool("SpeedButton1", QStringLiteral("選択した画像をSorvaneで開く"), S::SP_DialogOpenButton),
         [this] { SpeedButton1Click(); });
    auto* label = new QLabel(QStringLiteral("ｽﾗｲﾄﾞｼｮｰ切替時間"), ToolBar1);
    label->setObjectName(QStringLiteral("StaticText1"));
    ToolBar1->addWidget(label);
    STime = new QLineEdit(QStringLiteral("10"), ToolBar1);
    STime->setObjectName(QStringLiteral("STime"));
    STime->setToolTip(QStringLiteral("スライドショーの切替時間を秒で指定"));
    STime->setMaxLength(3);
    STime->setFixedWidth(32);
    ToolBar1->addWidget(STime);
    bind(Tool("SpeedButton9", QStringLiteral("選択した画像をスライドショー"), S::SP_MediaPlay),
         [this] { mViewFilesClick(); });
    bind(Tool("SpeedButton3", QStringLiteral("選択した画像をコピー"), S::SP_DialogSaveButton),
         [this] { mCopyFilesClick(); });
    bind(Tool("SpeedButton5", QStringLiteral("選択した画像を移動"), S::SP_ArrowRight),
         [this] { mMoveFilesClick(); });
    bind(Tool("SpeedButton12", QStringLiteral("選択した画像の名前を変更"), S::SP_FileDialogContentsView),
         [this] { mRenameClick(); });
    bind(Tool("SpeedButton6", QStringLiteral("選択した画像を削除"), S::SP_TrashIcon),
         [this] { mDeleteFilesClick(); });
    bind(Tool("SpeedButton7", QStringLiteral("全ての画像を選択"), S::SP_DialogApplyButton),
         [this] { mAllClick(); });
    bind(Tool("SpeedButton8", QStringLiteral("選択を解除"), S::SP_DialogCancelButton),
         [this] { mNoneClick(); });
    bind(Tool("SpeedButton13", QStringLiteral("ＨＴＭＬ画像カタログを作成"), S::SP_FileDialogDetailedView),
         [this] { mMakeAlbumClick(); });
}

void TBrowser::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, const char* shortcut,
                             std::function<void()> handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
            a->setShortcutContext(Qt::WindowShortcut); // the browser's keys act in the browser only
        }
        if (handler) connect(a, &QAction::triggered, this, std::move(handler));
        actions_.insert(a->objectName(), a);
        return a;
    };
    QMenu* folder = bar->addMenu(QStringLiteral("ﾌｫﾙﾀﾞｰ(&D)"));
    // F4 runs the build as the toolbar button does.
    item(folder, "N1", QStringLiteral("ﾌｫﾙﾀﾞｰ内画像のｻﾑﾈｲﾙを作成／更新／表示(&S)"), "F4", [this] { SpeedButton2Click(); });
    item(folder, "mDeleteFolder", QStringLiteral("ﾌｫﾙﾀﾞｰ内のｻﾑﾈｲﾙを削除(&D)"), nullptr,
         [this] { mDeleteFolderClick(actions_.value(QStringLiteral("mDeleteFolder"))); });
    item(folder, "mMakeAlbum", QStringLiteral("ﾌｫﾙﾀﾞｰ内の画像ｶﾀﾛｸﾞを作成(&C)"), nullptr, [this] { mMakeAlbumClick(); });
    item(folder, "mMakeFolder", QStringLiteral("ｻﾌﾞﾌｫﾙﾀﾞｰを作成(&N)"), nullptr, [this] { mMakeFolderClick(); });
    QMenu* file = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    item(file, "mSorvane", QStringLiteral("選択された画像をSorvaneで開く(&P)"), "F2", [this] { SpeedButton1Click(); });
    item(file, "mViewFiles", QStringLiteral("選択された画像をｽﾗｲﾄﾞｼｮｰ表示(&V)"), "F3", [this] { mViewFilesClick(); });
    item(file, "mCopyFiles", QStringLiteral("選択された画像をｺﾋﾟｰ(&C)"), "Ctrl+C", [this] { mCopyFilesClick(); });
    item(file, "mMoveFiles", QStringLiteral("選択された画像を移動(&M)"), "Ctrl+X", [this] { mMoveFilesClick(); });
    item(file, "mDeleteFiles", QStringLiteral("選択された画像を削除(&D)"), "Del", [this] { mDeleteFilesClick(); });
    item(file, "mRename", QStringLiteral("選択された画像をﾘﾈｰﾑ(&N)"), "Ctrl+N", [this] { mRenameClick(); });
    item(file, "R2", QStringLiteral("選択された画像を連番化(&R)"), "Ctrl+R", [this] { R2Click(); });
    item(file, "mUpright", QStringLiteral("選択された画像に回転情報を適用(&O)"), nullptr, [this] { mUprightClick(); });
    QMenu* select = bar->addMenu(QStringLiteral("選択(&S)"));
    item(select, "mAll", QStringLiteral("全画像を選択(&A)"), "F5", [this] { mAllClick(); });
    item(select, "mNone", QStringLiteral("選択を解除(&R)"), "F6", [this] { mNoneClick(); });
    QMenu* show = bar->addMenu(QStringLiteral("表示(&V)"));
    item(show, "mSort", QStringLiteral("名前順ｿｰﾄ正逆反転(&S)"), nullptr, [this] { mSortClick(); });
    QMenu* batch = bar->addMenu(QStringLiteral("一括処理(&B)"));
    batch->setObjectName(QStringLiteral("BatchMenu"));
    for (const QuickRetouchCommand& c : QuickRetouchCommands()) {
        const int mode = c.mode;
        item(batch, c.name, QString::fromUtf8(c.caption), nullptr, [this, mode] { QuickRetouchClick(mode); });
    }
    QMenu* options = bar->addMenu(QStringLiteral("動作環境(&O)"));
    item(options, "mBrowserOption", QStringLiteral("ﾌﾞﾗｳｻﾞ設定(&B)"), nullptr, [this] { mBrowserOptionClick(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    item(PopupMenu1, "pmSorvane", QStringLiteral("Sorvaneで開く"), nullptr, [this] { pmSorvaneClick(); });
    item(PopupMenu1, "mbPreview", QStringLiteral("全画面表示"), nullptr, [this] { mbPreviewClick(); });
    PopupMenu1->addSeparator();
    item(PopupMenu1, "pmCopy", QStringLiteral("ｺﾋﾟｰ"), nullptr, [this] { pmCopyClick(); });
    item(PopupMenu1, "pmMove", QStringLiteral("移動"), nullptr, [this] { pmMoveClick(); });
    item(PopupMenu1, "pmDelete", QStringLiteral("削除"), nullptr, [this] { pmDeleteClick(); });
}

void TBrowser::BuildColumns()
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    setCentralWidget(Splitter1);

    // The folder column.
    auto* column = new QWidget(Splitter1);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(2);
    DriveComboBox1 = new QComboBox(column);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    for (const Volume& v : UserVolumes()) DriveComboBox1->addItem(v.label, v.root);
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveComboBox1->setMinimumContentsLength(6);
    columnLayout->addWidget(DriveComboBox1);
    Splitter2 = new QSplitter(Qt::Vertical, column);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    columnLayout->addWidget(Splitter2, 1);
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(Splitter2);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(folders_);
    for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    // The tree fills in as the model lists the folders: keep the current folder in view.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
        const QModelIndex current = DirectoryListBox1->currentIndex();
        if (current.isValid()) DirectoryListBox1->scrollTo(current);
    });
    auto* lower = new QWidget(Splitter2);
    lower->setObjectName(QStringLiteral("Splitter3"));
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    FileListBox1 = new QListWidget(lower);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    // Long names keep their start and end in the narrow column; the tip shows them whole.
    FileListBox1->setTextElideMode(Qt::ElideMiddle);
    FileListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lowerLayout->addWidget(FileListBox1, 1);
    const auto counter = [&](const QString& caption, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, lower));
        auto* value = new QLabel(QStringLiteral("0"), lower);
        value->setObjectName(QString::fromLatin1(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setStyleSheet(QStringLiteral("color: red;"));
        row->addWidget(value, 1);
        lowerLayout->addLayout(row);
        return value;
    };
    StaticText3 = counter(QStringLiteral("選択された画像"), "StaticText3");
    StaticText5 = counter(QStringLiteral("表示中の全画像"), "StaticText5");
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 2);

    // The thumbnail area and the paging bar.
    auto* right = new QWidget(Splitter1);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    ImagePanel = new QFrame(right);
    ImagePanel->setObjectName(QStringLiteral("ImagePanel"));
    ImagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* panelLayout = new QVBoxLayout(ImagePanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    ScrollBox1 = new QWidget(ImagePanel);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    panelLayout->addWidget(ScrollBox1);
    ScrollBox1->installEventFilter(this);
    rightLayout->addWidget(ImagePanel, 1);

    JobPanel = new QFrame(ImagePanel);
    JobPanel->setObjectName(QStringLiteral("JobPanel"));
    JobPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    JobPanel->setAutoFillBackground(true);
    JobPanel->setFixedSize(120, 160);
    auto* header = new QLabel(QStringLiteral("処理中画像"), JobPanel);
    header->setGeometry(2, 2, 116, 20);
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("color: white; background: blue;"));
    JobPicture = new QLabel(JobPanel);
    JobPicture->setObjectName(QStringLiteral("JobPicture"));
    JobPicture->setGeometry(10, 28, 100, 100);
    JobPicture->setAlignment(Qt::AlignCenter);
    SpeedButton21 = new QToolButton(JobPanel);
    SpeedButton21->setObjectName(QStringLiteral("SpeedButton21"));
    SpeedButton21->setText(QStringLiteral("作成中断"));
    SpeedButton21->setGeometry(20, 132, 80, 22);
    connect(SpeedButton21, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    JobPanel->hide();

    Panel1 = new QWidget(right);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(16);
    auto* pager = new QVBoxLayout(Panel1);
    pager->setContentsMargins(0, 0, 0, 0);
    pager->setSpacing(0);
    const auto pagingButton = [&](const char* name, const QString& hint, PagingButton::Kind kind, bool up,
                                  bool (CImageView::*step)()) {
        auto* b = new PagingButton(Panel1, kind, up);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, [this, step] { (view_.get()->*step)(); });
        pager->addWidget(b);
        toolButtons_.insert(b->objectName(), b);
    };
    pagingButton("SpeedButton15", QStringLiteral("１頁目を表示"), PagingButton::End, true, &CImageView::FirstPage);
    pagingButton("SpeedButton16", QStringLiteral("１頁戻る"), PagingButton::Page, true, &CImageView::PageUp);
    pagingButton("SpeedButton17", QStringLiteral("１行戻る"), PagingButton::Row, true, &CImageView::RowUp);
    ScrArea = new QWidget(Panel1);
    ScrArea->setObjectName(QStringLiteral("ScrArea"));
    ScrArea->setAutoFillBackground(true);
    QPalette track = ScrArea->palette();
    track.setColor(QPalette::Window, track.color(QPalette::Midlight));
    ScrArea->setPalette(track);
    ScrArea->installEventFilter(this);
    pager->addWidget(ScrArea, 1);
    ScrBar = new QFrame(ScrArea);
    ScrBar->setObjectName(QStringLiteral("ScrBar"));
    ScrBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ScrBar->setAutoFillBackground(true);
    ScrBar->installEventFilter(this);
    pagingButton("SpeedButton20", QStringLiteral("１行進む"), PagingButton::Row, false, &CImageView::RowDown);
    pagingButton("SpeedButton19", QStringLiteral("１頁進む"), PagingButton::Page, false, &CImageView::PageDown);
    pagingButton("SpeedButton18", QStringLiteral("最終頁を表示"), PagingButton::End, false, &CImageView::LastPage);
    rightLayout->addWidget(Panel1);

    Splitter1->addWidget(column);
    Splitter1->addWidget(right);
    Splitter1->setSizes({133, 489});
    Splitter1->setStretchFactor(1, 1);

    connect(DriveComboBox1, &QComboBox::activated, this, [this](int index) {
        SetCurrentFolder(DriveComboBox1->itemData(index).toString());
    });
    connect(DirectoryListBox1, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        folder_ = folders_->filePath(index);
        FolderChanged();
    });
    connect(DirectoryListBox1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        folder_ = folders_->filePath(index);
        FolderChanged();
    });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (!index.isValid() || folders_->filePath(index) == folder_) return;
                folder_ = folders_->filePath(index);
                FolderChanged();
            });
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { FileListBox1DblClick(); });
}

bool TBrowser::SetCurrentFolder(const QString& folder)
{
    if (folder.isEmpty()) return false;
    const QFileInfo info(folder);
    if (!info.isDir()) return false;
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // The drive: the volume with the longest root that holds the folder.
    int best = 0, bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        QString root = DriveComboBox1->itemData(i).toString();
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if ((path == root || path.startsWith(prefix)) && root.size() > bestLength) {
            best = i;
            bestLength = static_cast<int>(root.size());
        }
    }
    DriveComboBox1->setCurrentIndex(best);
    const QString root = DriveComboBox1->itemData(best).toString();
    folders_->setRootPath(root);
    DirectoryListBox1->setRootIndex(folders_->index(root));
    folder_ = path;
    const QModelIndex index = folders_->index(path);
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
        DirectoryListBox1->expand(index);
    }
    FolderChanged();
    return true;
}

QString TBrowser::CurrentFolder() const
{
    return folder_;
}

void TBrowser::FolderChanged()
{
    RefreshFileList();
    Status(kFolderHint);
    if (BrowserOptions().AutoThumbnail == 0 || folder_ == listedFolder_) return;
    // The new folder is shown as soon as the window is; a build still running is cut short.
    autoPending_ = true;
    if (building_) {
        if (folder_ != buildFolder_) abort_ = true;
    } else if (isVisible()) {
        autoTimer_->start();
    }
}

void TBrowser::RefreshFolderTree()
{
    // The model watches the folders it has listed; a new folder shows once it has looked again.
    const QModelIndex index = folders_->index(folder_);
    if (index.isValid()) {
        DirectoryListBox1->expand(index);
        folders_->fetchMore(index);
    }
    RefreshFileList();
}

void TBrowser::RefreshFileList()
{
    FileListBox1->clear();
    std::vector<ListedImage> images = ListFolderImages(PathOf(folder_), BrowserOptions().EnableFile);
    SortListedImages(images);
    for (const ListedImage& i : images) {
        auto* item = new QListWidgetItem(DisplayName(NameOf(i.path.filename())), FileListBox1);
        item->setData(Qt::UserRole, NameOf(i.path));
        item->setToolTip(PlainToolTip(item->text()));
    }
}

void TBrowser::Status(const QString& text)
{
    StatusBar->showMessage(text);
}

QString TBrowser::StatusText() const
{
    return StatusBar->currentMessage();
}

QStringList TBrowser::SelectedFiles() const
{
    QStringList files;
    for (std::size_t i = 0; i < lists_.size() && i < lists_.flags.size(); ++i)
        if (lists_.flags[i] == "1" && !lists_.images[i].empty()) files.push_back(NameFromBytes(lists_.images[i]));
    return files;
}

QStringList TBrowser::SelectedThumbnails() const
{
    QStringList thumbnails;
    for (std::size_t i = 0; i < lists_.size() && i < lists_.flags.size(); ++i)
        if (lists_.flags[i] == "1" && !lists_.images[i].empty())
            thumbnails.push_back(i < lists_.thumbnails.size() ? NameFromBytes(lists_.thumbnails[i]) : QString());
    return thumbnails;
}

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

// ---- the thumbnail build ---------------------------------------------------------------

void TBrowser::SpeedButton2Click()
{
    autoTimer_->stop();
    autoPending_ = false;
    if (building_) {
        // A look at the folder gives way to the build the user asks for.
        if (buildKind_ == BuildKind::Looking) {
            nextBuild_ = BuildKind::Written;
            abort_ = true;
        }
        return;
    }
    Build(BuildKind::Written);
}

void TBrowser::AutoBuild()
{
    if (!autoPending_ || building_ || !isVisible()) return;
    autoPending_ = false;
    if (BrowserOptions().AutoThumbnail == 0 || folder_ == listedFolder_) return;
    Build(BuildKind::Looking);
}

void TBrowser::Relist()
{
    // After a file command: a folder only looked at is looked at again, without writing into it.
    if (!listedWritten_ && BrowserOptions().AutoThumbnail != 0) {
        autoTimer_->stop();
        autoPending_ = false;
        if (!building_) Build(BuildKind::Looking);
        return;
    }
    SpeedButton2Click();
}

void TBrowser::Build(BuildKind kind)
{
    // A build may be cut short for another (a new folder, F4 during a look); the next runs once
    // the cut one has returned, so only one build ever runs.
    for (;;) {
        BuildOnce(kind);
        if (destroyed_) return;
        if (nextBuild_) {
            kind = *nextBuild_;
            nextBuild_.reset();
            continue;
        }
        if (autoPending_ && BrowserOptions().AutoThumbnail != 0 && folder_ != listedFolder_) {
            if (!isVisible()) return; // when the window is shown again
            autoPending_ = false;
            kind = BuildKind::Looking;
            continue;
        }
        autoPending_ = false;
        return;
    }
}

void TBrowser::BuildOnce(BuildKind kind)
{
    building_ = true;
    buildKind_ = kind;
    abort_ = false;
    layoutSuspended_ = true;
    toolButtons_.value(QStringLiteral("SpeedButton11"))->setEnabled(true);
    // During a look F4 stays at hand: it takes over.
    toolButtons_.value(QStringLiteral("SpeedButton2"))->setEnabled(kind == BuildKind::Looking);
    // The job panel sits in the lower right corner, so the cells can fill in beside it.
    JobPicture->clear();
    JobPanel->move(ImagePanel->width() - JobPanel->width() - 4, ImagePanel->height() - JobPanel->height() - 4);
    JobPanel->show();
    JobPanel->raise();
    const BrowserLists previous = lists_;
    view_->DestroyCells();
    lists_.clear();
    listedFolder_.clear();
    view_->topRow = 0;
    view_->rangeAnchor = -1;
    view_->UpdateCounters();

    const QString folder = buildFolder_ = folder_;
    ThumbnailBuildOptions options;
    const BrowserSettings& settings = BrowserOptions();
    options.thumbSave = settings.ThumbSave;
    options.enableFile = settings.EnableFile;
    options.cacheFolder = ThumbnailCacheFolder();
    options.abort = &abort_;
    options.cacheOnly = kind == BuildKind::Looking;
    options.shared = {SharedThumbnailRoot(), settings.SharedThumbnails != 0};
    UsePluginFolder(Settings().SusiePluginPath);
    options.fallback = [](const fs::path& file) { return LoadPictureWithPlugins(file); };
    Observer observer(*this);
    SetThumbnailsFollowOrientation(Settings().FollowOrientation != 0);
    ThumbnailBuildResult result = RunThumbnailBuild(PathOf(folder), options, previous, observer);
    if (destroyed_) return;

    lists_ = std::move(result.lists);
    if (!result.aborted) {
        listedFolder_ = folder;
        listedWritten_ = kind == BuildKind::Written;
    }
    JobPanel->hide();
    JobPicture->clear();
    RefreshFileList();
    view_->topRow = 0;
    view_->rangeAnchor = -1;
    if (result.noImages || lists_.size() == 0) {
        view_->DestroyCells();
        StaticText3->setText(QStringLiteral("0"));
        StaticText5->setText(QStringLiteral("0"));
    } else {
        view_->Rebuild(true);
    }
    SetThumb();
    building_ = false;
    layoutSuspended_ = false;
    toolButtons_.value(QStringLiteral("SpeedButton11"))->setEnabled(false);
    toolButtons_.value(QStringLiteral("SpeedButton2"))->setEnabled(true);
}

void TBrowser::SpeedButton11Click()
{
    abort_ = true;
}

// ---- view and paging --------------------------------------------------------------------

void TBrowser::SetThumb()
{
    if (!view_) return;
    const paging::Thumb t = paging::ThumbOf(ScrArea->height(), view_->topRow, view_->visibleRows,
                                            view_->totalRows, lists_.images.empty());
    ScrBar->setGeometry(0, t.top, ScrArea->width(), std::max(t.height, 1));
}

void TBrowser::AreaResized()
{
    if (layoutSuspended_ && building_) return;
    layoutSuspended_ = true;
    view_->Rebuild(false);
    SetThumb();
    layoutSuspended_ = false;
}

void TBrowser::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() < 0) view_->RowDown();
    else if (event->angleDelta().y() > 0) view_->RowUp();
    event->accept();
}

bool TBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) { // the main window (no call into it: it may be going)
        if (event->type() == QEvent::Close) {
            visibleAtClose_ = isVisible();
            abort_ = true;
            autoPending_ = false;
            nextBuild_.reset();
            autoTimer_->stop();
        }
        return false;
    }
    if (watched == ScrollBox1) {
        if (event->type() == QEvent::Resize && view_) AreaResized();
        if (event->type() == QEvent::Wheel) {
            wheelEvent(static_cast<QWheelEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageDown: view_->PageDown(); return true;
            case Qt::Key_PageUp: view_->PageUp(); return true;
            case Qt::Key_Down: view_->RowDown(); return true;
            case Qt::Key_Up: view_->RowUp(); return true;
            case Qt::Key_Home: view_->FirstPage(); return true;
            case Qt::Key_End: view_->LastPage(); return true;
            default: break;
            }
        }
        return false;
    }
    if (watched == ScrArea) {
        if (event->type() == QEvent::Resize) SetThumb();
        if (event->type() == QEvent::MouseButtonPress) TrackPressed(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (watched == ScrBar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ThumbPressed(static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::MouseMove:
            if (thumbDrag_) {
                thumbDrag_ = false;
                if (static_cast<QMouseEvent*>(event)->position().y() < thumbDragY_) view_->RowUp();
                else view_->RowDown();
            }
            return true;
        case QEvent::MouseButtonRelease:
            thumbDrag_ = false;
            return true;
        default:
            return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TBrowser::ThumbPressed(QMouseEvent* event)
{
    thumbDrag_ = true;
    thumbDragY_ = static_cast<int>(event->position().y());
}

void TBrowser::TrackPressed(QMouseEvent* event)
{
    if (event->position().y() < ScrBar->y()) view_->PageUp();
    else view_->PageDown();
}

void TBrowser::OpenPopup(int)
{
    PopupMenu1->popup(QCursor::pos());
}

void TBrowser::mAllClick()
{
    view_->SelectAll();
}

void TBrowser::mNoneClick()
{
    view_->SelectNone();
}

void TBrowser::mSortClick()
{
    if (building_) return;
    // A bubble sort of neighbours on the upper-cased file name, moving all three lists together.
    const bool descending = sortDirection_ == 0;
    std::vector<std::string> keys;
    for (const std::string& image : lists_.images) keys.push_back(UpperAscii(fs::path(image).filename().string()));
    const std::size_t n = keys.size();
    for (std::size_t pass = 0; pass + 1 < n; ++pass) {
        bool swapped = false;
        for (std::size_t i = 0; i + 1 < n - pass; ++i) {
            const bool outOfOrder = descending ? keys[i] < keys[i + 1] : keys[i + 1] < keys[i];
            if (!outOfOrder) continue;
            std::swap(keys[i], keys[i + 1]);
            std::swap(lists_.images[i], lists_.images[i + 1]);
            std::swap(lists_.thumbnails[i], lists_.thumbnails[i + 1]);
            std::swap(lists_.flags[i], lists_.flags[i + 1]);
            swapped = true;
        }
        if (!swapped) break;
    }
    sortDirection_ = descending ? 1 : 0;
    view_->topRow = 0;
    view_->rangeAnchor = -1;
    view_->Rebuild(true);
    SetThumb();
}

// ---- handing images to the editor and the shows ------------------------------------------

void TBrowser::OpenInEditor(const QStringList& images)
{
    for (const QString& image : images) main_.OpenImageFile(image);
    main_.UpdateMenuItems();
    if (BrowserOptions().AutoClose == 1) hide();
}

void TBrowser::CellDoubleClick(int index)
{
    if (index < 0 || index >= static_cast<int>(lists_.size())) return;
    const QString image = NameFromBytes(lists_.images[static_cast<std::size_t>(index)]);
    if (BrowserOptions().DoubleClick == 1) ShowOneImage(image, false);
    else OpenInEditor({image});
}

void TBrowser::FileListBox1DblClick()
{
    QListWidgetItem* item = FileListBox1->currentItem();
    if (!item) return;
    const QString image = item->data(Qt::UserRole).toString();
    if (BrowserOptions().DoubleClick == 1) ShowOneImage(image, true);
    else OpenInEditor({image});
}

void TBrowser::SpeedButton1Click()
{
    const QStringList images = SelectedFiles();
    if (images.isEmpty()) return;
    OpenInEditor(images);
}

void TBrowser::pmSorvaneClick()
{
    const int i = view_->popupIndex;
    if (i < 0 || i >= static_cast<int>(lists_.size())) return;
    OpenInEditor({NameFromBytes(lists_.images[static_cast<std::size_t>(i)])});
}

void TBrowser::mbPreviewClick()
{
    const int i = view_->popupIndex;
    if (i < 0 || i >= static_cast<int>(lists_.size())) return;
    ShowOneImage(NameFromBytes(lists_.images[static_cast<std::size_t>(i)]), true);
}

void TBrowser::ShowOneImage(const QString& image, bool fileListVariant)
{
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    hide();
    ShowPicture picture = LoadShowPicture(PathOf(image), screen.size(), BrowserOptions().FullScrHQ == 1,
                                          fileListVariant ? 0 : 1, main_.ScreenPaletteSize() == 256);
    if (picture.image) {
        TNewFullScr viewer(nullptr);
        viewer.setGeometry(screen);
        viewer.SetPicture(std::move(picture));
        ShowModal(viewer);
    }
    show();
}

void TBrowser::mViewFilesClick()
{
    const QStringList images = SelectedFiles();
    if (images.isEmpty()) return;
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    hide();
    {
        TSlideShow display(nullptr);
        display.setGeometry(screen);
        for (const QString& image : images) {
            ShowPicture picture = LoadShowPicture(PathOf(image), screen.size(), BrowserOptions().SlideShowHQ == 1, 0,
                                                  main_.ScreenPaletteSize() == 256);
            if (!picture.image) continue; // unreadable: skipped
            display.SetPicture(std::move(picture));
            display.Timer->setInterval(SlideSeconds(STime->text()) * 1000);
            if (SlideSeconds(STime->text()) > 0) display.Timer->start();
            ShowModal(display);
            display.Timer->stop();
            if (display.Stopped()) break;
        }
    }
    show();
}

void TBrowser::mBrowserOptionClick()
{
    TfBrowserOption dialog(this);
    ShowModal(dialog);
}

// ---- file operations ----------------------------------------------------------------------

QStringList TBrowser::SelectedOrPopup(bool popup, QStringList* thumbnails) const
{
    QStringList images;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const bool wanted = popup ? static_cast<int>(i) == view_->popupIndex : lists_.flags[i] == "1";
        if (!wanted || lists_.images[i].empty()) continue;
        images.push_back(NameFromBytes(lists_.images[i]));
        if (thumbnails) thumbnails->push_back(NameFromBytes(lists_.thumbnails[i]));
    }
    return images;
}

void TBrowser::CopyOrMove(bool move, bool popup)
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(popup, &thumbnails);
    if (images.isEmpty()) {
        if (!popup) ShowMessage(this, kNothingSelected);
        return;
    }
    // One line: a window title cannot break, and shows a line break as a box.
    QString title;
    if (popup) title = move ? QStringLiteral("移動先フォルダーの選択") : QStringLiteral("コピー先フォルダーの選択");
    else title = move ? QStringLiteral("画像の移動先フォルダーを選択") : QStringLiteral("画像のコピー先フォルダーを選択");
    title += move ? QStringLiteral("（サムネイルも同時に移動します）") : QStringLiteral("（サムネイルも同時にコピーします）");
    const QString target = BrowseForFolder(this, title);
    if (target.isEmpty()) return;
    const fs::path to = PathOf(target);
    QStringList kept;
    for (int i = 0; i < images.size(); ++i) {
        const fs::path image = PathOf(images[i]);
        const fs::path dest = to / image.filename();
        const FileOpResult done = move ? MoveNoReplace(image, dest) : CopyNoReplace(image, dest);
        if (done != FileOpResult::Done) {
            if (done == FileOpResult::Exists) kept.push_back(DisplayName(NameOf(image.filename())));
            continue;
        }
        const fs::path thumb = PathOf(thumbnails[i]);
        if (thumb.empty() || !IsOurThumbnailFile(thumb)) continue;
        const fs::path thumbDest = to / thumb.filename();
        if (move) MoveNoReplace(thumb, thumbDest);
        else CopyNoReplace(thumb, thumbDest);
    }
    if (!kept.isEmpty())
        ShowMessage(this, QStringLiteral("同じ名前のファイルがあるため、次の画像は%1しませんでした：\n")
                              .arg(move ? QStringLiteral("移動") : QStringLiteral("コピー")) +
                              kept.join(QLatin1Char('\n')));
    if (move && !popup) Relist();
}

void TBrowser::mCopyFilesClick() { CopyOrMove(false, false); }
void TBrowser::mMoveFilesClick() { CopyOrMove(true, false); }
void TBrowser::pmCopyClick() { CopyOrMove(false, true); }
void TBrowser::pmMoveClick() { CopyOrMove(true, true); }

// The question followed by the names of the files, as many as fit a screen, then how many more.
static QString DeleteQuestion(const QString& question, const QStringList& files)
{
    constexpr int kShown = 20;
    QStringList lines{question, QString()};
    for (int i = 0; i < files.size() && i < kShown; ++i)
        lines.push_back(DisplayName(NameOf(PathOf(files[i]).filename())));
    if (files.size() > kShown) lines.push_back(QStringLiteral("ほか %1 件").arg(files.size() - kShown));
    return lines.join(QLatin1Char('\n'));
}

void TBrowser::DeleteFiles(const QStringList& files, const QStringList& thumbnails, const QString& question)
{
    if (ShowMessage(this, question, kAppTitle, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) !=
        QMessageBox::Ok)
        return;
    const bool toTrash = BrowserOptions().DeleteMethod == 0;
    QStringList failures;
    const auto remove = [&](const fs::path& file) {
        std::string reason;
        bool done = false;
        if (toTrash) {
            done = trash_->MoveToTrash(file, reason);
        } else {
            std::error_code ec;
            done = fs::remove(file, ec);
            if (!done) reason = ec ? ec.message() : "ファイルが見つかりません";
        }
        if (!done)
            failures.push_back(DisplayName(NameOf(file.filename())) + QStringLiteral("：") +
                               QString::fromStdString(reason));
        return done;
    };
    // A thumbnail goes with its image only: a photo that stays keeps its thumbnail.
    const bool paired = thumbnails.size() == files.size();
    std::vector<bool> gone(static_cast<std::size_t>(files.size()), false);
    for (int i = 0; i < files.size(); ++i) gone[static_cast<std::size_t>(i)] = remove(PathOf(files[i]));
    for (int i = 0; i < thumbnails.size(); ++i) {
        const fs::path thumb = PathOf(thumbnails[i]);
        if (paired && !gone[static_cast<std::size_t>(i)]) continue;
        if (!thumb.empty() && IsOurThumbnailFile(thumb)) remove(thumb);
    }
    if (!failures.isEmpty())
        ShowMessage(this,
                    (toTrash ? QStringLiteral("次のファイルはごみ箱へ移動できませんでした：\n")
                             : QStringLiteral("次のファイルは削除できませんでした：\n")) +
                        failures.join(QLatin1Char('\n')),
                    kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
}

void TBrowser::mDeleteFilesClick()
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(false, &thumbnails);
    if (images.isEmpty()) {
        ShowMessage(this, kNothingSelected);
        return;
    }
    const QString question = BrowserOptions().DeleteMethod == 1
                                 ? QStringLiteral("%1個の画像を削除します").arg(images.size())
                                 : QStringLiteral("%1個の画像をごみ箱へ移動します").arg(images.size());
    DeleteFiles(images, thumbnails, DeleteQuestion(question, images));
    Relist();
}

void TBrowser::pmDeleteClick()
{
    if (building_) return;
    QStringList thumbnails;
    const QStringList images = SelectedOrPopup(true, &thumbnails);
    if (images.isEmpty()) return;
    if (BrowserOptions().DeleteMethod == 1) {
        // The file beside the image with its name and ".sam".
        thumbnails = {NameOf(ThumbnailPathBeside(PathOf(images.front())))};
        DeleteFiles(images, thumbnails, QStringLiteral("この画像を削除します"));
    } else {
        DeleteFiles(images, thumbnails, QStringLiteral("この画像をごみ箱へ移動します"));
    }
    Relist();
}

void TBrowser::mRenameClick()
{
    if (building_) return;
    const QStringList images = SelectedOrPopup(false, nullptr);
    if (images.isEmpty()) {
        ShowMessage(this, kNothingSelected);
        return;
    }
    QStringList thumbnails;
    SelectedOrPopup(false, &thumbnails);
    const fs::path folder = PathOf(folder_);
    for (int i = 0; i < images.size(); ++i) {
        const fs::path image = PathOf(images[i]);
        const TextAnswer answer =
            AskText(this, {QStringLiteral("ファイル名変更"), QStringLiteral("変更後のファイル名"),
                           DisplayName(NameOf(image.filename()))});
        if (!answer.accepted) continue;
        const std::string typed = BytesOfName(answer.text);
        if (!TypedNameRefusal(typed).empty()) continue;
        fs::path newName = fs::path(typed);
        newName.replace_extension(image.extension());
        if (RenameNoReplace(image, folder / newName) != FileOpResult::Done) continue;
        fs::path thumbName = fs::path(typed);
        thumbName.replace_extension(std::string(kThumbnailExtension));
        const fs::path thumb = PathOf(thumbnails[i]);
        // A folder only looked at gets no thumbnail from the cache.
        if (!listedWritten_ && thumb.parent_path() != folder) continue;
        if (!thumb.empty() && IsOurThumbnailFile(thumb)) RenameNoReplace(thumb, folder / thumbName);
    }
    Relist();
}

void TBrowser::mMakeFolderClick()
{
    const TextAnswer answer = AskText(this, {QStringLiteral("新規フォルダーの作成"), QStringLiteral("フォルダー名"), {}});
    if (!answer.accepted) return;
    const std::string typed = BytesOfName(answer.text);
    if (!TypedNameRefusal(typed).empty()) return;
    std::error_code ec;
    if (fs::create_directory(PathOf(folder_) / typed, ec)) RefreshFolderTree();
}

void TBrowser::mDeleteFolderClick(QObject* sender)
{
    // Only our own thumbnails: a ".sam" file of the user's stays.
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(PathOf(folder_), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        if (HasThumbnailExtension(p.filename().string()) && IsOurThumbnailFile(p)) found.push_back(p);
    }
    if (!sender) {
        for (const fs::path& p : found) fs::remove(p, ec);
        return;
    }
    const bool toTrash = BrowserOptions().DeleteMethod == 0;
    const QString question = toTrash ? QStringLiteral("%1個のサムネイルをごみ箱へ移動します").arg(found.size())
                                     : QStringLiteral("%1個のサムネイルを削除します").arg(found.size());
    if (ShowMessage(this, question, kAppTitle, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question) !=
        QMessageBox::Ok)
        return;
    int failed = 0;
    std::string reason, first; // the first failure's reason stands for all
    for (const fs::path& p : found) {
        if (toTrash ? trash_->MoveToTrash(p, reason) : fs::remove(p, ec)) continue;
        if (++failed == 1) first = reason;
    }
    if (failed > 0)
        ShowMessage(this,
                    QStringLiteral("%1個のサムネイルを%2できませんでした")
                        .arg(failed)
                        .arg(toTrash ? QStringLiteral("ごみ箱へ移動") : QStringLiteral("削除")) +
                        (toTrash ? QStringLiteral("\n") + QString::fromStdString(first) : QString()),
                    kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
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

// ---- batch, rename and catalogue ----------------------------------------------------------

void TBrowser::QuickRetouchClick(int mode)
{
    if (building_) return;
    OpenBatchJob(main_, SelectedFiles(), CurrentFolder(), mode, this);
    // A new output folder shows in the tree; the automatic correction leaves the tree as it was.
    if (mode != QuickRetouchCommands().front().mode) RefreshFolderTree();
}

void TBrowser::R2Click()
{
    if (building_) return;
    if (SerialRename(main_, SelectedFiles(), SelectedThumbnails(), CurrentFolder(), this)) Relist();
}

void TBrowser::mUprightClick()
{
    if (building_) return;
    const QStringList images = SelectedFiles();
    if (images.isEmpty()) {
        ShowMessage(this, kNothingSelected);
        return;
    }
    const JpegPartialBlocks partial =
        Settings().JpegLosslessTrim != 0 ? JpegPartialBlocks::Trim : JpegPartialBlocks::Refuse;
    QStringList kept;
    for (const QString& image : images)
        if (!UprightJpegFile(PathOf(image), partial).done) kept << QFileInfo(image).fileName();
    if (!kept.isEmpty())
        ShowMessage(this, QStringLiteral("次の画像は無劣化で回転情報を適用できなかったため、そのままです：\n") +
                              kept.join(QLatin1Char('\n')));
    RunBuild(); // the turned files get new thumbnails
}

void TBrowser::mMakeAlbumClick()
{
    if (building_) return;
    // Copied thumbnails must be current.
    if (BrowserOptions().RemakeSN == 0) RunBuild();
    MakeAlbum(main_, CurrentFolder(), this);
}
