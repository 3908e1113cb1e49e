/*
 * Builds the batch window and runs its jobs. SetupJob stores the file list, the folders and the
 * mode and shows the settings panel of that mode; it has to come before a run, as a new window has
 * an empty list and mode 0. OKButtonClick then turns the controls into a BatchJob, works out every
 * output path before writing anything, and hands the images one at a time to RunBatchFile. The run
 * stays inside that click handler and lets events in between images, so other handlers can run in
 * the middle of it; running_ and abort_ are how they and the loop talk.
 */
#include "browser/TBatchJobForm.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"
#include "services/file_names.h"
#include "app/message_box.h"
#include "app/named_widget.h"
#include "services/settings_store.h"
#include "browser/batch_commands.h"

namespace fs = std::filesystem;

namespace {

// Widgets here sit at fixed coordinates; the parent owns the label, so callers may drop the
// returned pointer.
QLabel* Caption(QWidget* parent, const QString& text, QRect where)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(where);
    return label;
}

// A read-only field: a sunken static text.
QLabel* Field(QWidget* parent, const char* name, QRect where)
{
    auto* label = Named(new QLabel(parent), name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(where);
    // A file or folder name that happens to contain markup, such as "<b>", is shown as it stands
    // and not rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// "###": zero shows as nothing.
QString Count(int n)
{
    return n == 0 ? QString() : QString::number(n);
}

// Starts hidden, since SetupJob decides which frame is seen. The size fits the 444 by 154 Panel:
// placed at (4, 28) a frame ends at 440 and 150.
QFrame* ModeFrame(QWidget* parent, const char* name, QPoint at)
{
    auto* frame = Named(new QFrame(parent), name);
    frame->setGeometry(QRect(at, QSize(436, 122)));
    frame->hide();
    return frame;
}

// The second item, the milder plus step, is chosen at first, so an untouched panel gives a
// levelItem of 1.
RadioGroup* FourSteps(QFrame* panel, const char* name, const QString& title, const QStringList& items)
{
    auto* group = Named(new RadioGroup(title, items, panel, 2), name);
    group->SetItemIndex(1);
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(group);
    box->addStretch();
    return group;
}

// Files are reached through the stored name, never through the DisplayName text put in the labels.
fs::path PathOf(const QString& name)
{
    return fs::path(BytesOfName(name));
}

// Asks about the name itself without following links, so a symbolic link whose target is gone
// still counts as taken. A status that cannot be read answers false.
bool Taken(const fs::path& file)
{
    std::error_code ec;
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

} // namespace

// Every child has this window or one of its frames as parent, so Qt deletes them all with it. The
// choices set here are the defaults of a job; SetupJob does not reset them.
TBatchJobForm::TBatchJobForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BatchJobForm"));
    setWindowTitle(tr("選択された画像の一括処理"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(460, 375);

    constexpr int kLabelWidth = 150, kValueLeft = 160, kValueWidth = 292;
    Caption(this, tr("処理内容"), {8, 8, kLabelWidth, 20});
    JobName = Field(this, "JobName", {kValueLeft, 8, kValueWidth, 20});
    Caption(this, tr("処理対象フォルダ"), {8, 32, kLabelWidth, 20});
    SourceFolder = Field(this, "SourceFolder", {kValueLeft, 32, kValueWidth, 20});
    Caption(this, tr("処理対象画像数"), {8, 56, kLabelWidth, 20});
    FileCount = Field(this, "FileCount", {kValueLeft, 56, 80, 20});
    FileCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Caption(this, tr("処理後画像格納フォルダ"), {8, 80, kLabelWidth, 20});
    TergetFolder = Field(this, "TergetFolder", {kValueLeft, 80, kValueWidth, 20});

    Caption(this, tr("一括処理方法の設定エリア"), {8, 104, 300, 18});
    Panel = Named(new QFrame(this), "Panel");
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setGeometry(8, 122, 444, 154);
    PanelCaption = Named(new QLabel(Panel), "PanelCaption");
    // Covers almost the whole panel. The mode frames are made later and so lie above it, and
    // SetupJob gives it text only for modes without a frame.
    PanelCaption->setGeometry(2, 2, 440, 150);
    PanelCaption->setAlignment(Qt::AlignCenter);

    // Mode 2: rotation or flip.
    Panel_Mode2 = ModeFrame(Panel, "Panel_Mode2", {1, 20});
    {
        // The position of an item is the value JobFromControls stores as rotationItem, so
        // reordering the texts changes what a job does without any compile error.
        RadioGroup1 = Named(new RadioGroup(tr("回転／反転の方法"),
                                           {tr("時計回りに９０°回転"), tr("反時計回りに９０度回転"), tr("１８０°回転"),
                                            tr("左右反転"), tr("上下反転")},
                                           Panel_Mode2, 2),
                            "RadioGroup1");
        RadioGroup1->SetItemIndex(0);
        auto* box = new QVBoxLayout(Panel_Mode2);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(RadioGroup1);
        box->addStretch();
    }
    // Mode 3: resize.
    Panel_Mode3 = ModeFrame(Panel, "Panel_Mode3", {4, 28});
    {
        // The item's position becomes resizeWay, so the order matters here as well.
        RadioGroup2 = Named(new RadioGroup(tr("大きさの揃え方"),
                                           {tr("縦の長さを揃える（縦横比固定）"), tr("横の長さを揃える（縦横比固定）"),
                                            tr("縦横とも同じ大きさに揃える"), tr("縦横のうち長辺を指定寸法にする"),
                                            tr("一定比率（％で指定）")},
                                           Panel_Mode3, 2),
                            "RadioGroup2");
        RadioGroup2->SetItemIndex(0);
        auto* box = new QVBoxLayout(Panel_Mode3);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(4);
        box->addWidget(RadioGroup2);
        auto* row = new QHBoxLayout;
        // Each call appends a caption and its field to the row, so the order of the calls is the
        // order from left to right. All four fields stay enabled whichever way is chosen; the
        // check of the values waits until OKButtonClick.
        auto edit = [this, row](const char* name, const QString& label) {
            row->addWidget(new QLabel(label, Panel_Mode3));
            auto* e = Named(new QLineEdit(Panel_Mode3), name);
            e->setMaximumWidth(64);
            row->addWidget(e);
            return e;
        };
        Edit1 = edit("Edit1", tr("縦"));
        Edit2 = edit("Edit2", tr("横"));
        Edit3 = edit("Edit3", tr("長辺"));
        Edit4 = edit("Edit4", tr("寸法比"));
        row->addStretch();
        box->addLayout(row);
        box->addStretch();
    }
    // Mode 4: file-format conversion.
    Panel_Mode4 = ModeFrame(Panel, "Panel_Mode4", {4, 28});
    {
        // The item's position becomes formatItem; a new format has to keep the places of the
        // present ones.
        RadioGroup3 = Named(new RadioGroup(tr("変換後の画像ファイル形式"),
                                           {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("BITMAP (*.bmp)"),
                                            QStringLiteral("TIFF (*.tif)"), QStringLiteral("PNG (*.png)"),
                                            QStringLiteral("WebP (*.webp)"), QStringLiteral("JPEG XL (*.jxl)")},
                                           Panel_Mode4, 2),
                            "RadioGroup3");
        RadioGroup3->SetItemIndex(0);
        auto* box = new QVBoxLayout(Panel_Mode4);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(RadioGroup3);
        box->addStretch();
    }
    // Mode 5: colour correction.
    Panel_Mode5 = ModeFrame(Panel, "Panel_Mode5", {4, 28});
    {
        auto* group = new QGroupBox(tr("色調整方法"), Panel_Mode5);
        auto* grid = new QGridLayout(group);
        CheckBox1 = Named(new QCheckBox(tr("青み"), group), "CheckBox1");
        CheckBox2 = Named(new QCheckBox(tr("黄色"), group), "CheckBox2");
        CheckBox3 = Named(new QCheckBox(tr("赤み"), group), "CheckBox3");
        CheckBox4 = Named(new QCheckBox(tr("緑"), group), "CheckBox4");
        grid->addWidget(CheckBox1, 0, 0);
        grid->addWidget(CheckBox2, 0, 1);
        grid->addWidget(CheckBox3, 0, 2);
        grid->addWidget(CheckBox4, 0, 3);
        grid->addWidget(new QLabel(tr("補正幅"), group), 1, 0);
        TrackBar1 = Named(new QSlider(Qt::Horizontal, group), "TrackBar1");
        // The slider's value goes into correctionWidth unscaled, so a job always gets 1 to 16, and
        // 8 if it is not moved.
        TrackBar1->setRange(1, 16);
        TrackBar1->setValue(8);
        TrackBar1->setPageStep(2);
        grid->addWidget(TrackBar1, 1, 1, 1, 3);
        grid->addWidget(new QLabel(tr("上記の調整はバリエーションによる色補正に準じています"), group), 2, 0, 1, 4);
        auto* box = new QVBoxLayout(Panel_Mode5);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(group);
        box->addStretch();
    }
    // Modes 6 to 9: the four-step levels.
    Panel_Mode6 = ModeFrame(Panel, "Panel_Mode6", {4, 28});
    RadioGroup4 =
        FourSteps(Panel_Mode6, "RadioGroup4", tr("ガンマ補正量"),
                  {tr("＋＋ （もっと明るく）"), tr("＋   （明るく）"), tr("－   （暗く）"), tr("－－ （もっと暗く）")});
    Panel_Mode7 = ModeFrame(Panel, "Panel_Mode7", {4, 28});
    RadioGroup5 = FourSteps(Panel_Mode7, "RadioGroup5", tr("彩度調整量"),
                            {tr("＋＋ （もっと鮮やかに）"), tr("＋   （鮮やかに）"), tr("－   （くすませる）"),
                             tr("－－ （もっとくすませる）")});
    Panel_Mode8 = ModeFrame(Panel, "Panel_Mode8", {4, 28});
    RadioGroup6 =
        FourSteps(Panel_Mode8, "RadioGroup6", tr("輝度調整量"),
                  {tr("＋＋ （もっと明るく）"), tr("＋   （明るく）"), tr("－   （暗く）"), tr("－－ （もっと暗く）")});
    Panel_Mode9 = ModeFrame(Panel, "Panel_Mode9", {4, 28});
    RadioGroup7 = FourSteps(Panel_Mode9, "RadioGroup7", tr("コントラスト調整量"),
                            {tr("＋＋ （もっとくっきり）"), tr("＋   （くっきり）"), tr("－   （ぼんやり）"),
                             tr("－－ （もっとぼんやり）")});

    Button1 = Named(new QPushButton(tr("格納先変更"), this), "Button1");
    Button1->setGeometry(8, 284, 104, 26);
    AbortButton = Named(new QPushButton(tr("一括処理中止"), this), "AbortButton");
    AbortButton->setGeometry(120, 284, 104, 26);
    // Only SetIdle changes this, so the button works only during a run.
    AbortButton->setEnabled(false);
    CancelButton = Named(new QPushButton(tr("キャンセル"), this), "CancelButton");
    CancelButton->setGeometry(232, 284, 104, 26);
    OKButton = Named(new QPushButton(tr("一括処理開始"), this), "OKButton");
    OKButton->setGeometry(344, 284, 108, 26);
    // In a dialog, push buttons are auto-default by nature, and Enter in one of the size fields
    // would press one of them, for example opening the folder choice.
    for (QPushButton* b : {Button1, AbortButton, CancelButton, OKButton}) b->setAutoDefault(false);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(8, 316, 444, 4);
    Caption(this, tr("処理中画像名"), {8, 324, 100, 20});
    DoingFileName = Field(this, "DoingFileName", {110, 324, 342, 20});
    Caption(this, tr("処理済画像数"), {8, 348, 100, 20});
    DoneCount = Field(this, "DoneCount", {110, 348, 70, 20});
    Caption(this, tr("未処理画像数"), {250, 348, 100, 20});
    YetCount = Field(this, "YetCount", {352, 348, 70, 20});
    DoneCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    YetCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    connect(Button1, &QPushButton::clicked, this, &TBatchJobForm::Button1Click);
    connect(AbortButton, &QPushButton::clicked, this, &TBatchJobForm::AbortButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TBatchJobForm::CancelButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TBatchJobForm::OKButtonClick);
}

// Gives nullptr both for a number that is no mode and for the two automatic modes, which have
// nothing to set. The switch has no default, so a compiler can warn when a new BatchMode is not
// handled.
QFrame* TBatchJobForm::ModePanel(int mode) const
{
    const std::optional<BatchMode> m = BatchModeOf(mode);
    if (!m) return nullptr;
    switch (*m) {
    case BatchMode::AutoLevels:
    case BatchMode::AutoColourLevels: return nullptr;
    case BatchMode::Rotate: return Panel_Mode2;
    case BatchMode::Resize: return Panel_Mode3;
    case BatchMode::Convert: return Panel_Mode4;
    case BatchMode::Colour: return Panel_Mode5;
    case BatchMode::Gamma: return Panel_Mode6;
    case BatchMode::Saturation: return Panel_Mode7;
    case BatchMode::Brightness: return Panel_Mode8;
    case BatchMode::Contrast: return Panel_Mode9;
    }
    return nullptr;
}

// The four-step group of the tone modes, nullptr for the other modes.
const RadioGroup* TBatchJobForm::FourStepGroup() const
{
    // A number that is no mode is treated as AutoLevels, which ends in the default branch and
    // gives nullptr.
    switch (BatchModeOf(mode_).value_or(BatchMode::AutoLevels)) {
    case BatchMode::Gamma: return RadioGroup4;
    case BatchMode::Saturation: return RadioGroup5;
    case BatchMode::Brightness: return RadioGroup6;
    case BatchMode::Contrast: return RadioGroup7;
    default: return nullptr;
    }
}

// Only stores and shows; no file is looked at here. An empty list leaves the count field blank,
// not "0".
void TBatchJobForm::SetupJob(const QString& jobName, const QString& sourceFolder, const QString& targetFolder,
                             const QStringList& files, int mode)
{
    JobName->setText(jobName);
    sourceFolder_ = sourceFolder;
    SourceFolder->setText(DisplayName(sourceFolder));
    SourceFolder->setToolTip(PlainToolTip(SourceFolder->text()));
    targetFolder_ = targetFolder;
    TergetFolder->setText(DisplayName(targetFolder));
    TergetFolder->setToolTip(PlainToolTip(TergetFolder->text()));
    PanelCaption->setText(ModePanel(mode) ? QString() : tr("設定項目はありません"));
    // Goes through all modes, not just the wanted one, so that the panel of an earlier set-up is
    // hidden again.
    for (int m = 0; m < kBatchModeCount; ++m)
        if (QFrame* panel = ModePanel(m)) panel->setVisible(m == mode);
    files_ = files;
    mode_ = mode;
    FileCount->setText(Count(static_cast<int>(files.size())));
}

void TBatchJobForm::Button1Click()
{
    // An empty answer means no folder was chosen, and the old target stays.
    const QString folder = PickFolder(this, tr("処理済画像の格納フォルダーの選択"));
    if (folder.isEmpty()) return;
    targetFolder_ = folder;
    TergetFolder->setText(DisplayName(folder));
    TergetFolder->setToolTip(PlainToolTip(TergetFolder->text()));
}

BatchJob TBatchJobForm::JobFromControls() const
{
    BatchJob job;
    job.mode = mode_;
    const GlobalSettings& settings = Settings();
    job.followOrientation = settings.FollowOrientation != 0;
    job.losslessJpeg = settings.JpegLossless != 0;
    job.losslessTrim = settings.JpegLosslessTrim != 0;
    job.metadataPolicy = SaveMetadataPolicy(settings);
    job.rotationItem = RadioGroup1->ItemIndex();
    job.resizeWay = RadioGroup2->ItemIndex();
    job.height = BatchFieldValue(Edit1->text().toStdString());
    job.width = BatchFieldValue(Edit2->text().toStdString());
    job.longSide = BatchFieldValue(Edit3->text().toStdString());
    job.ratio = BatchFieldValue(Edit4->text().toStdString());
    job.formatItem = RadioGroup3->ItemIndex();
    job.blue = CheckBox1->isChecked();
    job.yellow = CheckBox2->isChecked();
    job.red = CheckBox3->isChecked();
    job.green = CheckBox4->isChecked();
    job.correctionWidth = TrackBar1->value();
    const RadioGroup* levels = FourStepGroup();
    // Modes without a four-step group get 1, the same value an untouched group gives.
    job.levelItem = levels ? levels->ItemIndex() : 1;
    job.autoClipA = Settings().IppatsuAContrast;
    job.autoClipB = Settings().IppatsuBContrast;
    job.jpegQuality = Settings().JpegQuality;
    return job;
}

// Switches the four buttons together, abort being the opposite of the rest. Shutting Button1 keeps
// the target folder from changing during a run; the settings panels stay enabled.
void TBatchJobForm::SetIdle(bool idle)
{
    OKButton->setEnabled(idle);
    CancelButton->setEnabled(idle);
    Button1->setEnabled(idle);
    AbortButton->setEnabled(!idle);
}

void TBatchJobForm::ShowCounts(int done, int left)
{
    DoneCount->setText(Count(done));
    YetCount->setText(Count(left));
}

void TBatchJobForm::OKButtonClick()
{
    // The run lets events in, so this handler could be entered again before the first call has
    // returned.
    if (running_) return;
    BatchJob job = JobFromControls();
    if (BatchModeOf(mode_) == BatchMode::Resize) {
        const std::string warning = ResizeSettingsWarning(job);
        if (!warning.empty()) {
            // The warning is the source text of a translation, looked up in the "batch_rules"
            // context. Returning here, before SetIdle, leaves the window ready for corrected
            // values.
            ShowMessage(this, QCoreApplication::translate("batch_rules", warning.c_str()), kAppTitle, QMessageBox::Ok,
                        QMessageBox::Warning);
            return;
        }
    }
    // From here on the window counts as running, even while the replace question is open, so
    // reject and closeEvent refuse to close it. Clearing abort_ drops a request left from an
    // earlier run.
    SetIdle(false);
    abort_ = false;
    running_ = true;

    const fs::path target = PathOf(targetFolder_);
    {
        std::error_code ec;
        // Makes only the last level of the path. A folder that already exists is no error, and
        // with the error code a failure does not throw out of the click handler.
        fs::create_directory(target, ec);
    }
    const int n = static_cast<int>(files_.size());
    // sources, outputs, repeated and existed all share the index of files_.
    std::vector<fs::path> sources, outputs;
    for (const QString& file : files_) {
        sources.push_back(PathOf(file));
        outputs.push_back(BatchOutputPath(job, target, sources.back()));
    }
    // Different sources can lead to one output: converting a.png and a.bmp to JPEG gives a.jpg
    // twice. Flagged entries are skipped below, so one result does not overwrite another.
    const std::vector<bool> repeated = RepeatedOutputs(outputs);
    std::vector<bool> existed(outputs.size(), false);
    int existing = 0;
    // Looked up before the first write, so files made by this run are not taken for old ones.
    // Repeated outputs are left out of the count because they are skipped whatever the answer is.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (!repeated[i] && Taken(outputs[i])) existed[i] = true, ++existing;
    bool replace = true;
    // Asked once for the whole run. "No" skips only the images whose output exists; the others are
    // still processed.
    if (existing > 0)
        replace = ShowMessage(this,
                              tr("処理後画像格納フォルダには同じ名前の画像がすでに %n 枚あります。\n"
                                 "置き換えますか？（「いいえ」ではそれらの画像を処理しません）",
                                 nullptr, existing),
                              kAppTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;

    int handled = 0, notSaved = 0, skipped = 0, notProcessed = 0, withoutMetadata = 0, fellBack = 0;
    bool aborted = false;
    for (int i = 0; i < n; ++i) {
        // Takes in clicks made while the last image was being worked on, so an abort is seen
        // before the next image starts.
        QCoreApplication::processEvents();
        if (abort_) {
            aborted = true;
            break;
        }
        DoingFileName->setText(DisplayName(files_[i]));
        ShowCounts(i, n - i);
        // Repaints the name and counts before the long work. User input stays queued for the full
        // pass at the top of the loop, so no click is handled between the abort check and the
        // work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const std::size_t k = static_cast<std::size_t>(i);
        if (repeated[k] || (existed[k] && !replace)) {
            ++skipped;
        } else {
            // Read anew for each image and put over the value from JobFromControls, so the quality
            // may change within a run.
            job.jpegQuality = ReadJpegQuality();
            const BatchOutcome outcome = RunBatchFile(job, sources[k], outputs[k], BatchFallbackDecoder());
            if (outcome.result == BatchImageResult::WriteFailed) ++notSaved;
            // Unreadable sources and outputs of other extensions pass silently; a step that failed
            // wrote nothing and is counted.
            if (outcome.result == BatchImageResult::NotWritten && !outcome.noWriter) ++notProcessed;
            // The two counts for written images do not exclude each other: one file can have lost
            // its metadata and been recompressed as well.
            if (outcome.result == BatchImageResult::Written && !outcome.metadataDropped.empty()) ++withoutMetadata;
            if (outcome.result == BatchImageResult::Written && !outcome.fellBack.empty()) ++fellBack;
        }
        // Skipped and failed images count as handled too, and ImageDone is emitted for them. An
        // abort seen before index 2 of 5 leaves 2 handled and 3 to go.
        handled = i + 1;
        Q_EMIT ImageDone(i);
    }
    DoingFileName->clear();
    ShowCounts(handled, n - handled);

    // A line is added only for counts above zero, so a run without trouble shows the first
    // sentence alone.
    QString text = aborted ? tr("一括処理を中断しました") : tr("一括処理が終了しました");
    if (notSaved > 0) text += tr("\n保存できなかった画像が %n 枚あります", nullptr, notSaved);
    if (notProcessed > 0) text += tr("\n処理できなかったため保存しなかった画像が %n 枚あります", nullptr, notProcessed);
    if (withoutMetadata > 0)
        text += tr("\n撮影情報を書き込めずに保存した画像が %n 枚あります", nullptr, withoutMetadata);
    if (skipped > 0) text += tr("\n処理しなかった画像が %n 枚あります", nullptr, skipped);
    if (fellBack > 0) text += tr("\n無劣化で回転できず再圧縮して保存した JPEG が %n 枚あります", nullptr, fellBack);
    ShowMessage(this, text);
    // Cleared only after the summary has been answered, so the window cannot be closed underneath
    // that message.
    running_ = false;
    SetIdle(true);
    // An aborted run ends here as well, so the dialog result does not tell it from a complete one.
    accept();
}

// The cancel button and the Escape key both arrive here. Closing in mid-run would hide the window
// while the loop in OKButtonClick went on.
void TBatchJobForm::reject()
{
    if (running_) return; // only "一括処理中止" ends a run
    QDialog::reject();
}

void TBatchJobForm::closeEvent(QCloseEvent* event)
{
    // A click on the title bar's close button can be delivered by processEvents between two
    // images; ignoring the event keeps the window open.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
