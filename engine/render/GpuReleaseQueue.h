// GPU objects outlive nothing: a texture or mesh that was uploaded leaves its id here when it
// is destroyed, and the renderer frees the GL objects at its next frame. Data classes thus never
// call GL themselves and may be destroyed with or without a context (headless, after shutdown).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class GpuReleaseQueue {
public:
    static void Push(std::uint64_t id) { Pending().push_back(id); }
    static std::vector<std::uint64_t> Take() {
        std::vector<std::uint64_t> ids;
        ids.swap(Pending());
        return ids;
    }
    // A fresh id for a texture or mesh; ids are never reused, so a cache keyed by them cannot
    // mistake a new object for a dead one at the same address.
    static std::uint64_t NextId() { return ++LastIdMade(); }
    // The id made last: when it moves, new textures or meshes exist.
    static std::uint64_t LastId() { return LastIdMade(); }

private:
    static std::uint64_t& LastIdMade() {
        static std::uint64_t last = 0;
        return last;
    }
    // Never destroyed: meshes and textures held in statics die at exit, after any static list
    // would have, and must still find it.
    static std::vector<std::uint64_t>& Pending() {
        static auto* pending = new std::vector<std::uint64_t>();
        return *pending;
    }
};

}  // namespace engine
