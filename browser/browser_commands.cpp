/*
 * Supplies the main window's mBrowse command, whose handler closes the browser when it is visible
 * and otherwise shows it, raises it and activates it.
 */
#include "browser/browser_commands.h"

#include "app/command_host.h"
#include "browser/TBrowser.h"

namespace {

void mBrowseClick(CommandHost& main, QObject*)
{
    TBrowser& browser = BrowserWindow(main);
    if (browser.isVisible()) {
        browser.close();
        return;
    }
    browser.show();
    browser.raise();
    browser.activateWindow();
}

} // namespace

CommandTable BrowserCommands()
{
    return {
        {.name = "mBrowse", .tools = {"SpeedButton1"}, .handler = mBrowseClick},
    };
}
