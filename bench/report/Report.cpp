/*
 * Keeps a list of figures and turns it into a text table or a JSON document. Figures must be
 * declared first, which fixes their order and budgets; measurements then fill them in by key, and
 * both outputs read the same list. A figure without a value stays in the output and counts as not
 * met.
 */
#include "report/Report.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <fmt/format.h>

namespace bench {
namespace {

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                // Where `char` is signed, the bytes of UTF-8 text are negative; without the cast
                // they would be taken for control characters.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

std::string Number(double v) {
    // JSON has no infinity or NaN, so such a value is written as null.
    if (!std::isfinite(v)) return "null";
    // Four significant digits: 12.3456 becomes 12.35, and 123456 becomes 1.235e+05, which is still
    // a valid JSON number.
    return fmt::format("{:.4g}", v);
}

std::string BudgetText(const Report::Figure& f) {
    return fmt::format("{} {}", f.bound == Report::Bound::AtMost ? "<=" : ">=", Number(f.budget));
}

}  // namespace

void Report::Declare(std::string key, double budget, Bound bound) {
    figures_.push_back({std::move(key), budget, bound, std::nullopt, "not measured"});
}

// The pointer leads into the vector, so it holds only until the next Declare. With duplicate keys
// the first one is found.
Report::Figure* Report::Find(const std::string& key) {
    for (Figure& f : figures_)
        if (f.key == key) return &f;
    return nullptr;
}

void Report::Set(const std::string& key, double value, std::string detail) {
    // A key that was never declared is ignored without a message, so a new measurement needs its
    // Declare as well.
    if (Figure* f = Find(key)) {
        f->value = value;
        f->detail = std::move(detail);
    }
}

void Report::Fail(const std::string& key, std::string why) {
    if (Figure* f = Find(key)) {
        // Drops any value set earlier, so a failure reported later wins.
        f->value.reset();
        f->detail = std::move(why);
    }
}

bool Report::Met(const Figure& f) {
    if (!f.value || !std::isfinite(*f.value)) return false;
    return f.bound == Bound::AtMost ? *f.value <= f.budget : *f.value >= f.budget;
}

std::string Report::Summary() const {
    std::string out = fmt::format("{:<24} {:>10} {:>10}  {:<7} {}\n", "figure", "value", "budget", "result", "measured");
    int met = 0;
    for (const Figure& f : figures_) {
        const std::string value = f.value ? Number(*f.value) : "-";
        // MISSED has a value outside its budget, or one that is not finite; NONE was not measured.
        const char* result = Met(f) ? "met" : (f.value ? "MISSED" : "NONE");
        if (Met(f)) ++met;
        out += fmt::format("{:<24} {:>10} {:>10}  {:<7} {}\n", f.key, value, BudgetText(f), result, f.detail);
    }
    out += fmt::format("{} of {} budgets met\n", met, figures_.size());
    return out;
}

std::string Report::Json() const {
    std::string out = "{\n";
    // The comma after each figure is always right, as the budgets section follows.
    for (const Figure& f : figures_)
        out += fmt::format("  {}: {},\n", JsonString(f.key), f.value ? Number(*f.value) : "null");
    // `entry` must return finished JSON, since its text is inserted without quoting.
    const auto section = [this](const char* name, auto entry, bool last) {
        std::string s = fmt::format("  \"{}\": {{\n", name);
        for (std::size_t i = 0; i < figures_.size(); ++i)
            s += fmt::format("    {}: {}{}\n", JsonString(figures_[i].key), entry(figures_[i]),
                             i + 1 < figures_.size() ? "," : "");
        return s + (last ? "  }\n" : "  },\n");
    };
    out += section("budgets", [](const Figure& f) { return JsonString(BudgetText(f)); }, false);
    out += section("met", [](const Figure& f) { return std::string(Met(f) ? "true" : "false"); }, false);
    out += section("details", [](const Figure& f) { return JsonString(f.detail); }, true);
    return out + "}\n";
}

std::optional<std::string> Report::Write(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << Json();
    // Closing flushes the buffer, so a write that fails only then is still seen by the test below.
    file.close();
    if (!file) return fmt::format("cannot write {}", path);
    return std::nullopt;
}

}  // namespace bench
