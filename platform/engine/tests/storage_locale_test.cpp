/*
 * Checks how a Locale is derived from environment variables or a name, and that the current Locale
 * and AppInfo can be replaced. The table test covers parsing, display names and decimal separators
 * from literal environments. The last two tests change process-wide values, so each puts a
 * default-constructed one back for the tests that follow.
 */
#include <gtest/gtest.h>

#include "engine/exceptions.h"
#include "engine/storage/app_info.h"
#include "engine/storage/locale.h"

using Engine::FixedEnvironment;
using Engine::Locale;

namespace {

// One row: env is the input, the other fields are what the resulting Locale must report.
struct LocaleCase {
    std::map<std::string, std::string, std::less<>> env;
    const char* name;
    const char* language;
    const char* displayName;
    const char* separator;
};

TEST(Locale, ComesFromLcAllThenLang) {
    // A non-empty LC_ALL beats LANG, and an empty one counts as unset. Encoding and modifier are
    // cut off, so "sr_RS@latin" becomes "sr-RS"; its display name "sr (RS)" falls back to the bare
    // codes. The two Spanish rows show that the region can change the separator. C, POSIX and
    // malformed values end at en-US.
    const LocaleCase cases[] = {
        {{}, "en-US", "en", "English (United States)", "."},
        {{{"LANG", "de_DE.UTF-8"}}, "de-DE", "de", "German (Germany)", ","},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_CA.UTF-8"}}, "fr-CA", "fr", "French (Canada)", ","},
        {{{"LANG", "pt_BR"}, {"LC_ALL", ""}}, "pt-BR", "pt", "Portuguese (Brazil)", ","},
        {{{"LANG", "sr_RS@latin"}}, "sr-RS", "sr", "sr (RS)", "."},
        {{{"LANG", "es_419.UTF-8"}}, "es-419", "es", "Spanish (419)", ","},
        {{{"LANG", "es_MX.UTF-8"}}, "es-MX", "es", "Spanish (Mexico)", "."},
        {{{"LANG", "ja"}}, "ja", "ja", "Japanese", "."},
        {{{"LANG", "C.UTF-8"}}, "en-US", "en", "English (United States)", "."},
        {{{"LC_ALL", "POSIX"}}, "en-US", "en", "English (United States)", "."},
        {{{"LANG", "../../etc"}}, "en-US", "en", "English (United States)", "."},
        {{{"LANG", "en_GBR"}}, "en-US", "en", "English (United States)", "."},
    };
    for (const auto& c : cases) {
        Locale locale = Locale::FromEnvironment(FixedEnvironment(c.env));
        EXPECT_EQ(locale.Name(), c.name);
        EXPECT_EQ(locale.TwoLetterISOLanguageName(), c.language) << c.name;
        EXPECT_EQ(locale.DisplayName(), c.displayName) << c.name;
        EXPECT_EQ(locale.DecimalSeparator(), c.separator) << c.name;
    }
}

TEST(Locale, NamesAreValidatedAndNormalised) {
    EXPECT_EQ(Locale::FromName("pt-br").Name(), "pt-BR");
    EXPECT_EQ(Locale::FromName("EN").Name(), "en");
    // FromName is stricter than the environment path: "en_US" with an underscore throws here, and
    // nothing falls back to en-US.
    for (const char* bad : {"", "e", "english", "en_US", "en-", "en-U", "en-USA", "1n-US"})
        EXPECT_THROW(Locale::FromName(bad), System::ArgumentException) << bad;
}

TEST(Locale, CurrentIsInjectable) {
    // This holds only while no earlier test has left another locale behind.
    EXPECT_EQ(Locale::Current().Name(), "en-US");
    Locale::SetCurrent(Locale::FromName("de-DE"));
    EXPECT_EQ(Locale::Current().DecimalSeparator(), ",");
    Locale::SetCurrent(Locale());
}

TEST(AppInfo, IsTheAppsOwnUntilReplaced) {
    EXPECT_EQ(Engine::AppInfo::Current().Version(), "1.4.0");
    EXPECT_EQ(Engine::AppInfo::Current().Identifier(), "com.mooble.app");
    Engine::AppInfo::SetCurrent(Engine::AppInfo("9.9.9", "com.example.test"));
    EXPECT_EQ(Engine::AppInfo::Current().Version(), "9.9.9");
    // Without this, a later test in the same process would still see version 9.9.9.
    Engine::AppInfo::SetCurrent(Engine::AppInfo());
}

}  // namespace
