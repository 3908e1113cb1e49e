#pragma once
// Which language the windows speak. Japanese texts are the sources; English is the one
// translation. The setting "Language" (0 automatic, 1 Japanese, 2 English) wins over the
// environment; automatic follows the locale as gettext reads it: LANGUAGE (a colon list, ignored
// under the C locale), then LC_ALL, LC_MESSAGES and LANG. Japanese for ja*, C and POSIX (and an
// unset locale); English for en* and every language we have no translation for.

#include <string_view>

enum class InterfaceLanguage { Japanese, English };

InterfaceLanguage ChooseInterfaceLanguage(int setting, std::string_view languageList, std::string_view locale);

// The same, with LANGUAGE, LC_ALL, LC_MESSAGES and LANG read from this process's environment.
InterfaceLanguage InterfaceLanguageFromEnvironment(int setting);
