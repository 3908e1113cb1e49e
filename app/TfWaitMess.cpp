#include "app/TfWaitMess.h"
#include "app/interface_texts.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/message_box.h"

TfWaitMess::TfWaitMess(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fWaitMess"));
    setWindowTitle(kAppTitle);
    setFixedSize(261, 96);
    auto* layout = new QVBoxLayout(this);
    LabelJob1 = new QLabel(tr("画像処理実行中"), this);
    LabelJob1->setObjectName(QStringLiteral("LabelJob1"));
    LabelJob1->setAlignment(Qt::AlignCenter);
    QFont bold = LabelJob1->font();
    bold.setBold(true);
    LabelJob1->setFont(bold);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    layout->addWidget(LabelJob1);
    layout->addWidget(ProgressBar);
    // Commands that disable the main window while they work disable this owned window with it;
    // it still has to read as the live progress display, so its disabled colours are its normal ones.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        colours.setColor(QPalette::Disabled, r, colours.color(QPalette::Active, r));
    }
    setPalette(colours);
}

void TfWaitMess::Open(const QString& text, int maximum)
{
    setWindowTitle(kAppTitle);
    if (!text.isEmpty()) LabelJob1->setText(text);
    ProgressBar->setRange(0, std::max(1, maximum));
    ProgressBar->setValue(0);
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    lastPump_ = 0;
    Pump();
}

void TfWaitMess::Advance(int count)
{
    ProgressBar->setValue(std::min(ProgressBar->maximum(), ProgressBar->value() + count));
    Pump();
}

void TfWaitMess::Finish()
{
    hide();
}

void TfWaitMess::Pump()
{
    // Repaint a few times a second; pumping on every row of a large picture costs more than the work.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - lastPump_ < 40) return;
    lastPump_ = now;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitProgress::Begin(std::string_view, std::string_view text, int maximum)
{
    if (!window_) return;
    // A window another job already shows is that job's: a kit call inside it neither resets its
    // bar nor closes it.
    if (depth_++ == 0) openedHere_ = !window_->isVisible();
    if (!openedHere_) return;
    if (depth_ == 1) {
        window_->Open(KitText(text), maximum);
    } else {
        window_->ProgressBar->setRange(0, std::max(1, maximum));
        window_->ProgressBar->setValue(0);
    }
}

void WaitProgress::Step(int count)
{
    if (window_ && depth_ > 0 && openedHere_) window_->Advance(count);
}

void WaitProgress::End()
{
    if (!window_ || depth_ == 0) return;
    if (--depth_ == 0 && openedHere_) window_->Finish();
}
