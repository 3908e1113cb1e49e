// Enter is OK in every tool window whatever control has the focus, and Cancel on the キャンセル
// button; Escape cancels. Each window is opened once for every kind of control it holds; the key
// goes to that control, as to the focused one.

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "adjust/TCutForm.h"
#include "adjust/THistFuncForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TResizeForm.h"
#include "adjust/TSharpenForm.h"
#include "app/enter_keys.h"
#include "compose/TDateInForm.h"
#include "compose/TDateSetForm.h"
#include "compose/TGouseiForm.h"
#include "compose/TLetterForm.h"
#include "compose/TLetterInFormNew.h"
#include "compose/TPicFrame.h"
#include "effects/TLiteningForm.h"
#include "effects/TRotateAngle.h"
#include "effects/TSotowaku.h"
#include "effects/TWave.h"
#include "tests/support/tool_window_openers.h"
#include "tests/support/ui_fixture.h"

namespace {

// Differs from both Rejected (0) and Accepted (1). A new QDialog already has the result 0, so
// without this mark a window that ignored the key would look cancelled.
constexpr int kNoResult = -1;

// A label for failure messages and the opener, which builds a new window on each call.
struct Row {
    const char* window;
    OpenToolWindow open;
};

// The openers are called many times over, once to count the controls and once more for every key,
// so each must give a window in the same starting state.
std::vector<Row> Rows()
{
    return {
        {"brightness", WindowSetUp<TKidoForm>()},
        {"sharpen", WindowSetUp<TSharpenForm>()},
        {"resize", WindowSetUp<TResizeForm>()},
        {"histogram correction", WindowSetUp<THistFuncForm>()},
        {"ripple", WindowSetUp<TWave>()},
        {"rotation by angle", WindowSetUp<TRotateAngle>()},
        {"outer frame", WindowSetUp<TSotowaku>()},
        {"lighting",
         [](QWidget* owner, TMDIChild* child) {
             auto form = std::make_unique<TLiteningForm>(owner);
             // This window class has several kinds; lighting is the one tried here.
             form->Prepare(child, EffectKind::Lighting);
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"date stamp", WindowSetUp<TDateInForm>()},
        {"text", WindowSetUp<TLetterInFormNew>()},
        {"paste",
         [](QWidget* owner, TMDIChild* child) {
             auto form = std::make_unique<TGouseiForm>(owner);
             // The pasted picture, 8 by 6, is smaller than the 40 by 30 one under it.
             form->Prepare(child, MakeDib24(8, 6, Gray(200)));
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"text image",
         [](QWidget* owner, TMDIChild*) {
             auto form = std::make_unique<TLetterForm>(owner);
             form->show();
             // With a character entered, OK is pressed on a text that is not empty.
             form->Edit1->setText(QStringLiteral("字"));
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"calendar",
         [](QWidget* owner, TMDIChild*) { return std::unique_ptr<QDialog>(std::make_unique<TDateSetForm>(owner)); }},
    };
}

// The window's own controls that can take the focus, the first of each kind, and its cancel button.
std::vector<QWidget*> ControlKinds(QDialog& form, QWidget*& cancel)
{
    std::vector<QWidget*> kinds;
    std::set<std::string> seen;
    // Cleared on every call, so it stays null when the window has no cancel button that can take
    // the focus.
    cancel = nullptr;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // A control may sit in another top-level window, as the popup of a combo box does; such
        // controls are left out, along with disabled ones and those without focus.
        if (w->window() != &form || w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) continue;
        // Sorted out before the class is noted. Otherwise a cancel button that came first would
        // use up the QPushButton kind, and Enter would be expected to mean OK on it.
        if (IsCancelButton(w)) {
            if (!cancel) cancel = w;
            continue;
        }
        // insert reports true only for a class name not seen before, so three spin boxes count
        // once. The children come in the same order each time a window is built the same way, so
        // an index means the same control in every opening.
        if (seen.insert(w->metaObject()->className()).second) kinds.push_back(w);
    }
    return kinds;
}

} // namespace

// Keys are sent straight to a chosen control, so most tests don't depend on which window is active
// on the desktop.
class EnterKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // Each window is opened once to count its kinds of control, then again for every case, because
    // Enter closes it. With four kinds and a cancel button, cases 0 to 3 must accept and case 4
    // must reject.
    void enterIsOkOnEveryControlAndCancelOnTheCancelButton()
    {
        for (const Row& row : Rows()) {
            QWidget* cancel = nullptr;
            int kinds = 0;
            {
                // The factors keep the colours within a byte: 39 * 6 is 234 and 29 * 8 is 232. The
                // block ends the probe window's life; after it, cancel only tells whether there
                // was such a button, until ControlKinds sets it again.
                TMDIChild* child = f_.Make(MakeDib24(40, 30, [](int x, int y) { return Rgb{x * 6, y * 8, 90}; }));
                const std::unique_ptr<QDialog> probe = row.open(&f_.Main(), child);
                kinds = static_cast<int>(ControlKinds(*probe, cancel).size());
                const QList<QWidget*> all = probe->findChildren<QWidget*>();
                // Looks at all children, so a cancel button that can't take the focus counts here
                // too.
                QVERIFY2(std::any_of(all.begin(), all.end(), [](QWidget* w) { return IsCancelButton(w); }), row.window);
            }
            // Without a single kind the loop below would check nothing and still pass.
            QVERIFY2(kinds > 0, row.window);
            // A cancel button that cannot take the focus (a picture button) is only clicked.
            const int cases = cancel ? kinds + 1 : kinds;
            for (int k = 0; k < cases; ++k) {
                TMDIChild* child = f_.Make(MakeDib24(40, 30, [](int x, int y) { return Rgb{x * 6, y * 8, 90}; }));
                const std::unique_ptr<QDialog> form = row.open(&f_.Main(), child);
                const std::vector<QWidget*> controls = ControlKinds(*form, cancel);
                QWidget* target = k < kinds ? controls[static_cast<std::size_t>(k)] : cancel;
                const QString where = QStringLiteral("%1, %2 %3")
                                          .arg(QLatin1String(row.window),
                                               QLatin1String(target->metaObject()->className()), target->objectName());
                // Set after the window's setup, so that only the key can change the result.
                form->setResult(kNoResult);
                QTest::keyClick(target, Qt::Key_Return);
                const int expected = k < kinds ? int(QDialog::Accepted) : int(QDialog::Rejected);
                QVERIFY2(form->result() == expected,
                         qPrintable(where + QStringLiteral(": result %1").arg(form->result())));
            }
        }
    }

    void escapeCancelsWhereverTheFocusIs()
    {
        TMDIChild* child = f_.Make(MakeDib24(20, 20, Gray(80)));
        TRotateAngle form(&f_.Main());
        form.Setup(child);
        // One window does for all three, since cancelling a dialog only hides it. The casts give
        // the list a single element type.
        for (QWidget* target : {static_cast<QWidget*>(form.TrackBar), static_cast<QWidget*>(form.SpeedButton2),
                                static_cast<QWidget*>(form.Button1)}) {
            form.setResult(kNoResult);
            QTest::keyClick(target, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
    }

    // Enter in an open choice list chooses the item and leaves the window open; the next Enter is OK.
    void enterInAnOpenChoiceListOnlyChooses()
    {
        TMDIChild* child = f_.Make(MakeDib24(40, 30, Gray(80)));
        TDateInForm form(&f_.Main());
        form.Setup(child);
        form.show();
        // The popup needs a window that is really on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QComboBox* sizes = form.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        QVERIFY(sizes);
        const int first = sizes->currentIndex();
        sizes->showPopup();
        // The list may open with a delay, so this polls for up to two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(sizes->view()->isVisible(), 2000);
        form.setResult(kNoResult);
        // The keys go to the list's view, which has the keyboard while the popup is open: Down
        // moves on, Return chooses.
        QTest::keyClick(sizes->view(), Qt::Key_Down);
        QTest::keyClick(sizes->view(), Qt::Key_Return);
        // The unchanged mark and the undo count of 0 show that OK did not run and nothing was
        // stamped.
        QCOMPARE(form.result(), kNoResult);
        QCOMPARE(child->UndoCount(), 0);
        QVERIFY(sizes->currentIndex() != first);
        // This time the key goes to the closed box itself, so it means OK.
        QTest::keyClick(sizes, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // A number typed into a spin box is taken before OK runs.
    void enterTakesTheNumberBeingTyped()
    {
        TPicFrame form(&f_.Main()); // no picture: OK does nothing, the number is what counts
        QSpinBox* size = form.findChild<QSpinBox*>(QStringLiteral("UpDown1"));
        QVERIFY(size);
        // With tracking off, the text stays pending: the value is still 0 after 17 is written into
        // the field, and only Enter brings it to 17.
        size->setKeyboardTracking(false);
        size->findChild<QLineEdit*>()->setText(QStringLiteral("17"));
        QCOMPARE(size->value(), 0);
        QTest::keyClick(size, Qt::Key_Return);
        QCOMPARE(size->value(), 17);
    }

    // The reported case: a click on +1 leaves the focus on the button, and Enter then turns the
    // picture by one degree as OK does.
    void enterAfterAFineStepTurnsThePicture()
    {
        // Every column and row has its own colour, up to 228 and 180, so a turn shows in the
        // pixels.
        TMDIChild* child = f_.Make(MakeDib24(20, 10, [](int x, int y) { return Rgb{x * 12, y * 20, 90}; }));
        // OK changes the child's picture, so the comparison needs a copy of its own.
        const ImageBlock before = ImgKitCopy(child->picture, "", "");
        TRotateAngle form(&f_.Main());
        form.Setup(child);
        form.show();
        QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
        QCOMPARE(form.AngleValue(), 1.0);
        // Set by hand, so the case does not depend on the click having moved the focus.
        form.SpeedButton2->setFocus();
        QTest::keyClick(form.SpeedButton2, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The accepted result alone would not show that the turn was carried out; the pixels must
        // differ, and there must be exactly one step to undo.
        QVERIFY(!SamePixels(child->picture, before));
        QCOMPARE(child->UndoCount(), 1);
    }

private:
    UiFixture f_;
};

QTEST_MAIN(EnterKeysTest)
#include "enter_keys_test.moc"
