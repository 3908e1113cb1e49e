#pragma once
// Which language the windows speak. Japanese texts are the sources; every other language is a
// translation (its code, "en", "de", in `translated`). The setting "Language" (0 automatic,
// 1 Japanese, 2 English) wins over the environment; automatic follows the locale as gettext
// reads it: LANGUAGE (a colon list, ignored under the C locale), then LC_ALL, LC_MESSAGES and
// LANG. Japanese for ja*, C and POSIX (and an unset locale); a translated language for its own
// locales; English for every other.

#include <string>
#include <string_view>
#include <vector>

std::string ChooseInterfaceLanguage(int setting, std::string_view languageList, std::string_view locale,
                                    const std::vector<std::string>& translated);

// The same, with LANGUAGE, LC_ALL, LC_MESSAGES and LANG read from this process's environment.
std::string InterfaceLanguageFromEnvironment(int setting, const std::vector<std::string>& translated);
