/*
 * Saves a picture as a BMP and has the desktop show it, through its portal or by running command
 * lines. SetWallpaper settles the desktop, the route and the file name first, then writes the
 * file, tries the portal if there is one, and falls back to the commands when the portal fails.
 * The other wallpaper file is removed only after one of these routes has succeeded. The command
 * table at the end connects this to the active child's picture, and its handlers that need a
 * picture do nothing without one.
 */
#include "app/wallpaper_commands.h"

#include <filesystem>

#include <QCoreApplication>
#include <QProcess>

#include "app/TKabegamiForm.h"
#include "app/TMDIChild.h"
#include "app/command_host.h"
#include "app/ToolForm.h"
#include "app/command_support.h"
#include "app/desktop_portal.h"
#include "app/message_box.h"
#include "services/settings_store.h"
#include "services/wallpaper.h"
#include "imagekit/colour_output.h"
#include "imagekit/colour_profile.h"
#include "imagekit/imgkit.h"

namespace wallpaper_commands {

namespace {

// Applied to the start and to the finish separately, so one command can hold the caller for about
// 30 seconds, plus the second allowed after a kill.
constexpr int kCommandTimeoutMs = 15000;

// Runs one command without a shell; false with a reason when it did not start or failed.
bool Run(const CommandLine& line, QString& output, QString& reason)
{
    QProcess process;
    QStringList args;
    for (const std::string& a : line.args) args << QString::fromStdString(a);
    process.start(QString::fromStdString(line.program), args);
    if (!process.waitForStarted(kCommandTimeoutMs)) {
        reason = QCoreApplication::translate("wallpaper_commands", "%1 を起動できません")
                     .arg(QString::fromStdString(line.program));
        return false;
    }
    // A command that reads its standard input now meets the end of it at once instead of waiting
    // there until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        // kill() only asks for the end; the short wait lets the process go before the QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished(1000);
        reason = QCoreApplication::translate("wallpaper_commands", "%1 が応答しません")
                     .arg(QString::fromStdString(line.program));
        return false;
    }
    output = QString::fromUtf8(process.readAllStandardOutput());
    // The exit code means something only after a normal exit, so the status is tested first.
    // output is already filled here, even when the result is false.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        reason = QCoreApplication::translate("wallpaper_commands", "%1 が失敗しました")
                     .arg(QString::fromStdString(line.program));
        return false;
    }
    return true;
}

// The other of the two alternating files is no longer needed once the desktop shows this one.
void RemoveOtherFile(const std::string& file)
{
    // symlink_status does not follow links, so a link of that name is left alone. Errors are
    // dropped because the wallpaper is already set and a leftover file does not change that.
    const std::string other = OtherWallpaperFile(file);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(other, ignored)))
        std::filesystem::remove(other, ignored);
}

} // namespace

bool SetWallpaper(QWidget* parent, const ImageBlock& picture, bool tiled, const std::vector<std::uint8_t>& icc)
{
    const std::string custom = PeekSetting("WallpaperCommand");
    const QByteArray xdg = qgetenv("XDG_CURRENT_DESKTOP");
    const WallpaperDesktop desktop = DesktopFromXdg(xdg.toStdString(), custom);
    // In a sandbox or on Wayland the desktop takes the picture through its portal (it has no
    // centred or tiled choice there); the user's own command still comes first.
    DesktopPortal portal;
    // The order matters: the portal is asked for its version only when no custom command is set
    // and the portal is wanted. Version 0 counts as having none.
    const bool throughPortal =
        custom.empty() && WallpaperWantsPortal() && portal.InterfaceVersion(QStringLiteral("Wallpaper")) > 0;
    // A desktop hears of the new picture only when the name changes, so the two names take
    // turns; a file the user must apply by hand keeps one name.
    const std::string file =
        desktop == WallpaperDesktop::None && !throughPortal ? WallpaperFileName(0) : NextWallpaperFile();
    // The desktop shows the file as sRGB; a picture without a profile to apply is saved as it is.
    ImageBlock converted;
    // The conversion works on a copy, so the caller's picture keeps its own pixel values.
    if (picture && !icc.empty() && ProfileNeedsDisplayConversion(icc))
        converted = ConvertPictureToSrgb(ImgKitCopy(picture, "", ""), icc);
    // converted is empty when no conversion was needed and also when it gave nothing; the picture
    // is then saved unconverted. A reference avoids another copy.
    const ImageBlock& shown = converted ? converted : picture;
    if (!shown || !ImgKitBmpFileSave(file, shown, "Kumirona", QT_TRANSLATE_NOOP("Kit", "画像保存中"), 0)) {
        ShowError(parent, QCoreApplication::translate("wallpaper_commands", "ファイルを保存できません"));
        return false;
    }
    const QString where = QString::fromStdString(file);
    if (throughPortal) {
        QString reason;
        // The portal is not told about tiled. Cancelled ends without a message and without trying
        // the commands, since the user has just declined; both files stay, so the one shown before
        // still exists.
        switch (portal.SetWallpaper(parent, where, reason)) {
        case DesktopPortal::WallpaperResult::Set: RemoveOtherFile(file); return true;
        case DesktopPortal::WallpaperResult::Cancelled: return false;
        case DesktopPortal::WallpaperResult::Failed: break; // the desktop's own tools may still work
        }
    }
    // Also reached when the portal failed on an unknown desktop. The picture is saved, but the
    // result is false because nothing shows it yet.
    if (desktop == WallpaperDesktop::None) {
        ShowMessage(parent,
                    QCoreApplication::translate("wallpaper_commands",
                                                "このデスクトップの壁紙は自動では設定できません。\n"
                                                "画像は %1 に保存しました。\n"
                                                "オプションの「壁紙作成」で壁紙を設定するコマンド（WallpaperCommand）を"
                                                "指定すると（%f がファイル名になります）、次からそれを使います。")
                        .arg(where));
        return false;
    }
    QString output, reason;
    std::string properties;
    // An empty program means this desktop needs no probe, and properties stays empty. Otherwise
    // the probe's standard output is what DesktopCommands builds its commands from.
    if (const CommandLine probe = DesktopProbeCommand(desktop); !probe.program.empty()) {
        if (!Run(probe, output, reason)) {
            ShowError(
                parent,
                QCoreApplication::translate("wallpaper_commands", "壁紙を設定できませんでした（%1）").arg(reason));
            return false;
        }
        properties = output.toStdString();
    }
    const std::vector<CommandLine> commands = DesktopCommands(desktop, file, tiled, custom, properties);
    if (commands.empty()) {
        ShowError(parent, QCoreApplication::translate("wallpaper_commands",
                                                      "壁紙を設定できませんでした（設定するモニタがありません）"));
        return false;
    }
    // The first failure stops the rest, and commands that already ran are not undone. The other
    // file is kept then, as the desktop may still be showing it.
    for (const CommandLine& line : commands)
        if (!Run(line, output, reason)) {
            ShowError(
                parent,
                QCoreApplication::translate("wallpaper_commands", "壁紙を設定できませんでした（%1）").arg(reason));
            return false;
        }
    RemoveOtherFile(file);
    return true;
}

} // namespace wallpaper_commands

CommandTable WallpaperCommands()
{
    using namespace wallpaper_commands;
    // tiled is captured by value because the returned handler outlives this call. SetWallpaper's
    // result is not used: it shows its own errors, and FinishCommand runs either way.
    const auto whole = [](bool tiled) {
        return [tiled](CommandHost& main, QObject*) {
            TMDIChild* child = main.ActiveChild();
            if (!child || !child->picture) return;
            {
                // The inner braces end busy before FinishCommand runs.
                PanelDisabledScope busy(&main);
                SetWallpaper(main.Frame(), child->picture, tiled, child->metadata.icc);
            }
            FinishCommand(main);
        };
    };
    return {
        {.name = "mCenter", .tools = {"tb28"}, .handler = whole(false)},
        {.name = "mTile", .tools = {"tb29"}, .handler = whole(true)},
        {.name = "mWallOpen",
         .tools = {"tb30"},
         .handler =
             [](CommandHost& main, QObject*) {
                 const std::string file = WallpaperFile();
                 std::error_code error;
                 // With the error argument a missing file or folder gives false instead of an
                 // exception.
                 if (!std::filesystem::is_regular_file(file, error)) {
                     ShowMessage(main.Frame(),
                                 QCoreApplication::translate("wallpaper_commands", "保存された壁紙がありません（%1）")
                                     .arg(QString::fromStdString(file)));
                     return;
                 }
                 main.OpenImageFile(QString::fromStdString(file));
                 main.UpdateMenuItems();
             }},
        {.name = "mKabegami",
         .tools = {"SpeedButton15"},
         .handler =
             [](CommandHost& main, QObject*) {
                 TMDIChild* child = main.ActiveChild();
                 if (!child || !child->picture) return;
                 {
                     PanelDisabledScope busy(&main);
                     // Declared after busy, so the form is destroyed first, and both are gone
                     // before FinishCommand.
                     TKabegamiForm form(main.Frame());
                     form.Setup(child);
                     ShowModal(form);
                 }
                 FinishCommand(main);
             }},
    };
}
