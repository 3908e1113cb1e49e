// Every window of the program in English: the main window on its three screens, the browser and
// its windows, the option dialog, every tool window, the panels, the save-quality dialog and the
// crop bar show no Japanese text but the user's data, file, font and template names, and cut no
// label or button. The English dates and the English help page too.

#include <functional>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStackedWidget>
#include <QTest>

#include "adjust/TCIncForm.h"
#include "adjust/TCVarForm.h"
#include "adjust/TColSplitForm.h"
#include "adjust/TContrastForm.h"
#include "adjust/TCutForm.h"
#include "adjust/TDitherForm.h"
#include "adjust/TGVarForm.h"
#include "adjust/TGammaForm.h"
#include "adjust/THistForm.h"
#include "adjust/THistFuncForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TMozicForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TRedEyeForm.h"
#include "adjust/TResizeForm.h"
#include "adjust/TRotateForm.h"
#include "adjust/TSaidoForm.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TShikisouForm.h"
#include "adjust/TSoftenForm.h"
#include "adjust/TYUV_Form.h"
#include "adjust/filter_commands.h"
#include "app/CropOverlay.h"
#include "app/GuideScreen.h"
#include "app/HistoryPanel.h"
#include "app/PhotoInfoDock.h"
#include "app/SaveQualityForm.h"
#include "app/TAboutBox.h"
#include "app/TKabegamiForm.h"
#include "app/TNewImgForm.h"
#include "app/TOptionForm.h"
#include "app/TTBar.h"
#include "app/help_opener.h"
#include "app/interface_texts.h"
#include "app/photo_info_commands.h"
#include "app/scan_dialogs.h"
#include "browser/TAlbumForm.h"
#include "browser/TBatchJobForm.h"
#include "browser/TBrowser.h"
#include "browser/TFullScreenView.h"
#include "browser/TRenameRule.h"
#include "browser/TfBrowserOption.h"
#include "compose/TBubble.h"
#include "compose/TDateInForm.h"
#include "compose/TDateSetForm.h"
#include "compose/TGouseiForm.h"
#include "compose/TLetterForm.h"
#include "compose/TLetterInFormNew.h"
#include "compose/TPicFrame.h"
#include "effects/TGlass.h"
#include "effects/TLiteningForm.h"
#include "effects/TRotateAngle.h"
#include "effects/TSaiForm.h"
#include "effects/TSotowaku.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"
#include "effects/distort_commands.h"
#include "print/TPrintForm.h"
#include "services/data_folder.h"
#include "tests/support/english_texts.h"
#include "tests/support/tool_window_openers.h"
#include "tests/support/ui_fixture.h"

namespace {

// The names of the shipped frame and bubble templates, as their windows list them.
QStringList TemplateNames()
{
    // The folder name is joined straight onto DataFolder(), so that path has to end in a
    // separator.
    QStringList names;
    const QString data = QString::fromStdString(DataFolder());
    for (const char* folder : {"frame", "bubble"})
        for (const QFileInfo& f : QDir(data + QLatin1String(folder)).entryInfoList(QDir::Files)) {
            // Both spellings go in, with and without the extension, since a window may show either
            // one.
            names << f.completeBaseName() << f.fileName();
            const int cut = f.completeBaseName().indexOf(QLatin1Char('_'));
            // Only the first underscore splits the name: "01_red_rose.png" gives "01_red_rose",
            // "01_red_rose.png" and "red_rose". A name without an underscore (-1) or with a
            // leading one (0) adds nothing more.
            if (cut > 0) names << f.completeBaseName().mid(cut + 1);
        }
    return names;
}

// For a window that needs no picture: the opener builds it with its owner alone and ignores the
// child.
template <class Form>
OpenToolWindow Made()
{
    // The conversion to QDialog is spelled out so that the lambda returns the same pointer type as
    // the other openers.
    return [](QWidget* owner, TMDIChild*) { return std::unique_ptr<QDialog>(std::make_unique<Form>(owner)); };
}

// One form class serves all four tone variations; the mode given to Setup tells them apart.
OpenToolWindow Variations(ToneVariation mode)
{
    // The mode is captured by value because the opener is called long after this function has
    // returned.
    return [mode](QWidget* owner, TMDIChild* child) {
        auto form = std::make_unique<TGVarForm>(owner);
        form->Setup(child, mode);
        return std::unique_ptr<QDialog>(std::move(form));
    };
}

// A recipe for one tool window. Nothing is built until open is called with an owner and a picture,
// and the caller then owns the dialog. The window text is the label put before each problem found.
struct ToolRow {
    const char* window;
    OpenToolWindow open;
};

// Every tool window of adjust/, effects/, compose/ and print/, set up as its command sets it up.
std::vector<ToolRow> ToolWindows()
{
    // Rows with a lambda of their own are the windows that need another call or more arguments
    // than the owner and the picture.
    std::vector<ToolRow> rows = {
        {"color increase", WindowSetUp<TCIncForm>()},
        {"color variations", WindowSetUp<TCVarForm>()},
        {"hue emphasis", WindowSetUp<TColSplitForm>()},
        {"contrast", WindowSetUp<TContrastForm>()},
        {"crop", WindowSetUp<TCutForm>()},
        {"dither", WindowSetUp<TDitherForm>()},
        {"gamma variations", Variations(ToneVariation::Gamma)},
        {"saturation variations", Variations(ToneVariation::Saturation)},
        {"brightness variations", Variations(ToneVariation::Brightness)},
        {"contrast variations", Variations(ToneVariation::Contrast)},
        {"gamma", WindowSetUp<TGammaForm>()},
        {"histogram", WindowSetUp<THistForm>()},
        {"histogram correction", WindowSetUp<THistFuncForm>()},
        {"brightness", WindowSetUp<TKidoForm>()},
        {"median", WindowSetUp<TMedianForm>()},
        {"mosaic", WindowSetUp<TMozicForm>()},
        {"RGB balance", WindowSetUp<TRGB_Form>()},
        {"red eye", WindowSetUp<TRedEyeForm>()},
        {"resize", WindowSetUp<TResizeForm>()},
        {"rotate", WindowSetUp<TRotateForm>()},
        {"saturation", WindowSetUp<TSaidoForm>()},
        {"sharpen", WindowSetUp<TSharpenForm>()},
        {"hue", WindowSetUp<TShikisouForm>()},
        {"soften", WindowSetUp<TSoftenForm>()},
        {"YUV balance", WindowSetUp<TYUV_Form>()},
        {"glass", WindowSetUp<TGlass>()},
        {"rotation by angle", WindowSetUp<TRotateAngle>()},
        {"outer frame", WindowSetUp<TSotowaku>()},
        {"swirl", WindowSetUp<TUzu>()},
        {"ripple", WindowSetUp<TWave>()},
        {"frame", WindowSetUp<TPicFrame>()},
        {"bubble", WindowSetUp<TBubble>()},
        {"date stamp", WindowSetUp<TDateInForm>()},
        {"calendar", Made<TDateSetForm>()},
        {"text", WindowSetUp<TLetterInFormNew>()},
        {"text picture",
         [](QWidget* owner, TMDIChild*) {
             // This window is set up without a picture, so the child is left unnamed and FormShow
             // is called directly.
             auto form = std::make_unique<TLetterForm>(owner);
             form->FormShow();
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"paste",
         [](QWidget* owner, TMDIChild* child) {
             auto form = std::make_unique<TGouseiForm>(owner);
             // The grey 20 by 16 picture is the one to be pasted. It is smaller than the 320 by
             // 240 child the test passes in.
             form->Prepare(child, MakeDib24(20, 16, Gray(90)));
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"print",
         [](QWidget* owner, TMDIChild* child) {
             auto form = std::make_unique<TPrintForm>(owner);
             form->Setup(child);
             return std::unique_ptr<QDialog>(std::move(form));
         }},
    };
    // The lighting window's eleven kinds: lighting, the frames, the spots, noise and texture.
    for (int kind = 0; kind <= 10; ++kind) rows.push_back({"lighting window", LightingWindow(kind)});
    return rows;
}

// Like ToolRow, but the opener gets the main window instead of an owner and a picture, and returns
// a plain QWidget so that windows of different base types fit in one list.
struct WindowRow {
    const char* window;
    std::function<std::unique_ptr<QWidget>(TMainForm& main)> open;
};

// Takes over a window made with new. Being a template, it can call FormShow on the form's own
// class before the pointer is narrowed to QWidget.
template <class Form>
std::unique_ptr<QWidget> Shown(Form* form)
{
    form->FormShow();
    return std::unique_ptr<QWidget>(form);
}

// The program's other windows that the tool folders do not hold.
std::vector<WindowRow> OtherWindows()
{
    // Most of these have no parent, so the returned pointer is their only owner. The toolbar is a
    // child of the main window; deleting it first is fine, because a QObject takes itself off its
    // parent's list when it is destroyed.
    return {
        {"options", [](TMainForm&) { return Shown(new TOptionForm(nullptr)); }},
        {"browser options", [](TMainForm&) { return Shown(new TfBrowserOption(nullptr)); }},
        {"batch", [](TMainForm&) { return std::unique_ptr<QWidget>(new TBatchJobForm(nullptr)); }},
        {"rename", [](TMainForm&) { return std::unique_ptr<QWidget>(new TRenameRule(nullptr)); }},
        {"catalogue", [](TMainForm&) { return std::unique_ptr<QWidget>(new TAlbumForm(nullptr)); }},
        {"about", [](TMainForm&) { return std::unique_ptr<QWidget>(new TAboutBox(nullptr)); }},
        {"new picture", [](TMainForm&) { return std::unique_ptr<QWidget>(new TNewImgForm(nullptr)); }},
        {"toolbar", [](TMainForm& main) { return Shown(new TTBar(&main)); }},
        {"save quality",
         [](TMainForm&) {
             // The dialog gets a picture made in memory, so no file has to be written for it.
             return std::unique_ptr<QWidget>(new SaveQualityForm(nullptr, MakeDib24(60, 40, Gray(120)), {},
                                                                 PictureFileFormat::Jpeg, MetadataPolicy::Keep, 80));
         }},
        {"scanner list",
         [](TMainForm&) {
             // A made-up device gives the list one row without a scanner being attached. Its texts
             // are plain ASCII, so they can't be reported as Japanese.
             return std::unique_ptr<QWidget>(new TScanSelectForm(
                 nullptr, {ScanDevice{"test:0", "Noname", "frontend-tester", "virtual device"}}, ""));
         }},
        {"scan options",
         [](TMainForm&) {
             // The choices are filled in by hand for the same reason: the dialog gets a source,
             // modes and resolutions to list without asking a device.
             ScanChoices choices;
             choices.sources = {"Flatbed"};
             choices.modes = {"colour", "grey", "lineart"};
             choices.resolutions = {75, 150, 300};
             choices.maxWidth = 210;
             choices.maxHeight = 297;
             return std::unique_ptr<QWidget>(
                 new TScanOptionsForm(nullptr, ScanDevice{"test:0", "", "", ""}, choices, true));
         }},
        {"full-screen cut",
         [](TMainForm&) {
             auto view = std::make_unique<TFullScreenView>(nullptr);
             // Cut mode has to be prepared while the view is still held as its own type; after
             // that it is handed on as a plain widget.
             view->PrepareCutMode(400, 300, MakeDib24(200, 150, Gray(100)));
             return std::unique_ptr<QWidget>(std::move(view));
         }},
    };
}

} // namespace

// The language is chosen once for the whole run, while the main window is set up anew for each
// test. The tests gather the problems of several windows and judge them together at the end, so
// one bad window does not hide the next.
class EnglishWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the settings move to the temporary folder before anything is written, so
    // the user's own settings stay as they are, and the language is written before the interface
    // texts are installed.
    void initTestCase()
    {
        // The test runs with LANGUAGE=ja like every window test: the setting must win.
        SetSettingsLocation(dir_.path().toStdString());
        // "2" selects English, which the comparison below confirms.
        WriteSetting("Language", "2");
        InstallInterfaceTexts();
        // When this fails, QTest runs none of the test functions, so the windows are never
        // searched in the wrong language.
        QCOMPARE(CurrentInterfaceLanguage(), QStringLiteral("en"));
        // A fixed size keeps the full-screen window's layout independent of the display the test
        // runs on. cleanupTestCase takes it back.
        SetFullScreenSizeForTesting({1024, 768});
        // The language list names each language in its own script; the text windows' first font
        // is a font name.
        allowed_ = TemplateNames() << QStringLiteral("日本語") << QStringLiteral("ＭＳ Ｐゴシック");
    }
    void cleanupTestCase() { SetFullScreenSizeForTesting({}); }
    void init()
    {
        f_.Init();
        // A message raised while a window is being set up is answered with OK, so that no test
        // waits for a click.
        f_.AnswerMessagesWith(QMessageBox::Ok);
    }
    void cleanup() { f_.Cleanup(); }

    // The start screen has to be looked at first, before a picture is made and the other layouts
    // are chosen.
    void mainWindowOnEveryScreen()
    {
        TMainForm& main = f_.Main();
        QStringList problems = Problems(main, "start screen");
        f_.Make(MakeDib24(320, 240, Gray(128)));
        main.SetScreen(ScreenLayout::Normal);
        problems << Problems(main, "normal screen");
        main.SetScreen(ScreenLayout::Guide);
        QStackedWidget* pages = main.Guide()->Notebook1;
        // Turns the guidance pages for the search for cut texts. With three pages, 0, 1 and 2 are
        // shown and 3 returns false, which ends the turning.
        problems << Problems(main, "guidance screen", [pages](int page) {
            if (page >= pages->count()) return false;
            pages->setCurrentIndex(page);
            return true;
        });
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The picture comes first, because the crop bar belongs to an overlay on that picture.
    void panelsAndCropBar()
    {
        TMainForm& main = f_.Main();
        TMDIChild* child = f_.Make(MakeDib24(320, 240, Gray(128)));
        main.SetScreen(ScreenLayout::Normal);
        // The panels are opened through their menu actions and looked up afterwards. Each lookup
        // is checked before use, since QVERIFY leaves the function on a null pointer.
        main.Action(QStringLiteral("mHistory"))->trigger();
        auto* history = main.findChild<HistoryPanel*>();
        QVERIFY(history);
        QStringList problems = Problems(*history, "history panel");
        main.Action(QStringLiteral("mPhotoInfo"))->trigger();
        PhotoInfoDock* info = PhotoInfoDockOf(main);
        QVERIFY(info);
        problems << Problems(*info, "photo information");
        filter_commands::mCropFrameClick(main);
        // The overlay is found through the picture the command worked on; only its bar is searched
        // for texts.
        CropOverlay* crop = CropOverlay::Of(child);
        QVERIFY(crop);
        problems << Problems(*crop->Bar, "crop bar");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void browser()
    {
        TBrowser& b = BrowserWindow(f_.Main());
        const QStringList problems = Problems(b, "browser");
        // Hidden before the verdict, because a failing QVERIFY2 returns at once and would leave
        // the browser on the screen.
        b.hide();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyToolWindow()
    {
        // Red follows x and starts again at 0 from column 256 on, green follows y up to 239, and
        // blue stays at 90. The tool windows thus get a picture with many different colours.
        TMDIChild* child = f_.Make(MakeDib24(320, 240, [](int x, int y) { return Rgb{x % 256, y, 90}; }));
        QStringList problems;
        for (const ToolRow& row : ToolWindows()) {
            // The window is destroyed at the end of each pass, so only one from the list is open
            // at a time, all on the same picture.
            const std::unique_ptr<QDialog> form = row.open(&f_.Main(), child);
            problems << Problems(*form, row.window);
        }
        // The painting window is opened by its command and then looked up. The test does not own
        // it, so it is closed and not deleted, again before the verdict.
        distort_commands::btnSaiClick(f_.Main());
        TSaiForm* painting = distort_commands::PaintingWindow(f_.Main());
        QVERIFY(painting);
        problems << Problems(*painting, "painting");
        painting->close();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void everyOtherWindow()
    {
        QStringList problems;
        for (const WindowRow& row : OtherWindows()) {
            const std::unique_ptr<QWidget> window = row.open(f_.Main());
            problems << Problems(*window, row.window);
        }
        // Made after the loop, so the windows above are opened with no picture loaded; the
        // wallpaper window needs one for its Setup.
        TMDIChild* child = f_.Make(MakeDib24(320, 240, Gray(128)));
        TKabegamiForm wallpaper(&f_.Main());
        // The screen size is given before Setup, so that the window is laid out for 1024 by 768
        // and not for the actual screen.
        wallpaper.SetScreenSize(QSize(1024, 768));
        wallpaper.Setup(child);
        problems << Problems(wallpaper, "wallpaper");
        problems << Problems(*f_.Main().WaitMessage(), "progress");
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void datesInTheEnglishShortForm()
    {
        // A default locale and the text expected for the same day under it.
        struct Case {
            QLocale locale;
            const char* stamp;
        };
        // 4 January tells the forms apart: month first without zeros gives 1/4, day first with
        // zeros gives 04/01. The German row shows that a locale which is not English gets the
        // American form.
        const QDate date(2027, 1, 4);
        for (const Case& c : {Case{QLocale(QLocale::English, QLocale::UnitedStates), "1/4/2027"},
                              Case{QLocale(QLocale::English, QLocale::UnitedKingdom), "04/01/2027"},
                              Case{QLocale(QLocale::German, QLocale::Germany), "1/4/2027"}}) {
            QLocale::setDefault(c.locale);
            // The yyyy/MM/dd pattern passed in would give 2027/01/04; the English interface
            // replaces it with its own form, and the next line reads that form back to the same
            // date.
            QCOMPARE(InterfaceDate(date, QStringLiteral("yyyy/MM/dd")), QLatin1String(c.stamp));
            QCOMPARE(ReadInterfaceDate(QLatin1String(c.stamp), QStringLiteral("yyyy/MM/dd")), date);
        }
        // From here on the windows are compared with the month-first form, so the American locale
        // must be set before they are built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        // The stamp window shows today's date that way, and stamps what it shows.
        TMDIChild* child = f_.Make(MakeDib24(60, 40, Gray(128)));
        TDateInForm stamp(&f_.Main());
        stamp.Setup(child);
        // M and d write no leading zeros, so 4 January 2027 reads 1/4/2027.
        const QString today = QDate::currentDate().toString(QStringLiteral("M/d/yyyy"));
        QCOMPARE(stamp.findChild<QLabel*>(QStringLiteral("stDate"))->text(), today);
        // Contains and not equals: the stamp may hold more than the date.
        QVERIFY(stamp.StampText().contains(today));

        // The print window's date field, stepped a day at a time across the year's end.
        TPrintForm print(&f_.Main());
        print.Setup(child);
        QCOMPARE(print.Edit3->text(), today);
        // SpeedButton3 goes forward and SpeedButton2 back: 12/31/2026 becomes 1/1/2027 and then
        // 12/31/2026 again, so month, day and year all roll over both ways.
        print.Edit3->setText(QStringLiteral("12/31/2026"));
        print.SpeedButton3Click();
        QCOMPARE(print.Edit3->text(), QStringLiteral("1/1/2027"));
        print.SpeedButton2Click();
        QCOMPARE(print.Edit3->text(), QStringLiteral("12/31/2026"));
        // Text that is no date stays as typed when the button is pressed.
        print.Edit3->setText(QStringLiteral("some day"));
        print.SpeedButton3Click();
        QCOMPARE(print.Edit3->text(), QStringLiteral("some day"));
        // The default locale holds for the whole process, so it is set back for the tests that
        // follow.
        QLocale::setDefault(QLocale::system());
    }

    void helpOpensTheEnglishPage()
    {
        std::vector<QUrl> opened;
        // Stands in for the desktop's browser: it records the address and reports success.
        SetHelpOpener([&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        QVERIFY(OpenHelp(&f_.Main(), 74));
        // Taken out again because the opener holds a reference to the local list.
        SetHelpOpener({});
        // Checked before front() is used, which needs a list that is not empty.
        QCOMPARE(opened.size(), std::size_t{1});
        QCOMPARE(QFileInfo(opened.front().toLocalFile()).fileName(), QStringLiteral("index_en.html"));
        QCOMPARE(opened.front().fragment(), QStringLiteral("topic74"));
        // The English page holds every topic of the Japanese one, and no Japanese.
        QFile english(opened.front().toLocalFile());
        // The Japanese page is expected in the same folder as the English one.
        QFile japanese(QFileInfo(english).dir().filePath(QStringLiteral("index.html")));
        QVERIFY(english.open(QIODevice::ReadOnly) && japanese.open(QIODevice::ReadOnly));
        const QString en = QString::fromUtf8(english.readAll());
        // The closing quote is part of the match, so id="topic7" is not taken as present merely
        // because id="topic74" is.
        const QRegularExpression topic(QStringLiteral("id=\"topic\\d+\""));
        for (const QRegularExpressionMatch& m : topic.globalMatch(QString::fromUtf8(japanese.readAll())))
            QVERIFY2(en.contains(m.captured()), qPrintable(m.captured()));
        // The first range covers hiragana and katakana, the second the common kanji.
        QVERIFY(!en.contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))));
    }

private:
    // Returns the problems instead of failing, so that the caller can go on to its next window.
    // Each entry starts with the window's label and the kind of problem, as in "resize: cut: ...".
    // Only the search for cut texts turns pages; without turnPage it gets an empty function.
    QStringList Problems(QWidget& window, const char* name, const std::function<bool(int)>& turnPage = {})
    {
        QStringList problems;
        for (const QString& t : JapaneseTexts(window, allowed_))
            problems << QStringLiteral("%1: Japanese: %2").arg(QLatin1String(name), t);
        for (const QString& t : CutTexts(window, turnPage))
            problems << QStringLiteral("%1: cut: %2").arg(QLatin1String(name), t);
        // The whole list, which a failure's message would cut short.
        for (const QString& p : problems) qWarning("%s", qPrintable(p));
        return problems;
    }

    // Holds the settings for the whole run and is deleted with the test object.
    QTemporaryDir dir_;
    QStringList allowed_; // the shipped templates' names, the language and font names
    UiFixture f_;
};

// QTEST_MAIN supplies the application object the widgets need. The moc file is included because a
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(EnglishWindowsTest)
#include "english_windows_test.moc"
