// Draws one of several values at random, each with an integer weight: a value of weight w comes
// up with chance w / (sum of all weights); weight 0 never comes up. When nothing can be drawn
// (no element array, no elements, a total weight of zero or less, or one above 2^31 - 2) it
// writes one error line and hands back `defaultValue`, so a caller always gets a value.
// T is compared with ==; ShowPoolInfo writes values through fmt "{}" (absent pointers and
// optionals as empty text, enumerations as their number).
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

template <class T>
class ProbabilityPool {
public:
    struct PoolElement {
        T value{};
        int probability = 0;  // relative weight, 0 or more

        PoolElement() = default;
        PoolElement(T value, int prob) : value(std::move(value)), probability(prob) {}
    };

    static constexpr const char* kNothingSelected =
        "WARNING: error in probability pool, none of the elements were selected.";

    T defaultValue{};
    // Absent until a constructor with a count makes it; callers fill its entries directly.
    std::optional<std::vector<PoolElement>> pool;

    ProbabilityPool() = default;
    explicit ProbabilityPool(T defaultValue) : defaultValue(std::move(defaultValue)) {}
    // `count` elements of the default T with weight 0 (none for a count below 1).
    ProbabilityPool(T defaultValue, int count)
        : defaultValue(std::move(defaultValue)), pool(std::vector<PoolElement>(count > 0 ? count : 0)) {}

    // Gives the weight to the first element equal to `value`; nothing changes when none is.
    void SetProbabilityForValue(const T& value, int probability) {
        if (!pool) {
            engine::Log::Warning("WARNING: probability pool has no elements to set a weight on.");
            return;
        }
        for (PoolElement& element : *pool) {
            if (element.value == value) {
                element.probability = probability;
                return;
            }
        }
    }

    // The weighted draw: one integer roll in [1, total weight] from the program's random source.
    T GetValueFromPool() const {
        const std::int64_t total = TotalWeight();
        if (total <= 0 || total > INT_MAX - 1) return NothingSelected();
        return PickForRoll(engine::Random::Global().Range(1, static_cast<int>(total) + 1));
    }

    // The value a roll in [1, total weight] selects: walking from the first element, the first
    // whose running sum of weights reaches the roll. Any other roll selects nothing.
    T PickForRoll(int roll) const {
        if (pool) {
            std::int64_t runningSum = 0;
            for (const PoolElement& element : *pool) {
                runningSum += element.probability;
                if (roll <= runningSum) return element.value;
            }
        }
        return NothingSelected();
    }

    std::int64_t TotalWeight() const {
        std::int64_t total = 0;
        if (pool)
            for (const PoolElement& element : *pool) total += element.probability;
        return total;
    }

    // One header line, then one `value:weight` line per element in order.
    void ShowPoolInfo() const {
        if (!pool) {
            engine::Log::Warning("WARNING: probability pool has no elements to show.");
            return;
        }
        engine::Log::Infof("<color=magenta>***</color> Pool info: {} values.", pool->size());
        for (const PoolElement& element : *pool)
            engine::Log::Infof("{}:{}", ValueText(element.value), element.probability);
    }

private:
    T NothingSelected() const {
        engine::Log::Error(kNothingSelected);
        return defaultValue;
    }

    template <class V>
    struct IsOptional : std::false_type {};
    template <class V>
    struct IsOptional<std::optional<V>> : std::true_type {};
    template <class V>
    struct IsSharedPointer : std::false_type {};
    template <class V>
    struct IsSharedPointer<std::shared_ptr<V>> : std::true_type {};

    template <class V>
    static std::string ValueText(const V& value) {
        if constexpr (IsOptional<V>::value) {
            return value ? ValueText(*value) : std::string();
        } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
            return value ? std::string(value) : std::string();
        } else if constexpr (std::is_pointer_v<V> || IsSharedPointer<V>::value) {
            return PointerText(value);
        } else if constexpr (std::is_enum_v<V> && !fmt::is_formattable<V>::value) {
            return fmt::format("{}", static_cast<std::underlying_type_t<V>>(value));
        } else {
            return fmt::format("{}", value);
        }
    }

    // What the pointer points at when that has a text form, otherwise the address.
    template <class P>
    static std::string PointerText(const P& pointer) {
        using Pointee = std::remove_cv_t<typename std::pointer_traits<P>::element_type>;
        if (!pointer) return std::string();
        if constexpr (!std::is_void_v<Pointee> && fmt::is_formattable<Pointee>::value)
            return fmt::format("{}", *pointer);
        else
            return fmt::format("{}", fmt::ptr(pointer));
    }
};

}  // namespace game
