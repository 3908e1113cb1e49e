/*
 * Asks for a mosaic block size and applies it to the picture, without a preview. Setup puts the
 * slider at its first position, and the show event then calls FormShow, which replaces that with
 * the remembered size if one can be read. bOKClick passes on the size together with a function
 * that stores it under the same name for the next use.
 */
#include "adjust/TMozicForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "imagekit/imgkit.h"

namespace {

constexpr const char* kMemoryName = "Mozic";

const ParamDecl& SizeParam()
{
    return DeclaredParam("mosaic", "size");
}

} // namespace

TMozicForm::TMozicForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("MozicForm"));
    setWindowTitle(tr("モザイク処理"));
    SetUsesPreview(false);
    auto* group = new QGroupBox(tr("モザイクの大きさ"), this);
    TrackBar = new QSlider(Qt::Horizontal, group);
    TrackBar->setObjectName(QStringLiteral("TrackBar"));
    ConfigureSlider(TrackBar, SizeParam());
    TrackBar->setPageStep(1);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(1);
    TrackBar->setMinimumWidth(180);
    tSize = new QLabel(group);
    tSize->setObjectName(QStringLiteral("tSize"));
    tSize->setMinimumWidth(20);
    tSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = new QHBoxLayout(group);
    row->addWidget(TrackBar);
    row->addWidget(tSize);
    row->addWidget(new QLabel(tr("ピクセル"), group));
    // Comes before the button row is laid out, which needs bOK and bCancel.
    CreateOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(TrackBar, &QSlider::valueChanged, this, &TMozicForm::TrackBarChange);
}

void TMozicForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    TrackBar->setValue(FirstPosition(SizeParam()));
    // setValue emits valueChanged only when the value changes, so the label is filled in
    // explicitly; otherwise it could stay empty at first.
    TrackBarChange();
}

void TMozicForm::showEvent(QShowEvent* event)
{
    // The base centres the window and routes Enter and Escape; the remembered size comes on top.
    ToolForm::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; reloading then would throw away a size the user has just set.
    if (!event->spontaneous()) FormShow();
}

void TMozicForm::FormShow()
{
    ToolForm::FormShow();
    CResumeDialog memory;
    if (memory.Load(kMemoryName) == 0) {
        const int size = RememberedPosition(memory, 0, SizeParam());
        // If reading failed, the slider keeps the position it already has.
        if (!memory.Failed()) TrackBar->setValue(size);
    }
    TrackBarChange();
}

void TMozicForm::TrackBarChange()
{
    tSize->setText(QString::number(TrackBar->value()));
}

void TMozicForm::bOKClick()
{
    const int size = TrackBar->value();
    ApplyOptions options;
    options.openWait = false; // the kit shows its own progress
    // Holds a copy of the size, so it does not depend on bOKClick's locals.
    options.remember = [size] {
        CResumeDialog memory;
        memory.AddInt(size);
        memory.Save(kMemoryName);
    };
    ApplyKit(
        [size](ImageBlock& picture, Progress&) {
            return ImgKitMosaic(picture, "Kumirona", QT_TRANSLATE_NOOP("Kit", "モザイク処理中"), size);
        },
        options);
}
