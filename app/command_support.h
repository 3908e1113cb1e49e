#pragma once
// What the tool folders' commands share: the end of a command (every command's state recomputed,
// the main window in front again), full colour first for the tools that take 24 bits, and running
// a tool window as a command, shown through ShowModal or as a quick action.

#include <QDialog>

#include "app/command_host.h"
#include "app/ToolForm.h"

class TMDIChild;

// The main window back in front after a tool window closed.
void BringToFront(CommandHost& main);
// The end of most commands: UpdateMenuItems, then the main window in front.
void FinishCommand(CommandHost& main);
// Converts the picture to 24 bits through the full-colour command (one undo step); nothing for a
// picture that is already 24 bits. A picture the kit cannot convert stays as it was.
void MakeFullColour(CommandHost& main, TMDIChild& child);

// A result shown as a new picture: an image window "新規画像" holding it (in 24 bits when it came
// as 16 or 32), at zoom step 2, fitted to the picture; then every command's state.
TMDIChild* ShowAsNewPicture(CommandHost& main, ImageBlock picture);

enum class ToolRun {
    Show,  // shown through ShowModal
    Quick, // set up, OK at once, never shown
};

struct NoStep {
    void operator()() const {}
};

// A tool window as one command: made over the main window with the command panel disabled, set
// up by setUp(form), shown or applied, destroyed; then afterwards() (what the command does once
// the window is gone, such as resetting the view) and FinishCommand. Returns the window's result.
template <class Form, class SetUp, class Afterwards = NoStep>
int RunToolCommand(CommandHost& main, ToolRun run, SetUp setUp, Afterwards afterwards = {})
{
    int result = QDialog::Rejected;
    {
        PanelDisabledScope busy(&main);
        Form form(main.Frame());
        setUp(form);
        if (run == ToolRun::Show) {
            result = ShowModal(form);
        } else {
            form.bOKClick();
            result = form.result();
        }
    }
    afterwards();
    FinishCommand(main);
    return result;
}

// The same with the plain set-up on the image window.
template <class Form>
int RunToolCommand(CommandHost& main, TMDIChild& child, ToolRun run = ToolRun::Show)
{
    return RunToolCommand<Form>(main, run, [&child](Form& form) { form.Setup(&child); });
}
