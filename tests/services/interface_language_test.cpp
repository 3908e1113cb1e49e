/*
 * Checks which interface language results from a stored setting, a LANGUAGE list and a locale,
 * with English and German given as the available translations. A table row supplies one case; the
 * single test body hands its fields to ChooseInterfaceLanguage and compares the result. The
 * environment values are arguments, so the test body sets no variables.
 */
#include <gtest/gtest.h>

#include "services/interface_language.h"

namespace {

struct LanguageCase {
    // Used as the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // In the rows, 0 follows the environment, 1 forces Japanese and 2 forces English; 5 lies
    // outside the range and acts as 0.
    int setting;
    const char* languageList; // LANGUAGE
    const char* locale;       // the first of LC_ALL, LC_MESSAGES, LANG that is set
    const char* expected;
};

constexpr const char* ja = "ja";
constexpr const char* en = "en";
constexpr const char* de = "de";

class InterfaceLanguageTable : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(InterfaceLanguageTable, Chooses)
{
    const LanguageCase& c = GetParam();
    EXPECT_EQ(ChooseInterfaceLanguage(c.setting, c.languageList, c.locale, {"en", "de"}), c.expected);
}

// With LANGUAGE "fr:it:ja", fr and it are passed over for want of a translation and ja wins,
// though ja is not in the list handed in.
INSTANTIATE_TEST_SUITE_P(
    InterfaceLanguage, InterfaceLanguageTable,
    ::testing::Values(LanguageCase{"japanese_locale", 0, "", "ja_JP.UTF-8", ja},
                      LanguageCase{"bare_ja", 0, "", "ja", ja}, LanguageCase{"c_locale", 0, "", "C", ja},
                      LanguageCase{"c_utf8", 0, "", "C.UTF-8", ja}, LanguageCase{"posix", 0, "", "POSIX", ja},
                      LanguageCase{"unset_locale", 0, "", "", ja},
                      LanguageCase{"english_locale", 0, "", "en_US.UTF-8", en},
                      LanguageCase{"untranslated_locale_gets_english", 0, "", "fr_FR.UTF-8", en},
                      LanguageCase{"translated_locale", 0, "", "de_AT@euro", de},
                      LanguageCase{"modifier", 0, "", "ja_JP@euro", ja},
                      LanguageCase{"language_list_wins", 0, "en_GB:en", "ja_JP.UTF-8", en},
                      LanguageCase{"language_list_skips_untranslated", 0, "fr:it:ja", "fr_FR.UTF-8", ja},
                      LanguageCase{"language_list_of_untranslated_falls_to_locale", 0, "fr:it", "ja_JP.UTF-8", ja},
                      LanguageCase{"language_list_translated", 0, "fr:de:en", "fr_FR.UTF-8", de},
                      LanguageCase{"language_list_ignored_under_c", 0, "en", "C", ja},
                      LanguageCase{"empty_entries_skipped", 0, "::en", "ja_JP", en},
                      LanguageCase{"setting_japanese_over_english_locale", 1, "en", "en_US.UTF-8", ja},
                      LanguageCase{"setting_english_over_c", 2, "", "C", en},
                      LanguageCase{"setting_english_over_translated", 2, "de", "de_DE", en},
                      LanguageCase{"out_of_range_setting_is_automatic", 5, "", "en_US", en}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
