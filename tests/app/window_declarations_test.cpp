// Every tool window's sliders, spin boxes, choice lists and check boxes against its operation's
// declaration: the range the window offers and the value it opens with (the window's own where the
// declaration gives one, else the command line's), with nothing remembered. A window that keeps
// numbers of its own again fails here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "adjust/TColSplitForm.h"
#include "adjust/TContrastForm.h"
#include "adjust/TGammaForm.h"
#include "adjust/TKidoForm.h"
#include "adjust/TMedianForm.h"
#include "adjust/TMozicForm.h"
#include "adjust/TRGB_Form.h"
#include "adjust/TSaidoForm.h"
#include "adjust/TSharpenForm.h"
#include "adjust/TShikisouForm.h"
#include "adjust/TSoftenForm.h"
#include "adjust/TYUV_Form.h"
#include "widgets/RadioGroup.h"
#include "services/dialog_memory.h"
#include "app/operation_list.h"
#include "app/param_controls.h"
#include "compose/TBubble.h"
#include "compose/TDateInForm.h"
#include "compose/TGouseiForm.h"
#include "compose/TLetterInFormNew.h"
#include "compose/TPicFrame.h"
#include "effects/TGlass.h"
#include "effects/TLiteningForm.h"
#include "effects/TRotateAngle.h"
#include "effects/TSotowaku.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"
#include "tests/support/tool_window_openers.h"
#include "tests/support/ui_fixture.h"

namespace {

// Made only: these windows set their controls when they are built.
template <class Form>
OpenToolWindow Made()
{
    // The picture argument goes unused here, so a window from this opener shows what its
    // constructor alone set. The caller owns the returned dialog through the base pointer,
    // although the dialog also has a Qt parent.
    return [](QWidget* owner, TMDIChild*) { return std::unique_ptr<QDialog>(std::make_unique<Form>(owner)); };
}

// One window to check: how to open it, and which declared key each of its controls stands for. The
// operation name is kept apart from the window's label because the two can differ, as in "hue
// emphasis" against "emphasize-hue".
struct Row {
    const char* window;
    // Called with the main window as owner and a picture window. The result belongs to the caller.
    OpenToolWindow open;
    std::vector<std::pair<const char*, const char*>> controls; // object name, declared key
    const char* operation;
};

// A control missing from this table is not checked, so a new slider or choice on a window needs
// its pair added here.
std::vector<Row> Rows()
{
    // One object name can stand for different keys from window to window: tbTransparent is read as
    // transparency for the translucent frame, wavelength for the wave frame and strength for the
    // 3-D frame. The pairs therefore belong to the row and cannot be shared by control name.
    return {
        {"brightness", WindowSetUp<TKidoForm>(), {{"TrackBar", "factor"}}, "bright"},
        {"contrast", WindowSetUp<TContrastForm>(), {{"TrackBar", "amount"}}, "contrast"},
        {"gamma", WindowSetUp<TGammaForm>(), {{"TrackBar", "value"}}, "gamma"},
        {"saturation", WindowSetUp<TSaidoForm>(), {{"TrackBar", "amount"}}, "saturation"},
        {"mosaic", WindowSetUp<TMozicForm>(), {{"TrackBar", "size"}}, "mosaic"},
        {"rgb",
         WindowSetUp<TRGB_Form>(),
         {{"TrackBarR", "r"}, {"TrackBarG", "g"}, {"TrackBarB", "b"}, {"rgKido", "keep"}},
         "rgb-balance"},
        {"yuv", WindowSetUp<TYUV_Form>(), {{"TrackBarY", "y"}, {"TrackBarU", "u"}, {"TrackBarV", "v"}}, "yuv"},
        {"hue", WindowSetUp<TShikisouForm>(), {{"TrackBar", "degrees"}}, "hue"},
        {"hue emphasis",
         WindowSetUp<TColSplitForm>(),
         {{"tb1", "center"}, {"tb2", "width"}, {"tb3", "in"}, {"tb4", "out"}},
         "emphasize-hue"},
        {"sharpen", WindowSetUp<TSharpenForm>(), {{"RadioGroup", "type"}, {"TrackBar", "strength"}}, "sharpen"},
        {"median", WindowSetUp<TMedianForm>(), {{"RadioGroup", "mode"}, {"tbIki", "threshold"}}, "median"},
        {"soften",
         WindowSetUp<TSoftenForm>(),
         {{"rgArea", "area"},
          {"RadioGroup", "direction"},
          {"TrackBar", "degree"},
          {"tbIki", "threshold"},
          {"rgMethod", "method"}},
         "soften"},
        {"ripple",
         WindowSetUp<TWave>(),
         {{"TrackBar", "strength"}, {"tbFreq", "frequency"}, {"tbX", "x"}, {"tbY", "y"}},
         "ripple"},
        {"swirl",
         WindowSetUp<TUzu>(),
         {{"TrackBar", "amount"}, {"rgDir", "direction"}, {"tbX", "x"}, {"tbY", "y"}},
         "swirl"},
        {"glass", WindowSetUp<TGlass>(), {{"tb1", "depth"}, {"tb2", "width"}, {"rgDir", "direction"}}, "glass"},
        {"rotation by angle", WindowSetUp<TRotateAngle>(), {{"TrackBar", "angle"}}, "rotate-angle"},
        {"lighting",
         LightingWindow(0),
         {{"RadioGroup1", "kind"}, {"TBX", "x"}, {"TBY", "y"}, {"TBArea", "area"}},
         "lighting"},
        {"fade-out frame", LightingWindow(1), {{"tbBorder", "border"}}, "fade-frame"},
        {"translucent frame",
         LightingWindow(2),
         {{"tbBorder", "border"}, {"tbTransparent", "transparency"}},
         "translucent-frame"},
        {"wave frame", LightingWindow(3), {{"tbBorder", "border"}, {"tbTransparent", "wavelength"}}, "wave-frame"},
        {"dust spot", LightingWindow(4), {{"TrackBarF1", "diameter"}, {"TrackBarF2", "strength"}}, "dust-spot"},
        {"soft spot", LightingWindow(5), {{"TrackBarF1", "diameter"}, {"TrackBarF2", "strength"}}, "soft-spot"},
        {"white spot", LightingWindow(6), {{"TrackBarF1", "diameter"}, {"TrackBarF2", "strength"}}, "white-spot"},
        {"noise", LightingWindow(7), {{"rgNoiz", "kind"}, {"tbNoiz", "strength"}}, "add-noise"},
        {"texture", LightingWindow(8), {{"rgTex", "pattern"}, {"tbTex", "strength"}}, "texture"},
        {"3-D frame", LightingWindow(9), {{"tbBorder", "border"}, {"tbTransparent", "strength"}}, "frame-3d"},
        {"ellipse frame",
         LightingWindow(10),
         {{"tbBorder", "border"}, {"tbTransparent", "transparency"}},
         "ellipse-frame"},
        {"outer frame",
         WindowSetUp<TSotowaku>(),
         {{"Edit1", "width"}, {"Edit2", "top"}, {"Edit3", "bottom"}, {"Edit4", "left"}, {"Edit5", "right"}},
         "outer-frame"},
        {"paste",
         Made<TGouseiForm>(),
         {{"GouseiHouhou", "method"}, {"TrackBar", "transparency"}, {"Toumeika", "key"}},
         "combine"},
        {"frame", Made<TPicFrame>(), {{"UpDown1", "size"}}, "frame"},
        {"bubble", Made<TBubble>(), {{"UpDown1", "size"}}, "bubble"},
        {"date stamp",
         WindowSetUp<TDateInForm>(),
         {{"ComboBox1", "size"}, {"CheckBox1", "band"}, {"CheckBox2", "translucent"}},
         "date-stamp"},
        {"text", WindowSetUp<TLetterInFormNew>(), {{"ComboBox1", "size"}}, "insert-text"},
    };
}

// What is wrong with one control against its key; empty when it agrees.
QString Disagreement(QWidget* control, const ParamDecl& p)
{
    // These are the window's positions, which may be narrower than the declared limits: mosaic's
    // size is declared 2 to 256 with default 8, yet gives 2, 16 and 4 here.
    const int low = LowestPosition(p), high = HighestPosition(p), first = FirstPosition(p);
    const auto range = [&](int min, int max, int value) {
        // One mismatch reports all six numbers. A mosaic slider left at the command line's values
        // would read "2..256 from 8, declared 2..16 from 4".
        if (min != low || max != high || value != first)
            return QStringLiteral("%1..%2 from %3, declared %4..%5 from %6")
                .arg(min)
                .arg(max)
                .arg(value)
                .arg(low)
                .arg(high)
                .arg(first);
        return QString();
    };
    // Each cast gives null for a control of another class, so control falls through to the first
    // kind that fits. QAbstractSlider takes in every Qt slider class derived from it.
    if (auto* s = qobject_cast<QAbstractSlider*>(control)) return range(s->minimum(), s->maximum(), s->value());
    if (auto* s = qobject_cast<QSpinBox*>(control)) return range(s->minimum(), s->maximum(), s->value());
    // A radio group has no range of its own, so its buttons count as positions from 0. Three
    // buttons with the second chosen read as 0..2 from 1, which means the key's lowest position
    // must be 0.
    if (auto* g = qobject_cast<RadioGroup*>(control)) return range(0, g->Count() - 1, g->ItemIndex());
    if (auto* c = qobject_cast<QComboBox*>(control)) {
        // A list is judged by how many entries it has and which one is current, not by low and
        // high, since the declared choices need not be consecutive numbers. The cast avoids
        // comparing signed with unsigned.
        if (c->count() != static_cast<int>(p.choices.size()) || c->currentIndex() != FirstChoiceIndex(p))
            return QStringLiteral("%1 items at %2, declared %3 choices from index %4")
                .arg(c->count())
                .arg(c->currentIndex())
                .arg(p.choices.size())
                .arg(FirstChoiceIndex(p));
        return QString();
    }
    if (auto* b = qobject_cast<QCheckBox*>(control)) {
        // The range is checked before the state, because a tick can only show two values and a
        // wider key would otherwise pass whenever its first value happened to match.
        if (low != 0 || high != 1) return QStringLiteral("a check box for a key that is not 0 or 1");
        return b->isChecked() == (first == 1) ? QString() : QStringLiteral("opens %1").arg(b->isChecked());
    }
    // A text field carries no range to compare, so only its opening text counts, and it must be
    // the plain decimal form: "010" would not match 10.
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text() == QString::number(first) ? QString() : QStringLiteral("opens with %1").arg(e->text());
    // An unknown kind of control counts as a disagreement, so a row naming one fails instead of
    // passing unchecked.
    return QStringLiteral("not a control this test reads");
}

} // namespace

// Qt Test runs each private slot as a test, except init and cleanup, which it calls before and
// after every one of them. Cleanup also follows a test that a failed check ended early.
class WindowDeclarationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void everyWindowOffersWhatItsOperationDeclares()
    {
        // The factors keep the colours within a byte: the largest are 39 * 6 = 234 and 29 * 8 =
        // 232. One picture serves all the windows.
        TMDIChild* child = f_.Make(MakeDib24(40, 30, [](int x, int y) { return Rgb{x * 6, y * 8, 90}; }));
        for (const Row& row : Rows()) {
            // The dialog lives for one turn of the loop, so each window is destroyed before the
            // next opens, and also when a failed check returns from the test.
            const std::unique_ptr<QDialog> form = row.open(&f_.Main(), child);
            for (const auto& [name, key] : row.controls) {
                // Names the pair in a failure message, for example "mosaic TrackBar (mosaic
                // size)".
                const QString where = QStringLiteral("%1 %2 (%3 %4)")
                                          .arg(QLatin1String(row.window), QLatin1String(name),
                                               QLatin1String(row.operation), QLatin1String(key));
                const ParamDecl* p = FindParam(row.operation, key);
                // QVERIFY2 returns from the test when it fails, so the pointer can be dereferenced
                // below. It also means that a run reports only the first disagreement.
                QVERIFY2(p, qPrintable(where + QStringLiteral(": not declared")));
                // The search goes through all descendants by object name, so a control inside a
                // nested panel is found too. Renaming a control in its form breaks the lookup.
                auto* control = form->findChild<QWidget*>(QString::fromLatin1(name));
                QVERIFY2(control, qPrintable(where + QStringLiteral(": no such control")));
                const QString wrong = Disagreement(control, *p);
                QVERIFY2(wrong.isEmpty(), qPrintable(where + QStringLiteral(": ") + wrong));
            }
        }
    }

    // Mosaic's window keeps its own range and first size; the command line keeps the wider one,
    // and the batch and the quick retouch take the window's.
    void aWindowRangeStandsBesideTheCommandLineOne()
    {
        const ParamDecl& size = DeclaredParam("mosaic", "size");
        // The declared limits come first, then the window's positions for the same key. Both have
        // the low end 2 but differ at the top, 256 against 16, and in the first value, 8 against
        // 4.
        QCOMPARE(size.low, 2.0);
        QCOMPARE(size.high, 256.0);
        QCOMPARE(size.defaultValue.value_or(0), 8.0);
        QCOMPARE(LowestPosition(size), 2);
        QCOMPARE(HighestPosition(size), 16);
        QCOMPARE(FirstPosition(size), 4);
        QCOMPARE(WindowValue("mosaic", "size"), 4.0);
        QCOMPARE(WindowValue("sharpen", "strength"), 50.0); // no window value: the command line's
        QCOMPARE(WindowValue("bright", "factor"), 0.0);     // 0.25 on the command line
        ParsedOperation plain;
        std::string error;
        // Parsing the bare name leaves size to its default, which has to be the command line's 8
        // and not the window's 4.
        QVERIFY(ParseOperation("mosaic", plain, error));
        QCOMPARE(plain.args.Int("size"), 8);
        // Remembered values come back within the window's range, not the command line's.
        QCOMPARE(ClampRemembered("mosaic", "size", 100), 16);
        QCOMPARE(ClampRemembered("mosaic", "size", 1), 2);
        // The low end is enforced for another operation as well: a remembered width of 1 is raised
        // to 10.
        QCOMPARE(ClampRemembered("emphasize-hue", "width", 1), 10);
    }

    // A remembered size beyond the window's range opens at the window's end.
    void aRememberedSizeOutsideTheWindowIsBroughtWithinIt()
    {
        // The value has to be saved before the form is set up and shown, or there would be nothing
        // to bring back. 200 lies within the command line's 256 but above the window's 16, so the
        // result tells which limit was used.
        CResumeDialog memory;
        memory.AddInt(200);
        memory.Save("Mozic");
        TMDIChild* child = f_.Make(MakeDib24(12, 9, Gray(90)));
        TMozicForm form(&f_.Main());
        form.Setup(child);
        form.show();
        QCOMPARE(form.TrackBar->value(), 16);
    }

private:
    UiFixture f_;
};

// The class carries Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// the class definition. Without it the meta-object code is missing and the test does not link.
QTEST_MAIN(WindowDeclarationsTest)
#include "window_declarations_test.moc"
