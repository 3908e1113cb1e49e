#include "services/interface_language.h"

#include <cstdlib>
#include <optional>

namespace {

bool IsPlainLocale(std::string_view locale)
{
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
}

// The language of one locale or LANGUAGE entry ("ja_JP.UTF-8", "en", "de_AT@euro"), when we
// have it; nothing for a language we do not translate.
std::optional<InterfaceLanguage> KnownLanguage(std::string_view entry)
{
    const std::string_view code = entry.substr(0, entry.find_first_of("_.@"));
    if (code == "ja") return InterfaceLanguage::Japanese;
    if (code == "en") return InterfaceLanguage::English;
    return std::nullopt;
}

std::string_view Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

} // namespace

InterfaceLanguage ChooseInterfaceLanguage(int setting, std::string_view languageList, std::string_view locale)
{
    if (setting == 1) return InterfaceLanguage::Japanese;
    if (setting == 2) return InterfaceLanguage::English;
    if (IsPlainLocale(locale)) return InterfaceLanguage::Japanese;
    while (!languageList.empty()) {
        const std::size_t colon = languageList.find(':');
        if (const auto known = KnownLanguage(languageList.substr(0, colon))) return *known;
        languageList = colon == std::string_view::npos ? std::string_view() : languageList.substr(colon + 1);
    }
    return KnownLanguage(locale).value_or(InterfaceLanguage::English);
}

InterfaceLanguage InterfaceLanguageFromEnvironment(int setting)
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Environment(name);
        if (!locale.empty()) break;
    }
    return ChooseInterfaceLanguage(setting, Environment("LANGUAGE"), locale);
}
