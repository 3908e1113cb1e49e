// The program in English: the setting chooses it over the locale, our translation and Qt's own
// texts are installed, and the translated windows show no Japanese.

#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QRegularExpression>
#include <QTabWidget>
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

namespace {

// Font names are the user's choice, not ours to translate.
const QStringList kFontNames = {QStringLiteral("ＭＳ Ｐゴシック")};

// Every text the window shows that still holds kana or kanji.
QStringList JapaneseTexts(const QWidget& window)
{
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}\\x{ff61}-\\x{ff9f}]"));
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
        if (t.contains(japanese) && !kFontNames.contains(t)) left << t;
    return left;
}

// Every shown label and button narrower than its text needs: a cut text.
QStringList CutTexts(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    QStringList cut;
    // A label needs its size hint; a button its text and a little room (its hint has a least width).
    auto check = [&](const QWidget* w, const QString& text, int needed) {
        if (text.isEmpty() || !w->isVisibleTo(&window) || w->width() >= needed) return;
        for (const QObject* up = w->parent(); up; up = up->parent())
            if (qobject_cast<const QCalendarWidget*>(up)) return; // Qt's own widget sizes itself
        cut << QStringLiteral("%1: %2 (%3 < %4)").arg(window.objectName(), text).arg(w->width()).arg(needed);
    };
    for (const auto* w : window.findChildren<QLabel*>())
        if (!w->wordWrap()) check(w, w->text(), w->sizeHint().width());
    for (const auto* w : window.findChildren<QAbstractButton*>()) {
        QString text = w->text();
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
        // The frame, and the mark of a check box or radio button with its spacing.
        int indicator = 2;
        if (qobject_cast<const QCheckBox*>(w))
            indicator += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                         w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<const QRadioButton*>(w))
            indicator += w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                         w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        check(w, w->text(), w->fontMetrics().horizontalAdvance(text) + indicator);
    }
    window.hide();
    return cut;
}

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
                 QStringLiteral("Steps done out of 1:"));
        // A second call keeps the first choice.
        WriteSetting("Language", "1");
        InstallInterfaceTexts();
        QCOMPARE(CurrentInterfaceLanguage(), QStringLiteral("en"));
    }

    void translatedWindowsShowNoJapanese()
    {
        for (const auto& window : TranslatedWindows()) {
            const QStringList left = JapaneseTexts(*window);
            QVERIFY2(left.isEmpty(),
                     qPrintable(window->objectName() + QStringLiteral(": ") + left.join(QLatin1Char('|'))));
        }
    }

    void translatedWindowsCutNoText()
    {
        QStringList cut;
        for (const auto& window : TranslatedWindows()) cut << CutTexts(*window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(InterfaceTextsTest)
#include "interface_texts_test.moc"
