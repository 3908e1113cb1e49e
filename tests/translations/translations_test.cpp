// The translation files against the sources: lupdate run into a copy of each .ts must find
// every marked text translated and no translation whose text is gone; a translation keeps its
// text's placeholders and menu accelerator.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// One message element of a .ts file with the context it belongs to. An empty type marks a finished
// translation, and only those have their texts compared below.
struct Message {
    QString context;
    QString source;
    QString type;             // "", "unfinished", "vanished", "obsolete"
    QStringList translations; // one, or one per plural form
};

// Reads the file in one forward pass. A context's name comes before its messages, so it is
// remembered and copied into each of them. A file that cannot be opened gives an empty list, which
// the test reports; malformed XML fails the running test but keeps the messages read so far.
std::vector<Message> ReadTs(const QString& path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == QStringLiteral("message")) messages.push_back(current);
            continue;
        }
        const auto name = xml.name();
        if (name == QStringLiteral("name")) {
            context = xml.readElementText();
        } else if (name == QStringLiteral("message")) {
            // Starting afresh keeps the source, type and translations of the previous message out
            // of this one.
            current = Message{context, {}, {}, {}};
        } else if (name == QStringLiteral("source")) {
            current.source = xml.readElementText();
        } else if (name == QStringLiteral("translation")) {
            // Read before the loop moves on, because the attributes belong to the current start
            // tag.
            current.type = xml.attributes().value(QStringLiteral("type")).toString();
            // A plural translation holds numerusform children; a plain one its text.
            while (!xml.atEnd()) {
                xml.readNext();
                // Text may arrive in several pieces: the first opens the entry and later ones are
                // appended to it. Skipping pieces of pure whitespace keeps the indentation between
                // plural forms from becoming a translation.
                if (xml.isCharacters() && current.translations.isEmpty() && !xml.isWhitespace())
                    current.translations.push_back(xml.text().toString());
                else if (xml.isCharacters() && !xml.isWhitespace())
                    current.translations.back() += xml.text().toString();
                else if (xml.isStartElement() && xml.name() == QStringLiteral("numerusform"))
                    current.translations.push_back(xml.readElementText());
                else if (xml.isEndElement() && xml.name() == QStringLiteral("translation")) break;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// A set, so order and repetition do not count: "%1 of %2" and "%2: %1" give the same result, while
// a missing or extra one shows.
QSet<QString> Placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%(?:[1-9]|n)"));
    QSet<QString> found;
    for (const auto& match : pattern.globalMatch(text)) found.insert(match.captured());
    return found;
}

// The ampersand must stand before a character that is neither a space nor another ampersand:
// "&Open" has an accelerator, "Cut & Paste" has none.
bool HasAccelerator(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("&[^&\\s]")));
}

QString Where(const Message& m)
{
    return m.context + QStringLiteral(": ") + m.source;
}

// lupdate records what it finds in the type attributes of the file it updates, so the test runs it
// on a temporary copy and judges the messages read back from there.
TEST(Translations, EveryMarkedTextHasItsTranslation)
{
    const QString lupdate = QStringLiteral(KUMIRONA_LUPDATE);
    if (lupdate.isEmpty() || !QFileInfo(lupdate).isExecutable()) GTEST_SKIP() << "lupdate is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sourceDir = QStringLiteral(KUMIRONA_SOURCE_DIR);
    for (const QString& ts : QStringLiteral(KUMIRONA_TS_FILES).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        SCOPED_TRACE(ts.toStdString());
        const QString copy = dir.filePath(QFileInfo(ts).fileName());
        ASSERT_TRUE(QFile::copy(ts, copy));
        // QFile::copy carries permissions over, so a copy from a read-only source tree could not
        // be updated without this.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QStringList args = QStringLiteral(KUMIRONA_LUPDATE_OPTIONS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& folder :
             QStringLiteral(KUMIRONA_TRANSLATED_FOLDERS).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            args << sourceDir + QLatin1Char('/') + folder;
        args << QStringLiteral("-ts") << copy;
        QProcess run;
        // Error output joins standard output, so that readAll below shows it when the exit code is
        // not 0.
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(lupdate, args);
        // Also false when lupdate could not be started, not just after two minutes.
        ASSERT_TRUE(run.waitForFinished(120000));
        ASSERT_EQ(run.exitCode(), 0) << run.readAll().toStdString();

        const std::vector<Message> messages = ReadTs(copy);
        // With no messages the loop below would find no faults and the file would pass unchecked.
        EXPECT_FALSE(messages.empty());
        QStringList faults;
        for (const Message& m : messages) {
            if (m.type == QStringLiteral("unfinished")) faults << QStringLiteral("no translation: ") + Where(m);
            else if (m.type == QStringLiteral("vanished") || m.type == QStringLiteral("obsolete"))
                faults << QStringLiteral("no longer in the sources: ") + Where(m);
            if (!m.type.isEmpty()) continue;
            for (const QString& t : m.translations) {
                // Every plural form is checked by itself, so a source with %n needs %n in each
                // form.
                if (Placeholders(t) != Placeholders(m.source))
                    faults << QStringLiteral("placeholders differ: ") + Where(m) + QStringLiteral(" -> ") + t;
                // One way only: a translation may have an accelerator that its source lacks.
                if (HasAccelerator(m.source) && !HasAccelerator(t))
                    faults << QStringLiteral("accelerator lost: ") + Where(m) + QStringLiteral(" -> ") + t;
            }
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString()
                                      << "\n(cmake --build <build> --target kumirona_lupdate, then translate)";
    }
}

} // namespace
