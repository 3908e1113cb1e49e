// The GUI program: one instance per user; a second start hands its file names to the first and
// ends with exit code 1.

#include <QCoreApplication>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>

#include <csignal>
#include <cstdio>
#include <string_view>

#include "app/TMainForm.h"
#include "app/interface_texts.h"
#include "services/data_folder.h"
#include "services/file_names.h"
#include "services/program_options.h"
#include "services/recovery_store.h"
#include "app/message_box.h"
#include "app/screenshot_tour.h"
#include "services/settings_store.h"
#include "app/single_instance.h"
#include "imagekit/imgkit.h"

namespace {

// The kit must be able to make and copy a picture before any window relies on it.
bool KitWorks()
{
    ImageBlock probe = NewDib(2, 2, 24, 0);
    return probe && ImgKitCopy(probe, "", "");
}

void PrintHelp()
{
    std::fputs("Usage: kumirona [FILE...]\nOpens the pictures in the running Kumirona, or starts it with them.\n\n",
               stdout);
    for (const ProgramOption& option : kProgramOptions)
        std::printf("  %-9.*s  %.*s\n", static_cast<int>(option.name.size()), option.name.data(),
                    static_cast<int>(option.help.size()), option.help.data());
    std::fputs("\nHeadless work on pictures: kumirona-cli --help\n", stdout);
}

// The program's own options, read before any window or display is needed: --help and --version
// print and end, "--" ends the options. Returns the exit code to end with, or -1 to go on; argv
// then holds the rest (Qt's own options, such as -platform, stay for QApplication to take).
int ReadOwnOptions(int& argc, char** argv, bool& browser)
{
    int kept = 1;
    bool ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!ended && arg == "--") {
            ended = true;
            continue;
        }
        if (!ended && arg == "--help") {
            PrintHelp();
            return 0;
        }
        if (!ended && arg == "--version") {
            std::printf("kumirona %.*s\n", static_cast<int>(kProgramVersion.size()), kProgramVersion.data());
            return 0;
        }
        if (!ended && arg == "--browser") {
            browser = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    // A save cut short by the file-size limit must fail and clean up, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A scanner driver's reader thread writes into a pipe that a cancelled scan has closed: the
    // write must fail, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    bool browser = false;
    if (const int exitCode = ReadOwnOptions(argc, argv, browser); exitCode >= 0) return exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kumirona"));
    // The Wayland app id and the desktop entry's name: the shell finds the entry's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.Kumirona"));
    // The interface language, before the first text is made.
    InstallInterfaceTexts();
    QApplication::setWindowIcon(QIcon(QString::fromStdString(DataFolder()) + QStringLiteral("icons/kumirona.svg")));
    // The names as the file system's bytes: QApplication::arguments() would decode them lossily.
    // QApplication has already taken its own options out of argv.
    QStringList files;
    for (int i = 1; i < argc; ++i) files.push_back(NameFromBytes(AbsoluteBytes(argv[i])));

    // Settings problems are shown once the window is up, never from inside a settings call.
    SetSettingsProblemHandler([](const std::string& text) {
        const QString message = QString::fromStdString(text);
        QMetaObject::invokeMethod(
            qApp, [message] { ShowMessage(nullptr, message, kAppTitle, QMessageBox::Ok, QMessageBox::Warning); },
            Qt::QueuedConnection);
    });

    InstanceServer server;
    if (const int exitCode = BecomeFirstOrHandOver(server, files); exitCode != 0) return exitCode;

    if (!KitWorks()) {
        QMessageBox::critical(nullptr, QStringLiteral("Kumirona"),
                              QCoreApplication::translate("main", "画像処理ライブラリを初期化できません。\n%1")
                                  .arg(QString::fromStdString(ImgKitLastError())));
        return 2;
    }
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(9);
    QApplication::setFont(font);

    TMainForm mainForm;
    mainForm.SetCommandLineFiles(files);
    QObject::connect(&server, &InstanceServer::FilesHandedOver, &mainForm, &TMainForm::OpenHandedOverFiles);
    mainForm.show();
    mainForm.StartRecovery(DefaultRecoveryFolder());
    if (browser)
        QMetaObject::invokeMethod(
            &mainForm, [&mainForm] { mainForm.RunCommand(QStringLiteral("mBrowse")); }, Qt::QueuedConnection);
    StartScreenshotTourIfAsked(mainForm);
    return app.exec();
}
