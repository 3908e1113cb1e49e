/*
 * Opens the three composition windows from the main window. The click handlers differ only in the
 * form type they give OpenWindow, and ComposeCommands ties each handler to its name and panel
 * picture.
 */
#include "compose/compose_commands.h"

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/command_support.h"
#include "compose/TBubble.h"
#include "compose/TDateInForm.h"
#include "compose/TPicFrame.h"

namespace compose_commands {
namespace {

template <typename Form>
void OpenWindow(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // Comes before the form is run, so that the tool starts from the converted picture.
    MakeFullColour(main, *child);
    RunToolCommand<Form>(main, *child);
}

} // namespace

void PicFrameClick(TMainForm& main, QObject*)
{
    OpenWindow<TPicFrame>(main);
}

void BubbleClick(TMainForm& main, QObject*)
{
    OpenWindow<TBubble>(main);
}

void DateInClick(TMainForm& main, QObject*)
{
    OpenWindow<TDateInForm>(main);
}

} // namespace compose_commands

CommandTable ComposeCommands()
{
    using namespace compose_commands;
    return {
        {.name = "PicFrame", .panel = {"Image37"}, .handler = PicFrameClick},
        {.name = "Bubble", .panel = {"Image8"}, .handler = BubbleClick},
        {.name = "DateIn", .panel = {"Image39"}, .handler = DateInClick},
    };
}
