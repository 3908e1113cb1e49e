// Recovery copies of modified pictures: the timer that takes them, and the offer at start of the
// pictures a program that ended abnormally left behind.

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "services/file_names.h"
#include "app/message_box.h"
#include "services/recovery_store.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"

namespace {

// How often the timer looks at the windows; the interval itself is a setting.
constexpr int kRecoveryTickMs = 1000;

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TMainForm::StartRecovery(const std::filesystem::path& folder)
{
    recovery_ = std::make_unique<RecoveryStore>(folder);
    if (!recovery_->Ready()) {
        // No copies then, but the program works as before.
        recovery_.reset();
        return;
    }
    recoveryClock_.start();
    std::vector<std::string> failures;
    std::vector<LeftoverCopy> leftovers = recovery_->ClaimLeftovers(failures);
    if (!failures.empty()) {
        QString text = tr("壊れている復元用ファイルを読み飛ばしました。");
        for (const std::string& failure : failures) text += QLatin1Char('\n') + FromUtf8(failure);
        ShowMessage(this, text, kAppTitle, QMessageBox::Ok, QMessageBox::Warning);
    }
    if (!leftovers.empty()) {
        const auto answer = ShowMessage(this, tr("前回終了時に保存されていなかった画像があります。復元しますか？"),
                                        kAppTitle, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        for (LeftoverCopy& leftover : leftovers) {
            if (answer != QMessageBox::Yes) {
                recovery_->Remove(leftover.serial);
                continue;
            }
            // The window takes the copy's file over: it is this program's now, and the window's
            // next copy replaces it.
            TMDIChild* child = CreateImageWindow(FromUtf8(leftover.copy.record.path));
            child->picture = std::move(leftover.copy.picture);
            child->recoverySerial = leftover.serial;
            child->recoveryCountFrom = recoveryClock_.elapsed();
            recoveryWritten_.insert(leftover.serial);
            const int zoom = leftover.copy.record.zoomStep;
            child->zoomStep = zoom >= 0 && zoom < kZoomSteps ? zoom : kDefaultZoomStep;
            child->RefreshImageInfo();
            child->RefreshDisplay();
            child->RebuildPreviewImage();
            FitImageWindow(child);
            if (zoom == kFitStep) {
                SetZoom(child, kFitStep);
                FitImageWindow(child);
            }
            // Marked modified, so closing asks and an overwrite save goes to the original path.
            if (leftover.copy.record.modified) child->history.MarkModified();
            child->RefreshTitle();
        }
        UpdateMenuItems();
    }
    recoveryTimer_ = new QTimer(this);
    connect(recoveryTimer_, &QTimer::timeout, this, &TMainForm::RecoveryTick);
    recoveryTimer_->start(kRecoveryTickMs);
}

void TMainForm::RecoveryTick()
{
    if (!recovery_) return;
    // Never while a command or a dialog runs: the picture may be half made.
    if (opening_ > 0 || !Panel4->isEnabled() || fWaitMess->isVisible() || QApplication::activeModalWidget()) return;
    const qint64 now = recoveryClock_.elapsed();
    const qint64 interval = static_cast<qint64>(ClampSetting(Settings().RecoveryInterval, 1, 86400)) * 1000;
    QSet<int> open;
    for (TMDIChild* child : Children()) {
        if (child->Closing()) continue;
        if (child->recoverySerial == 0) child->recoverySerial = recovery_->NewSerial();
        const int serial = child->recoverySerial;
        open.insert(serial);
        if (!child->Modified() || !child->picture) {
            child->recoveryCountFrom = -1;
            if (recoveryWritten_.remove(serial)) recovery_->Remove(serial);
            continue;
        }
        if (child->busy) continue;
        if (child->recoveryCountFrom < 0) {
            child->recoveryCountFrom = now;
            continue;
        }
        if (now - child->recoveryCountFrom < interval) continue;
        // The copy is a memcpy here; compressing and writing run on the store's thread.
        ImageBlock copy = ImgKitCopy(child->picture, "", "");
        if (!copy) continue;
        RecoveryRecord record{child->Caption().toStdString(), DisplayName(child->Caption()).toStdString(),
                              child->zoomStep, true};
        recovery_->Write(serial, std::move(record), std::move(copy));
        recoveryWritten_.insert(serial);
        child->recoveryCountFrom = now;
    }
    // Windows closed without saving.
    for (auto it = recoveryWritten_.begin(); it != recoveryWritten_.end();) {
        if (open.contains(*it)) {
            ++it;
        } else {
            recovery_->Remove(*it);
            it = recoveryWritten_.erase(it);
        }
    }
}
