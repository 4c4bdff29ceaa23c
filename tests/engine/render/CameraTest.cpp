#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

// The left-handed view: looking along +z, +x is to the right and +y up on screen.
TEST(Camera, ProjectsTheLeftHandedWorldOntoTheScreen) {
    Scene scene;
    Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    const Vec2 screen{540, 960};
    const Vec3 centre = cam.WorldToScreenPoint({0, 0, 10}, screen);
    EXPECT_NEAR(centre.x, 270, 1e-3f);
    EXPECT_NEAR(centre.y, 480, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}, screen).x, 270);
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 10}, screen).y, 480) << "up is toward the top edge";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}, screen).z, 0) << "behind the camera";

    // Turned right by 90 degrees the camera looks along +x.
    cam.transform().SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(cam.WorldToScreenPoint({10, 0, 0}, screen).x, 270, 1e-3f);
    const Ray ray = cam.ScreenPointToRay({270, 480}, screen);
    EXPECT_NEAR(glm::length(ray.direction - kRight), 0.0f, 1e-4f);
    // Pitched down by 30 degrees: the screen centre looks down the slope.
    cam.transform().SetEulerAngles({30, 0, 0});
    EXPECT_LT(cam.ScreenPointToRay({270, 480}, screen).direction.y, -0.49f);
}

TEST(Camera, ScreenRaysPassThroughTheirPixels) {
    Scene scene;
    Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    cam.transform().SetPosition({1, 8, -6});
    cam.transform().SetEulerAngles({35, 10, 0});
    const Vec2 screen{540, 960};
    for (const Vec2 pixel : {Vec2(10, 20), Vec2(270, 480), Vec2(530, 900)}) {
        const Ray ray = cam.ScreenPointToRay(pixel, screen);
        const Vec3 back = cam.WorldToScreenPoint(ray.origin + ray.direction * 20.0f, screen);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
    }
}
