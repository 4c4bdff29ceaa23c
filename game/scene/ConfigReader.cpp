/*
 * Looks up dotted keys in a parsed TOML table and turns the nodes into checked values. A typed
 * read goes through Find, which reports an absent key, then checks type and range itself and hands
 * a bad node to Problem; either way the caller gets a fallback and carries on. The single error
 * string is shared by all reads and is never cleared, so the first message wins. The table is held
 * by pointer and must outlive the reader as well as the array and table pointers it returns.
 */
#include "game/scene/ConfigReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

namespace game {
namespace {

// Words a node for the "found" part of a message.
std::string Describe(const toml::node* node) {
    if (!node) return "nothing";
    if (node->is_table()) return "a table";
    // A short array of numbers is worth showing: it names the side of a size that is out of range.
    if (const toml::array* array = node->as_array()) {
        // Since only numbers pass, the recursive call below goes one level deep and never meets a
        // nested array or table.
        const bool shown = !array->empty() && array->size() <= 4 &&
                           std::all_of(array->begin(), array->end(), [](const toml::node& item) { return item.is_number(); });
        if (!shown) return "an array";
        std::string items;
        for (const toml::node& item : *array) items += (items.empty() ? "" : ", ") + Describe(&item);
        return "[" + items + "]";
    }
    // The shortest text that reads back as the number: 0.2, not 0.20000000000000001.
    if (const std::optional<double> number = node->value_exact<double>()) return fmt::format("{}", *number);
    // Integers, strings, booleans and dates end up here, printed by the TOML library.
    std::ostringstream text;
    node->visit([&](const auto& value) { text << value; });
    std::string s = text.str();
    // 37 characters plus the three dots make 40, so a long string cannot swamp the message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

}  // namespace

// A null result has already been reported as missing, so callers just return their fallback.
const toml::node* ConfigReader::Find(std::string_view path, std::string_view expectation) {
    const toml::node* node = root->at_path(path).node();
    if (!node) Problem(path, expectation, nullptr);
    return node;
}

// A null `found` means the key is absent. A count of 0 gives, for example, "scene.toml:
// camera.smallShake.shakes: expected a whole number in [1, 100], found 0".
void ConfigReader::Problem(std::string_view path, std::string_view expectation, const toml::node* found) {
    if (!error_.empty()) return;
    error_ = found ? fmt::format("{}: {}: expected {}, found {}", fileName, path, expectation, Describe(found))
                   : fmt::format("{}: {}: missing; expected {}", fileName, path, expectation);
}

// No node is at hand here, so a caller who wants the offending value shown puts it into the
// expectation text, as the camera's state check does.
void ConfigReader::Fail(std::string_view path, std::string_view expectation) {
    if (error_.empty()) error_ = fmt::format("{}: {}: expected {}", fileName, path, expectation);
}

// Records nothing, so it suits optional keys; a value of the wrong type still counts as present.
bool ConfigReader::Has(std::string_view path) const { return root->at_path(path).node() != nullptr; }

float ConfigReader::Float(std::string_view path, float min, float max) {
    // The default upper limit is shown as infinity rather than as the largest float.
    const std::string expectation =
        fmt::format("a number in [{}, {}]", min, max == std::numeric_limits<float>::max() ? INFINITY : max);
    const toml::node* node = Find(path, expectation);
    // The fallback is the permitted number nearest zero: 1 for [1, 179], 0 for [-1000, 0], -2 for
    // [-5, -2]. Callers can therefore divide by it or derive further bounds from it as they would
    // from a valid value.
    if (!node) return min > 0 ? min : (max < 0 ? max : 0);
    std::optional<double> v = node->value<double>();  // integers are accepted as numbers too
    // Compared as the float it becomes, so an authored 0.1 meets a bound of 0.1f.
    const float value = v ? static_cast<float>(*v) : 0.0f;
    // TOML allows nan, which passes both range comparisons, so the finite check is what stops it.
    if (!v || !std::isfinite(value) || value < min || value > max) {
        Problem(path, expectation, node);
        return min > 0 ? min : (max < 0 ? max : 0);
    }
    return value;
}

int ConfigReader::Int(std::string_view path, int min, int max) {
    const std::string expectation = fmt::format("a whole number in [{}, {}]", min, max);
    const toml::node* node = Find(path, expectation);
    if (!node) return min > 0 ? min : (max < 0 ? max : 0);
    // Exact, so 3.0 is refused. The range is tested in 64 bits before narrowing; cast first,
    // 4294967297 could pass as 1.
    std::optional<std::int64_t> v = node->value_exact<std::int64_t>();
    if (!v || *v < min || *v > max) {
        Problem(path, expectation, node);
        return min > 0 ? min : (max < 0 ? max : 0);
    }
    return static_cast<int>(*v);
}

bool ConfigReader::Bool(std::string_view path) {
    const toml::node* node = Find(path, "true or false");
    if (!node) return false;
    // Only a real boolean is taken; 1 or "true" is a problem.
    std::optional<bool> v = node->value_exact<bool>();
    if (!v) Problem(path, "true or false", node);
    return v.value_or(false);
}

// An authored empty string and a failed read both return empty text; only ok() tells them apart.
std::string ConfigReader::String(std::string_view path) {
    const toml::node* node = Find(path, "a string");
    if (!node) return {};
    std::optional<std::string> v = node->value_exact<std::string>();
    if (!v) Problem(path, "a string", node);
    return v.value_or(std::string());
}

engine::Color ConfigReader::Color(std::string_view path) {
    constexpr std::string_view kExpect = "a colour [r, g, b] or [r, g, b, a] with each channel in [0, 1]";
    const toml::node* node = Find(path, kExpect);
    if (!node) return engine::Color::White();
    const toml::array* a = node->as_array();
    if (!a || a->size() < 3 || a->size() > 4) {
        Problem(path, kExpect, node);
        return engine::Color::White();
    }
    // Alpha starts at 1, so a three-channel colour comes out opaque.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < a->size(); ++i) {
        std::optional<double> v = (*a)[i].value<double>();
        if (!v || *v < 0 || *v > 1) {
            Problem(path, kExpect, node);
            return engine::Color::White();
        }
        channels[i] = static_cast<float>(*v);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Shared by Vec3 and Size. One bad component rejects the whole vector: [1, "a", 3] returns the
// fallback, never a mix of authored and default sides.
engine::Vec3 ConfigReader::Vector(std::string_view path, float min, float max, std::string_view expectation,
                                  engine::Vec3 fallback) {
    const toml::node* node = Find(path, expectation);
    if (!node) return fallback;
    const toml::array* a = node->as_array();
    if (!a || a->size() != 3) {
        Problem(path, expectation, node);
        return fallback;
    }
    engine::Vec3 out(0);
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> v = (*a)[static_cast<std::size_t>(i)].value<double>();
        out[i] = v ? static_cast<float>(*v) : 0.0f;
        if (!v || !std::isfinite(out[i]) || out[i] < min || out[i] > max) {
            Problem(path, expectation, node);
            return fallback;
        }
    }
    return out;
}

engine::Vec3 ConfigReader::Vec3(std::string_view path, float min, float max) {
    return Vector(path, min, max, fmt::format("a vector [x, y, z] of numbers in [{}, {}]", min, max), engine::Vec3(0));
}

engine::Vec3 ConfigReader::Size(std::string_view path) {
    // Falls back to the smallest permitted side instead of zero, so code that reads on after a
    // problem still gets a size within the bounds.
    return Vector(path, kMinSize, kMaxCoordinate,
                  fmt::format("a size [x, y, z] with every side in [{}, {}]", kMinSize, kMaxCoordinate),
                  engine::Vec3(kMinSize));
}

const toml::array* ConfigReader::Array(std::string_view path) {
    const toml::node* node = Find(path, "an array");
    if (!node) return nullptr;
    if (!node->is_array()) Problem(path, "an array", node);
    // as_array is null for a node of another type, so the reported mismatch also returns nullptr;
    // Table works the same way.
    return node->as_array();
}

const toml::table* ConfigReader::Table(std::string_view path) {
    const toml::node* node = Find(path, "a table");
    if (!node) return nullptr;
    if (!node->is_table()) Problem(path, "a table", node);
    return node->as_table();
}

}  // namespace game
