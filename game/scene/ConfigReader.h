// Typed reads from one authored TOML file with validation. The first problem found is kept as
// one message naming the file, the key and what was expected; later reads return their
// fallback so a builder can read on and the caller reports once (start-up exits with status 3).
//
//   ConfigReader truck(root, "scene.toml");
//   player.startSpeed = truck.Float("truck.startSpeed", 0, 100);
//   if (!truck.ok()) return Fail(truck.error());
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Toml.h"

namespace game {

class ConfigReader {
public:
    // Every authored number is checked as the float the game keeps: 1e308 is finite as a double
    // but infinite as a float. Positions and angles stay within kMaxCoordinate, sizes of objects
    // and colliders within [kMinSize, kMaxCoordinate]: a box of 0.001 would have the builder
    // lay many thousands of boxes to fill the road ahead.
    static constexpr float kMaxCoordinate = 100000;
    static constexpr float kMinSize = 0.05f;

    ConfigReader(const toml::table& root, std::string fileName) : root(&root), fileName(std::move(fileName)) {}

    // Paths are dotted keys from the file's root ("truck.startSpeed"); array elements take
    // an index ("colors[2].name").
    bool Has(std::string_view path) const;
    float Float(std::string_view path, float min = -std::numeric_limits<float>::max(),
                float max = std::numeric_limits<float>::max());
    int Int(std::string_view path, int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max());
    bool Bool(std::string_view path);
    std::string String(std::string_view path);
    // [r, g, b] or [r, g, b, a], each in [0, 1].
    engine::Color Color(std::string_view path);
    // [x, y, z], each in [min, max].
    engine::Vec3 Vec3(std::string_view path, float min = -kMaxCoordinate, float max = kMaxCoordinate);
    // A size [x, y, z] with every side in [kMinSize, kMaxCoordinate].
    engine::Vec3 Size(std::string_view path);
    // nullptr (and an error) when missing or of another type.
    const toml::array* Array(std::string_view path);
    const toml::table* Table(std::string_view path);

    // Records a problem found by the caller's own validation.
    void Fail(std::string_view path, std::string_view expectation);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return fileName; }

private:
    const toml::node* Find(std::string_view path, std::string_view expectation);
    engine::Vec3 Vector(std::string_view path, float min, float max, std::string_view expectation,
                        engine::Vec3 fallback);
    void Problem(std::string_view path, std::string_view expectation, const toml::node* found);

    const toml::table* root;
    std::string fileName;
    std::string error_;
};

}  // namespace game
