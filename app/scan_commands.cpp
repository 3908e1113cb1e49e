/*
 * Runs the scanner commands from device choice to picture windows. A scan picks a device, asks for
 * settings in a modal form, transfers under a progress window and shows what arrived. A single
 * page comes back in memory, while a batch goes through files in a temporary folder that are
 * loaded one after another. Device and settings are remembered between scans through the functions
 * of the scan dialogs, so the select command only has to store a name for the next scan to use.
 */
#include "app/scan_commands.h"

#include <algorithm>
#include <optional>

#include <QCoreApplication>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QProgressDialog>
#include <QTemporaryDir>

#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "app/message_box.h"
#include "app/scan_dialogs.h"
#include "imagekit/imgkit.h"
#include "imagekit/scan.h"

namespace scan_commands {

namespace {

// The progress window of a scan; its cancel button ends the transfer.
class ProgressMonitor : public ScanMonitor {
public:
    explicit ProgressMonitor(QWidget* parent)
        : dialog_(QCoreApplication::translate("scan_commands", "スキャン中..."),
                  QCoreApplication::translate("scan_commands", "キャンセル"), 0, 100, parent)
    {
        dialog_.setObjectName(QStringLiteral("ScanProgress"));
        dialog_.setWindowTitle(QStringLiteral("Kumirona"));
        dialog_.setWindowModality(Qt::WindowModal);
        // Shown at once; by default QProgressDialog waits to see whether the work takes long.
        dialog_.setMinimumDuration(0);
        // Without these two the dialog would reset and hide itself when a page reaches 100, though
        // another page of the batch may follow.
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }
    void PageStarted(int page) override
    {
        // Pages are counted from 0 but shown from 1.
        dialog_.setLabelText(QCoreApplication::translate("scan_commands", "スキャン中... %1 枚目").arg(page + 1));
        dialog_.setValue(0);
        QApplication::processEvents();
    }
    bool Progress(std::int64_t done, std::int64_t total) override
    {
        // An unknown total leaves the bar where it is. The percentage is worked out in 64 bits,
        // rounded down and held at 100 before it is narrowed: 3 of 8 gives 37.
        if (total > 0) dialog_.setValue(static_cast<int>(std::min<std::int64_t>(100, done * 100 / total)));
        // The transfer runs on this thread, so a click on the cancel button is only noticed when
        // events are processed here.
        QApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    QProgressDialog dialog_;
};

// The device to use: the remembered one when SANE still finds it, else the first; nothing (and
// the message shown) when there is none.
std::optional<ScanDevice> ChosenDevice(CommandHost& main)
{
    const std::vector<ScanDevice> devices = ImgKitScanDevices();
    if (devices.empty()) {
        ShowMessage(main.Frame(), QCoreApplication::translate("scan_commands", kNoScanner.toUtf8().constData()));
        return std::nullopt;
    }
    const std::string remembered = RememberedScanDevice();
    const auto at =
        std::find_if(devices.begin(), devices.end(), [&](const ScanDevice& d) { return d.name == remembered; });
    // The list is known not to be empty here, so there is a first device to fall back on.
    return at == devices.end() ? devices.front() : *at;
}

// The device's options window; nothing when it was cancelled or the device cannot be opened.
std::optional<ScanSettings> AskSettings(CommandHost& main, const ScanDevice& device, bool batch)
{
    ScanChoices choices;
    if (!ImgKitScanChoices(device.name, choices)) {
        ShowError(main.Frame(), QCoreApplication::translate("scan_commands", "スキャナを開けません（%1）")
                                    .arg(QString::fromStdString(ImgKitLastError())));
        return std::nullopt;
    }
    TScanOptionsForm form(main.Frame(), device, choices, batch);
    ScanSettings remembered = RememberedScanSettings();
    remembered.area = false; // the area starts as the device's own
    // The remembered source may belong to another device. Once cleared it matches no listed
    // source, and the form keeps the one it took from this device's current settings.
    if (!remembered.source.empty() &&
        std::find(choices.sources.begin(), choices.sources.end(), remembered.source) == choices.sources.end())
        remembered.source.clear();
    form.SetSettings(remembered);
    if (ShowModal(form) != QDialog::Accepted) return std::nullopt;
    const ScanSettings chosen = form.Settings();
    // Reached only after the form was accepted, so a cancelled form leaves the remembered settings
    // alone.
    RememberScanSettings(chosen);
    return chosen;
}

} // namespace

void mTSelectClick(CommandHost& main)
{
    const std::vector<ScanDevice> devices = ImgKitScanDevices();
    if (devices.empty()) {
        ShowMessage(main.Frame(), QCoreApplication::translate("scan_commands", kNoScanner.toUtf8().constData()));
        return;
    }
    TScanSelectForm form(main.Frame(), devices, RememberedScanDevice());
    if (ShowModal(form) == QDialog::Accepted && !form.Chosen().empty()) RememberScanDevice(form.Chosen());
}

void mSScanClick(CommandHost& main)
{
    // Lasts until the function returns, early returns included, as the forms and the progress
    // window keep processing events meanwhile.
    PanelDisabledScope busy(&main);
    const std::optional<ScanDevice> device = ChosenDevice(main);
    if (!device) return;
    const std::optional<ScanSettings> settings = AskSettings(main, *device, false);
    if (!settings) return;
    ImageBlock picture;
    {
        // The inner block closes the progress window before the new picture's window opens.
        ProgressMonitor monitor(main.Frame());
        picture = ImgKitScan(device->name, *settings, monitor);
    }
    // A cancelled or failed scan makes no window.
    if (picture) ShowAsNewPicture(main, std::move(picture));
    // A cancelled or failed transfer comes here too; only the returns before the scan skip it.
    FinishCommand(main);
}

void mMScanClick(CommandHost& main)
{
    PanelDisabledScope busy(&main);
    const std::optional<ScanDevice> device = ChosenDevice(main);
    if (!device) return;
    const std::optional<ScanSettings> settings = AskSettings(main, *device, true);
    if (!settings) return;
    // The pages wait in a folder of our own, removed with everything in it at the end.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        ShowError(main.Frame(), QCoreApplication::translate("scan_commands", "一時フォルダを作れません"));
        return;
    }
    const std::filesystem::path path = folder.path().toStdString();
    int pages = 0;
    {
        ProgressMonitor monitor(main.Frame());
        pages = ImgKitScanMulti(device->name, *settings, path, "phtemp", monitor);
    }
    main.ShowFileMess(true);
    // With no pages the loop does nothing. A page that cannot be recognised or loaded is passed
    // over and the rest still open.
    for (int i = 0; i < pages; ++i) {
        const std::filesystem::path page = ScanPageFile(path, "phtemp", i);
        ImgKitFileInfo info;
        if (ImgKitFileType(page, info)) {
            ImageBlock picture = ImgKitFileLoad(page, "", "");
            if (picture) ShowAsNewPicture(main, std::move(picture));
        }
        std::error_code ignored;
        // Each page is deleted as soon as it has been loaded, so the files do not pile up beside
        // the open pictures. A failure can be ignored because the folder removes what is left.
        std::filesystem::remove(page, ignored);
    }
    main.ShowFileMess(false);
    FinishCommand(main);
}

} // namespace scan_commands

CommandTable ScanCommands()
{
    using namespace scan_commands;
    // The handlers take only the host, so each lambda drops the second argument of the table's
    // signature.
    return {
        {.name = "mTSelect",
         .tools = {"SpeedButton47"},
         .guide = "Label25",
         .handler = [](CommandHost& main, QObject*) { mTSelectClick(main); }},
        {.name = "mSScan",
         .tools = {"SpeedButton10"},
         .guide = "Label26",
         .handler = [](CommandHost& main, QObject*) { mSScanClick(main); }},
        {.name = "mMScan",
         .tools = {"SpeedButton48"},
         .handler = [](CommandHost& main, QObject*) { mMScanClick(main); }},
    };
}
