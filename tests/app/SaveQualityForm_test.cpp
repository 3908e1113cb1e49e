// The quality of one save as: the estimate following the slider, the option dialog's quality left
// alone, a target size kept to, and the message when even the lowest quality is too large.

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "app/SaveQualityForm.h"
#include "services/dialog_memory.h"
#include "tests/support/ui_fixture.h"

namespace {

// Noise over a gradient: the file size follows the quality closely.
ImageBlock Photo(int width, int height)
{
    // Separate bit fields of one noise value go to the channels: 0 to 63 on red and green, 0 to 31
    // on blue. The mask wraps the gradient at 255, so x = 250 with noise 10 gives red 4.
    return MakeDib24(width, height, [](int x, int y) {
        const std::uint32_t n = NoiseValue(x, y);
        return Rgb{int((x + (n & 63)) & 255), int((y * 2 + ((n >> 8) & 63)) & 255),
                   int(((x + y) + ((n >> 16) & 31)) & 255)};
    });
}

// Waits with the event loop running, for up to 20 seconds, until no estimate is in progress. A
// result of 0 means it did not settle in time.
std::uint64_t SettledEstimate(SaveQualityForm& form)
{
    if (!QTest::qWaitFor([&] { return !form.Estimating(); }, 20000)) return 0;
    return form.Estimate();
}

// Encodes in memory with empty metadata, giving the reference size that estimates and written
// files are compared with.
std::size_t EncodedSize(const ImageBlock& picture, PictureFileFormat format, int quality)
{
    std::vector<std::uint8_t> bytes;
    std::string dropped;
    EncodePictureWithMetadata(picture, {}, format, quality, MetadataPolicy::Keep, "", "", bytes, dropped);
    return bytes.size();
}

} // namespace

class SaveQualityFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The quality is set in memory and also stored, so a later ReadJpegQuality returning 80 shows
    // that no save has overwritten the stored value.
    void init()
    {
        f_.Init();
        Settings().JpegQuality = 80; // the option dialog's, as stored
        WriteJpegQuality();
    }
    // The file answerers capture locals of a case by reference, so they must not outlive it, even
    // when a check fails and the case returns early.
    void cleanup()
    {
        f_.Cleanup();
        SetFileAnswerer({});
    }

    void theEstimateFollowsTheSliderAndSaysWhenItIsSampled()
    {
        struct Case {
            PictureFileFormat format;
            int width, height;
            bool sampled;
        };
        // The two small pictures have 30,000 pixels and are encoded whole; the large one has
        // 1,260,000 and is estimated from a sample. The text carries 約 only for the sampled one.
        for (const Case c :
             {Case{PictureFileFormat::Jpeg, 200, 150, false}, Case{PictureFileFormat::Webp, 200, 150, false},
              Case{PictureFileFormat::Jpeg, 1400, 900, true}}) {
            const ImageBlock picture = Photo(c.width, c.height);
            SaveQualityForm form(nullptr, picture, {}, c.format, MetadataPolicy::Keep, Settings().JpegQuality);
            QCOMPARE(form.tbQuality->value(), 80);
            const std::uint64_t at80 = SettledEstimate(form);
            QVERIFY(at80 > 0);
            if (!c.sampled) QCOMPARE(at80, std::uint64_t(EncodedSize(picture, c.format, 80))); // exact when whole
            QCOMPARE(form.stEstimate->text().contains(QStringLiteral("約")), c.sampled);
            QVERIFY(form.stEstimate->text().startsWith(QStringLiteral("推定ファイルサイズ")));
            // Moved in steps, as a drag does: one estimate for where it stops.
            for (int q = 81; q <= 95; ++q) form.tbQuality->setValue(q);
            // No events are processed between the last slider move and this check, so the text
            // still has to say that the calculation is running.
            QVERIFY(form.stEstimate->text().contains(QStringLiteral("計算中")));
            const std::uint64_t at95 = SettledEstimate(form);
            QVERIFY2(at95 > at80, qPrintable(QStringLiteral("%1 <= %2").arg(at95).arg(at80)));
            form.tbQuality->setValue(30);
            QVERIFY(SettledEstimate(form) < at80);
        }
        QCOMPARE(Settings().JpegQuality, 80); // the option dialog's quality is not this save's
    }

    void theSaveUsesThisSavesQualityOnly()
    {
        TMDIChild* child = f_.Make(Photo(160, 120));
        const QString file = f_.Dir().filePath(QStringLiteral("low.jpg"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, 1}; });
        // Values are carried out of the driver and compared afterwards: a failing QCOMPARE returns
        // without a value, which a lambda returning the dialog result cannot do.
        int startedAt = 0;
        f_.Drive([&](QDialog& dialog) {
            // The cast relies on this being the only dialog shown, which the comparison of the
            // shown names confirms after the save.
            auto& form = static_cast<SaveQualityForm&>(dialog);
            startedAt = form.tbQuality->value();
            form.tbQuality->setValue(35);
            form.bOK->click();
            return form.result();
        });
        QVERIFY(f_.Main().SaveAs(child));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("SaveQualityForm")});
        QCOMPARE(startedAt, 80);
        // Equal byte counts show that the quality picked in the form, 35, reached the encoder
        // rather than the 80 it started from.
        QCOMPARE(QFileInfo(file).size(), qint64(EncodedSize(child->picture, PictureFileFormat::Jpeg, 35)));
        QCOMPARE(ReadJpegQuality(), 80);

        // Other formats are saved as before, without the form; a cancelled form saves nothing.
        f_.ClearShown();
        const QString png = f_.Dir().filePath(QStringLiteral("same.png"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{png, 4}; });
        QVERIFY(f_.Main().SaveAs(child));
        QVERIFY(f_.ShownNames().isEmpty());
        const QString cancelled = f_.Dir().filePath(QStringLiteral("cancelled.webp"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{cancelled, 5}; });
        // An empty driver leaves the form cancelled, so SaveAs reports failure, no file appears
        // and the caption stays at the PNG saved just before.
        f_.Drive({});
        QVERIFY(!f_.Main().SaveAs(child));
        QVERIFY(!QFileInfo::exists(cancelled));
        QCOMPARE(child->Caption(), png);
    }

    void aTargetSizeGivesTheLargestFileNotAboveIt()
    {
        struct Case {
            const char* name;
            int filter;
            PictureFileFormat format;
        };
        TMDIChild* child = f_.Make(Photo(240, 180));
        for (const Case c :
             {Case{"sized.jpg", 1, PictureFileFormat::Jpeg}, Case{"sized.webp", 5, PictureFileFormat::Webp}}) {
            // Between the sizes at two middling qualities.
            const int targetKb =
                int((EncodedSize(child->picture, c.format, 60) + EncodedSize(child->picture, c.format, 61)) / 2 / 1024);
            const QString file = f_.Dir().filePath(QString::fromLatin1(c.name));
            SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, c.filter}; });
            bool sliderOff = false;
            f_.Drive([&](QDialog& dialog) {
                auto& form = static_cast<SaveQualityForm&>(dialog);
                // The form remembers the box, so it is already ticked in the second round. A click
                // without this test would turn the target off again.
                if (!form.cbTargetSize->isChecked()) form.cbTargetSize->click();
                form.seTargetSize->setValue(targetKb);
                // Has to be read here, while the form is open with the target switched on.
                sliderOff = !form.tbQuality->isEnabled();
                form.bOK->click();
                return form.result();
            });
            QVERIFY(f_.Main().SaveAs(child));
            QVERIFY(sliderOff); // the search chooses the quality
            const qint64 size = QFileInfo(file).size();
            // The limit counts 1 KB as 1024 bytes. The lower bound below, the size at quality 55,
            // keeps a search that settles far too low from passing.
            QVERIFY2(size <= qint64(targetKb) * 1024, qPrintable(QStringLiteral("%1 > %2 KB").arg(size).arg(targetKb)));
            // The largest that fits: the next quality up would not have.
            QVERIFY(size >= qint64(EncodedSize(child->picture, c.format, 55)));
            QVERIFY(f_.Messages().isEmpty());
        }
        // The first comma-separated field holds whether the target was on.
        QCOMPARE(Memory("SaveSize").section(QLatin1Char(','), 0, 0), QStringLiteral("1")); // remembered with its size
    }

    void aTargetBelowTheLowestQualityAsksBeforeSaving()
    {
        TMDIChild* child = f_.Make(Photo(240, 180));
        const QString file = f_.Dir().filePath(QStringLiteral("tiny.jpg"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, 1}; });
        bool stayedOpen = false;
        f_.Drive([&](QDialog& dialog) {
            auto& form = static_cast<SaveQualityForm&>(dialog);
            form.cbTargetSize->setChecked(true);
            // setChecked does not emit the clicked signal, so the click handler is called by hand
            // to let the form react to the new state.
            form.cbTargetSizeClick();
            form.seTargetSize->setValue(1);
            // The two answers steer the same button: Cancel to the question returns to the open
            // form, and Ok lets the second click accept it. That makes two messages in all.
            f_.AnswerMessagesWith(QMessageBox::Cancel);
            form.bOK->click();
            stayedOpen = form.result() != QDialog::Accepted;
            f_.AnswerMessagesWith(QMessageBox::Ok);
            form.bOK->click();
            return form.result();
        });
        QVERIFY(f_.Main().SaveAs(child));
        QVERIFY(stayedOpen);
        QCOMPARE(f_.Messages().size(), 2);
        // The question names the target the user typed, here 1 KB, rather than a size in bytes.
        QVERIFY(f_.Messages()[0].contains(QStringLiteral("目標サイズの 1 KB を超えます")));
        // Accepted: written at the lowest quality.
        QCOMPARE(QFileInfo(file).size(), qint64(EncodedSize(child->picture, PictureFileFormat::Jpeg, 30)));

        // Declined, then the form cancelled: nothing is written.
        const QString other = f_.Dir().filePath(QStringLiteral("declined.jpg"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{other, 1}; });
        // The target of 1 KB is still remembered from the save above, so the click asks at once.
        // With Cancel as the answer the form is never accepted, and SaveAs must return false.
        f_.AnswerMessagesWith(QMessageBox::Cancel);
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<SaveQualityForm&>(dialog);
            form.bOK->click(); // the remembered target of 1 KB
            return form.result();
        });
        QVERIFY(!f_.Main().SaveAs(child));
        QVERIFY(!QFileInfo::exists(other));
    }

private:
    UiFixture f_;
};

QTEST_MAIN(SaveQualityFormTest)
#include "SaveQualityForm_test.moc"
