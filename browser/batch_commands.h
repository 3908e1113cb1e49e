#pragma once
// The browser's batch commands: the ten quick retouch commands (each opens the batch window with
// its job mode, the selected files and the folders set), serial renaming and the image catalogue.
// They take the browser's selection and folder as arguments, so they run without a browser window.

#include <functional>
#include <span>

#include <QString>
#include <QStringList>

#include "app/command_table.h"
#include "browser/thumbnail_store.h"

class QWidget;
class CommandHost;

// One row of the browser's "一括処理(&B)" menu, in menu order.
struct QuickRetouchCommand {
    const char* name;    // the menu item ("A1")
    const char* caption; // its text
    const char* jobName; // shown in the batch window
    int mode;            // the job mode 0..9
};
std::span<const QuickRetouchCommand> QuickRetouchCommands();
// The row of a job mode (0..9).
const QuickRetouchCommand& QuickRetouchFor(int mode);

// The output folder a batch job proposes: the subfolder "レタッチ後" of folder.
QString RetouchFolderOf(const QString& folder);

// The quick retouch command of mode on files (full paths, in display order) of folder: "画像が選択されていません"
// when files is empty; otherwise the batch window, set up and shown modally. owner: the window it
// is centred on (the browser; nullptr: the main window). Returns the window's result.
int OpenBatchJob(CommandHost& main, const QStringList& files, const QString& folder, int mode,
                 QWidget* owner = nullptr);

// Serial renaming of images (with their thumbnails, same order; an empty entry: none) in folder:
// the rule dialog, then the renames; one message names the images whose new name was taken.
// Returns true when the dialog was confirmed (the browser then rebuilds its lists).
bool SerialRename(CommandHost& main, const QStringList& images, const QStringList& thumbnails, const QString& folder,
                  QWidget* owner = nullptr);

// The catalogue window on folder, where the thumbnail build left the thumbnails: beside the
// images (thumbSave 0) or in the cache folder (otherwise). Returns the window's result.
int MakeAlbum(CommandHost& main, const QString& folder, QWidget* owner = nullptr);

// The folder picker and the desktop's handler for a made page, replaceable by tests.
using FolderPicker = std::function<QString(QWidget* owner, const QString& title)>;
FolderPicker SetFolderPicker(FolderPicker picker);
QString PickFolder(QWidget* owner, const QString& title);
using PageOpener = std::function<bool(const QString& file)>;
PageOpener SetPageOpener(PageOpener opener);
// False when no handler could be started for the page.
bool OpenPage(const QString& file);

// The decoder for files the kit cannot read, for mode 4 and new catalogue thumbnails: the import
// plug-ins unless replaced.
void SetBatchFallbackDecoder(FallbackDecoder decoder);
const FallbackDecoder& BatchFallbackDecoder();

// The main window's rows: none; every batch command works on the browser's selection, and the
// browser's menu calls the functions above.
CommandTable BatchCommands();
