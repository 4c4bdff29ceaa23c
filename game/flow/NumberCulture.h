// How numbers are written for the player: the decimal and the group separator of a culture.
// Labels format through a culture they are given; the device culture comes from the
// environment's locale (LC_ALL, then LC_NUMERIC, then LANG), because the machines the game runs
// on often have no locale data installed to ask.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    // The culture of a locale name such as "de_DE.UTF-8", "fr_FR" or "C"; unknown names and the
    // C/POSIX locale give the invariant culture ("." and ",").
    static NumberCulture FromLocaleName(std::string_view localeName);
    // The culture named by the environment variables, looked up in the order above.
    static NumberCulture FromEnvironment();

    // The culture every label uses unless it is given another one (FromEnvironment until set).
    static const NumberCulture& Current();
    static void SetCurrent(NumberCulture culture);

    // Pattern "0.0": always exactly `decimals` digits after the separator (decimals in [0, 9]).
    std::string FormatFixed(double value, int decimals) const;
    // Pattern "0.##": up to `maxDecimals` digits, trailing zeros and a bare separator dropped.
    std::string FormatUpTo(double value, int maxDecimals) const;
    // Pattern "#,0": a whole number with group separators every three digits.
    std::string FormatGrouped(long long value) const;

    friend bool operator==(const NumberCulture&, const NumberCulture&) = default;
};

}  // namespace game
