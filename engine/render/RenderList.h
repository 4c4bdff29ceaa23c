// What one frame draws, gathered from the scene in creation order. Plain pointers: the list
// lives only while the renderer draws that frame.
#pragma once

#include <vector>

namespace engine {

class Camera;
class Fog;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class TextLabel3D;

struct RenderList {
    Camera* camera = nullptr;  // the first running camera is the main camera
    Light* light = nullptr;    // the first running light
    Fog* fog = nullptr;
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particles;
    std::vector<TextLabel3D*> labels;
};

}  // namespace engine
