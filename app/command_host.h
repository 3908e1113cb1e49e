#pragma once
// What the tools' commands and windows need of the shell, so that the tool folders never include
// the main window: the picture windows (the active one, new ones, fitting one to its picture),
// the refresh of every command's state, the wait message and the loading notice, a picture shown
// alone on the whole screen, the frame that tool windows and messages stand over, the controls a command is started from, and the shell's
// other commands by name. The main window (TMainForm) is the one implementation; the undo
// snapshot and the picture's refresh are the image window's own (TMDIChild).

#include <QList>
#include <QString>

class PictureButton;
class QImage;
class QAbstractButton;
class QAction;
class QMdiArea;
class QObject;
class QWidget;
class TMDIChild;
class TfWaitMess;

class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The main window: parent of tool windows and messages, in front again after a command.
    virtual QWidget* Frame() = 0;
    // The command panel, disabled while a command runs (PanelDisabledScope).
    virtual QWidget* CommandPanel() const = 0;
    // The area holding the image windows (its activation signal tells which picture is edited).
    virtual QMdiArea* PictureArea() const = 0;

    virtual TMDIChild* ActiveChild() const = 0;
    virtual QList<TMDIChild*> Children() const = 0; // open image windows, in MDI order
    // A new, empty image window, shown and active.
    virtual TMDIChild* CreateImageWindow(const QString& caption) = 0;
    // The window sized to its picture as far as the window area allows.
    virtual void FitImageWindow(TMDIChild* child) = 0;
    // Opens a file in a new image window; false when it could not be read (the user was told).
    virtual bool OpenImageFile(const QString& fileName) = 0;

    // Every command's enabled state again, after a command or a change of a picture.
    virtual void UpdateMenuItems(QObject* sender = nullptr) = 0;
    // The clipboard changed under the program's own hand (copied, cleared).
    virtual void ClipboardChanged() = 0;
    virtual bool ClipboardHasPicture() const = 0;

    // The wait message with its progress bar, for the long commands.
    virtual TfWaitMess* WaitMessage() const = 0;
    // The loading notice shown while files are read.
    virtual void ShowFileMess(bool visible) = 0;
    // 256 on a palette display (pictures are shown dithered), else 0.
    virtual int ScreenPaletteSize() const = 0;
    // image alone on the whole screen, fitted to it, over owner; returns when a key or a press
    // closes it.
    virtual void ShowFullScreen(QWidget* owner, const QImage& image) = 0;

    // The controls a command may be started from, for commands that tell them apart.
    virtual QAction* Action(const QString& name) const = 0;
    virtual QAbstractButton* ToolButton(const QString& name) const = 0;
    virtual PictureButton* PanelButton(const QString& name) const = 0;
    // Runs another command of the tables by its name; false when there is none.
    virtual bool RunCommand(const QString& name, QObject* sender = nullptr) = 0;

    // What the image windows hand back: the save question's overwrite save (true when the
    // picture was written), a refused close of the program, and the activation going to the
    // window used before a closing one.
    virtual bool SaveOverwrite(TMDIChild* child) = 0;
    virtual void CancelClose() = 0;
    virtual void ActivateBefore(TMDIChild* closing) = 0;
};

// The running shell (nullptr when there is none); the main window registers itself.
CommandHost* Host();
void SetHost(CommandHost* host);

// The caption of the command running now, the innermost of nested ones (empty outside commands):
// the name an undo step is listed by. The shell opens a scope around every command it runs.
QString RunningCommandCaption();
class RunningCommandScope {
public:
    explicit RunningCommandScope(const QString& caption);
    ~RunningCommandScope();
    RunningCommandScope(const RunningCommandScope&) = delete;
    RunningCommandScope& operator=(const RunningCommandScope&) = delete;

private:
    QString outer_;
};
// A menu text as a plain name: no accelerator mark "(&S)" or "&", no trailing "...".
QString PlainCommandCaption(const QString& text);

// Disables the command panel for one command and enables it again on every return path.
class PanelDisabledScope {
public:
    explicit PanelDisabledScope(CommandHost* host);
    ~PanelDisabledScope();
    PanelDisabledScope(const PanelDisabledScope&) = delete;
    PanelDisabledScope& operator=(const PanelDisabledScope&) = delete;

private:
    QWidget* panel_;
    bool wasEnabled_;
};
