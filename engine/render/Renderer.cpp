/*
 * Draws a scene with OpenGL. A frame gathers the running render components into a list, turns that
 * into batches, uploads all instances at once and draws in a fixed order: shadow casters, opaque,
 * decals, text, see-through, text on top. Render does this for the window and adds the 2D overlay
 * passes; CaptureCamera sends the same view to an offscreen target. Both refill the same frame
 * list and draw list, so neither list's contents outlast the next view. Calls need the GL context
 * to be current.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Fog.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Gl.h"
#include "engine/render/GlPainter2D.h"
#include "engine/render/GpuReleaseQueue.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneShaders.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

Renderer* active = nullptr;

using Batch = DrawList::Batch;

// A soft round dot: the default look of a particle.
std::unique_ptr<Texture> MakeParticleDot() {
    constexpr int kSize = 64;
    auto t = std::make_unique<Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1, so the dot is symmetric: x = 0 gives about -0.984 and x
            // = 63 gives 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Opaque out to two thirds of the radius, then fading to 0 at the edge. Squaring below
            // softens the rim: at r = 5/6 this gives 0.5 and the stored alpha is 0.25.
            const float a = std::clamp((1 - r) * 3.0f, 0.0f, 1.0f);
            t->SetPixel(x, y, {1, 1, 1, a * a});
        }
    t->SetFilter(Texture::Filter::Trilinear);
    return t;
}

// Into a list kept from frame to frame: clearing keeps its room, so a frame allocates nothing.
void Collect(Scene& scene, RenderList& list) {
    // The single slots must be emptied as well, because a component takes its slot only when it is
    // null; a pointer left from the last frame would win and might be dangling.
    list.camera = nullptr;
    list.light = nullptr;
    list.fog = nullptr;
    list.meshes.clear();
    list.sprites.clear();
    list.particles.clear();
    list.labels.clear();
    scene.ForEachRunning([&](Component& c) {
        if (auto* r = dynamic_cast<RenderComponent*>(&c)) r->Collect(list);
    });
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(FontSet& fonts, std::u32string_view characters, ProgramBinaryCache* programs,
                                           std::string* error) {
    // Its atlas is baked from the fonts' outlines, which another renderer may have freed.
    if (!fonts.regular || !fonts.regular->outlines() || (fonts.bold && !fonts.bold->outlines())) {
        if (error) *error = "the fonts' files were freed by another renderer: each renderer needs its own font set";
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->fonts = &fonts;
    r->sceneProgram = ShaderProgram::Create("scene", SceneShaders::kVertex, SceneShaders::kFragment, programs, error);
    // Returning early destroys the half-built renderer, which works because resetting members that
    // are still null does nothing.
    if (!r->sceneProgram) return nullptr;
    r->shadowProgram = ShaderProgram::Create("shadow", SceneShaders::kShadowVertex, SceneShaders::kShadowFragment, programs,
                                              error);
    if (!r->shadowProgram) return nullptr;
    // Receives the name of the very buffer that RenderView fills with instances, so that buffer
    // must keep its name for the renderer's lifetime.
    r->gpu = std::make_unique<GpuResources>(r->instanceBuffer.name());
    r->atlas = std::make_unique<FontAtlas>();
    // Baking needs the glyph outlines, so it comes before the fonts are cut down to these
    // characters.
    r->atlas->Bake(fonts, characters);
    fonts.KeepOnly(characters);
    // The atlas has to reach the GPU before the next line drops its CPU pixels; afterwards there
    // is nothing left to upload from.
    r->gpu->TextureName(*r->atlas->texture());
    r->atlas->texture()->ReleasePixels();
    r->painter2D = GlPainter2D::Create(fonts, *r->atlas, *r->gpu, r->frameDrawCalls, programs, error);
    if (!r->painter2D) return nullptr;
    r->shadowMap = std::make_unique<ShadowMap>();
    r->drawList = std::make_unique<DrawList>();
    r->frameList = std::make_unique<RenderList>();
    // The busiest frame of play gathers about 1350 mesh renderers: room for it up front.
    r->frameList->meshes.reserve(2048);
    r->frameList->particles.reserve(64);
    r->frameList->sprites.reserve(64);
    r->frameList->labels.reserve(64);
    r->quad = MeshShapes::Quad(1, 1);
    r->white = std::make_unique<Texture>(1, 1, Color::White());
    r->particleDot = MakeParticleDot();
    // Uploaded now rather than at first use, so the first frame does not pay for them.
    r->gpu->Mesh(*r->quad);
    r->gpu->TextureName(*r->white);
    r->gpu->TextureName(*r->particleDot);
    // Sampler uniforms are stored in the program, so setting them once is enough, but the program
    // must be in use. RenderView relies on these units: base map on 0, shadow map on 1.
    r->sceneProgram->Use();
    glUniform1i(r->sceneProgram->Uniform("uBaseMap"), 0);
    glUniform1i(r->sceneProgram->Uniform("uShadowMap"), 1);
    // Front faces wind clockwise in this left-handed world (see Mesh.h).
    glFrontFace(GL_CW);
    active = r.get();
    return r;
}

Renderer::~Renderer() {
    // A renderer created later may have taken the slot, and it must keep it.
    if (active == this) active = nullptr;
    // The GL twins go first, while the context is still current; the CPU objects after them
    // only queue their ids, which nobody drains any more.
    painter2D.reset();
    gpu.reset();
}

Renderer* Renderer::Active() { return active; }

Painter2D& Renderer::painter() { return *painter2D; }

void Renderer::AddOverlayPass(std::function<void(Painter2D&)> pass) { overlayPasses.push_back(std::move(pass)); }

void Renderer::Prepare(const Scene& scene) {
    // Taken before the uploads as the mark Render compares with: if the mark is 40 and LastId
    // later returns 41, the next frame prepares again.
    preparedUpToId = GpuReleaseQueue::LastId();
    const auto prepareMesh = [this](const Mesh& mesh) {
        for (const Mesh* drawn : {&mesh, mesh.distantStandIn()})
            if (drawn) {
                gpu->Mesh(*drawn);
                gpu->Mesh(drawn->shadowCaster());
            }
    };
    scene.ForEachObject([&](const GameObject& object) {
        // Components are taken whether or not they are running, so one switched on later finds its
        // mesh and texture ready.
        for (const auto& component : object.components()) {
            if (const auto* r = dynamic_cast<const MeshRenderer*>(component.get())) {
                if (r->mesh) prepareMesh(*r->mesh);
                if (r->sharedMaterial)
                    if (const auto texture = r->sharedMaterial->GetTexture(Material::kBaseMap)) gpu->TextureName(*texture);
            } else if (const auto* s = dynamic_cast<const SpriteRenderer*>(component.get())) {
                if (s->texture) gpu->TextureName(*s->texture);
            }
        }
    });
    // Uploading binds each texture: the frame starts with none bound, as a frame without uploads
    // does. With the last one left bound, llvmpipe drew the see-through sprites (the sky, the
    // clouds, the gate panels) blank for good; why is not understood.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::Render(Scene& scene) {
    frameDrawCalls = 0;
    // Dead objects' GL resources go before anything new is uploaded, so the two do not add up in
    // memory.
    gpu->ReleaseDead();
    if (GpuReleaseQueue::LastId() != preparedUpToId) Prepare(scene);
    // A window without area still counts as one pixel, since RenderView divides by the height to
    // get the aspect ratio.
    const int w = std::max(scene.display.width, 1), h = std::max(scene.display.height, 1);
    Collect(scene, *frameList);
    if (frameList->camera) {
        RenderView(*frameList, *frameList->camera, 0, w, h);
    } else {
        // Without a camera the window is still cleared, to black; otherwise the overlay would be
        // drawn over old contents.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    painter2D->Begin(w, h);
    // Passes run in the order they were added, so a later one covers an earlier one, and all of
    // them cover the scene.
    for (auto& pass : overlayPasses) pass(*painter2D);
    painter2D->Flush();
    // Copied once the overlay is flushed. A camera capture after this raises frameDrawCalls but
    // leaves the reported number of the last frame alone.
    lastDrawCalls = frameDrawCalls;
}

// Draws the scene through the given camera, whichever one the list holds as main camera, and
// without overlay passes. Nothing is returned when the target cannot be made. `region` is in
// target pixels with its origin at the top left.
std::optional<Texture> Renderer::CaptureCamera(Scene& scene, const Camera& camera, int width, int height,
                                               const Rect& region) {
    std::unique_ptr<RenderTarget> target = RenderTarget::Create(width, height);
    if (!target) return std::nullopt;
    gpu->ReleaseDead();
    Collect(scene, *frameList);
    RenderView(*frameList, camera, target->framebuffer(), width, height);
    Texture t = target->ReadPixels(region);
    // RenderView leaves the target bound for drawing, and it is deleted on return, so the window
    // is bound again first.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

Texture Renderer::ReadPixels(int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Texture t = RenderTarget::ReadBound({0, 0, static_cast<float>(width), static_cast<float>(height)}, height);
    // The window may keep no alpha, or a blended one: a screenshot is opaque.
    std::vector<std::uint8_t>& px = t.EditPixels();
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return t;
}

// Draws one view into `framebuffer`, where 0 is the window. It sets the depth, blend and culling
// state it depends on, because the overlay or an earlier view may have left them different.
void Renderer::RenderView(const RenderList& list, const Camera& camera, unsigned framebuffer, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    drawList->Build(list, camera, aspect, height, {quad.get(), particleDot.get(), fonts, atlas.get()});

    // Every instance of the frame in one upload; batches point into it.
    instanceBuffer.Upload(GL_ARRAY_BUFFER, drawList->instances.data(),
                          drawList->instances.size() * sizeof(DrawList::Instance));
    gpu->UploadMerged(*drawList);

    // Draws one batch in either of two ways: a merged batch is a range of a shared index buffer,
    // any other is one mesh repeated per instance. `shadow` swaps in the mesh's shadow caster and
    // has no effect on merged batches.
    auto draw = [&](const Batch& b, bool shadow = false) {
        if (b.merged) {
            glBindVertexArray(gpu->mergedVertexArray());
            static_assert(sizeof(DrawList::MergedIndex) == 2);
            // With an index buffer bound the last argument is a byte offset, not a pointer:
            // mergedFirst 300 starts at byte 600, as an index is 2 bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.mergedCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<void*>(b.mergedFirst * sizeof(DrawList::MergedIndex)));
            ++frameDrawCalls;
            return;
        }
        const GpuResources::GpuMesh* mesh = gpu->Mesh(shadow ? b.mesh->shadowCaster() : *b.mesh);
        if (!mesh || b.count == 0) return;
        glBindVertexArray(mesh->vao);
        // The batch's instances begin at b.first in the shared buffer, so the attributes are
        // shifted there. Attribute pointers belong to the bound vertex array, which is why it is
        // bound first.
        gpu->SetInstanceOffset(b.first * sizeof(DrawList::Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++frameDrawCalls;
    };

    const Light* light = list.light;
    // The direction in which light travels; the shader gets the opposite one as uToLight. A scene
    // without a light is lit from a fixed slant above.
    const Vec3 lightDirection = light ? light->transform().forward() : glm::normalize(Vec3(0.3f, -1, 0.45f));
    // Testing `light` first means that `shadows` also guarantees a light, which the shadow pass
    // relies on when it reads the distance.
    const bool shadows = light && light->shadows && light->shadowStrength > 0 && !drawList->shadowCasters.empty();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The mask also governs glClear: with depth writes off, the clears below would leave old depth
    // in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    if (shadows) {
        // Fitting comes first because it settles the matrix that the casters are drawn with here
        // and looked up with in the main pass.
        shadowMap->Fit(camera, aspect, lightDirection, light->shadowDistance);
        shadowMap->BeginCasters();
        shadowProgram->Use();
        glUniformMatrix4fv(shadowProgram->Uniform("uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(shadowMap->lightViewProjection()));
        // Slope-scaled offset keeps lit faces from shadowing themselves (acne).
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        for (const Batch& b : drawList->shadowCasters) draw(b, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Set after the shadow pass, which draws to its own target, so that the view lands in the
    // right framebuffer at the right size.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ShaderProgram& p = *sceneProgram;
    p.Use();
    const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 eye = camera.transform().position();
    glUniform3f(p.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
    const Vec3 toLight = -lightDirection;
    glUniform3f(p.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    const Color lc = light ? light->color : Color::White();
    const float intensity = light ? light->intensity : 1.0f;
    glUniform3f(p.Uniform("uLightColor"), lc.r * intensity, lc.g * intensity, lc.b * intensity);
    // Without a light the default of a freshly made Light applies, which keeps that value in one
    // place.
    const Color ambient = light ? light->ambientColor : Light().ambientColor;
    glUniform3f(p.Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
    glUniform1i(p.Uniform("uShadowsOn"), shadows ? 1 : 0);
    // Sent even when shadows are off; Fit has then not run for this view, and uShadowsOn is 0.
    glUniformMatrix4fv(p.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(shadowMap->lightViewProjection()));
    glUniform1f(p.Uniform("uShadowStrength"), light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    glUniform1f(p.Uniform("uShadowTexel"), shadowMap->texel());
    glUniform1f(p.Uniform("uNormalOffset"), shadowMap->texelWorld() * 1.5f);
    const Fog* fog = list.fog;
    glUniform1i(p.Uniform("uFogOn"), fog ? 1 : 0);
    if (fog) {
        glUniform3f(p.Uniform("uFogColor"), fog->color.r, fog->color.g, fog->color.b);
        glUniform2f(p.Uniform("uFogRange"), fog->start, fog->end);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap->depthTexture());
    // Unit 0 must be active again, because drawLit binds base maps to whichever unit is active and
    // would otherwise replace the shadow map.
    glActiveTexture(GL_TEXTURE0);

    // No mode equals -1, so the first batch sets uMode, and later ones set it only when the mode
    // changes.
    int mode = -1;
    auto drawLit = [&](const Batch& b) {
        // Uploading binds the texture, so look it up before binding unit 0 for the draw.
        const unsigned texture = gpu->TextureName(b.texture ? *b.texture : *white);
        glBindTexture(GL_TEXTURE_2D, texture);
        if (static_cast<int>(b.mode) != mode) {
            mode = static_cast<int>(b.mode);
            glUniform1i(p.Uniform("uMode"), mode);
        }
        draw(b);
    };
    // Opaque batches go first: they write the depth that the see-through passes are tested
    // against.
    for (const Batch& b : drawList->opaque) drawLit(b);

    // See-through passes test depth but do not write it, so what is behind them stays visible.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Alpha gets its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. With the colour factors it would come to 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Decals and labels usually lie on a surface: pull them toward the camera so they never
    // sink into it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const Batch& b : drawList->decals) drawLit(b);
    for (const Batch& b : drawList->text) drawLit(b);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glDisable(GL_CULL_FACE);  // sprites and particles show from both sides
    // Drawn strictly in list order, since blended results depend on it. The blend function is set
    // for each batch because additive and ordinary ones may alternate; additive leaves the
    // target's alpha as it was.
    for (const Batch& b : drawList->transparent) {
        if (b.blend == Material::Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawLit(b);
    }
    if (!drawList->textOnTop.empty()) {
        // The last see-through batch may have left additive blending on.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        for (const Batch& b : drawList->textOnTop) drawLit(b);
        glEnable(GL_DEPTH_TEST);
    }
    // Depth writes come back on so that a later clear of the depth buffer takes effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Unbound so that later buffer bindings cannot alter the last mesh's vertex array.
    glBindVertexArray(0);
}

}  // namespace engine
