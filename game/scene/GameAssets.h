// Owns everything the scene is made from that is not a scene object: meshes, textures,
// materials, audio clips and the game colours. Built once at start-up; lives as long as the scene.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace game {

class GameAssets {
public:
    template <class T, class... Args>
    T& Make(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        items.push_back(std::shared_ptr<void>(std::move(owned)));
        return ref;
    }

private:
    std::vector<std::shared_ptr<void>> items;  // type-erased owners; each keeps its own deleter
};

}  // namespace game
