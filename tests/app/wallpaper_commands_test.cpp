// The wallpaper commands with fake desktop tools on PATH that record their arguments: for each
// desktop name the right tool gets the saved BMP's path, centred or tiled; an unknown desktop
// uses the command of the settings (no shell, "%f" as one argument) or says where the file is.
// The wallpaper window cuts, and writes the three screens as 320 x 400 8-bit BMPs.

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include "app/TKabegamiForm.h"
#include "services/wallpaper.h"
#include "app/wallpaper_commands.h"
#include "tests/support/test_profiles.h"
#include "tests/support/ui_fixture.h"

// Triggers the wallpaper actions of the main form and the clicks of the wallpaper window, then
// checks the picture file they wrote and the command lines they ran. init() puts bin_ first on
// PATH, so a tool looked up by name is one of the scripts made by Fake(). Each script adds a line
// to calls.log, which Log() returns whole. XDG_CURRENT_DESKTOP decides which tool is used, so a
// test sets it before it sets a wallpaper, and cleanup() clears it again. The fixture f_ supplies
// the main form, the temporary folder and the recorded messages.
class WallpaperCommandsTest : public QObject {
    Q_OBJECT
private:
    // A log that does not exist reads as empty, so an empty result means that no fake tool ran.
    QString Log() const
    {
        QFile file(f_.Dir().path() + QStringLiteral("/calls.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Removing a log that is not there fails without harm, so this can be called before any tool
    // has run.
    void ClearLog() { QFile::remove(f_.Dir().path() + QStringLiteral("/calls.log")); }
    // A fake tool: each call appends "name arg|arg|...\n" to the log; xfconf-query -l lists two monitors.
    void Fake(const QString& name, const QString& extra = {})
    {
        const QString path = bin_ + QLatin1Char('/') + name;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // extra goes before the logging lines and prints to the tool's own output, so it can
        // answer the caller without changing the log. The call "gsettings set a b" is logged as
        // "gsettings|set|a|b". All three texts go in with one arg() call, so a percent sign in one
        // of them is not taken for a place marker.
        file.write(QStringLiteral("#!/bin/sh\n%1printf '%2' >> '%3/calls.log'\nfor a in \"$@\"; do printf '|%s' \"$a\" "
                                  ">> '%3/calls.log'; done\n"
                                  "echo >> '%3/calls.log'\n")
                       .arg(extra, name, f_.Dir().path())
                       .toUtf8());
        // Closed before use: the script must be complete on disk, and Linux refuses to run a file
        // that is still open for writing.
        file.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    TMDIChild* child_ = nullptr;
    UiFixture f_;
    QString bin_;
    QByteArray oldPath_;

private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        // Sends the saved wallpaper into the fixture's folder instead of the user's data folder.
        qputenv("XDG_DATA_HOME", (f_.Dir().path() + QStringLiteral("/data")).toUtf8());
        bin_ = f_.Dir().path() + QStringLiteral("/bin");
        QDir().mkpath(bin_);
        // gsettings lists GNOME 42's background keys when the marker file is there.
        Fake(QStringLiteral("gsettings"),
             QStringLiteral("[ \"$1\" = list-keys ] && [ -f '%1/gnome42' ] && "
                            "printf 'picture-options\\npicture-uri\\npicture-uri-dark\\nprimary-color\\n'\n")
                 .arg(f_.Dir().path()));
        Fake(QStringLiteral("dbus-send"));
        // The list is printed when the third argument is -l, as in "xfconf-query -c xfce4-desktop
        // -l". The color-style line is a distractor: just the two last-image entries may lead to a
        // change.
        Fake(QStringLiteral("xfconf-query"),
             QStringLiteral("[ \"$3\" = -l ] && printf '/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n"
                            "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\\n"
                            "/backdrop/screen0/monitoreDP-1/workspace0/last-image\\n'\n"));
        Fake(QStringLiteral("my-setter"));
        oldPath_ = qgetenv("PATH");
        // The fakes come first and so win over real tools of the same name; the old value is kept
        // for cleanup().
        qputenv("PATH", bin_.toUtf8() + ":" + oldPath_);
        child_ = f_.Make(MakeDib24(40, 30, Rgb{10, 200, 30}));
    }
    void cleanup()
    {
        // Needed above all after failingToolIsReported(), which replaces PATH altogether.
        qputenv("PATH", oldPath_);
        qunsetenv("XDG_CURRENT_DESKTOP");
        f_.Cleanup();
    }

    // Each set writes the other of the two names (so the desktop sees a change) and removes the
    // previous file; GNOME's dark key is set only where the schema has it.
    void eachDesktopGetsItsOwnTool()
    {
        const QString folder = f_.Dir().path() + QStringLiteral("/data/Kumirona/");
        // The marker that makes the fake gsettings list the dark key.
        const QString keys = f_.Dir().path() + QStringLiteral("/gnome42");
        struct Case {
            const char* desktop;
            const char* command;
            bool gnome42;
            QString expected; // %1 the file's URI, %2 its path
        };
        const QString darkList = QStringLiteral("gsettings|list-keys|org.gnome.desktop.background\n");
        // %3 is filled per case with replace(), because arg() would fill the lowest marker first,
        // which is %1. That one has to stay until the file's URI is known.
        const QString kde = QStringLiteral(
            "dbus-send|--session|--print-reply|--type=method_call|--dest=org.kde.plasmashell|/PlasmaShell|"
            "org.kde.PlasmaShell.evaluateScript|string:desktops().forEach(function (d) { d.wallpaperPlugin = "
            "'org.kde.image'; d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General']; "
            "d.writeConfig('Image', '%1'); d.writeConfig('FillMode', %3); });\n");
        // Each expected text is the complete log, so an extra call or another order fails too.
        // GNOME, Cinnamon and KDE get the URI, XFCE and MATE the plain path. "ubuntu:GNOME" shows
        // that the name is found in a colon-separated list, and the Cinnamon case has the marker
        // file to show that the dark key is left to GNOME.
        const Case cases[] = {
            {"ubuntu:GNOME", "mCenter", true,
             darkList + QStringLiteral("gsettings|set|org.gnome.desktop.background|picture-uri|%1\n"
                                       "gsettings|set|org.gnome.desktop.background|picture-uri-dark|%1\n"
                                       "gsettings|set|org.gnome.desktop.background|picture-options|centered\n")},
            {"GNOME", "mTile", false, // GNOME 41 and before
             darkList + QStringLiteral("gsettings|set|org.gnome.desktop.background|picture-uri|%1\n"
                                       "gsettings|set|org.gnome.desktop.background|picture-options|wallpaper\n")},
            {"X-Cinnamon", "mTile", true,
             QStringLiteral("gsettings|set|org.cinnamon.desktop.background|picture-uri|%1\n"
                            "gsettings|set|org.cinnamon.desktop.background|picture-options|wallpaper\n")},
            {"KDE", "mCenter", false, QString(kde).replace(QStringLiteral("%3"), QStringLiteral("6"))},
            {"KDE", "mTile", false, QString(kde).replace(QStringLiteral("%3"), QStringLiteral("3"))},
            {"XFCE", "mTile", false,
             QStringLiteral(
                 "xfconf-query|-c|xfce4-desktop|-l\n"
                 "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace0/last-image|-s|%2\n"
                 "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitorHDMI-1/workspace0/"
                 "image-style|-n|-t|int|-s|2\n"
                 "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitoreDP-1/workspace0/last-image|-s|%2\n"
                 "xfconf-query|-c|xfce4-desktop|-p|/backdrop/screen0/monitoreDP-1/workspace0/"
                 "image-style|-n|-t|int|-s|2\n")},
            {"MATE", "mCenter", false,
             QStringLiteral("gsettings|set|org.mate.background|picture-filename|%2\n"
                            "gsettings|set|org.mate.background|picture-options|centered\n")},
        };
        QString previous;
        for (const Case& c : cases) {
            ClearLog();
            // The marker is removed and made anew, so no case inherits it from the one before.
            QFile::remove(keys);
            if (c.gnome42) WriteBytes(keys.toStdString(), "");
            qputenv("XDG_CURRENT_DESKTOP", c.desktop);
            // The log is read right after this, so the tools must have finished by the time
            // trigger() returns.
            f_.Main().Action(QString::fromLatin1(c.command))->trigger();
            // Asked after the action, so it names the file just written. previous starts empty, so
            // the first case passes the comparison whichever of the two names it gets.
            const QString file = QString::fromStdString(WallpaperFile());
            QVERIFY(file == folder + QStringLiteral("Kumirona.bmp") ||
                    file == folder + QStringLiteral("Kumirona-2.bmp"));
            QVERIFY2(file != previous, c.desktop); // a new name each time
            QVERIFY(!QFile::exists(QString::fromStdString(OtherWallpaperFile(file.toStdString()))));
            QCOMPARE(Log(), QString(c.expected)
                                .replace(QStringLiteral("%1"), QStringLiteral("file://") + file)
                                .replace(QStringLiteral("%2"), file));
            ImgKitFileInfo info;
            QVERIFY(ImgKitFileType(file.toStdString(), info));
            QCOMPARE(info.format, std::string("BMP"));
            // 40 is the width of the picture init() made, so the file holds that picture unscaled.
            QCOMPARE(info.width, 40);
            previous = file;
        }
        QVERIFY(f_.Messages().isEmpty());
    }

    // The desktop takes the file as sRGB: a wide-gamut picture is converted, from the commands
    // and from the wallpaper window alike; the picture in the window keeps its values.
    void wallpaperOfATaggedPictureIsSrgb()
    {
        // A saturated colour, since a neutral grey would hardly change between the two colour
        // spaces and prove little.
        const Rgb colour{200, 100, 50};
        f_.SetPicture(child_, MakeDib24(40, 30, colour));
        child_->metadata.icc = MakeAdobeRgbProfile();
        const Rgb want = ReferenceToSrgb(child_->metadata.icc, colour);
        // One step per channel is allowed for rounding: with 120 wanted, 119 to 121 pass.
        const auto near = [&](Rgb got) {
            return std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1;
        };
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        f_.Main().Action(QStringLiteral("mTile"))->trigger();
        QVERIFY(near(PixelAt(ImgKitFileLoad(WallpaperFile(), "", ""), 3, 3)));
        // The conversion must work on a copy, so the open picture still has 200, 100, 50.
        QCOMPARE(PixelAt(child_->picture, 3, 3), colour);

        TKabegamiForm form(&f_.Main());
        form.SetScreenSize(QSize(100, 100));
        form.Setup(child_);
        QVERIFY(form.TargetClick(0));
        // The path is asked for again, because the second save went to the other file name.
        QVERIFY(near(PixelAt(ImgKitFileLoad(WallpaperFile(), "", ""), 3, 3)));
    }

    // A path that needs escaping in a URI stays one word inside the Plasma script's string.
    void plasmaScriptEscapesThePath()
    {
        const std::string script = PlasmaWallpaperScript("/home/a b/it's/壁紙.bmp", true);
        // The space becomes %20, the apostrophe %27, and the two Japanese characters their three
        // UTF-8 bytes each. An apostrophe left as it is would end the script's quoted string
        // early.
        QVERIFY(script.find("'file:///home/a%20b/it%27s/%E5%A3%81%E7%B4%99.bmp'") != std::string::npos);
        // The second argument true asks for tiling, the same 3 that the KDE case for mTile
        // expects.
        QVERIFY(script.find("writeConfig('FillMode', 3)") != std::string::npos);
    }

    void otherDesktopsUseTheSettingsCommandOrSaySo()
    {
        qputenv("XDG_CURRENT_DESKTOP", "Sway");
        f_.Main().Action(QStringLiteral("mCenter"))->trigger();
        QCOMPARE(f_.Messages().size(), 1);
        // The picture is saved even though no tool is known, and the message gives its path so
        // that the user can set it by hand.
        QVERIFY(f_.Messages()[0].contains(QString::fromStdString(WallpaperFile())));
        QVERIFY(Log().isEmpty());

        // A path with a space and a quote stays one argument; nothing goes through a shell.
        WriteSetting("WallpaperCommand", "my-setter --image=%f \"two words\" %f");
        f_.ClearMessages();
        f_.Main().Action(QStringLiteral("mTile"))->trigger();
        const QString file = QString::fromStdString(WallpaperFile());
        QCOMPARE(Log(), QStringLiteral("my-setter|--image=%1|two words|%1\n").arg(file));
        QVERIFY(f_.Messages().isEmpty());
    }

    void failingToolIsReported()
    {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // Replaces PATH instead of adding to it, so that neither the fake nor an installed
        // gsettings can be found.
        qputenv("PATH", "/nonexistent");
        f_.Main().Action(QStringLiteral("mCenter"))->trigger();
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages()[0].startsWith(QStringLiteral("壁紙を設定できませんでした")));
    }

    void wallOpenOpensTheSavedFile()
    {
        f_.Main().Action(QStringLiteral("mWallOpen"))->trigger();
        QCOMPARE(f_.Messages().size(), 1); // nothing saved yet
        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        // Saves a file, after which the same command has something to open.
        f_.Main().Action(QStringLiteral("mCenter"))->trigger();
        const int before = f_.Main().Children().size();
        f_.Main().Action(QStringLiteral("mWallOpen"))->trigger();
        QCOMPARE(f_.Main().Children().size(), before + 1);
        // The new window must be the active one and carry the path of the saved file.
        QCOMPARE(f_.Main().ActiveChild()->Caption(), QString::fromStdString(WallpaperFile()));
    }

    void windowCutsAndWritesTheScreens()
    {
        // Red to the left of x = 100 and blue from there on, so the colour of a pixel tells which
        // part was cut.
        f_.SetPicture(child_, MakeDib24(200, 100, [](int x, int) {
                          return x < 100 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
                      }));
        TKabegamiForm form(&f_.Main());
        form.SetScreenSize(QSize(100, 100)); // the picture is halved to fit
        form.Setup(child_);
        // 200 x 100 has to fit into 100 x 100, and the width decides: 100 / 200 = 0.5.
        QCOMPARE(form.Scale(), 0.5);
        // The cut is kept in picture pixels and not in the scaled ones of the window, and it
        // starts as the whole picture.
        QCOMPARE(form.Cut(), QRect(0, 0, 200, 100));
        // The label shows the last column inside the cut, 200 - 1, and not the width.
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("StaticText3"))->text(), QStringLiteral("199"));
        form.PresetClick(640, 480); // clipped to the picture
        QCOMPARE(form.Cut(), QRect(0, 0, 200, 100));
        form.SetCutCorners(QPoint(150, 60), QPoint(110, 20)); // corners in any order
        // Both corners belong to the cut, so the size is 150 - 110 + 1 = 41; the height gives 60 -
        // 20 + 1 = 41 as well.
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("StaticText5"))->text(), QStringLiteral("41"));

        qputenv("XDG_CURRENT_DESKTOP", "KDE");
        QVERIFY(form.TargetClick(0));
        ImageBlock saved = ImgKitFileLoad(WallpaperFile(), "", "");
        QCOMPARE(saved.Width(), 41);
        QCOMPARE(saved.Height(), 41);
        QCOMPARE(saved.BitCount(), 24); // a true-colour display keeps 24 bits
        // The cut starts at x = 110, in the blue half. Red here would mean that the file was
        // written from the picture's own corner.
        QCOMPARE(PixelAt(saved, 0, 0), (Rgb{0, 0, 255}));

        // With a palette of 256 colours as the display, the same cut must be saved with 8 bits per
        // pixel.
        ImgKitSetSystemPaletteForTesting(256);
        QVERIFY(form.TargetClick(1));
        QCOMPARE(ImgKitFileLoad(WallpaperFile(), "", "").BitCount(), 8);

        const char* names[] = {"LOGO.SYS", "LOGOW.SYS", "LOGOS.SYS"};
        for (int i = 0; i < 3; ++i) {
            f_.ClearMessages();
            // Targets 0 and 1 set the wallpaper; 2, 3 and 4 write the screen files with index 0, 1
            // and 2.
            QVERIFY(form.TargetClick(2 + i));
            const std::string file = ScreenFile(i);
            QVERIFY(QString::fromStdString(file).endsWith(QString::fromLatin1(names[i])));
            ImgKitFileInfo info;
            QVERIFY(ImgKitFileType(file, info));
            // The size is fixed at 320 x 400 although the cut is 41 x 41, so the cut is scaled to
            // fill the screen file.
            QCOMPARE(info.width, 320);
            QCOMPARE(info.height, 400);
            QCOMPARE(info.bitCount, 8);
            QCOMPARE(f_.Messages().size(), 1);
            // No desktop tool shows these files, so one message for each has to say where it was
            // written.
            QVERIFY(f_.Messages()[0].contains(QString::fromStdString(file)));
        }
        // The panel must be hidden again once the last file is done.
        QVERIFY(!form.WaitPanel->isVisible());
    }

    void unwritableFileIsReportedAndTheDesktopLeftAlone()
    {
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        // A folder cannot be opened as a file for writing even by root, which makes this failure
        // more dependable than taking away permissions.
        QDir().mkpath(QString::fromStdString(WallpaperFile())); // a folder where the file should be
        f_.Main().Action(QStringLiteral("mCenter"))->trigger();
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("ファイルを保存できません|Kumirona")});
        // Saving comes before any call to the desktop, so after a failed save not even the query
        // for the list of keys may be logged.
        QVERIFY(Log().isEmpty());
    }
};

QTEST_MAIN(WallpaperCommandsTest)
#include "wallpaper_commands_test.moc"
