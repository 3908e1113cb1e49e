/*
 * Offers three target depths for raising a picture's colour depth and has the image kit do the
 * conversion. Setup selects the first item and enables items according to the image window's bit
 * depth. The OK click and ApplyWithoutUndo both end in Convert, and differ only in whether an undo
 * snapshot is taken.
 */
#include "adjust/TCIncForm.h"

#include <string_view>
#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "adjust/colour_depth.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TfWaitMess.h"
#include "imagekit/imgkit.h"

TCIncForm::TCIncForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("CIncForm"));
    setWindowTitle(tr("色数増加"));
    SetUsesPreview(false);
    RadioGroup1 = new RadioGroup(tr("変更後のﾊﾟﾚｯﾄ色数"), {tr("１６７０万色"), tr("２５６色"), tr("１６色")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    CreateOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
}

void TCIncForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    RadioGroup1->SetItemIndex(0);
    // Without an image window the depth counts as 24 bits, so the items still get a defined state.
    const auto items = ColourIncreaseItems(child ? child->bitDepth : 24);
    for (int i = 0; i < 3; ++i) RadioGroup1->SetItemEnabled(i, items[static_cast<std::size_t>(i)]);
}

void TCIncForm::bOKClick()
{
    Convert(true);
}

void TCIncForm::ApplyWithoutUndo()
{
    Convert(false);
}

void TCIncForm::Convert(bool takeUndo)
{
    const int item = RadioGroup1->ItemIndex();
    if (item < 0) return;
    const int bits = ColourIncreaseBits(item);
    // Inside a job that already shows the wait message the kit must not open or close it.
    TfWaitMess* wait = WaitMessage();
    // Read before the job starts and captured by value, so the texts passed to the kit follow the
    // state at the click.
    const bool quiet = wait && wait->isVisible();
    ApplyOptions options;
    options.skipUndo = !takeUndo;
    options.openWait = false;
    ApplyKit(
        [bits, quiet](ImageBlock& picture, Progress&) {
            // The picture is moved into the kit and replaced by what comes back; an empty result
            // makes the job report failure.
            picture = ImgKitConvertColor(std::move(picture), bits, 0, 0, quiet ? "" : "Kumirona",
                                         quiet ? "" : QT_TRANSLATE_NOOP("Kit", "増色処理中"));
            return static_cast<bool>(picture);
        },
        options);
}
