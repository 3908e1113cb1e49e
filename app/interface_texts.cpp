/*
 * Settles the interface language once and keeps its code in one variable, which the translators,
 * the help page and the date formats all depend on. InstallInterfaceTexts has to run after the
 * application object exists and before texts are made; until then everything behaves as Japanese.
 * Writing and reading a date share one format function, so a date shown can be read back.
 */
#include "app/interface_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <string>
#include <vector>

#include "services/interface_language.h"
#include "services/settings_store.h"

namespace {

const QString kOurs = QStringLiteral(":/i18n");

QString chosen = QStringLiteral("ja");

// The application owns the translator, which must stay alive while installed; one that loads
// nothing is deleted at once.
void InstallTranslator(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder)) QCoreApplication::installTranslator(translator);
    else delete translator;
}

// The languages built into the program, from the names of their .qm files.
std::vector<std::string> TranslatedLanguages()
{
    std::vector<std::string> codes;
    // For "kumirona_de.qm", 14 characters less the prefix's 9 and the 3 of ".qm" leave "de".
    const QString prefix = QStringLiteral("kumirona_");
    for (const QString& file : QDir(kOurs).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files))
        codes.push_back(file.mid(prefix.size(), file.size() - prefix.size() - 3).toStdString());
    return codes;
}

} // namespace

void InstallInterfaceTexts()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application nothing is marked as done, so a later call can still install the
    // texts.
    if (!app || app->property("kumironaInterfaceTexts").toBool()) return;
    app->setProperty("kumironaInterfaceTexts", true);
    int setting = 0;
    if (!TryParseDecimal(PeekSetting("Language"), setting)) setting = 0;
    chosen = QString::fromStdString(InterfaceLanguageFromEnvironment(setting, TranslatedLanguages()));
    if (chosen != QStringLiteral("ja")) InstallTranslator(QStringLiteral("kumirona_") + chosen, kOurs);
    // Loaded for Japanese too, since Qt's own source texts are English.
    InstallTranslator(QStringLiteral("qtbase_") + chosen, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString CurrentInterfaceLanguage()
{
    return chosen;
}

QString KitText(std::string_view text)
{
    // translate needs a NUL-terminated text, which a string_view does not promise.
    const std::string source(text);
    return QCoreApplication::translate("Kit", source.c_str());
}

QString InterfaceDateFormat(const QString& japaneseFormat)
{
    if (chosen == QStringLiteral("ja")) return japaneseFormat;
    QLocale locale;
    const QLocale language(chosen);
    if (locale.language() != language.language()) locale = language;
    // Two-digit years would not read back unambiguously (nor across the century).
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Only a lone "yy" matches: "M/d/yy" becomes "M/d/yyyy", while a "yyyy" already there is left
    // alone instead of being doubled.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    format.replace(shortYear, QStringLiteral("yyyy"));
    return format;
}

QString InterfaceDate(const QDate& date, const QString& japaneseFormat)
{
    return date.toString(InterfaceDateFormat(japaneseFormat));
}

QDate ReadInterfaceDate(const QString& text, const QString& japaneseFormat)
{
    return QDate::fromString(text.trimmed(), InterfaceDateFormat(japaneseFormat));
}
