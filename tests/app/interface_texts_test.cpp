// The program in English: the setting chooses it over the locale, our translation and Qt's own
// texts are installed, and the translated windows show no Japanese.

#include <memory>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "app/interface_texts.h"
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
#include "print/TPrintForm.h"
#include "services/settings_store.h"
#include "tests/support/english_texts.h"

namespace {

// Font names are the user's choice, not ours to translate.
const QStringList kFontNames = {QStringLiteral("ＭＳ Ｐゴシック")};

// Builds a new set of windows without parents; the vector owns them and deletes them when it goes.
// Both window tests walk this list, so a translated window left out of it is checked by neither.
std::vector<std::unique_ptr<QWidget>> TranslatedWindows()
{
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(std::make_unique<TGlass>(nullptr));
    windows.push_back(std::make_unique<TUzu>(nullptr));
    windows.push_back(std::make_unique<TWave>(nullptr));
    windows.push_back(std::make_unique<TRotateAngle>(nullptr));
    windows.push_back(std::make_unique<TSotowaku>(nullptr));
    windows.push_back(std::make_unique<TLiteningForm>(nullptr));
    windows.push_back(std::make_unique<TSaiForm>(nullptr));
    windows.push_back(std::make_unique<TPicFrame>(nullptr));
    windows.push_back(std::make_unique<TBubble>(nullptr));
    windows.push_back(std::make_unique<TDateInForm>(nullptr));
    windows.push_back(std::make_unique<TDateSetForm>(nullptr));
    windows.push_back(std::make_unique<TGouseiForm>(nullptr));
    windows.push_back(std::make_unique<TLetterForm>(nullptr));
    windows.push_back(std::make_unique<TLetterInFormNew>(nullptr));
    windows.push_back(std::make_unique<TPrintForm>(nullptr));
    return windows;
}

} // namespace

// The language is chosen once for the whole process in initTestCase, and every slot after it
// relies on that choice. The windows are built only inside the tests, when the translations are
// already installed.
class InterfaceTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order matters: the settings must point at the temporary folder before the language is
    // written, and the language must be written before the texts are installed, since later
    // changes of the setting have no effect.
    void initTestCase()
    {
        // The test runs with LANGUAGE=ja like every window test: the setting must win.
        SetSettingsLocation(dir_.path().toStdString());
        WriteSetting("Language", "2");
        InstallInterfaceTexts();
    }

    void settingChoosesEnglish()
    {
        QCOMPARE(CurrentInterfaceLanguage(), QStringLiteral("en"));
        QCOMPARE(QCoreApplication::translate("TGlass", "透かしガラスフィルタ"), QStringLiteral("Frosted Glass"));
        QCOMPARE(KitText("画像処理実行中"), QStringLiteral("Processing the picture"));
        // The count fills %n, so 1 gives "out of 1:"; this covers the plural form of a
        // translation, which the plain texts above do not use.
        QCOMPARE(QCoreApplication::translate("TSaiForm", "全 %n 工程中  完了", nullptr, 1),
                 QStringLiteral("Steps done out of 1:"));
        // A second call keeps the first choice.
        WriteSetting("Language", "1");
        // The store now says "1", and the language must still be "en". The slots that follow run
        // with this changed setting and depend on the first choice holding.
        InstallInterfaceTexts();
        QCOMPARE(CurrentInterfaceLanguage(), QStringLiteral("en"));
    }

    void translatedWindowsShowNoJapanese()
    {
        for (const auto& window : TranslatedWindows()) {
            // Stops at the first window with Japanese left and names it with its texts, unlike the
            // cut-text test.
            const QStringList left = JapaneseTexts(*window, kFontNames);
            QVERIFY2(left.isEmpty(),
                     qPrintable(window->objectName() + QStringLiteral(": ") + left.join(QLatin1Char('|'))));
        }
    }

    void translatedWindowsCutNoText()
    {
        QStringList cut;
        // Collects from all windows before the check, so one run lists every cut text.
        for (const auto& window : TranslatedWindows()) cut << CutTexts(*window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

private:
    // Holds the settings written here, away from the user's own, and is removed with the test
    // object.
    QTemporaryDir dir_;
};

QTEST_MAIN(InterfaceTextsTest)
#include "interface_texts_test.moc"
