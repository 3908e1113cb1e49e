/*
 * Reduces a picture to 256, 16 or 2 colours with a chosen method and palette. Setup reads the last
 * choices from the dialog memory, and DitherChoicesFor turns them and the picture's depth into the
 * selected items and enabled controls. OK translates the three item indexes into a DitherCall,
 * which a kit job carries out; the indexes themselves, not the translated call, are what is
 * remembered for the next Setup.
 */
#include "adjust/TDitherForm.h"

#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "adjust/colour_depth.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "services/dialog_memory.h"
#include "app/param_controls.h"
#include "imagekit/imgkit.h"

namespace {

constexpr const char* kMemoryName = "Dither";
// The item index of black and white in RadioGroup1, not a number of bits or colours.
constexpr int kBlackWhite = 2;

} // namespace

TDitherForm::TDitherForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("DitherForm"));
    setWindowTitle(tr("減色処理"));
    SetUsesPreview(false);
    RadioGroup1 = new RadioGroup(tr("減色後のﾊﾟﾚｯﾄ色数"), {tr("２５６色"), tr("１６色"), tr("白黒２値")}, this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup2 = new RadioGroup(tr("減色方法"), {tr("誤差拡散法"), tr("近似色")}, this);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    RadioGroup3 = new RadioGroup(tr("減色時のﾊﾟﾚｯﾄ"), {tr("最適化ﾊﾟﾚｯﾄ"), tr("固定(Windows標準色)")}, this);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    CreateOkCancel();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(RadioGroup2);
    layout->addWidget(RadioGroup3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(RadioGroup1, &RadioGroup::Clicked, this, &TDitherForm::RadioGroup1Click);
}

void TDitherForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    CResumeDialog memory;
    memory.Load(kMemoryName);
    // Item indexes: of the declared bits (8, 4, 1), of diffuse (reversed) and of fixed.
    const int count = memory.GetInt(0, 0, static_cast<int>(DeclaredParam("dither", "bits").choices.size()) - 1);
    // The upper limits come from the parameter declarations, so a remembered index is requested
    // only within the items declared there.
    const int method = memory.GetInt(1, 0, HighestPosition(DeclaredParam("dither", "diffuse")));
    const int palette = memory.GetInt(2, 0, HighestPosition(DeclaredParam("dither", "fixed")));
    // Remembered choices may not suit this picture, so the controls below take their state from
    // this result and not from the memory. No image window counts as 24 bits.
    const DitherChoices c = DitherChoicesFor(child ? child->bitDepth : 24, count, method, palette);
    RadioGroup1->SetItemIndex(c.count);
    RadioGroup2->SetItemIndex(c.method);
    RadioGroup3->SetItemIndex(c.palette);
    for (int i = 0; i < 3; ++i) RadioGroup1->SetItemEnabled(i, c.countItems[static_cast<std::size_t>(i)]);
    RadioGroup1->setEnabled(c.countGroup);
    RadioGroup2->setEnabled(c.methodGroup);
    RadioGroup3->setEnabled(c.paletteGroup);
}

void TDitherForm::RadioGroup1Click()
{
    // Black and white disables the method and palette groups but keeps their selections, which OK
    // still reads and remembers.
    const bool choosable = RadioGroup1->ItemIndex() != kBlackWhite;
    RadioGroup2->setEnabled(choosable);
    RadioGroup3->setEnabled(choosable);
}

void TDitherForm::bOKClick()
{
    const int count = RadioGroup1->ItemIndex();
    const int method = RadioGroup2->ItemIndex();
    const int palette = RadioGroup3->ItemIndex();
    // An index below 0 means a group has no selection; nothing is converted or remembered then.
    if (count < 0 || method < 0 || palette < 0) return;
    const DitherCall call = DitherCallFor(count, method, palette);
    ApplyOptions options;
    options.openWait = false; // the kit shows its own progress
    options.remember = [count, method, palette] {
        CResumeDialog memory;
        // Count, method, palette: the same order as indexes 0, 1 and 2 in Setup, and both places
        // must change together.
        memory.AddInt(count);
        memory.AddInt(method);
        memory.AddInt(palette);
        memory.Save(kMemoryName);
    };
    ApplyKit(
        [call](ImageBlock& picture, Progress&) {
            // Success is judged by depth, since a picture alone proves nothing: if 4 bits were
            // asked for and a 24-bit picture comes back, the job reports failure.
            picture = ImgKitConvertColor(std::move(picture), call.bits, call.fixedPalette, call.errorDiffusion,
                                         "Kumirona", QT_TRANSLATE_NOOP("Kit", "減色処理中"));
            // A refused conversion gives the picture back as it was.
            return picture && picture.BitCount() == call.bits;
        },
        options);
}
