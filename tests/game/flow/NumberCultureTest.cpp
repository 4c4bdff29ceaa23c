/*
 * Checks how numbers are written for the player: which separators a locale name leads to, which
 * environment variable supplies that name, and how values are rounded and grouped with them. The
 * current culture is shared by the whole process, so a test that sets it or the environment has to
 * undo that before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/flow/GameSettings.h"
#include "game/flow/NumberCulture.h"
#include "support/TestGame.h"

using game::NumberCulture;

namespace {
// The no-break space takes more than one byte in UTF-8, so separators have to be handled as
// strings, not single characters.
const std::string kNbsp = "\u00a0";
}

TEST(NumberCulture, SeparatorsFollowTheLocaleName) {
    struct Case {
        const char* locale;
        std::string decimal, group;
    };
    // The region counts as well as the language: de_CH differs from de_DE, and pt_PT from pt_BR.
    // Encoding and modifier, as in .UTF-8@euro, have no effect, and an unknown name falls back to
    // point and comma.
    const Case cases[] = {
        {"C", ".", ","},          {"POSIX", ".", ","},          {"", ".", ","},
        {"en_US.UTF-8", ".", ","}, {"de_DE.UTF-8", ",", "."},   {"de_CH.UTF-8", ".", "'"},
        {"fr_FR.UTF-8@euro", ",", kNbsp}, {"pt_BR", ",", "."},  {"pt_PT.UTF-8", ",", kNbsp},
        {"xx_YY", ".", ","},
    };
    for (const Case& c : cases) {
        const NumberCulture culture = NumberCulture::FromLocaleName(c.locale);
        EXPECT_EQ(culture.decimalSeparator, c.decimal) << c.locale;
        EXPECT_EQ(culture.groupSeparator, c.group) << c.locale;
    }
}

TEST(NumberCulture, EnvironmentIsReadInPosixPrecedence) {
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::setenv("LC_NUMERIC", "fr_FR.UTF-8", 1);
    ::setenv("LC_ALL", "", 1);  // empty counts as unset
    // German and French both use a decimal comma, so the group separator has to show which
    // variable won.
    EXPECT_EQ(NumberCulture::FromEnvironment().groupSeparator, kNbsp);
    ::unsetenv("LC_NUMERIC");
    EXPECT_EQ(NumberCulture::FromEnvironment().groupSeparator, ".");
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_EQ(NumberCulture::FromEnvironment().decimalSeparator, ".");
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

TEST(NumberCulture, PatternsOfTheLabels) {
    const NumberCulture comma = NumberCulture::FromLocaleName("de_DE");
    struct Case {
        double value;
        std::string fixed1, upTo2;
    };
    // Values are rounded, not cut: 2.6f lies below 2.6 yet prints 2,6. FormatFixed keeps its zeros
    // while FormatUpTo drops them, so 1.999 gives 2,0 and 2. A negative that rounds to zero loses
    // its sign.
    const Case cases[] = {
        {1.5, "1,5", "1,5"},     {10, "10,0", "10"},     {2.6f, "2,6", "2,6"},  // a float just below 2.6
        {0.126, "0,1", "0,13"},  {-0.001, "0,0", "0"},    {1.999, "2,0", "2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comma.FormatFixed(c.value, 1), c.fixed1) << c.value;
        EXPECT_EQ(comma.FormatUpTo(c.value, 2), c.upTo2) << c.value;
    }
    EXPECT_EQ(comma.FormatGrouped(1234567), "1.234.567");
    EXPECT_EQ(comma.FormatGrouped(-1000), "-1.000");
    EXPECT_EQ(comma.FormatGrouped(999), "999");
}

TEST(NumberCulture, MultiplierCultureHasThePointWhateverTheDevice) {
    // Must come before the game is created, since customCulture is derived from the culture
    // current at that time.
    NumberCulture::SetCurrent(NumberCulture::FromLocaleName("fr_FR.UTF-8"));
    testing_support::TestGame game;
    const NumberCulture& custom = game.settings().customCulture;
    EXPECT_EQ(custom.FormatFixed(1.5, 1), "1.5");
    EXPECT_EQ(custom.groupSeparator, kNbsp);  // everything else stays the device's
    EXPECT_EQ(NumberCulture::Current().FormatFixed(1.5, 1), "1,5");
    NumberCulture::SetCurrent(NumberCulture::FromEnvironment());
}
