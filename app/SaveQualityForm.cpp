/*
 * Runs the dialog that settles the quality of one save and hands back either a quality or finished
 * file bytes. Each slider change restarts a single-shot timer; when it runs out, a worker thread
 * estimates the file size from the sample, and a queued signal brings the result back to the
 * form's own thread. Only one worker exists at a time, and a result for a quality the slider has
 * since left is dropped in favour of a new run. OK stores the target-size settings and, with a
 * target set, searches for the quality in the form's thread before it accepts.
 */
#include "app/SaveQualityForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ToolForm.h"
#include "app/message_box.h"
#include "services/dialog_memory.h"

namespace {

constexpr int kLowestQuality = 30;
constexpr int kSettleMs = 200; // the slider at rest this long before an estimate starts
constexpr int kMaxTargetKb = 1000000;
constexpr int kDefaultTargetKb = 500;
constexpr std::uint64_t kKb = 1024;

// Rounds up, so a file one byte over a limit never reads as meeting it: 512000 bytes give 500,
// 512001 give 501.
QString Kb(std::uint64_t bytes)
{
    return QString::number((bytes + kKb - 1) / kKb);
}

} // namespace

// The sample is made once here and serves every estimate. picture_ stays a reference and is read
// again by the target search in bOKClick.
SaveQualityForm::SaveQualityForm(QWidget* parent, const ImageBlock& picture, const PhotoMetadata& meta,
                                 PictureFileFormat format, MetadataPolicy policy, int quality)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), picture_(picture), meta_(meta),
      format_(format), policy_(policy), sample_(MakeSizeSample(picture))
{
    setObjectName(QStringLiteral("SaveQualityForm"));
    setWindowTitle(format == PictureFileFormat::Webp ? tr("保存の画質（WebP）") : tr("保存の画質（JPEG）"));
    tbQuality = new QSlider(Qt::Horizontal, this);
    tbQuality->setObjectName(QStringLiteral("tbQuality"));
    tbQuality->setRange(kLowestQuality, 100);
    tbQuality->setPageStep(5);
    tbQuality->setMinimumWidth(240);
    stQuality = new QLabel(this);
    stQuality->setObjectName(QStringLiteral("stQuality"));
    // Room for the longest text, so the row keeps its width when the label changes between a
    // number and the lossless wording.
    stQuality->setMinimumWidth(fontMetrics().horizontalAdvance(tr("100（可逆）")));
    stEstimate = new QLabel(this);
    stEstimate->setObjectName(QStringLiteral("stEstimate"));
    cbTargetSize = new QCheckBox(tr("目標サイズ"), this);
    cbTargetSize->setObjectName(QStringLiteral("cbTargetSize"));
    seTargetSize = new QSpinBox(this);
    seTargetSize->setObjectName(QStringLiteral("seTargetSize"));
    seTargetSize->setRange(1, kMaxTargetKb);
    seTargetSize->setSuffix(QStringLiteral(" KB"));
    stTargetNote = new QLabel(tr("目標サイズ以下で最も高い画質を探して保存します"), this);
    stTargetNote->setObjectName(QStringLiteral("stTargetNote"));
    bOK = new QPushButton(tr("ＯＫ"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    bCancel = new QPushButton(tr("キャンセル"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("画質"), this), 0, 0);
    grid->addWidget(tbQuality, 0, 1);
    grid->addWidget(stQuality, 0, 2);
    grid->addWidget(stEstimate, 1, 1, 1, 2);
    grid->addWidget(cbTargetSize, 2, 0);
    grid->addWidget(seTargetSize, 2, 1, Qt::AlignLeft);
    grid->addWidget(stTargetNote, 3, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addLayout(buttons);

    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &SaveQualityForm::StartEstimate);
    connect(tbQuality, &QSlider::valueChanged, this, &SaveQualityForm::tbQualityChange);
    connect(cbTargetSize, &QCheckBox::clicked, this, &SaveQualityForm::cbTargetSizeClick);
    connect(bOK, &QPushButton::clicked, this, &SaveQualityForm::bOKClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);

    CResumeDialog memory;
    memory.Load("SaveSize");
    // bOKClick stores the check box first and the size second. Without a positive size nothing
    // counts as remembered: the box starts clear and the size at 500 KB.
    const bool remembered = !memory.Failed() && memory.GetInt(1) > 0;
    cbTargetSize->setChecked(remembered && memory.GetInt(0) == 1);
    seTargetSize->setValue(remembered ? memory.GetInt(1, 1, kMaxTargetKb) : kDefaultTargetKb);
    // A quality below the slider's range is raised to its lower end, so 20 starts at 30.
    tbQuality->setValue(std::clamp(quality, kLowestQuality, 100));
    // Called by hand because setValue emits nothing when the value is unchanged, as with a quality
    // of 30, where setRange already left the slider.
    tbQualityChange(tbQuality->value());
    // setChecked does not emit clicked, so the enabled and visible states are set by this call.
    cbTargetSizeClick();
    StartEstimate(); // the first one at once
}

SaveQualityForm::~SaveQualityForm()
{
    // The worker reads the sample: it ends before the form does (one encode of the sample).
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

bool SaveQualityForm::Estimating() const
{
    // A running timer counts too: an estimate is due although no worker exists yet.
    return worker_ || settle_->isActive();
}

// Drops the old estimate at once, so Estimate() gives 0 until a result for the new value arrives.
// Restarting the timer begins the 200 ms again, so a steady drag starts no encode at each step.
void SaveQualityForm::tbQualityChange(int value)
{
    const bool lossless = format_ == PictureFileFormat::Webp && value == 100;
    stQuality->setText(lossless ? tr("100（可逆）") : QString::number(value));
    stEstimate->setText(tr("推定ファイルサイズ：計算中…"));
    shownEstimate_ = 0;
    settle_->start();
}

void SaveQualityForm::cbTargetSizeClick()
{
    const bool target = cbTargetSize->isChecked();
    seTargetSize->setEnabled(target);
    stTargetNote->setVisible(target);
    // With a target the search picks the quality, so the slider has no say.
    tbQuality->setEnabled(!target);
}

void SaveQualityForm::StartEstimate()
{
    settle_->stop();
    if (worker_) return; // EstimateDone starts the next one
    workerQuality_ = tbQuality->value();
    // The quality is captured by value because the slider may move during the run. The sample,
    // metadata, format and policy do not change after construction, and workerResult_ is read only
    // after wait(), so no lock is needed.
    worker_ = QThread::create([this, quality = workerQuality_] {
        workerResult_ = EstimateFileSize(sample_, meta_, format_, quality, policy_);
    });
    // finished is emitted from the worker's thread; the queued connection makes EstimateDone run
    // in the form's thread, where it may touch widgets and delete the worker.
    connect(worker_, &QThread::finished, this, &SaveQualityForm::EstimateDone, Qt::QueuedConnection);
    worker_->start(QThread::LowPriority);
}

void SaveQualityForm::EstimateDone()
{
    if (!worker_) return;
    // The signal comes slightly before the thread has really ended, and a QThread must not be
    // deleted while it runs.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    if (workerQuality_ != tbQuality->value()) { // the slider moved on meanwhile
        // If the timer is running, its timeout starts the next estimate, now that worker_ is null.
        // If it already ran out during the encode, StartEstimate returned early and the run has to
        // start here.
        if (!settle_->isActive()) StartEstimate();
        return;
    }
    // The slider left this value and came back to it; the pending timeout makes the estimate
    // again.
    if (settle_->isActive()) return;
    shownEstimate_ = workerResult_;
    if (workerResult_ == 0) stEstimate->setText(tr("推定ファイルサイズ：計算できません"));
    else if (sample_.whole) stEstimate->setText(tr("推定ファイルサイズ：%1 KB").arg(Kb(workerResult_)));
    else stEstimate->setText(tr("推定ファイルサイズ：約 %1 KB（画像の一部から推定）").arg(Kb(workerResult_)));
}

void SaveQualityForm::bOKClick()
{
    // Clears what an earlier OK left, since the form can stay open after the size question.
    choice_ = {};
    choice_.quality = tbQuality->value();
    CResumeDialog memory;
    memory.AddInt(cbTargetSize->isChecked() ? 1 : 0);
    memory.AddInt(seTargetSize->value());
    memory.Save("SaveSize");
    if (!cbTargetSize->isChecked()) {
        accept();
        return;
    }
    const std::uint64_t target = std::uint64_t(seTargetSize->value()) * kKb;
    stEstimate->setText(tr("目標サイズに合う画質を探しています…"));
    // Paints the text now: the search below keeps the event loop from running.
    stEstimate->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TargetSizeResult r = EncodeForTargetSize(picture_, meta_, format_, target, policy_, "", "");
    QApplication::restoreOverrideCursor();
    tbQualityChange(tbQuality->value()); // the estimate comes back if the form stays
    // An encode that failed here fails again in the save, which tells the user.
    if (!r.encoded) {
        // choice_ holds the slider's quality and no bytes here, so the save encodes for itself.
        accept();
        return;
    }
    if (!r.fits &&
        ShowMessage(this,
                    tr("最も低い画質（%1）でも %2 KB になり、目標サイズの %3 KB を超えます。\n"
                       "このまま保存しますか？")
                        .arg(r.quality)
                        .arg(Kb(r.bytes.size()))
                        .arg(seTargetSize->value()),
                    kAppTitle, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Warning) != QMessageBox::Ok)
        return; // the form stays open for another size or a cancel
    // The quality and the bytes belong together: the bytes are the file the search made at this
    // quality.
    choice_.quality = r.quality;
    choice_.bytes = std::move(r.bytes);
    accept();
}

// choice is written only on acceptance; after a cancel the caller's value is unchanged.
bool AskSaveQuality(QWidget* parent, const ImageBlock& picture, const PhotoMetadata& meta, PictureFileFormat format,
                    MetadataPolicy policy, int quality, SaveQualityChoice& choice)
{
    SaveQualityForm form(parent, picture, meta, format, policy, quality);
    if (ShowModal(form) != QDialog::Accepted) return false;
    choice = form.Choice();
    return true;
}
