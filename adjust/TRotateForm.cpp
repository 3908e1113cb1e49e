/*
 * Turns or flips the whole picture by the chosen item. Setup clears the choice, and OK passes the
 * item's index unchanged to the kit and to the lossless JPEG record, so reordering the items would
 * change what each of them does.
 */
#include "adjust/TRotateForm.h"

#include <utility>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "imagekit/imgkit.h"

TRotateForm::TRotateForm(QWidget* parent) : ToolForm(parent)
{
    setObjectName(QStringLiteral("RotateForm"));
    setWindowTitle(tr("回転／反転"));
    SetUsesPreview(false);
    RadioGroup = new ::RadioGroup(
        QString(), {tr("１８０°回転"), tr("左へ９０°回転"), tr("右へ９０°回転"), tr("上下反転"), tr("左右反転")}, this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    CreateOkCancel();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
}

void TRotateForm::Setup(TMDIChild* child)
{
    ToolForm::Setup(child);
    RadioGroup->SetItemIndex(-1);
}

void TRotateForm::bOKClick()
{
    const int code = RadioGroup->ItemIndex();
    // -1 means that nothing has been chosen since Setup; OK then does nothing.
    if (code < 0) return;
    ApplyOptions options;
    options.openWait = false; // the kit shows its own progress
    ApplyKit(
        [this, code](ImageBlock& picture, Progress&) {
            picture = ImgKitRotation(std::move(picture), "Kumirona", QT_TRANSLATE_NOOP("Kit", "回転反転処理中"), code);
            // Recorded only after the turn has succeeded, as the record is given the turned
            // picture; a failed turn leaves it untouched.
            if (picture && ImageWindow())
                RecordLosslessTurn(ImageWindow()->losslessJpeg, TurnOfRotationMode(code), picture);
            return static_cast<bool>(picture);
        },
        options);
}
