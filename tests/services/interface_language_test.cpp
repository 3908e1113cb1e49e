#include <gtest/gtest.h>

#include "services/interface_language.h"

namespace {

struct LanguageCase {
    const char* name;
    int setting;
    const char* languageList; // LANGUAGE
    const char* locale;       // the first of LC_ALL, LC_MESSAGES, LANG that is set
    InterfaceLanguage expected;
};

constexpr auto ja = InterfaceLanguage::Japanese;
constexpr auto en = InterfaceLanguage::English;

class InterfaceLanguageTable : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguageTable, Chooses)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(ChooseInterfaceLanguage(c.setting, c.languageList, c.locale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguage, InterfaceLanguageTable, ::testing::Values(
    LanguageCase{"japanese_locale", 0, "", "ja_JP.UTF-8", ja},
    LanguageCase{"bare_ja", 0, "", "ja", ja},
    LanguageCase{"c_locale", 0, "", "C", ja},
    LanguageCase{"c_utf8", 0, "", "C.UTF-8", ja},
    LanguageCase{"posix", 0, "", "POSIX", ja},
    LanguageCase{"unset_locale", 0, "", "", ja},
    LanguageCase{"english_locale", 0, "", "en_US.UTF-8", en},
    LanguageCase{"untranslated_locale_gets_english", 0, "", "de_DE.UTF-8", en},
    LanguageCase{"modifier", 0, "", "ja_JP@euro", ja},
    LanguageCase{"language_list_wins", 0, "en_GB:en", "ja_JP.UTF-8", en},
    LanguageCase{"language_list_skips_untranslated", 0, "de:fr:ja", "de_DE.UTF-8", ja},
    LanguageCase{"language_list_of_untranslated_falls_to_locale", 0, "de:fr", "ja_JP.UTF-8", ja},
    LanguageCase{"language_list_ignored_under_c", 0, "en", "C", ja},
    LanguageCase{"empty_entries_skipped", 0, "::en", "ja_JP", en},
    LanguageCase{"setting_japanese_over_english_locale", 1, "en", "en_US.UTF-8", ja},
    LanguageCase{"setting_english_over_c", 2, "", "C", en},
    LanguageCase{"out_of_range_setting_is_automatic", 5, "", "en_US", en}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
