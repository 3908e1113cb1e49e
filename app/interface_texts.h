#pragma once
// The translators of the chosen interface language, installed once per application before the
// first window: ours (:/i18n/kumirona_<code>.qm, built from translations/kumirona_<code>.ts) and
// Qt's own texts (qtbase_<code>). Japanese needs none of ours: it is the source.

#include <string_view>

#include <QString>

// Reads the setting "Language" from the settings store (LoadSettings need not have run) and the
// locale from the environment; later calls keep the first choice.
void InstallInterfaceTexts();
// The language InstallInterfaceTexts chose: "ja", "en", ... ("ja" before it ran).
QString CurrentInterfaceLanguage();
// A text of the Qt-free kit (marked QT_TRANSLATE_NOOP("Kit", ...)), as the windows show it.
QString KitText(std::string_view text);
