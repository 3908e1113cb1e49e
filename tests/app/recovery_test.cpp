// Recovery copies through the main window: copies taken of modified pictures and removed when
// they are saved or closed, and the pictures of a program that ended abnormally offered back.

#include <algorithm>
#include <cstring>
#include <fstream>

#include <QProcess>
#include <QTest>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "services/recovery_store.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "imagekit/atomic_file.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with a recorded message, so the part after the bar has to match too.
const QString kOffer = QStringLiteral("前回終了時に保存されていなかった画像があります。復元しますか？|Kumirona");

// The sizes are compared first, which keeps memcmp inside both buffers. Every byte counts, not
// just the visible pixels.
bool SameBlock(const ImageBlock& a, const ImageBlock& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// A file that cannot be opened is not told apart here: it gives no bytes, and the decoder gets an
// empty vector. The reason is dropped.
std::optional<RecoveryCopy> ReadCopy(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string reason;
    return DecodeRecoveryCopy(bytes, reason);
}

// The seed shifts red and blue, so pictures of one size with different seeds differ: the corner
// pixel is (1, 0, 1) for seed 1 and (2, 0, 2) for seed 2.
ImageBlock Colourful(int w, int h, int seed)
{
    return MakeDib24(w, h, [seed](int x, int y) {
        return Rgb{(x * 7 + seed) & 255, (y * 13) & 255, (x * y + seed) & 255};
    });
}

} // namespace

// Each test fills or watches one recovery folder and starts recovery by hand through
// StartRecovery, so leftover files and the answers to questions must be in place before that call.
class RecoveryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        // The kill test hands the real program the "state" folder as XDG_STATE_HOME and looks for
        // its copies here, so the two paths must agree.
        folder_ = fs::path(f_.Dir().path().toStdString()) / "state" / "kumirona" / "recovery";
        // Set low so that copies turn up within the ten-second waits below.
        Settings().RecoveryInterval = 1;
    }
    void cleanup() { f_.Cleanup(); }

    void modifiedWindowsGetCopiesThatGoWhenSavedOrClosed()
    {
        f_.Main().StartRecovery(folder_);
        QVERIFY(f_.Main().Recovery());
        QVERIFY(f_.Messages().isEmpty()); // nothing left over: no offer
        TMDIChild* a = f_.Make(Colourful(30, 20, 1));
        TMDIChild* b = f_.Make(Colourful(17, 9, 2));
        TMDIChild* untouched = f_.Make(Colourful(5, 5, 3));
        const QString saveTo = f_.Dir().filePath(QStringLiteral("a.bmp"));
        // The caption is the path that the copy's record must carry.
        a->SetCaption(saveTo);
        // The third window gets neither snapshot nor edit, and must stay without a copy.
        for (TMDIChild* child : {a, b}) {
            QVERIFY(child->TakeUndoSnapshot());
            // Flipping all the bits changes the byte whatever it held: 1 becomes 254.
            child->picture.PictureRow(0)[0] ^= 0xFF; // the edit
        }
        RecoveryStore& store = *f_.Main().Recovery();
        // Flush comes before the look at the disk, so that a copy still on its way there is not
        // missed. Serial 0 means that the window has no copy yet.
        const auto copied = [&](TMDIChild* child) {
            store.Flush();
            return child->recoverySerial != 0 && fs::exists(store.FileFor(child->recoverySerial));
        };
        QTRY_VERIFY_WITH_TIMEOUT(copied(a) && copied(b), 10000);
        // Checked only after the other two have their copies; any earlier, a missing copy would
        // prove nothing.
        QVERIFY(!copied(untouched));
        const auto copy = ReadCopy(store.FileFor(a->recoverySerial));
        QVERIFY(copy);
        QVERIFY(SameBlock(copy->picture, a->picture));
        QCOMPARE(QString::fromStdString(copy->record.path), saveTo);
        QCOMPARE(copy->record.zoomStep, a->zoomStep);

        // The file names are taken now, because b is closed below and its serial should not be
        // read after that.
        const fs::path fileA = store.FileFor(a->recoverySerial), fileB = store.FileFor(b->recoverySerial);
        f_.AnswerMessagesWith(QMessageBox::Ok); // the overwrite question
        QVERIFY(f_.Main().SaveOverwrite(a));
        b->closeWithoutAsking = true;
        QVERIFY(b->close());
        // The comma operator flushes on each attempt and yields the second operand, so the wait
        // ends once both files are gone.
        QTRY_VERIFY_WITH_TIMEOUT((store.Flush(), !fs::exists(fileA) && !fs::exists(fileB)), 10000);
    }

    void copiesOfADeadProgramComeBackAsTheyWere()
    {
        fs::create_directories(folder_);
        // Left by pid 999999, whose lock nobody holds: a program killed mid-work.
        struct Left {
            RecoveryRecord record;
            ImageBlock picture;
        };
        // The three cover 24, 8 and 1 bit pictures. Widths 13 and 33 leave padding at the row
        // ends: 33 pixels of 1 bit take 8 bytes. Only the first path lies in the test's folder, as
        // that picture is saved at the end.
        std::vector<Left> left;
        left.push_back(
            {{f_.Dir().filePath(QStringLiteral("写真.bmp")).toStdString(), "写真.bmp", 4, true}, Colourful(40, 30, 5)});
        left.push_back(
            {{"新規画像", "新規画像", 1, true},
             MakeDibIndexed(13, 7, 8, {Gray(0), Gray(90), Gray(255)}, [](int x, int y) { return (x + y) % 3; })});
        left.push_back({{"/x/bw.bmp", "bw.bmp", kDefaultZoomStep, true},
                        MakeDibIndexed(33, 5, 1, {Gray(0), Gray(255)}, [](int x, int) { return x & 1; })});
        for (std::size_t i = 0; i < left.size(); ++i)
            QVERIFY(kit::WriteFileAtomically(folder_ / ("999999-" + std::to_string(i + 1) + ".kmr"),
                                             EncodeRecoveryCopy(left[i].record, left[i].picture, true)));
        // A file that is no recovery copy must be reported by name without keeping the other three
        // from coming back.
        std::vector<std::uint8_t> garbage(100, 0x5A);
        QVERIFY(kit::WriteFileAtomically(folder_ / "999999-9.kmr", garbage));

        f_.AnswerMessagesWith(QMessageBox::Yes);
        f_.Main().StartRecovery(folder_);
        // One message for the broken file, then a single offer for all the pictures together.
        QCOMPARE(f_.Messages().size(), 2);
        QVERIFY(f_.Messages()[0].contains(QStringLiteral("999999-9.kmr")));
        QCOMPARE(f_.Messages()[1], kOffer);
        const auto children = f_.Main().Children();
        QCOMPARE(children.size(), qsizetype(left.size()));
        // Windows are matched by index, so they must open in the order of the file numbers.
        for (std::size_t i = 0; i < left.size(); ++i) {
            TMDIChild* child = children[static_cast<qsizetype>(i)];
            QCOMPARE(child->Caption(), QString::fromStdString(left[i].record.path));
            QVERIFY(child->Modified());
            QVERIFY(child->ShownTitle().startsWith(QLatin1Char('*')));
            QCOMPARE(child->zoomStep, left[i].record.zoomStep);
            QVERIFY(SameBlock(child->picture, left[i].picture));
            QCOMPARE(child->pictureWidth, left[i].picture.Width());
            // The copy is the window's own now.
            QVERIFY(fs::exists(f_.Main().Recovery()->FileFor(child->recoverySerial)));
        }
        // The dead program's file name is gone, while the picture lives on in the copy checked
        // above.
        QVERIFY(!fs::exists(folder_ / "999999-1.kmr"));

        // An overwrite save goes to the original path.
        f_.AnswerMessagesWith(QMessageBox::Ok);
        QVERIFY(f_.Main().SaveOverwrite(children[0]));
        ImageBlock saved = ImgKitFileLoad(fs::path(left[0].record.path), "", "");
        QVERIFY(saved);
        // With seed 5 this pixel is (26, 26, 11).
        QCOMPARE(PixelAt(saved, 3, 2), PixelAt(left[0].picture, 3, 2));
        QVERIFY(!children[0]->Modified());
    }

    void discardRemovesTheCopies()
    {
        fs::create_directories(folder_);
        QVERIFY(kit::WriteFileAtomically(folder_ / "999998-1.kmr",
                                         EncodeRecoveryCopy({"/x/a.bmp", "a.bmp", 2, true}, Colourful(8, 8, 1), true)));
        f_.AnswerMessagesWith(QMessageBox::No);
        f_.Main().StartRecovery(folder_);
        QCOMPARE(f_.Messages(), QStringList{kOffer});
        QVERIFY(f_.Main().Children().isEmpty());
        // Flushed before counting, so that removals still pending are done.
        f_.Main().Recovery()->Flush();
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().extension() == ".kmr") ++files;
        QCOMPARE(files, 0);
        // A later start offers nothing.
        f_.ClearMessages();
        // The messages were cleared first, so the check below sees only what the second start
        // says.
        f_.RestartMain();
        f_.Main().StartRecovery(folder_);
        QVERIFY(f_.Messages().isEmpty());
    }

#ifdef KUMIRONA_GUI
    // The real program takes a dead program's copies over (it is held at the offer here), a test
    // process then finds nothing to take while it runs, and after a kill -9 the copies come back
    // whole to the next start.
    void copiesSurviveAKillOfTheProgramThatTookThem()
    {
        fs::create_directories(folder_);
        std::vector<ImageBlock> pictures;
        // Widths 50, 51 and 52 make the pictures differ in size as well as colour, so a mix-up
        // would show.
        for (int i = 0; i < 3; ++i) {
            pictures.push_back(Colourful(50 + i, 20, i));
            QVERIFY(kit::WriteFileAtomically(
                folder_ / ("999997-" + std::to_string(i + 1) + ".kmr"),
                EncodeRecoveryCopy({"/x/p" + std::to_string(i) + ".bmp", "p.bmp", 2, true}, pictures.back(), true)));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_STATE_HOME"), f_.Dir().filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("KUMIRONA_SETTINGS_DIR"), f_.Dir().filePath(QStringLiteral("program")));
        env.insert(QStringLiteral("KUMIRONA_INSTANCE_NAME"), f_.Dir().filePath(QStringLiteral("instance")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), f_.Dir().filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // If a check below fails and returns early, the destructor of QProcess kills the program.
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KUMIRONA_GUI), QStringList{});
        QVERIFY(program.waitForStarted(5000));
        // The dash ends the number, so process 123 does not match a file of process 1234.
        const std::string mine = std::to_string(program.processId()) + "-";
        const auto taken = [&] {
            int n = 0;
            for (const auto& entry : fs::directory_iterator(folder_))
                if (entry.path().filename().string().starts_with(mine)) ++n;
            return n;
        };
        // The program has taken the copies over once three files carry its own process number.
        QTRY_COMPARE_WITH_TIMEOUT(taken(), 3, 30000);
        std::vector<std::string> failures;
        {
            // This store lives only in the inner scope, so it is gone before the program is killed
            // and the next one claims.
            RecoveryStore other(folder_);
            QVERIFY(other.ClaimLeftovers(failures).empty()); // the running program's
        }
        program.kill();
        // The process must have ended before the next claim, since its copies are not up for
        // taking while it runs.
        QVERIFY(program.waitForFinished(10000));
        RecoveryStore next(folder_);
        auto back = next.ClaimLeftovers(failures);
        // Both claims add to the same list, so this covers the earlier one too.
        QVERIFY(failures.empty());
        QCOMPARE(back.size(), pictures.size());
        // Sorting by path makes index i match pictures[i] whatever order the claim returned. The
        // single digits p0 to p2 sort correctly as text; p10 would come before p2.
        std::sort(back.begin(), back.end(),
                  [](const LeftoverCopy& a, const LeftoverCopy& b) { return a.copy.record.path < b.copy.record.path; });
        for (std::size_t i = 0; i < back.size(); ++i) {
            QCOMPARE(back[i].copy.record.path, "/x/p" + std::to_string(i) + ".bmp");
            QVERIFY(SameBlock(back[i].copy.picture, pictures[i]));
        }
    }
#endif

private:
    UiFixture f_;
    fs::path folder_;
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
