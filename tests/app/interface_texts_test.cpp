// The program in English: the setting chooses it over the locale, our translation and Qt's own
// texts are installed, and the translated windows show no Japanese.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/interface_texts.h"
#include "compose/TDateSetForm.h"
#include "effects/TGlass.h"
#include "effects/TLiteningForm.h"
#include "effects/TSotowaku.h"
#include "print/TPrintForm.h"
#include "services/settings_store.h"

namespace {

// Every text the window shows that still holds kana or kanji.
QStringList JapaneseTexts(const QWidget& window)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff61}-\\x{ff9f}]"));
    QStringList texts{window.windowTitle()};
    for (const auto* w : window.findChildren<QLabel*>()) texts << w->text() << w->toolTip();
    for (const auto* w : window.findChildren<QAbstractButton*>()) texts << w->text() << w->toolTip();
    for (const auto* w : window.findChildren<QGroupBox*>()) texts << w->title();
    for (const auto* w : window.findChildren<QComboBox*>())
        for (int i = 0; i < w->count(); ++i) texts << w->itemText(i);
    for (const auto* w : window.findChildren<QTabWidget*>())
        for (int i = 0; i < w->count(); ++i) texts << w->tabText(i);
    QStringList left;
    for (const QString& t : texts)
        if (t.contains(japanese)) left << t;
    return left;
}

} // namespace

class InterfaceTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QCOMPARE(QCoreApplication::translate("TSaiForm", "全 %n 工程中  完了", nullptr, 1),
                 QStringLiteral("Step      of 1 done"));
        // A second call keeps the first choice.
        WriteSetting("Language", "1");
        InstallInterfaceTexts();
        QCOMPARE(CurrentInterfaceLanguage(), QStringLiteral("en"));
    }

    void translatedWindowsShowNoJapanese()
    {
        TGlass glass(nullptr);
        QVERIFY2(JapaneseTexts(glass).isEmpty(), qPrintable(JapaneseTexts(glass).join(QLatin1Char('|'))));
        TSotowaku border(nullptr);
        QVERIFY2(JapaneseTexts(border).isEmpty(), qPrintable(JapaneseTexts(border).join(QLatin1Char('|'))));
        TLiteningForm lighting(nullptr);
        QVERIFY2(JapaneseTexts(lighting).isEmpty(), qPrintable(JapaneseTexts(lighting).join(QLatin1Char('|'))));
        TDateSetForm date(nullptr);
        QVERIFY2(JapaneseTexts(date).isEmpty(), qPrintable(JapaneseTexts(date).join(QLatin1Char('|'))));
        TPrintForm print(nullptr);
        QVERIFY2(JapaneseTexts(print).isEmpty(), qPrintable(JapaneseTexts(print).join(QLatin1Char('|'))));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(InterfaceTextsTest)
#include "interface_texts_test.moc"
