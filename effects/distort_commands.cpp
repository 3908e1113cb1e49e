/*
 * Connects menu entries and tool buttons to the distortion forms and the painting window. Four
 * handlers differ only in the form type they give to one template, which tests the active picture
 * and then runs the form. The painting window takes another path: it is looked up among the main
 * window's children, made if absent, given the picture and brought to the front.
 */
#include "effects/distort_commands.h"
#include "base/translate_noop.h"

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "effects/TGlass.h"
#include "effects/TRotateAngle.h"
#include "effects/TSaiForm.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"

namespace distort_commands {
namespace {

template <typename Form>
void Distort(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    // The tests run left to right, so the depth is read only once an image window with a picture
    // is known.
    if (!child || !child->picture || child->bitDepth < 16) return;
    RunToolCommand<Form>(main, *child);
}

} // namespace

void mNamiClick(CommandHost& main, QObject*)
{
    Distort<TWave>(main);
}

void mUzuClick(CommandHost& main, QObject*)
{
    Distort<TUzu>(main);
}

void mGlassClick(CommandHost& main, QObject*)
{
    Distort<TGlass>(main);
}

void mRotateExClick(CommandHost& main, QObject*)
{
    Distort<TRotateAngle>(main);
}

TSaiForm* PaintingWindow(CommandHost& main)
{
    // The type alone selects the window, and only direct children are searched; a form with
    // another parent would be missed and btnSaiClick would make a second one.
    return main.Frame()->findChild<TSaiForm*>(QString(), Qt::FindDirectChildrenOnly);
}

void btnSaiClick(CommandHost& main, QObject*)
{
    TMDIChild* child = main.ActiveChild();
    // No depth test here, unlike Distort: an 8-bit picture is accepted.
    if (!child || !child->picture) return;
    TSaiForm* form = PaintingWindow(main);
    if (!form) form = new TSaiForm(&main); // owned by the main window, kept for the whole run
    // Done on each click, also for an existing window, so it follows the image window active now.
    form->SetSource(child->picture);
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace distort_commands

CommandTable DistortCommands()
{
    using namespace distort_commands;
    return {
        {.name = "mNami",
         .caption = QT_TRANSLATE_NOOP("Commands", "波紋(&W)"),
         .tools = {"SpeedButton44"},
         .handler = mNamiClick},
        {.name = "mUzu",
         .caption = QT_TRANSLATE_NOOP("Commands", "渦巻(&C)"),
         .tools = {"SpeedButton45"},
         .handler = mUzuClick},
        {.name = "mGlass",
         .caption = QT_TRANSLATE_NOOP("Commands", "透かしｶﾞﾗｽ(&G)"),
         .tools = {"SpeedButton46"},
         .handler = mGlassClick},
        {.name = "mRotateEx",
         .caption = QT_TRANSLATE_NOOP("Commands", "任意角度の回転(&E)"),
         .tools = {"SpeedButton24"},
         .handler = mRotateExClick},
        {.name = "S3",
         .caption = QT_TRANSLATE_NOOP("Commands", "絵画・イラスト調画像の作成(&S)"),
         .tools = {"btnSai"},
         .handler = btnSaiClick},
    };
}
