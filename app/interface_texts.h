#pragma once
// The translators of the chosen interface language, installed once per application before the
// first window: our own English (the .qm built from translations/kumirona_en.ts, in the resources)
// and Qt's own texts (qtbase_ja or qtbase_en). Japanese needs none of ours: it is the source.

#include <string_view>

#include <QString>

#include "services/interface_language.h"

// Reads the setting "Language" from the settings store (LoadSettings need not have run) and the
// locale from the environment; later calls keep the first choice.
void InstallInterfaceTexts();
// The language InstallInterfaceTexts chose (Japanese before it ran).
InterfaceLanguage CurrentInterfaceLanguage();
// A text of the Qt-free kit (marked QT_TRANSLATE_NOOP("Kit", ...)), as the windows show it.
QString KitText(std::string_view text);
