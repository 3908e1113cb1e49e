#include "effects/effects_commands.h"

#include <QObject>

#include "app/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "effects/TLiteningForm.h"
#include "effects/TSotowaku.h"

namespace effects_commands {
namespace {

// The routines take 24-bit pixels: kinds 0, 1, 5 and 6 convert any picture, the others only
// pictures of 16 bits or more. False when the picture is not full colour afterwards.
bool FullColour(TMainForm& main, TMDIChild& child, bool convertsAny)
{
    if (!convertsAny && child.bitDepth < 16) return false;
    if (child.bitDepth != 24) main.tb14Click();
    return child.picture && child.picture.BitCount() == 24;
}

bool ConvertsAny(int kind)
{
    return kind == 0 || kind == 1 || kind == 5 || kind == 6;
}

void Finish(TMainForm& main)
{
    main.UpdateMenuItems();
    main.raise();
    main.activateWindow();
}

void OpenKind(TMainForm& main, int kind)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !FullColour(main, *child, ConvertsAny(kind))) return;
    {
        PanelDisabledScope busy(&main);
        TLiteningForm form(&main);
        form.Prepare(child, kind);
        ShowModal(form);
    }
    Finish(main);
}

} // namespace

void mLiteningClick(TMainForm& main, QObject*) { OpenKind(main, 0); }
void mFadeOutClick(TMainForm& main, QObject*) { OpenKind(main, 1); }
void mTransClick(TMainForm& main, QObject*) { OpenKind(main, 2); }
void W1Click(TMainForm& main, QObject*) { OpenKind(main, 3); }
void mSandSpotClick(TMainForm& main, QObject*) { OpenKind(main, 4); }
void P1Click(TMainForm& main, QObject*) { OpenKind(main, 5); }
void S2Click(TMainForm& main, QObject*) { OpenKind(main, 6); }
void mNoizClick(TMainForm& main, QObject*) { OpenKind(main, 7); }
void mTexClick(TMainForm& main, QObject*) { OpenKind(main, 8); }
void bButtonFrameClick(TMainForm& main, QObject*) { OpenKind(main, 9); }
void C2Click(TMainForm& main, QObject*) { OpenKind(main, 10); }

void tb26Click(TMainForm& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !FullColour(main, *child, false)) return;
    const int pattern = sender && sender->objectName() == QStringLiteral("tb27") ? 3 : 5;
    {
        PanelDisabledScope busy(&main);
        TLiteningForm form(&main);
        form.Prepare(child, 8);
        form.rgTex->SetItemIndex(pattern);
        form.bOKClick();
    }
    Finish(main);
}

void mSotowakuClick(TMainForm& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // The frame copies 24-bit rows: other depths are made full colour first.
    if (child->bitDepth != 24) main.tb14Click();
    if (!child->picture || child->picture.BitCount() != 24) return;
    {
        PanelDisabledScope busy(&main);
        TSotowaku form(&main);
        form.Prepare(child);
        ShowModal(form);
    }
    Finish(main);
}

} // namespace effects_commands
