// GLSL sources (GLES 3.0 subset, no #version line) of the 3D scene: one program for every
// instanced mesh, sprite, particle and glyph (its uMode picks lit, unlit or distance-field
// text), and a depth-only program for the shadow map.
#pragma once

namespace engine {

struct SceneShaders {
    static const char* const kVertex;
    static const char* const kFragment;
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
};

}  // namespace engine
