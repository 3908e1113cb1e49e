// The lighting window over its eleven kinds and their commands: panels and captions per kind, the
// preview of the picture with its longer side 100, the remembered values (clamped, with their
// defaults), OK as one undo step with the values written, Cancel changing nothing, the colour
// button, and the quick texture buttons.

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "widgets/PictureButton.h"
#include "widgets/RadioGroup.h"
#include "effects/TLiteningForm.h"
#include "widgets/colour_choice.h"
#include "effects/effect_kinds.h"
#include "effects/effects_commands.h"
#include "tests/support/ui_fixture.h"

namespace {

// Neighbouring pixels differ in all three components, so effects that move or mix pixels leave a
// visible trace. Coordinates start at 0, which keeps the remainders within 0..255.
ImageBlock Photo(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        return Rgb{(x * 37 + y * 11) % 256, (x * 5 + y * 7) % 256, (x + y * 3) % 256};
    });
}

// Builds the reference by running the effect directly, without the window. Kinds that use random
// numbers match pixel for pixel only when the seed is the one given to the form with UseSeed.
ImageBlock WithEffect(const ImageBlock& picture, EffectKind kind, const EffectValues& values, std::uint64_t seed)
{
    return Expected(picture, [&](TMDIB& d) { RunEffect(d, kind, values, seed); });
}

} // namespace

// Drives the form mostly through its real controls and compares the outcome with RunEffect. The
// data tables give the kind as a number from 0 to 10, which the tests cast to EffectKind, so the
// order of that enum matters here.
class TLiteningFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { bed_.Init(); }
    void cleanup()
    {
        // The chooser outlives the test that sets it, and that test's lambda refers to its local
        // variables. Clearing it here also covers a test that stopped early on a failed check.
        SetColourChooser({});
        bed_.Cleanup();
    }

    // Qt Test pairs this slot with the test of the same name by the _data ending and runs the test
    // once per row. Five kinds share the frame panel and differ only in label5 and the colour
    // controls.
    void prepareShowsOnlyTheKindsPanel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("label5"); // empty: hidden
        QTest::addColumn<bool>("colour");
        QTest::addColumn<int>("help");
        QTest::newRow("lighting") << 0 << "照明効果"
                                  << "Panel1"
                                  << "" << false << 56;
        QTest::newRow("fade") << 1 << "フェイドアウト枠"
                              << "Panel2"
                              << "" << true << 57;
        QTest::newRow("translucent") << 2 << "半透明枠"
                                     << "Panel2"
                                     << "透明度" << true << 57;
        QTest::newRow("wave") << 3 << "波枠"
                              << "Panel2"
                              << "波長" << true << 57;
        QTest::newRow("dust") << 4 << "ダストスポット"
                              << "Panel3"
                              << "" << false << 60;
        QTest::newRow("soft") << 5 << "ソフトスポット"
                              << "Panel3"
                              << "" << false << 60;
        QTest::newRow("white") << 6 << "ホワイトスポット"
                               << "Panel3"
                               << "" << false << 60;
        QTest::newRow("noise") << 7 << "ノイズ付加"
                               << "Panel4"
                               << "" << false << 60;
        QTest::newRow("texture") << 8 << "テクスチャー"
                                 << "Panel5"
                                 << "" << false << 61;
        QTest::newRow("3d") << 9 << "立体枠"
                            << "Panel2"
                            << "効果の強さ" << false << 57;
        QTest::newRow("ellipse") << 10 << "楕円枠"
                                 << "Panel2"
                                 << "透明度" << true << 57;
    }
    void prepareShowsOnlyTheKindsPanel()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, panel);
        QFETCH(QString, label5);
        QFETCH(bool, colour);
        QFETCH(int, help);
        TMDIChild* child = bed_.Make(Photo(40, 30));
        TLiteningForm form(&bed_.Main());
        form.Prepare(child, static_cast<EffectKind>(kind));
        // A child widget reports itself visible only once its window is shown, so the checks below
        // would fail without this.
        form.show();
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.HelpTopic(), help);
        QCOMPARE(form.size(), QSize(398, 225));
        for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5"}) {
            QWidget* p = form.findChild<QWidget*>(QString::fromLatin1(name));
            QCOMPARE(p->isVisible(), panel == QLatin1String(name));
            if (p->isVisible()) QCOMPARE(p->pos(), QPoint(panel == QStringLiteral("Panel1") ? 0 : 2, 0));
        }
        // Label5, its slider and the colour controls are checked only for the frame panel. On
        // other kinds that panel is hidden, and its children with it.
        if (panel == QStringLiteral("Panel2")) {
            QCOMPARE(form.Label5->isVisible(), !label5.isEmpty());
            QCOMPARE(form.tbTransparent->isVisible(), !label5.isEmpty());
            if (!label5.isEmpty()) QCOMPARE(form.Label5->text(), label5);
            QCOMPARE(form.SpeedButton1->isVisible(), colour);
            QCOMPARE(form.StaticText1->isVisible(), colour);
        }
    }

    void previewIsThePictureWithItsLongerSide100_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QSize>("preview");
        // The longer side becomes 100 and the other keeps the proportion: 30 x 100 / 40 = 75. A
        // 1000 x 3 picture would come to 0.3 rows, so the height is held at 1 or more.
        QTest::newRow("small wide, scaled up") << 40 << 30 << QSize(100, 75);
        QTest::newRow("tall") << 300 << 600 << QSize(50, 100);
        QTest::newRow("square") << 64 << 64 << QSize(100, 100);
        QTest::newRow("very wide keeps a row") << 1000 << 3 << QSize(100, 1);
    }
    void previewIsThePictureWithItsLongerSide100()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QSize, preview);
        TMDIChild* child = bed_.Make(Photo(w, h));
        TLiteningForm form(&bed_.Main());
        // A fixed seed lets the test draw the same dust again with RunEffect. Otherwise the two
        // pictures could differ although both were right.
        form.UseSeed(5);
        form.Prepare(child, EffectKind::DustSpot);
        QCOMPARE(QSize(form.PreviewSource().Width(), form.PreviewSource().Height()), preview);
        // Shape1's frame is at (288, 12); the preview is centred in its 100 x 100.
        QCOMPARE(form.PreviewTopLeft(), QPoint(288 + (100 - preview.width()) / 2, 12 + (100 - preview.height()) / 2));
        form.show();
        QVERIFY(
            SamePixels(form.PreviewWork(), WithEffect(form.PreviewSource(), EffectKind::DustSpot, form.Values(), 5)));
        // Moving the slider must redraw from the unchanged preview source with the same seed, not
        // add a second effect on top of the first.
        form.TrackBarF2->setValue(5);
        QVERIFY(
            SamePixels(form.PreviewWork(), WithEffect(form.PreviewSource(), EffectKind::DustSpot, form.Values(), 5)));
    }

    // An empty stored text stands for a first use. The clamped rows show the limits: 5,-3,400,2
    // for the lighting becomes 1,0,100,10, so its last value has 10 as its lower limit.
    void rememberedValuesComeBackClamped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("expected"); // the kind's list as OK would write it
        QTest::newRow("lighting default") << 0 << "" << QList<int>{0, 50, 50, 50};
        QTest::newRow("lighting stored") << 0 << "1,20,0,100" << QList<int>{1, 20, 0, 100};
        QTest::newRow("lighting clamped") << 0 << "5,-3,400,2" << QList<int>{1, 0, 100, 10};
        QTest::newRow("fade default white") << 1 << "" << QList<int>{0xFFFFFF, 0xFFFFFF, 5};
        QTest::newRow("fade stored") << 1 << "255,65280,9" << QList<int>{255, 65280, 9};
        QTest::newRow("fade colour clamped") << 1 << "-1,99999999,0" << QList<int>{0, 0xFFFFFF, 1};
        QTest::newRow("wave default") << 3 << "" << QList<int>{0xFFFFFF, 0xFFFFFF, 5, 5};
        QTest::newRow("spot default") << 5 << "" << QList<int>{5, 3};
        QTest::newRow("spot clamped") << 6 << "9,0" << QList<int>{7, 1};
        QTest::newRow("noise default") << 7 << "" << QList<int>{0, 4};
        QTest::newRow("noise clamped") << 7 << "8,1" << QList<int>{3, 2};
        QTest::newRow("texture default") << 8 << "" << QList<int>{0, 4};
        QTest::newRow("3d default") << 9 << "" << QList<int>{2, 8};
        QTest::newRow("3d stored") << 9 << "11,0" << QList<int>{11, 0};
        QTest::newRow("ellipse stored") << 10 << "1,2,3,4" << QList<int>{1, 2, 3, 4};
        // One unreadable number makes the whole list count for nothing: the valid 3 is dropped
        // too. The result 6,5 also differs from the first-use values 2,8.
        QTest::newRow("unreadable keeps design values") << 9 << "x,3" << QList<int>{6, 5};
    }
    void rememberedValuesComeBackClamped()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QList<int>, expected);
        // Indexed by the kind's number. The order is not regular: kinds 1 to 3 use Lim1 to Lim3,
        // while the 3D and ellipse frames, 9 and 10, use Lim4 and Lim5.
        const char* names[] = {"Lightenning", "Lim1",  "Lim2",    "Lim3", "Spot1", "Spot2",
                               "Spot3",       "Noise", "Texture", "Lim4", "Lim5"};
        if (!stored.isEmpty()) SetMemory(names[kind], stored.toUtf8().constData());
        TMDIChild* child = bed_.Make(Photo(20, 20));
        TLiteningForm form(&bed_.Main());
        form.Prepare(child, static_cast<EffectKind>(kind));
        QStringList list;
        for (int v : expected) list << QString::number(v);
        // The loaded values are read back through what OK stores, so one comparison covers
        // loading, limiting and writing.
        form.bOKClick(); // OK writes exactly what was loaded
        QCOMPARE(Memory(names[kind]), list.join(QLatin1Char(',')));
    }

    // Unlike the fade and wave frames, which start with white, this kind has no first-use values
    // of its own. Its sliders stay at 6 and 5, and swatch and frame colour differ until a colour
    // is chosen.
    void translucentFrameFirstUseKeepsTheDesignValues()
    {
        TMDIChild* child = bed_.Make(Photo(20, 20));
        TLiteningForm form(&bed_.Main());
        form.Prepare(child, EffectKind::TranslucentFrame);
        QCOMPARE(form.tbBorder->value(), 6);
        QCOMPARE(form.tbTransparent->value(), 5);
        QCOMPARE(form.FrameColour(), 0u);
        // The swatch keeps the window's face colour; the frame colour is black.
        const QColor face = form.palette().color(QPalette::Button);
        // Colours are packed with red in the lowest byte, so pure red is 0x0000FF and pure blue is
        // 0xFF0000.
        QCOMPARE(form.SwatchColour(), std::uint32_t(face.red() | face.green() << 8 | face.blue() << 16));
    }

    void okAppliesToTheFullPictureAsOneUndoStep_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < kEffectKinds; ++kind) QTest::addRow("kind%d", kind) << kind;
    }
    void okAppliesToTheFullPictureAsOneUndoStep()
    {
        QFETCH(int, kind);
        TMDIChild* child = bed_.Make(Photo(120, 90));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TLiteningForm form(&bed_.Main());
        form.UseSeed(1234);
        form.Prepare(child, static_cast<EffectKind>(kind));
        // Sets controls from several panels, whichever kind is open. This lets one body serve all
        // kinds, and the reference takes its settings from form.Values().
        form.TBX->setValue(30);
        form.tbBorder->setValue(9);
        form.tbTransparent->setValue(3);
        form.TrackBarF2->setValue(4);
        form.rgNoiz->SetItemIndex(1);
        form.rgTex->SetItemIndex(4);
        const EffectValues values = form.Values();
        // The key goes to a slider, not to the form, so this also checks that Return reaches OK
        // from a control.
        QTest::keyClick(form.tbBorder, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child->picture, WithEffect(original, static_cast<EffectKind>(kind), values, 1234)));
        // Guards against an empty success: if the effect did nothing at all, the comparison above
        // would hold as well.
        QVERIFY(!SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 1);
        // The bar's maximum is the number of rows to process, 90 for this picture and 2 x 90 = 180
        // for the soft spot.
        QCOMPARE(bed_.Bar().maximum(), kind == 5 ? 180 : 90); // the soft spot passes twice
        child->UndoLast();
        QVERIFY(SamePixels(child->picture, original));
    }

    void cancelLeavesPictureUndoAndMemoryAlone()
    {
        // Stores a known list first, so the check at the end can tell an untouched entry from one
        // that was written again with other values.
        SetMemory("Lightenning", "0,50,50,50");
        TMDIChild* child = bed_.Make(Photo(60, 40));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        TLiteningForm form(&bed_.Main());
        form.Prepare(child, EffectKind::Lighting);
        form.show();
        // Takes a copy because the preview is redrawn as the controls move.
        const ImageBlock first = ImgKitCopy(form.PreviewWork(), "", "");
        for (int v : {0, 100, 37}) form.TBY->setValue(v);
        form.RadioGroup1->SetItemIndex(1);
        form.ControlChange();
        // Proves that the settings did take effect in the preview, so the unchanged picture below
        // is due to Cancel.
        QVERIFY(!SamePixels(form.PreviewWork(), first));
        QTest::keyClick(form.TBY, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child->picture, original));
        QCOMPARE(child->UndoCount(), 0);
        QCOMPARE(Memory("Lightenning"), QStringLiteral("0,50,50,50"));
    }

    void colourButtonSetsSwatchAndFrameColour()
    {
        TMDIChild* child = bed_.Make(Photo(60, 40));
        TLiteningForm form(&bed_.Main());
        form.Prepare(child, EffectKind::EllipseFrame);
        form.show();
        std::uint32_t offered = 0;
        bool confirm = false;
        // Stands in for the colour dialog. It writes red even when it returns false, so the form
        // must go by the return value and not by the changed variable.
        SetColourChooser([&](QWidget*, std::uint32_t& colour) {
            offered = colour;
            colour = 0x0000FF;
            return confirm;
        });
        form.SpeedButton1->click(); // declined: nothing changes
        QCOMPARE(offered, 0xFFFFFFu);
        QCOMPARE(form.FrameColour(), 0xFFFFFFu);
        confirm = true;
        // With transparency 0 the frame covers the picture fully, and the corner lies outside the
        // ellipse. That pixel must therefore be the pure frame colour.
        form.tbTransparent->setValue(0);
        form.SpeedButton1->click();
        QCOMPARE(form.SwatchColour(), 0x0000FFu);
        QCOMPARE(form.FrameColour(), 0x0000FFu);
        QCOMPARE(PixelAt(form.PreviewWork(), 0, 0), (Rgb{255, 0, 0})); // the corner painted red
        form.bOKClick();
        // The two colours come first, both 255 for red, followed by the border width 5 and the
        // transparency 0.
        QCOMPARE(Memory("Lim5"), QStringLiteral("255,255,5,0"));
    }

    void commandsOpenTheWindowForTheirKind()
    {
        bed_.Make(Photo(30, 20));
        QString title;
        // The handler takes the user's place: it notes the title and rejects the window, so
        // opening it changes no picture.
        bed_.Drive([&](QDialog& d) {
            title = d.windowTitle();
            return int(QDialog::Rejected);
        });
        effects_commands::W1Click(bed_.Main(), nullptr);
        QCOMPARE(title, QStringLiteral("波枠"));
        effects_commands::bButtonFrameClick(bed_.Main(), nullptr);
        QCOMPARE(title, QStringLiteral("立体枠"));
        QCOMPARE(bed_.Shown(), 2);
        // The main window's panel must be usable again after the windows have closed.
        QVERIFY(bed_.Main().Panel4->isEnabled());
    }

    // The translucent frame and the quick texture button refuse an 8-bit picture without a window
    // or an undo step. The soft spot turns it into 24 bits instead. The grey values stay in range:
    // 29 x 7 + 19 = 222.
    void palettePicturesAreConvertedOrRefusedByKind()
    {
        TMDIChild* child = bed_.Make(MakeDib8Gray(30, 20, [](int x, int y) { return x * 7 + y; }));
        effects_commands::mTransClick(bed_.Main(), nullptr); // below 16 bits: nothing
        effects_commands::tb26Click(bed_.Main(), nullptr);
        QCOMPARE(bed_.Shown(), 0);
        QCOMPARE(child->picture.BitCount(), 8);
        QCOMPARE(child->UndoCount(), 0);
        effects_commands::P1Click(bed_.Main(), nullptr); // soft spot converts first
        QCOMPARE(bed_.Shown(), 1);
        QCOMPARE(child->picture.BitCount(), 24);
    }

    // No picture is made here, so the commands must cope with having no child window to work on.
    void noImageWindowDoesNothing()
    {
        effects_commands::mLiteningClick(bed_.Main(), nullptr);
        effects_commands::tb26Click(bed_.Main(), nullptr);
        QCOMPARE(bed_.Shown(), 0);
    }

    void quickTextureButtonsApplyAtOnceAndRememberTheKind()
    {
        SetMemory("Texture", "1,6");
        TMDIChild* child = bed_.Make(Photo(50, 40));
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        // The command picks the texture from its sender's object name, tb27 for kind 3 and tb26
        // for kind 5, so a bare QObject with that name is enough.
        QObject tb27;
        tb27.setObjectName(QStringLiteral("tb27"));
        effects_commands::tb26Click(bed_.Main(), &tb27);
        QCOMPARE(bed_.Shown(), 0);
        EffectValues silk;
        silk.textureKind = 3;
        // The second number comes from the remembered 1,6. The button replaces only the kind and
        // keeps the 6.
        silk.texture = 6;
        QVERIFY(SamePixels(child->picture, WithEffect(original, EffectKind::Texture, silk, 0)));
        QCOMPARE(Memory("Texture"), QStringLiteral("3,6"));
        QObject tb26;
        tb26.setObjectName(QStringLiteral("tb26"));
        effects_commands::tb26Click(bed_.Main(), &tb26);
        QCOMPARE(Memory("Texture"), QStringLiteral("5,6"));
        // Each click is an undo step of its own.
        QCOMPARE(child->UndoCount(), 2);
    }

    // The table puts the commands on the panel pictures, the tool rows and the menu.
    void panelToolRowAndMenuOpenTheirKinds()
    {
        TMDIChild* child = bed_.Make(Photo(30, 20));
        QStringList titles;
        // Collects the titles in the order the windows open and rejects each window, so no effect
        // is applied and nothing is remembered on the way.
        bed_.Drive([&](QDialog& d) {
            titles << d.windowTitle();
            return int(QDialog::Rejected);
        });
        for (const char* name : {"Image9", "Image30", "Image31", "Image36"}) {
            PictureButton* picture = bed_.Main().PanelButton(QString::fromLatin1(name));
            QVERIFY2(picture, name);
            // The panel pictures are worked with separate press and release events, while the tool
            // buttons below take a plain click().
            QTest::mousePress(picture, Qt::LeftButton);
            QTest::mouseRelease(picture, Qt::LeftButton);
        }
        for (const char* name :
             {"tb22", "tb23", "tb25", "SpeedButton36", "SpeedButton37", "SpeedButton38", "SpeedButton39"}) {
            auto* button = qobject_cast<QAbstractButton*>(bed_.Main().ToolButton(QString::fromLatin1(name)));
            QVERIFY2(button, name);
            button->click();
        }
        bed_.Main().Action(QStringLiteral("W1"))->trigger();
        // Twelve titles in click order: four from the panel pictures, seven from the tool buttons
        // and one from the menu. The wave frame appears twice because both SpeedButton38 and the
        // menu entry W1 open it.
        QCOMPARE(titles, (QStringList{QStringLiteral("ソフトスポット"), QStringLiteral("ホワイトスポット"),
                                      QStringLiteral("照明効果"), QStringLiteral("フェイドアウト枠"),
                                      QStringLiteral("半透明枠"), QStringLiteral("楕円枠"), QStringLiteral("立体枠"),
                                      QStringLiteral("ダストスポット"), QStringLiteral("ノイズ付加"),
                                      QStringLiteral("波枠"), QStringLiteral("テクスチャー"), QStringLiteral("波枠")}));
        QCOMPARE(child->UndoCount(), 0);
        // The two quick texture buttons apply at once.
        qobject_cast<QAbstractButton*>(bed_.Main().ToolButton(QStringLiteral("tb27")))->click();
        // Nothing was stored before, as the windows were all rejected, so the second number is the
        // first-use value 4.
        QCOMPARE(Memory("Texture"), QStringLiteral("3,4"));
        qobject_cast<QAbstractButton*>(bed_.Main().ToolButton(QStringLiteral("tb26")))->click();
        QCOMPARE(Memory("Texture"), QStringLiteral("5,4"));
        QCOMPARE(child->UndoCount(), 2);
        bed_.Main().Action(QStringLiteral("mSotowaku"))->trigger();
        // This window is recognised by its recorded name and not by its title.
        QCOMPARE(bed_.ShownNames().last(), QStringLiteral("Sotowaku"));
    }

private:
    UiFixture bed_;
};

QTEST_MAIN(TLiteningFormTest)
#include "TLiteningForm_test.moc"
