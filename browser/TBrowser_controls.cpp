// The image browser's controls: the folder column, the thumbnail area with its paging bar, the
// tool bar and the menus.

#include "browser/TBrowser.h"

#include <functional>

#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "browser/CImageView.h"
#include "browser/batch_commands.h"

namespace {

// A paging button: triangles pointing up or down, with a bar for the first and last page.
class PagingButton : public QToolButton {
public:
    // The kind picks the drawing: one triangle for a row, two for a page, a triangle against a bar
    // for either end.
    enum Kind { Row, Page, End };
    PagingButton(QWidget* parent, Kind kind, bool up) : QToolButton(parent), kind_(kind), up_(up)
    {
        // The size is fixed at 16 by 16 because the drawing below uses absolute coordinates in
        // that square; it also equals the width of Panel1.
        setFixedSize(16, 16);
        setAutoRaise(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints the button's frame and its hover and pressed states first. The
        // button has no icon or text, so the triangles drawn afterwards cover nothing.
        QToolButton::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
        // y is the top edge of a triangle 4 high and 10 wide, from x = 3 to 13 with its tip in the
        // middle at 8. The tip lies at y when pointing up and at y + 4 when pointing down.
        const auto triangle = [&](int y) {
            const QPointF up[] = {{8, double(y)}, {3, double(y) + 4}, {13, double(y) + 4}};
            const QPointF down[] = {{8, double(y) + 4}, {3, double(y)}, {13, double(y)}};
            p.drawPolygon(up_ ? up : down, 3);
        };
        // The offsets centre the drawing in the 16 pixels. Row fills 6 to 10; Page fills 3 to 7
        // and 9 to 13. End has its bar at 3 to 5 above a triangle at 7 to 11 when pointing up, and
        // a triangle at 4 to 8 above a bar at 10 to 12 when pointing down.
        switch (kind_) {
        case Row: triangle(6); break;
        case Page:
            triangle(3);
            triangle(9);
            break;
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
    // label is what the drive box shows; root is the path kept as the item's data and passed to
    // SetCurrentFolder when the entry is chosen.
    QString label, root;
};
std::vector<Volume> UserVolumes()
{
    // The root entry does not depend on the mounted volumes, so the drive box has an entry even
    // when no medium is mounted.
    std::vector<Volume> volumes{{QStringLiteral("/"), QStringLiteral("/")}};
    volumes.push_back({TBrowser::tr("ホーム (%1)").arg(QDir::homePath()), QDir::homePath()});
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        const QString root = s.rootPath();
        // Mounts elsewhere, such as /boot or /proc, are left out. The prefixes end in a slash, so
        // a volume mounted on /mnt itself does not match, while one on /mnt/data does.
        if (!(root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")) ||
              root.startsWith(QLatin1String("/mnt/"))))
            continue;
        // A volume named DISK and mounted on /media/DISK is labelled "DISK (/media/DISK)"; without
        // a display name the path takes the name's place.
        const QString name = s.displayName().isEmpty() ? root : s.displayName();
        volumes.push_back({QStringLiteral("%1 (%2)").arg(name, root), root});
    }
    return volumes;
}

} // namespace

// Makes a button, appends it to ToolBar1 and files it under its name for ToolButton(). ToolBar1
// must exist already, and the order of the calls is the order on the bar. The click is left for
// the caller to connect.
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
    // Passing this as the context ends the connection together with the browser. The handlers take
    // no argument, so the checked flag of clicked is dropped.
    const auto bind = [this](QToolButton* b, auto handler) { connect(b, &QToolButton::clicked, this, handler); };
    bind(Tool("SpeedButton14", tr("新規フォルダを作成"), S::SP_FileDialogNewFolder), [this] { mMakeFolderClick(); });
    bind(Tool("SpeedButton2", tr("サムネイルの作成／更新／表示"), S::SP_BrowserReload),
         [this] { SpeedButton2Click(); });
    QToolButton* stop = Tool("SpeedButton11", tr("サムネイル作成中止"), S::SP_BrowserStop);
    // There is nothing to abort at the start, so the button begins disabled. SpeedButton21 on the
    // job panel calls the same handler.
    stop->setEnabled(false);
    bind(stop, [this] { SpeedButton11Click(); });
    bind(Tool("SpeedButton10", tr("名前順ソート切替え"), S::SP_ArrowDown), [this] { mSortClick(); });
    bind(Tool("SpeedButton1", tr("選択した画像をSorvaneで開く"), S::SP_DialogOpenButton),
         [this] { SpeedButton1Click(); });
    auto* label = new QLabel(tr("ｽﾗｲﾄﾞｼｮｰ切替時間"), ToolBar1);
    label->setObjectName(QStringLiteral("StaticText1"));
    ToolBar1->addWidget(label);
    STime = new QLineEdit(QStringLiteral("10"), ToolBar1);
    STime->setObjectName(QStringLiteral("STime"));
    STime->setToolTip(tr("スライドショーの切替時間を秒で指定"));
    // Three characters limit the time to 999 seconds. There is no validator: SlideSeconds takes
    // the leading digits and ignores what follows them.
    STime->setMaxLength(3);
    STime->setFixedWidth(32);
    ToolBar1->addWidget(STime);
    bind(Tool("SpeedButton9", tr("選択した画像をスライドショー"), S::SP_MediaPlay), [this] { mViewFilesClick(); });
    bind(Tool("SpeedButton3", tr("選択した画像をコピー"), S::SP_DialogSaveButton), [this] { mCopyFilesClick(); });
    bind(Tool("SpeedButton5", tr("選択した画像を移動"), S::SP_ArrowRight), [this] { mMoveFilesClick(); });
    bind(Tool("SpeedButton12", tr("選択した画像の名前を変更"), S::SP_FileDialogContentsView),
         [this] { mRenameClick(); });
    bind(Tool("SpeedButton6", tr("選択した画像を削除"), S::SP_TrashIcon), [this] { mDeleteFilesClick(); });
    bind(Tool("SpeedButton7", tr("全ての画像を選択"), S::SP_DialogApplyButton), [this] { mAllClick(); });
    bind(Tool("SpeedButton8", tr("選択を解除"), S::SP_DialogCancelButton), [this] { mNoneClick(); });
    bind(Tool("SpeedButton13", tr("ＨＴＭＬ画像カタログを作成"), S::SP_FileDialogDetailedView),
         [this] { mMakeAlbumClick(); });
}

void TBrowser::BuildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Adds one item to a menu and files its action under its name for Action(). A null shortcut
    // leaves the item without a key. Menu bar and popup items share the one table, so their names
    // must differ, as mCopyFiles and pmCopy do.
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
    QMenu* folder = bar->addMenu(tr("ﾌｫﾙﾀﾞｰ(&D)"));
    // F4 runs the build as the toolbar button does.
    item(folder, "N1", tr("ﾌｫﾙﾀﾞｰ内画像のｻﾑﾈｲﾙを作成／更新／表示(&S)"), "F4", [this] { SpeedButton2Click(); });
    // The handler wants the action that sent it. The lambda is made before item() returns that
    // action, so it looks it up by name at the time of the click.
    item(folder, "mDeleteFolder", tr("ﾌｫﾙﾀﾞｰ内のｻﾑﾈｲﾙを削除(&D)"), nullptr,
         [this] { mDeleteFolderClick(actions_.value(QStringLiteral("mDeleteFolder"))); });
    item(folder, "mMakeAlbum", tr("ﾌｫﾙﾀﾞｰ内の画像ｶﾀﾛｸﾞを作成(&C)"), nullptr, [this] { mMakeAlbumClick(); });
    item(folder, "mMakeFolder", tr("ｻﾌﾞﾌｫﾙﾀﾞｰを作成(&N)"), nullptr, [this] { mMakeFolderClick(); });
    QMenu* file = bar->addMenu(tr("ﾌｧｲﾙ(&F)"));
    item(file, "mSorvane", tr("選択された画像をSorvaneで開く(&P)"), "F2", [this] { SpeedButton1Click(); });
    item(file, "mViewFiles", tr("選択された画像をｽﾗｲﾄﾞｼｮｰ表示(&V)"), "F3", [this] { mViewFilesClick(); });
    item(file, "mCopyFiles", tr("選択された画像をｺﾋﾟｰ(&C)"), "Ctrl+C", [this] { mCopyFilesClick(); });
    item(file, "mMoveFiles", tr("選択された画像を移動(&M)"), "Ctrl+X", [this] { mMoveFilesClick(); });
    item(file, "mDeleteFiles", tr("選択された画像を削除(&D)"), "Del", [this] { mDeleteFilesClick(); });
    item(file, "mRename", tr("選択された画像をﾘﾈｰﾑ(&N)"), "Ctrl+N", [this] { mRenameClick(); });
    item(file, "R2", tr("選択された画像を連番化(&R)"), "Ctrl+R", [this] { R2Click(); });
    item(file, "mUpright", tr("選択された画像に回転情報を適用(&O)"), nullptr, [this] { mUprightClick(); });
    QMenu* select = bar->addMenu(tr("選択(&S)"));
    item(select, "mAll", tr("全画像を選択(&A)"), "F5", [this] { mAllClick(); });
    item(select, "mNone", tr("選択を解除(&R)"), "F6", [this] { mNoneClick(); });
    QMenu* show = bar->addMenu(tr("表示(&V)"));
    item(show, "mSort", tr("名前順ｿｰﾄ正逆反転(&S)"), nullptr, [this] { mSortClick(); });
    QMenu* batch = bar->addMenu(tr("一括処理(&B)"));
    batch->setObjectName(QStringLiteral("BatchMenu"));
    // The items come from the command table, so a new entry there appears here without further
    // code. Captions are translated in the table's own context, "batch_commands", and the mode is
    // copied for the lambda to keep.
    for (const QuickRetouchCommand& c : QuickRetouchCommands()) {
        const int mode = c.mode;
        item(batch, c.name, QCoreApplication::translate("batch_commands", c.caption), nullptr,
             [this, mode] { QuickRetouchClick(mode); });
    }
    QMenu* options = bar->addMenu(tr("動作環境(&O)"));
    item(options, "mBrowserOption", tr("ﾌﾞﾗｳｻﾞ設定(&B)"), nullptr, [this] { mBrowserOptionClick(); });

    // This menu hangs on no menu bar and is opened over a cell. Its items act on the view's
    // popupIndex instead of the selection, and they carry no shortcuts, because a key press has no
    // such cell.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    item(PopupMenu1, "pmSorvane", tr("Sorvaneで開く"), nullptr, [this] { pmSorvaneClick(); });
    item(PopupMenu1, "mbPreview", tr("全画面表示"), nullptr, [this] { mbPreviewClick(); });
    PopupMenu1->addSeparator();
    item(PopupMenu1, "pmCopy", tr("ｺﾋﾟｰ"), nullptr, [this] { pmCopyClick(); });
    item(PopupMenu1, "pmMove", tr("移動"), nullptr, [this] { pmMoveClick(); });
    item(PopupMenu1, "pmDelete", tr("削除"), nullptr, [this] { pmDeleteClick(); });
}

void TBrowser::BuildColumns()
{
    // Builds the folder column on the left and the thumbnail area with its paging bar on the
    // right, then connects the folder controls at the end, when the widgets and the model they use
    // exist.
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
    // The box asks for room for six characters instead of its longest label; otherwise a long
    // mount path would force the whole folder column wider.
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveComboBox1->setMinimumContentsLength(6);
    columnLayout->addWidget(DriveComboBox1);
    Splitter2 = new QSplitter(Qt::Vertical, column);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    columnLayout->addWidget(Splitter2, 1);
    folders_ = new QFileSystemModel(this);
    // The tree lists folders only, without "." and "..". Since the model is read-only, folders
    // cannot be renamed or dropped in the tree; changes go through the menu commands.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(Splitter2);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(folders_);
    // Column 0 is the name; the remaining columns, such as size and date, would not fit this
    // narrow tree.
    for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    // The tree fills in as the model lists the folders: keep the current folder in view.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
        // The model loads folders in the background, and rows arriving above the current one push
        // it out of sight. An invalid index means that no folder is current yet, so there is
        // nothing to scroll to.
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
    // Adds a row with a caption on the left and a red number on the right, starting at 0, and
    // returns the number's label so that it can be updated later.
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
    StaticText3 = counter(tr("選択された画像"), "StaticText3");
    StaticText5 = counter(tr("表示中の全画像"), "StaticText5");
    // Height is shared 3 to 2 between the tree and the file list when the window grows.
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
    // StrongFocus lets the thumbnail area take the keyboard by click as well as by Tab; a plain
    // QWidget would accept neither.
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    panelLayout->addWidget(ScrollBox1);
    // The events of ScrollBox1, and of ScrArea and ScrBar below, pass through
    // TBrowser::eventFilter, which lets plain widgets serve here without classes of their own.
    ScrollBox1->installEventFilter(this);
    rightLayout->addWidget(ImagePanel, 1);

    // The job panel is a child of ImagePanel but not part of its layout, so it floats over the
    // thumbnails and takes no room from them. The filled background keeps them from showing
    // through.
    JobPanel = new QFrame(ImagePanel);
    JobPanel->setObjectName(QStringLiteral("JobPanel"));
    JobPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    JobPanel->setAutoFillBackground(true);
    JobPanel->setFixedSize(120, 160);
    auto* header = new QLabel(tr("処理中画像"), JobPanel);
    header->setGeometry(2, 2, 116, 20);
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("color: white; background: blue;"));
    JobPicture = new QLabel(JobPanel);
    JobPicture->setObjectName(QStringLiteral("JobPicture"));
    // The parts are placed by hand in the fixed 120 by 160 panel: heading from 2 to 22, picture
    // from 28 to 128, button from 132 to 154. A change of one height has to move the parts below
    // it.
    JobPicture->setGeometry(10, 28, 100, 100);
    JobPicture->setAlignment(Qt::AlignCenter);
    SpeedButton21 = new QToolButton(JobPanel);
    SpeedButton21->setObjectName(QStringLiteral("SpeedButton21"));
    SpeedButton21->setText(tr("作成中断"));
    SpeedButton21->setGeometry(20, 132, 80, 22);
    connect(SpeedButton21, &QToolButton::clicked, this, [this] { SpeedButton11Click(); });
    JobPanel->hide();

    Panel1 = new QWidget(right);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(16);
    auto* pager = new QVBoxLayout(Panel1);
    pager->setContentsMargins(0, 0, 0, 0);
    pager->setSpacing(0);
    // step names the CImageView method that a click runs. view_ is read at the click and not here,
    // so the view may be made or replaced after the buttons. The get() is needed because
    // unique_ptr has no ->* operator.
    const auto pagingButton = [&](const char* name, const QString& hint, PagingButton::Kind kind, bool up,
                                  bool (CImageView::*step)()) {
        auto* b = new PagingButton(Panel1, kind, up);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, [this, step] { (view_.get()->*step)(); });
        pager->addWidget(b);
        toolButtons_.insert(b->objectName(), b);
    };
    pagingButton("SpeedButton15", tr("１頁目を表示"), PagingButton::End, true, &CImageView::FirstPage);
    pagingButton("SpeedButton16", tr("１頁戻る"), PagingButton::Page, true, &CImageView::PageUp);
    pagingButton("SpeedButton17", tr("１行戻る"), PagingButton::Row, true, &CImageView::RowUp);
    // The track stands between the backward and forward buttons, and its stretch of 1 gives it the
    // height they leave. ScrBar is its child without a layout, so the thumb's place and size must
    // be set by code, as SetThumb does.
    ScrArea = new QWidget(Panel1);
    ScrArea->setObjectName(QStringLiteral("ScrArea"));
    ScrArea->setAutoFillBackground(true);
    // The palette is copied and changed for the track alone, which sets it apart from the buttons
    // in the colours of the current theme.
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
    pagingButton("SpeedButton20", tr("１行進む"), PagingButton::Row, false, &CImageView::RowDown);
    pagingButton("SpeedButton19", tr("１頁進む"), PagingButton::Page, false, &CImageView::PageDown);
    pagingButton("SpeedButton18", tr("最終頁を表示"), PagingButton::End, false, &CImageView::LastPage);
    rightLayout->addWidget(Panel1);

    // The order matters: it makes the folder column index 0 and the thumbnail area index 1, which
    // the sizes and the stretch factor below refer to. With the stretch on index 1, a wider window
    // gives its extra width to the thumbnails.
    Splitter1->addWidget(column);
    Splitter1->addWidget(right);
    Splitter1->setSizes({133, 489});
    Splitter1->setStretchFactor(1, 1);

    // activated comes from a choice by the user and not from setCurrentIndex, so SetCurrentFolder
    // can set the box without being called again from here.
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int index) { SetCurrentFolder(DriveComboBox1->itemData(index).toString()); });
    // A click counts even on the folder that is already current, which currentChanged below does
    // not report; this is how a folder can be chosen a second time.
    connect(DirectoryListBox1, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        folder_ = folders_->filePath(index);
        FolderChanged();
    });
    connect(DirectoryListBox1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        folder_ = folders_->filePath(index);
        FolderChanged();
    });
    // This catches moves with the keyboard. It must come after setModel, which gives the tree a
    // new selection model.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // Code that sets folder_ first and moves the tree afterwards stops here, so it
                // does not start a second FolderChanged(). An invalid index leaves the folder as
                // it was.
                if (!index.isValid() || folders_->filePath(index) == folder_) return;
                folder_ = folders_->filePath(index);
                FolderChanged();
            });
    // The item in the signal is not passed on: the double-click has already made it current, and
    // the handler asks the list for its current item.
    connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { FileListBox1DblClick(); });
}
