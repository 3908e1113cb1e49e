// A camera raw file opens in the editor as a developed picture named after the raw file; saving
// asks for a name and format, and the raw file itself is never written.

#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/message_box.h"
#include "tests/support/dng_builder.h"
#include "tests/support/ui_fixture.h"

class RawOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup()
    {
        SetFileAnswerer({});
        f_.Cleanup();
    }

    void rawOpensAndSavingAsksForANewName()
    {
        const QString raw = f_.Dir().filePath(QStringLiteral("IMG_0001.DNG"));
        DngLayout s;
        s.orientation = 6;
        QVERIFY(WriteDng(raw.toStdString(), s));
        const std::string before = ReadBytes(raw.toStdString());
        QVERIFY(f_.Main().OpenImageFile(raw));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child);
        QCOMPARE(child->Caption(), raw);
        QCOMPARE(child->picture.BitCount(), 24);
        QCOMPARE(child->picture.Width(), 48); // turned as the file says
        QCOMPARE(child->picture.Height(), 64);
        QVERIFY(f_.Messages().isEmpty());

        // Save goes to save as, proposing the raw file's name; a raw extension is refused.
        QList<FileRequest> asked;
        QString answer = f_.Dir().filePath(QStringLiteral("IMG_0001.dng"));
        SetFileAnswerer([&](const FileRequest& r) {
            asked.push_back(r);
            return FileAnswer{answer, 1};
        });
        f_.AnswerMessagesWith(QMessageBox::Ok);
        f_.Main().FileSaveItemClick();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked[0].save);
        QVERIFY(QFileInfo(asked[0].proposedName).fileName().endsWith(QStringLiteral("IMG_0001")));
        QVERIFY(f_.Messages()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("ファイル名拡張子が未対応のため保存できません")));
        QCOMPARE(ReadBytes(raw.toStdString()), before);

        answer = f_.Dir().filePath(QStringLiteral("developed.jpg"));
        f_.Drive([](QDialog& quality) {
            quality.findChild<QPushButton*>(QStringLiteral("bOK"))->click();
            return quality.result();
        });
        f_.Main().FileSaveItemClick();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(child->Caption(), answer);
        QVERIFY(QFileInfo::exists(answer));
        QCOMPARE(ReadBytes(raw.toStdString()), before);
    }

private:
    UiFixture f_;
};

QTEST_MAIN(RawOpenTest)
#include "raw_open_test.moc"
