#include "app/command_host.h"

#include <QWidget>

namespace {

CommandHost* theHost = nullptr;

} // namespace

CommandHost* Host()
{
    return theHost;
}

void SetHost(CommandHost* host)
{
    theHost = host;
}

PanelDisabledScope::PanelDisabledScope(CommandHost* host)
    : panel_(host ? host->CommandPanel() : nullptr), wasEnabled_(panel_ && panel_->isEnabled())
{
    if (panel_) panel_->setEnabled(false);
}

PanelDisabledScope::~PanelDisabledScope()
{
    if (panel_ && wasEnabled_) panel_->setEnabled(true);
}
