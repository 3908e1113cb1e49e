#include "effects/distort_commands.h"

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/ToolForm.h"
#include "effects/TGlass.h"
#include "effects/TRotateAngle.h"
#include "effects/TSaiForm.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"

namespace distort_commands {
namespace {

template <typename Form>
void Distort(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture || child->bitDepth < 16) return;
    {
        Form form(&main);
        form.Setup(child);
        ShowModal(form);
    }
    main.raise();
    main.activateWindow();
}

} // namespace

void mNamiClick(TMainForm& main)
{
    Distort<TWave>(main);
}

void mUzuClick(TMainForm& main)
{
    Distort<TUzu>(main);
}

void mGlassClick(TMainForm& main)
{
    Distort<TGlass>(main);
}

void mRotateExClick(TMainForm& main)
{
    Distort<TRotateAngle>(main);
}

TSaiForm* PaintingWindow(TMainForm& main)
{
    return main.findChild<TSaiForm*>(QString(), Qt::FindDirectChildrenOnly);
}

void btnSaiClick(TMainForm& main)
{
    TMDIChild* child = main.ActiveChild();
    if (!child || !child->picture) return;
    TSaiForm* form = PaintingWindow(main);
    if (!form) form = new TSaiForm(&main); // owned by the main window, kept for the whole run
    form->SetSource(child->picture);
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace distort_commands
