/*
 * Writes numbers with the separators of a culture. The culture is looked up by locale name in a
 * rule table, taken from the environment on first use and kept in one slot for the whole process,
 * which SetCurrent can replace. The two decimal formatters build text with a plain point, tidy it
 * and put in the culture's separator last, because the tidying looks for the point.
 */
#include "game/flow/NumberCulture.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace game {
namespace {

constexpr std::string_view kNoBreakSpace = "\u00a0";

struct CultureRule {
    std::string_view language;
    std::string_view territory;  // empty: every territory of the language
    std::string_view decimalSeparator;
    std::string_view groupSeparator;
};

// The common cultures; rules with a territory come first so they win over their language.
constexpr CultureRule kRules[] = {
    {"de", "CH", ".", "'"},  {"it", "CH", ".", "'"},  {"pt", "PT", ",", kNoBreakSpace},
    {"es", "MX", ".", ","},  {"es", "US", ".", ","},
    {"de", "", ",", "."},    {"es", "", ",", "."},    {"it", "", ",", "."},    {"nl", "", ",", "."},
    {"pt", "", ",", "."},    {"da", "", ",", "."},    {"id", "", ",", "."},    {"tr", "", ",", "."},
    {"el", "", ",", "."},    {"ro", "", ",", "."},    {"hr", "", ",", "."},    {"sl", "", ",", "."},
    {"sr", "", ",", "."},    {"vi", "", ",", "."},
    {"fr", "", ",", kNoBreakSpace}, {"ru", "", ",", kNoBreakSpace}, {"uk", "", ",", kNoBreakSpace},
    {"pl", "", ",", kNoBreakSpace}, {"cs", "", ",", kNoBreakSpace}, {"sk", "", ",", kNoBreakSpace},
    {"fi", "", ",", kNoBreakSpace}, {"sv", "", ",", kNoBreakSpace}, {"nb", "", ",", kNoBreakSpace},
    {"nn", "", ",", kNoBreakSpace}, {"no", "", ",", kNoBreakSpace}, {"hu", "", ",", kNoBreakSpace},
    {"bg", "", ",", kNoBreakSpace}, {"lt", "", ",", kNoBreakSpace}, {"lv", "", ",", kNoBreakSpace},
    {"et", "", ",", kNoBreakSpace}, {"be", "", ",", kNoBreakSpace},
};

// Empty until a culture is first asked for or set; the local static is built on the first call, so
// start-up order does not matter.
std::optional<NumberCulture>& CurrentSlot() {
    static std::optional<NumberCulture> current;
    return current;
}

std::string WithSeparator(std::string text, const std::string& decimalSeparator) {
    const auto point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, decimalSeparator);
    return text;
}

// "-0.0" reads as a sign on nothing to a player; a value that rounds to zero shows unsigned.
std::string DropNegativeZero(std::string text) {
    // The search fails only when nothing but minus signs, zeros and points is left: "-0.0" becomes
    // "0.0", while "-0.5" keeps its sign. It has to see the point, as a comma would count as other
    // text.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

}  // namespace

NumberCulture NumberCulture::FromLocaleName(std::string_view name) {
    // language[_TERRITORY][.codeset][@modifier]
    name = name.substr(0, name.find_first_of(".@"));
    const auto underscore = name.find('_');
    const std::string_view language = name.substr(0, underscore);
    // The test is needed because npos + 1 wraps to 0, which would return the whole name as the
    // territory. "de_CH.UTF-8" gives "de" and "CH".
    const std::string_view territory = underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
    for (const CultureRule& rule : kRules) {
        if (rule.language != language) continue;
        // "es_MX" stops at its own rule, while "es_AR" passes both territory rules and ends at the
        // general "es" one. The comparison is case-sensitive.
        if (!rule.territory.empty() && rule.territory != territory) continue;
        return {std::string(rule.decimalSeparator), std::string(rule.groupSeparator)};
    }
    // Names without a rule, such as "C" or "en_US", get the default culture.
    return {};
}

NumberCulture NumberCulture::FromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides, even if no rule matches it: LC_ALL set to
        // "C" hides a LANG of "de_DE".
        if (value && *value) return FromLocaleName(value);
    }
    return {};
}

const NumberCulture& NumberCulture::Current() {
    std::optional<NumberCulture>& slot = CurrentSlot();
    if (!slot) slot = FromEnvironment();
    return *slot;
}

// References handed out by Current stay valid and show the new separators, since the value is
// assigned in place.
void NumberCulture::SetCurrent(NumberCulture culture) { CurrentSlot() = std::move(culture); }

std::string NumberCulture::FormatFixed(double value, int decimals) const {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    return WithSeparator(DropNegativeZero(fmt::format("{:.{}f}", value, decimals)), decimalSeparator);
}

std::string NumberCulture::FormatUpTo(double value, int maxDecimals) const {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    std::string text = fmt::format("{:.{}f}", value, maxDecimals);
    // Without a point the zeros belong to the number: 100 with no decimals must not shrink to 1.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        // With two decimals 2.5 goes from "2.50" to "2.5", but 3 goes from "3.00" to "3." and
        // still has to lose its point.
        if (text.back() == '.') text.pop_back();
    }
    return WithSeparator(DropNegativeZero(std::move(text)), decimalSeparator);
}

std::string NumberCulture::FormatGrouped(long long value) const {
    // Negating after the cast to unsigned gives the right size even for the lowest long long,
    // whose signed negation would overflow.
    const std::string digits = fmt::format("{}", value < 0 ? -static_cast<unsigned long long>(value)
                                                           : static_cast<unsigned long long>(value));
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one
        // before the 2 (six left) and one before the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) text += groupSeparator;
        text += digits[i];
    }
    return text;
}

}  // namespace game
