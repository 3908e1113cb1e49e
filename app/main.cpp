// The GUI program: one instance per user; a second start hands its file names to the first and
// ends with exit code 1.

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMessageBox>

#include "app/TMainForm.h"
#include "app/data_folder.h"
#include "app/single_instance.h"
#include "imagekit/imgkit.h"

namespace {

// The kit must be able to make and copy a picture before any window relies on it.
bool KitWorks()
{
    ImageBlock probe = NewDib(2, 2, 24, 0);
    return probe && ImgKitCopy(probe, "", "");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kumirona"));
    QApplication::setWindowIcon(QIcon(QString::fromStdString(DataFolder()) + QStringLiteral("icons/kumirona.svg")));
    QStringList files = QApplication::arguments();
    files.removeFirst();

    const QString serverName = InstanceServerName();
    if (HandToRunningInstance(serverName, files)) return 1;
    InstanceServer server;
    if (!server.Listen(serverName)) return 1;

    if (!KitWorks()) {
        QMessageBox::critical(nullptr, QStringLiteral("Kumirona"),
                              QStringLiteral("画像処理ライブラリを初期化できません。\n") +
                                  QString::fromStdString(ImgKitLastError()));
        return 2;
    }
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSize(9);
    QApplication::setFont(font);

    TMainForm mainForm;
    mainForm.SetCommandLineFiles(files);
    QObject::connect(&server, &InstanceServer::FilesHandedOver, &mainForm, &TMainForm::OpenHandedOverFiles);
    mainForm.show();
    return app.exec();
}
