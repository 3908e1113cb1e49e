/*
 * Asks for the settings of a picture catalogue, then writes its thumbnails and HTML page and opens
 * the page. Setup has to run before the user presses OK, as it supplies the source folder, the
 * folder of ready thumbnails and the progress window. Button1Click does the work in one pass:
 * check the input, collect the images, copy or make thumbnails, build and write the page, open it.
 * Failed checks and a page that can't be written leave the dialog open for another try.
 */
#include "browser/TAlbumForm.h"

#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/TfWaitMess.h"
#include "services/file_names.h"
#include "app/message_box.h"
#include "app/named_widget.h"
#include "browser/batch_commands.h"
#include "browser/batch_rules.h"
#include "browser/browser_settings.h"
#include "browser/catalogue_html.h"

namespace fs = std::filesystem;

namespace {

// The hourglass for as long as the scope lasts.
class BusyCursor {
public:
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when it is destroyed.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TAlbumForm::TAlbumForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AlbumForm"));
    setWindowTitle(tr("画像カタログの作成"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    int row = 0;
    SpeedButton1 = Named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(tr("カタログ格納先フォルダ"));
    grid->addWidget(SpeedButton1, row++, 0, 1, 3);
    StaticText1 = Named(new QLabel(this), "StaticText1");
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setMinimumWidth(380);
    grid->addWidget(StaticText1, row++, 0, 1, 3);
    grid->addWidget(new QLabel(tr("ここで指定したフォルダに、サムネイルとＨＴＭＬが作成されます"), this), row++, 0, 1,
                    3);
    grid->addWidget(new QLabel(tr("カタログファイル名"), this), row, 0);
    eFileName = Named(new QLineEdit(this), "eFileName");
    grid->addWidget(eFileName, row++, 1, 1, 2);
    grid->addWidget(new QLabel(tr("カタログタイトル"), this), row, 0);
    eTitle = Named(new QLineEdit(this), "eTitle");
    grid->addWidget(eTitle, row++, 1, 1, 2);
    grid->addWidget(new QLabel(tr("サムネイルの列数"), this), row, 0);
    Edit1 = Named(new QSpinBox(this), "Edit1");
    Edit1->setRange(1, 99);
    Edit1->setValue(5);
    grid->addWidget(Edit1, row++, 1);
    grid->addWidget(new QLabel(tr("サムネイルの大きさ（ピクセル）"), this), row, 0);
    // Free text, turned into a number by BatchFieldValue when OK is pressed, and only if
    // thumbnails are made anew.
    Edit2 = Named(new QLineEdit(QStringLiteral("100"), this), "Edit2");
    Edit2->setMaximumWidth(80);
    grid->addWidget(Edit2, row++, 1);
    RadioButton1 =
        Named(new QRadioButton(tr("元画像へのハイパーリンクは行わない （カタログ一覧のみ）"), this), "RadioButton1");
    RadioButton1->setChecked(true);
    grid->addWidget(RadioButton1, row++, 0, 1, 3);
    RadioButton2 =
        Named(new QRadioButton(tr("元画像へのハイパーリンクを挿入する （一覧＋元画像表示）"), this), "RadioButton2");
    grid->addWidget(RadioButton2, row++, 0, 1, 3);
    CheckBox1 = Named(new QCheckBox(tr("ハイパーリンクへのパス情報を出力しない"), this), "CheckBox1");
    // RadioButton1 was checked before its signal was connected, so RadioButton1Click has not run
    // and the box is disabled by hand.
    CheckBox1->setEnabled(false);
    grid->addWidget(CheckBox1, row++, 0, 1, 3);
    grid->addWidget(new QLabel(tr("ホームページなどで利用する場合に指定します（同じフォルダに元画像が必要）"), this),
                    row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = Named(new QPushButton(tr("ＯＫ"), this), "Button1");
    Button2 = Named(new QPushButton(tr("キャンセル"), this), "Button2");
    for (QPushButton* b : {Button1, Button2}) {
        // Keeps QDialog from choosing a button for the Enter key by focus; FormKeyDown maps the
        // key to Button1Click.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, row++, 0, 1, 3);

    // The size matters only when thumbnails are remade. The setting is read once, when the dialog
    // is built.
    Edit2->setEnabled(BrowserOptions().RemakeSN == 1);

    connect(SpeedButton1, &QToolButton::clicked, this, &TAlbumForm::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TAlbumForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TAlbumForm::Button2Click);
    // Arrow keys move the choice without a click, so the check box follows the state itself.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        // The signal also comes when a button is switched off, so only the one switched on acts.
        if (on) RadioButton1Click();
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) RadioButton2Click();
    });
}

// The catalogue goes into the source folder unless the user picks another. An empty
// thumbnailFolder means ready thumbnails are looked up by the source folder instead, and wait may
// be null, in which case no progress is shown.
void TAlbumForm::Setup(const QString& sourceFolder, const QString& thumbnailFolder, TfWaitMess* wait)
{
    sourceFolder_ = sourceFolder;
    thumbnailFolder_ = thumbnailFolder;
    wait_ = wait;
    SetCatalogueFolder(sourceFolder);
}

void TAlbumForm::SetCatalogueFolder(const QString& folder)
{
    // The folder is kept as given for building paths; the label gets the display form.
    catalogueFolder_ = folder;
    StaticText1->setText(DisplayName(folder));
}

void TAlbumForm::RadioButton1Click()
{
    // Disabling does not clear the tick, so it is still there when RadioButton2 is chosen again.
    CheckBox1->setEnabled(false);
}

void TAlbumForm::RadioButton2Click()
{
    CheckBox1->setEnabled(true);
}

void TAlbumForm::SpeedButton1Click()
{
    // The result is stored even if empty; Button1Click then asks for a folder.
    SetCatalogueFolder(PickFolder(this, tr("画像カタログの格納フォルダ")));
}

void TAlbumForm::Button1Click()
{
    if (catalogueFolder_.isEmpty()) {
        ShowMessage(this, tr("格納先のフォルダが指定されていません"), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The name is checked in the form CataloguePageName returns, and before any file is written.
    const std::string pageName = CataloguePageName(BytesOfName(eFileName->text()));
    if (pageName.empty()) {
        ShowMessage(this, tr("カタログのファイル名が指定されていません"), kAppTitle, QMessageBox::Ok,
                    QMessageBox::Warning);
        return;
    }
    // BytesOfName gives the paths as file name bytes; NameFromBytes goes the other way for
    // pageFile_ below.
    const fs::path source(BytesOfName(sourceFolder_)), catalogue(BytesOfName(catalogueFolder_));
    const fs::path page = catalogue / pageName;
    {
        // The scope ends before done(), so the normal cursor is back when the dialog closes.
        BusyCursor busy;
        const BrowserSettings& options = BrowserOptions();
        const std::vector<fs::path> images = CollectCatalogueImages(source, options.EnableFile);
        std::vector<CatalogueItem> items;
        // At 0, ready thumbnails are copied, from the cache folder if Setup got one and otherwise
        // by way of the source folder. Any other value makes them from the images, in the size
        // typed in Edit2.
        if (options.RemakeSN == 0) {
            items = thumbnailFolder_.isEmpty()
                        ? CopyMadeThumbnails(images, source, catalogue)
                        : CopyCachedThumbnails(images, fs::path(BytesOfName(thumbnailFolder_)), catalogue);
        } else {
            // The total is the number of images, and the callback given to MakeCatalogueThumbnails
            // advances the window towards it.
            if (wait_) wait_->Open(tr("サムネイル作成中"), static_cast<int>(images.size()));
            items = MakeCatalogueThumbnails(images, catalogue, BatchFieldValue(Edit2->text().toStdString()),
                                            BatchFallbackDecoder(), [this] {
                                                if (wait_) wait_->Advance();
                                            });
            if (wait_) wait_->Finish();
        }
        CatalogueOptions o;
        o.title = eTitle->text().toStdString();
        o.columns = Edit1->value();
        o.links = RadioButton2->isChecked();
        o.nameOnly = CheckBox1->isChecked();
        // By now the thumbnail step has already run, so a failure here does not undo its files.
        if (!WriteCataloguePage(page, BuildCataloguePage(items, o))) {
            // The message box needs the normal cursor. The hourglass is set again afterwards
            // because the destructor of busy restores once more on the way out.
            QApplication::restoreOverrideCursor();
            ShowMessage(this, tr("ＨＴＭＬファイルを作成できません"), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        // Set only after the page has been written, so a failed write leaves the former value.
        pageFile_ = NameFromBytes(page.string());
        // A page that can't be opened still counts as success: after the message the dialog closes
        // as accepted.
        if (!OpenPage(pageFile_)) {
            // The page is written; the user learns that it must be opened by hand.
            QApplication::restoreOverrideCursor();
            ShowMessage(this, tr("ＨＴＭＬファイルを開けません"), kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    done(QDialog::Accepted);
}

void TAlbumForm::FormKeyDown(QKeyEvent* event)
{
    // Return and the keypad's Enter are separate key codes. Keys not handled here go on to
    // QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Button1Click();
    else if (event->key() == Qt::Key_Escape) Button2Click();
    else QDialog::keyPressEvent(event);
}
