/*
 * Picks the interface language code from the setting, then the environment. The environment reader
 * only gathers values and leaves the decision to ChooseInterfaceLanguage, which takes everything
 * as arguments and so gives the same answer for the same input.
 */
#include "services/interface_language.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsPlainLocale(std::string_view locale)
{
    // Encoding and modifier are cut off first, so "C.UTF-8" counts as "C".
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
}

// The language of one locale or LANGUAGE entry ("ja_JP.UTF-8", "en", "de_AT@euro") when we have
// it, else empty.
std::string KnownLanguage(std::string_view entry, const std::vector<std::string>& translated)
{
    const std::string code(entry.substr(0, entry.find_first_of("_.@")));
    if (code == "ja" || std::find(translated.begin(), translated.end(), code) != translated.end()) return code;
    return {};
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

std::string ChooseInterfaceLanguage(int setting, std::string_view languageList, std::string_view locale,
                                    const std::vector<std::string>& translated)
{
    if (setting == 1) return "ja";
    if (setting == 2) return "en";
    if (IsPlainLocale(locale)) return "ja";
    while (!languageList.empty()) {
        // With "fr:de" and only "en" and "de" translated, "fr" yields nothing and "de" is
        // returned.
        const std::size_t colon = languageList.find(':');
        if (std::string known = KnownLanguage(languageList.substr(0, colon), translated); !known.empty()) return known;
        // The last entry has no colon; npos + 1 would be 0 and repeat the same entry forever.
        languageList = colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
    }
    const std::string known = KnownLanguage(locale, translated);
    return known.empty() ? std::string("en") : known;
}

std::string InterfaceLanguageFromEnvironment(int setting, const std::vector<std::string>& translated)
{
    std::string_view locale;
    // The first non-empty variable wins, so one set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Environment(name);
        if (!locale.empty()) break;
    }
    return ChooseInterfaceLanguage(setting, Environment("LANGUAGE"), locale, translated);
}
