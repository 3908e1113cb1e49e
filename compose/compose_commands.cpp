#include "compose/compose_commands.h"

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "compose/TBubble.h"
#include "compose/TPicFrame.h"

namespace compose_commands {
namespace {

template <typename Form>
void OpenTemplateWindow(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child) return;
    if (child->bitDepth != 24) main.tb14Click();
    {
        PanelDisabledScope busy(&main);
        RunToolWindow<Form>(&main, child);
    }
    main.UpdateMenuItems();
    main.raise();
    main.activateWindow();
}

} // namespace

void PhotoFrameClick(TMainForm& main)
{
    OpenTemplateWindow<TPicFrame>(main);
}

void BubbleClick(TMainForm& main)
{
    OpenTemplateWindow<TBubble>(main);
}

} // namespace compose_commands
