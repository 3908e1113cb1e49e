/*
 * Opens the lighting window on a chosen effect, or applies a texture at once, for the main
 * window's menu and buttons. The handlers of the eleven kinds pass their kind to one opener, which
 * finds the active image window, brings its picture to 24 bits and only then runs the form. The
 * quick texture buttons and the outer frame have handlers of their own with the same order of
 * steps: test, convert, test again, run.
 */
#include "effects/effects_commands.h"

#include <QObject>

#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "effects/TLiteningForm.h"
#include "effects/TSotowaku.h"

// Forwards to the table in the namespace; the header declares Commands, so it can be called here
// ahead of its definition.
CommandTable EffectsCommands()
{
    return effects_commands::Commands();
}

namespace effects_commands {
namespace {

// The routines take 24-bit pixels: lighting, the fade-out frame, the soft and the white spot
// convert any picture, the others only pictures of 16 bits or more. False when the picture is not
// full colour afterwards.
bool FullColour(CommandHost& main, TMDIChild& child, bool convertsAny)
{
    // Tested before the conversion, so a refused 8-bit picture is not changed.
    if (!convertsAny && child.bitDepth < 16) return false;
    MakeFullColour(main, child);
    // The depth is read again because a conversion that failed would otherwise go unnoticed and
    // the routines would meet pixels of the wrong size.
    return child.picture && child.picture.BitCount() == 24;
}

// Kinds not named here need 16 bits: an 8-bit picture opens with SoftSpot but not with Noise. A
// new kind is refused at low depths until it is added.
bool ConvertsAny(EffectKind kind)
{
    return kind == EffectKind::Lighting || kind == EffectKind::FadeOutFrame || kind == EffectKind::SoftSpot ||
           kind == EffectKind::WhiteSpot;
}

void OpenKind(CommandHost& main, EffectKind kind)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !FullColour(main, *child, ConvertsAny(kind))) return;
    // The callback refers to local variables, so it must run before this function returns.
    RunToolCommand<TLiteningForm>(main, ToolRun::Show, [&](TLiteningForm& form) { form.Prepare(child, kind); });
}

} // namespace

void mLiteningClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::Lighting);
}
void mFadeOutClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::FadeOutFrame);
}
void mTransClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::TranslucentFrame);
}
void W1Click(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::WaveFrame);
}
void mSandSpotClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::DustSpot);
}
void P1Click(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::SoftSpot);
}
void S2Click(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::WhiteSpot);
}
void mNoizClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::Noise);
}
void mTexClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::Texture);
}
void bButtonFrameClick(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::ThreeDFrame);
}
void C2Click(CommandHost& main, QObject*)
{
    OpenKind(main, EffectKind::EllipseFrame);
}

void tb26Click(CommandHost& main, QObject* sender)
{
    TMDIChild* child = main.ActiveChild();
    // The false matches what ConvertsAny gives for the Texture kind.
    if (!child || !FullColour(main, *child, false)) return;
    // The null test comes first, so a call without a sender gets pattern 5.
    const int pattern = sender && sender->objectName() == QStringLiteral("tb27") ? 3 : 5;
    RunToolCommand<TLiteningForm>(main, ToolRun::Quick, [&](TLiteningForm& form) {
        form.Prepare(child, EffectKind::Texture);
        // Set after Prepare, so this choice overrides whatever pattern Prepare leaves selected.
        // The item index is the pattern number that Texture receives.
        form.rgTex->SetItemIndex(pattern);
    });
}

void mSotowakuClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // The frame copies 24-bit rows: other depths are made full colour first.
    MakeFullColour(main, *child);
    // Stops when the conversion did not yield 24 bits, since rows of another depth have a
    // different layout.
    if (!child->picture || child->picture.BitCount() != 24) return;
    RunToolCommand<TSotowaku>(main, *child);
}

CommandTable Commands()
{
    // The tb26 row lists two buttons for one handler, which tells them apart by the sender's
    // object name; renaming tb27 would turn it into a second tb26.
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
