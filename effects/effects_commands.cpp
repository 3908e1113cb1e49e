#include "effects/effects_commands.h"

#include <QObject>

#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "effects/TLiteningForm.h"
#include "effects/TSotowaku.h"

CommandTable EffectsCommands()
{
    return effects_commands::Commands();
}

namespace effects_commands {
namespace {

// The routines take 24-bit pixels: kinds 0, 1, 5 and 6 convert any picture, the others only
// pictures of 16 bits or more. False when the picture is not full colour afterwards.
bool FullColour(CommandHost& main, TMDIChild& child, bool convertsAny)
{
    if (!convertsAny && child.bitDepth < 16) return false;
    MakeFullColour(main, child);
    return child.picture && child.picture.BitCount() == 24;
}

bool ConvertsAny(int kind)
{
    return kind == 0 || kind == 1 || kind == 5 || kind == 6;
}

void OpenKind(CommandHost& main, int kind)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !FullColour(main, *child, ConvertsAny(kind))) return;
    RunToolCommand<TLiteningForm>(main, ToolRun::Show, [&](TLiteningForm& form) { form.Prepare(child, kind); });
}

} // namespace

void mLiteningClick(CommandHost& main, QObject*) { OpenKind(main, 0); }
void mFadeOutClick(CommandHost& main, QObject*) { OpenKind(main, 1); }
void mTransClick(CommandHost& main, QObject*) { OpenKind(main, 2); }
void W1Click(CommandHost& main, QObject*) { OpenKind(main, 3); }
void mSandSpotClick(CommandHost& main, QObject*) { OpenKind(main, 4); }
void P1Click(CommandHost& main, QObject*) { OpenKind(main, 5); }
void S2Click(CommandHost& main, QObject*) { OpenKind(main, 6); }
void mNoizClick(CommandHost& main, QObject*) { OpenKind(main, 7); }
void mTexClick(CommandHost& main, QObject*) { OpenKind(main, 8); }
void bButtonFrameClick(CommandHost& main, QObject*) { OpenKind(main, 9); }
void C2Click(CommandHost& main, QObject*) { OpenKind(main, 10); }

void tb26Click(CommandHost& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !FullColour(main, *child, false)) return;
    const int pattern = sender && sender->objectName() == QStringLiteral("tb27") ? 3 : 5;
    RunToolCommand<TLiteningForm>(main, ToolRun::Quick, [&](TLiteningForm& form) {
        form.Prepare(child, 8);
        form.rgTex->SetItemIndex(pattern);
    });
}

void mSotowakuClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // The frame copies 24-bit rows: other depths are made full colour first.
    MakeFullColour(main, *child);
    if (!child->picture || child->picture.BitCount() != 24) return;
    RunToolCommand<TSotowaku>(main, *child);
}

CommandTable Commands()
{
    return {
        {.name = "mLitening", .tools = {"tb20"}, .panel = {"Image31"}, .handler = mLiteningClick},
        {.name = "mFadeOut", .tools = {"tb24"}, .panel = {"Image36"}, .handler = mFadeOutClick},
        {.name = "mTrans", .tools = {"tb22"}, .handler = mTransClick},
        {.name = "W1", .tools = {"SpeedButton38"}, .handler = W1Click},
        {.name = "mSandSpot", .tools = {"SpeedButton36"}, .handler = mSandSpotClick},
        {.name = "P1", .tools = {"tb18"}, .panel = {"Image9"}, .handler = P1Click},
        {.name = "S2", .tools = {"tb19"}, .panel = {"Image30"}, .handler = S2Click},
        {.name = "mNoiz", .tools = {"SpeedButton37"}, .handler = mNoizClick},
        {.name = "mTex", .tools = {"SpeedButton39"}, .handler = mTexClick},
        {.name = "bButtonFrame", .tools = {"tb25"}, .handler = bButtonFrameClick},
        {.name = "C2", .tools = {"tb23"}, .handler = C2Click},
        {.name = "tb26", .tools = {"tb26", "tb27"}, .handler = tb26Click},
        {.name = "mSotowaku", .tools = {"SpeedButton49"}, .handler = mSotowakuClick},
    };
}

} // namespace effects_commands
