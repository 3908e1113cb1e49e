/*
 * Opens the composition windows from the main window's commands. The table ties each command name
 * and panel picture to a handler, and the handlers differ only in the window type they pass to
 * OpenWindow.
 */
#include "compose/compose_commands.h"

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/command_support.h"
#include "compose/TBubble.h"
#include "compose/TDateInForm.h"
#include "compose/TPicFrame.h"

namespace compose_commands {
namespace {

template <typename Form>
void OpenWindow(CommandHost& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    // Must come before the window opens: the template windows build their reduced picture from
    // 24-bit data only.
    MakeFullColour(main, *child);
    RunToolCommand<Form>(main, *child);
}

} // namespace

void PicFrameClick(CommandHost& main, QObject*)
{
    OpenWindow<TPicFrame>(main);
}

void BubbleClick(CommandHost& main, QObject*)
{
    OpenWindow<TBubble>(main);
}

void DateInClick(CommandHost& main, QObject*)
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
