/*
 * Builds the camera's chain of objects from the authored settings: a rig, a pivot under it and the
 * camera under that, with their components wired to one another through the holder's pointers.
 * Reads that fail leave a fallback behind, so the chain is completed even from bad settings and
 * the caller has to check the config afterwards. The player link decides whether the rig gets a
 * target and a parent, and the links to the finished parts are published last.
 */
#include "game/scene/CameraBuilder.h"

#include <fmt/format.h>

#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/camera/Cam.h"
#include "game/camera/CameraHolder.h"
#include "game/truck/Player.h"

namespace game {
namespace {

using engine::Vec3;

CameraHolder::State ReadState(ConfigReader& config, std::string_view path) {
    const std::string name = config.String(path);
    if (name == "None") return CameraHolder::State::None;
    if (name == "Stand") return CameraHolder::State::Stand;
    if (name == "FollowTarget") return CameraHolder::State::FollowTarget;
    if (name == "FollowMultiplierZone") return CameraHolder::State::FollowMultiplierZone;
    // String has already recorded a missing or mistyped value, and only the first problem is kept,
    // so the message is built only while there is none. The match is exact, case included.
    if (config.ok())
        config.Fail(path, fmt::format("\"None\", \"Stand\", \"FollowTarget\" or \"FollowMultiplierZone\", found \"{}\"",
                                      name));
    return CameraHolder::State::None;
}

// A shake of the pivot: it jitters about its rest pose with the amplitude fading out, then
// settles back where it was.
engine::AnimationClip ShakeClip(ConfigReader& config, const std::string& table) {
    const float amplitude = config.Float(table + ".amplitude", 0, 10);
    const float roll = config.Float(table + ".rollDegrees", 0, 45);
    const float duration = config.Float(table + ".duration", 0.01f, 10);
    // The lower bound of 1 is also what Int returns after a problem, so the division by shakes in
    // the loop never meets zero.
    const int shakes = config.Int(table + ".shakes", 1, 100);

    engine::AnimationClip clip;
    // The same name BuildCamera gives the object under the rig; change both together.
    clip.target = "Pivot";
    clip.relative = true;
    clip.returnToRest = true;
    clip.duration = duration;
    clip.position.keys.push_back({0, Vec3(0)});
    clip.rotation.keys.push_back({0, Vec3(0)});
    for (int i = 1; i <= shakes; ++i) {
        // Dividing by shakes + 1 keeps the jolts strictly between the two resting keys. With
        // duration 1 and 4 shakes they fall at 0.2, 0.4, 0.6 and 0.8, with fades 1, 0.75, 0.5 and
        // 0.25 and sides +, -, +, -.
        const float t = duration * static_cast<float>(i) / static_cast<float>(shakes + 1);
        const float fade = 1 - static_cast<float>(i - 1) / static_cast<float>(shakes);
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        clip.position.keys.push_back({t, Vec3(side * amplitude, -side * amplitude * 0.6f, 0) * fade});
        clip.rotation.keys.push_back({t, Vec3(0, 0, side * roll * fade)});
    }
    // The last jolt still has 1/shakes of the full strength; these keys bring it to zero at the
    // clip's end.
    clip.position.keys.push_back({duration, Vec3(0)});
    clip.rotation.keys.push_back({duration, Vec3(0)});
    return clip;
}

}  // namespace

CameraHolder& BuildCamera(GameSceneContext& ctx) {
    ConfigReader& config = ctx.config;
    engine::Scene& scene = ctx.scene;

    engine::GameObject& rig = scene.CreateObject("CameraRig");
    CameraHolder& holder = rig.AddComponent<CameraHolder>();
    holder.state = ReadState(config, "camera.state");
    holder.excess = config.Vec3("camera.excess");
    holder.startAngles = config.Vec3("camera.startAngles");
    holder.smoothCamera = config.Bool("camera.smoothCamera");
    holder.smoothKoef = config.Float("camera.smoothKoef", 0, 1);
    holder.rigidKoef = config.Float("camera.rigidKoef", 0, 1);
    holder.mZoneExcess = config.Vec3("camera.mZoneExcess");
    holder.zoneFollowSmoothKoef = config.Float("camera.zoneFollowSmoothKoef", 0, 1);

    engine::Animator& animator = rig.AddComponent<engine::Animator>();
    animator.AddClip("SmallShake", ShakeClip(config, "camera.smallShake"));
    animator.AddClip("BigShake", ShakeClip(config, "camera.bigShake"));
    holder.animator = &animator;

    engine::GameObject& pivot = scene.CreateObject("Pivot", &rig);
    holder.pivot = &pivot.transform();

    engine::GameObject& cameraObject = scene.CreateObject("Camera", &pivot);
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = config.Float("camera.fieldOfView", 1, 179);
    camera.nearClip = config.Float("camera.nearClip", 0.001f, 100);
    // Needs nearClip read first: a near clip of 0.5 demands a far clip of at least 0.501, and a
    // failed read returns that same bound, still beyond the near one.
    camera.farClip = config.Float("camera.farClip", camera.nearClip + 0.001f, 100000);
    camera.orthographicSize = config.Float("camera.orthographicSize", 0.001f, 10000);
    camera.orthographic = config.Bool("camera.orthographic");
    holder.camera = &camera;

    Cam& cam = cameraObject.AddComponent<Cam>();
    cam.camera = &camera;
    holder.cam = &cam;

    // The start pose is set once the holder's settings and target are in place, and before the rig
    // moves under camRotator. Without a player the rig stays unparented and gets no target here.
    if (Player* player = ctx.links.player) {
        holder.target = &player->transform();
        holder.SetToInitialExcess();
        rig.SetParent(&player->camRotator->gameObject(), true);
    }

    ctx.links.cameraHolder = &holder;
    ctx.links.cam = &cam;
    ctx.links.mainCamera = &camera;
    return holder;
}

}  // namespace game
