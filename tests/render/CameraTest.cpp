/*
 * Checks how a Camera maps between world points, screen points and rays, and which camera counts
 * as the main one. The fixture makes a scene current, reports a 1280 by 720 screen through Input
 * and adds one camera; the tests then move or turn it and compare projected points with values
 * worked out by trigonometry. Screen x and y are pixels from the bottom left corner, and z is the
 * distance ahead along the view direction. Input is reached through instance(), so the screen size
 * is set again before each test.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.makeCurrent();
        Input::instance().apply(InputEvent::screenEvent(1280, 720));
        GameObject* g = scene.createObject("Main Camera");
        cam = g->addComponent<Camera>();
    }
    Scene scene;
    // Points at a component on an object of the scene above; each test gets a new fixture, so
    // changes to it don't carry over.
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ScreenPointsFollowTheWorldConventions) {
    cam->transform().setPosition({0, 0, 0});
    struct Case {
        Vec3 world;
        Vec3 expect;
    };
    // 60 degrees vertical: at 10 m in front, the top edge is at y = 10 * tan(30°).
    float top = 10.0f * std::tan(30.0f * kDeg2Rad);
    // The field of view is vertical, so the half width is the half height times the aspect ratio:
    // about 5.77 m high gives 10.26 m wide at 10 m.
    float right = top * 1280.0f / 720.0f;
    const Case cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, top, 10}, {640, 720, 10}},
        {{right, 0, 10}, {1280, 360, 10}},
        {{-right, -top, 10}, {0, 0, 10}},
        {{0, 0, 0.5f}, {640, 360, 0.5f}},
    };
    for (const Case& c : cases) {
        Vec3 s = cam->worldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.expect.x, 0.05f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.expect.y, 0.05f);
        EXPECT_NEAR(s.z, c.expect.z, 1e-4f);
    }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeZ) {
    cam->transform().setPosition({3, 2, 1});
    // A yaw of 90 degrees turns forward from +z to +x, so depth becomes the point's x minus 3: 8
    // gives 5 in front and -1 gives 4 behind.
    cam->transform().setEulerAngles({0, 90, 0});  // looking along +x
    EXPECT_NEAR(cam->worldToScreenPoint({8, 2, 1}).z, 5.0f, 1e-4f);
    EXPECT_NEAR(cam->worldToScreenPoint({-1, 2, 1}).z, -4.0f, 1e-4f);
    // Beside the camera (in its plane) is neither in front nor behind.
    EXPECT_NEAR(cam->worldToScreenPoint({3, 2, 5}).z, 0.0f, 1e-4f);
}

TEST_F(CameraTest, PitchedCameraLooksBelowTheHorizon) {
    cam->transform().setPosition({0, 10, 0});
    cam->transform().setEulerAngles({16, 0, 0});
    // The point 16° below the horizon straight ahead is the screen centre.
    Vec3 ahead(0, 10 - 20 * std::tan(16 * kDeg2Rad), 20);
    // Positive pitch tilts the view down. The point drops 20 * tan(16°), about 5.73 m, over 20 m,
    // which puts it on the view axis.
    Vec3 s = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640.0f, 0.05f);
    EXPECT_NEAR(s.y, 360.0f, 0.05f);
    // A point on the horizon shows above the centre.
    EXPECT_GT(cam->worldToScreenPoint({0, 10, 20}).y, 360.0f);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
    cam->transform().setPosition({-4, 7, 12});
    cam->transform().setEulerAngles({35, 210, 5});
    // Differs from the 60 degrees the other tests rely on, so both conversions have to use the
    // field's current value.
    cam->fieldOfView = 42.0f;
    const Vec3 screens[] = {{0, 0, 1}, {1280, 720, 30}, {100, 650, 4.5f}, {640, 360, 200}};
    for (const Vec3& s : screens) {
        Vec3 w = cam->screenToWorldPoint(s);
        Vec3 back = cam->worldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.y, s.y, 0.05f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
        // The ray through the screen point passes through the same world point.
        Ray r = cam->screenPointToRay(Vec2(s));
        Vec3 toPoint = w - r.origin;
        // The cross product of two unit vectors has the sine of their angle as its length. That is
        // zero for opposite directions too, so the dot product below rules out a ray pointing
        // backwards.
        EXPECT_NEAR(glm::length(glm::cross(r.direction, glm::normalize(toPoint))), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(r.direction, toPoint), 0.0f);
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAlongForwardAtTheCentre) {
    cam->transform().setPosition({1, 1, 1});
    cam->transform().setEulerAngles({0, 45, 0});
    Ray r = cam->screenPointToRay(Vec2(640, 360));
    Vec3 f = cam->transform().forward();
    EXPECT_NEAR(glm::dot(r.direction, f), 1.0f, 1e-5f);
    // The ray begins nearClipPlane metres ahead of the camera, not at its position.
    EXPECT_NEAR(glm::length(r.origin - (Vec3(1, 1, 1) + f * cam->nearClipPlane)), 0.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeFollowsTheReportedScreen) {
    // The camera already exists when the screen changes, so its size has to follow Input rather
    // than stay as it was at creation.
    Input::instance().apply(InputEvent::screenEvent(800, 1600));
    EXPECT_EQ(cam->pixelWidth(), 800);
    EXPECT_EQ(cam->pixelHeight(), 1600);
    cam->transform().setPosition({0, 0, 0});
    float top = 10.0f * std::tan(30.0f * kDeg2Rad);
    // Even on a portrait screen the vertical angle is kept: the same 5.77 m height still meets the
    // top edge, now at 1600.
    EXPECT_NEAR(cam->worldToScreenPoint({0, top, 10}).y, 1600.0f, 0.05f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraWithTheHighestDepth) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* other = scene.createObject("Other");
    auto* c2 = other->addComponent<Camera>();
    c2->depth = 5;
    EXPECT_EQ(Camera::main(), c2);
    // Deactivating the object and disabling the component each take a camera out of the choice;
    // with none left the result is null.
    other->setActive(false);
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace eng
