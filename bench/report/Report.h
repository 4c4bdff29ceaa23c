// The figures of one report run: each with its value (or none, when it could not be measured),
// its budget, what it was measured on and, when the budget is missed, why. Prints the human
// summary and writes the JSON file (every figure's value at the top level, then the budgets,
// which were met and the details).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class Report {
public:
    enum class Bound : std::uint8_t { AtMost = 0, AtLeast = 1 };

    struct Figure {
        std::string key;
        double budget = 0;
        Bound bound = Bound::AtMost;
        std::optional<double> value;
        std::string detail;  // what was measured, in one line
    };

    // Declares a figure in report order; its value comes later through Set.
    void Declare(std::string key, double budget, Bound bound);
    void Set(const std::string& key, double value, std::string detail);
    // A figure that could not be measured keeps no value and says why.
    void Fail(const std::string& key, std::string why);

    static bool Met(const Figure& figure);
    std::string Summary() const;
    std::string Json() const;
    // Writes Json() to `path`; the one message on failure.
    std::optional<std::string> Write(const std::string& path) const;

    const std::vector<Figure>& figures() const { return figures_; }

private:
    Figure* Find(const std::string& key);

    std::vector<Figure> figures_;
};

}  // namespace bench
