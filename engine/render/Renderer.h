// Draws a scene through its main camera into the window, in this order: the shadow map of the
// directional light, opaque meshes (instanced by mesh, texture and shading), decals, world text,
// see-through things sorted far to near (blended meshes, sprites, particles), then the 2D
// overlay passes others register (the UI canvas, the immediate-mode overlay), in the order they
// were added. Counts its draw calls per frame. Needs a current GL 3.3 core or GLES 3.0 context
// for its whole life; no GL header leaks out of here, so game code may hold a Renderer*.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Painter2D.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class DrawList;
class FontAtlas;
class GlPainter2D;
class GpuResources;
class Mesh;
class Scene;
class ProgramBinaryCache;
class ShaderProgram;
class ShadowMap;
struct FontSet;
struct RenderList;

class Renderer {
public:
    // Nothing (and `error`) when a shader does not build on this driver. `fonts` must outlive it.
    // Every glyph of `characters` goes into the font atlas now, the atlas then lives on the GPU
    // alone and the fonts free their files (Font::KeepOnly): text drawn or measured with them
    // shows any other character as '?'.
    static std::unique_ptr<Renderer> Create(FontSet& fonts, std::u32string_view characters, ProgramBinaryCache* programs,
                                            std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the window's framebuffer, sized scene.display.width x height pixels. First
    // it prepares `scene` when textures or meshes were made since it last did.
    void Render(Scene& scene);
    // Puts on the GPU every mesh and texture the scene's mesh and sprite renderers hold, active
    // or not, with the meshes' stand-ins: a level drawn later uploads nothing at its first sight
    // of a thing (objects are pooled and levels built ahead of the truck, so that would be in
    // play).
    void Prepare(const Scene& scene);
    void AddOverlayPass(std::function<void(Painter2D&)> pass);

    // Draw calls of the last Render (shadow, scene and 2D passes together).
    int drawCalls() const { return lastDrawCalls; }
    // The window's pixels as drawn so far this frame (read before the buffers are swapped).
    Texture ReadPixels(int width, int height) const;
    // Renders `camera` alone (no overlays) into an offscreen target of width x height pixels
    // and returns `region` of it; nothing when the target cannot be made.
    std::optional<Texture> CaptureCamera(Scene& scene, const Camera& camera, int width, int height,
                                         const Rect& region);
    // The painter the overlay passes get; UI code may also measure text with it.
    Painter2D& painter();

    // The renderer of the running window, or nullptr (headless).
    static Renderer* Active();

private:
    Renderer() = default;
    void RenderView(const RenderList& list, const Camera& camera, unsigned framebuffer, int width, int height);

    const FontSet* fonts = nullptr;
    std::unique_ptr<FontAtlas> atlas;
    std::unique_ptr<GpuResources> gpu;
    std::unique_ptr<ShaderProgram> sceneProgram, shadowProgram;
    std::unique_ptr<ShadowMap> shadowMap;
    std::unique_ptr<GlPainter2D> painter2D;
    std::unique_ptr<DrawList> drawList;
    std::unique_ptr<RenderList> frameList;  // what the frame draws, refilled each frame
    std::shared_ptr<Mesh> quad;
    std::unique_ptr<Texture> white, particleDot;
    std::vector<std::function<void(Painter2D&)>> overlayPasses;
    StreamBuffer instanceBuffer;
    int frameDrawCalls = 0, lastDrawCalls = 0;
    std::uint64_t preparedUpToId = 0;  // GpuReleaseQueue::LastId at the last Prepare
};

}  // namespace engine
