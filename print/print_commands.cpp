/*
 * Builds the command table entry that opens the print window modally for the active image window,
 * and does nothing when there is none.
 */
#include "print/print_commands.h"

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "print/TPrintForm.h"

CommandTable PrintCommands()
{
    return {
        {.name = "mPrint",
         .tools = {"tb31"},
         .handler =
             [](CommandHost& main, QObject*) {
                 TMDIChild* child = main.ActiveChild();
                 if (!child) return;
                 {
                     // This scope and the form are destroyed at the closing brace, before
                     // FinishCommand runs.
                     PanelDisabledScope busy(&main);
                     TPrintForm form(main.Frame());
                     form.Setup(child);
                     ShowModal(form);
                 }
                 FinishCommand(main);
             }},
    };
}
