#pragma once
// The translators of the chosen interface language, installed once per application before the
// first window: ours (:/i18n/kumirona_<code>.qm, built from translations/kumirona_<code>.ts) and
// Qt's own texts (qtbase_<code>). Japanese needs none of ours: it is the source.

#include <string_view>

#include <QDate>
#include <QString>

// Reads the setting "Language" from the settings store (LoadSettings need not have run) and the
// locale from the environment; later calls keep the first choice.
void InstallInterfaceTexts();
// The language InstallInterfaceTexts chose: "ja", "en", ... ("ja" before it ran).
QString CurrentInterfaceLanguage();
// A text of the Qt-free kit (marked QT_TRANSLATE_NOOP("Kit", ...)), as the windows show it.
QString KitText(std::string_view text);

// Dates as the windows write them. Japanese keeps the window's own fixed form (japaneseFormat, a
// QDate format such as "yyyy/MM/dd"); a translation writes its language's short form with a
// four-digit year, the user's own variant when the default locale speaks that language
// ("1/4/2027" in the US, "04/01/2027" in Britain).
QString InterfaceDateFormat(const QString& japaneseFormat);
QString InterfaceDate(const QDate& date, const QString& japaneseFormat);
// A date written in that form; invalid when the text is not one.
QDate ReadInterfaceDate(const QString& text, const QString& japaneseFormat);
