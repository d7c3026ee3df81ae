#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(RendererHeadless, RunsFramesWithoutGlAndRefusesScreenshots) {
    Scene scene;
    InputSystem::ensure(scene);
    auto& r = scene.ensureSystem<Renderer>(nullptr);
    EXPECT_TRUE(r.headless());
    scene.createObject("Camera")->addComponent<Camera>();
    auto* box = scene.createObject("Box")->addComponent<MeshRenderer>(PrimitiveType::Box, rgb(0x8B5A2B));
    scene.createObject("Label")->addComponent<TextMesh>()->setText("+1");
    scene.runFrames(3, 0.02f);
    box->material().color.w = 0.5f;  // state still changes without drawing
    EXPECT_TRUE(box->material().transparent());
    std::string why;
    EXPECT_FALSE(r.screenshot("/tmp/never.png", &why));
    EXPECT_NE(why.find("headless"), std::string::npos);
    EXPECT_TRUE(r.capture().empty());

    // F3 toggles the debug overlay, also headless (the state is kept for when a window exists).
    EXPECT_FALSE(r.debugOverlay());
    Input::instance().injectKey(Key::F3, true);
    scene.step(0.02f);
    EXPECT_TRUE(r.debugOverlay());
    Input::instance().injectKey(Key::F3, false);
    scene.step(0.02f);
    EXPECT_TRUE(r.debugOverlay());
    Input::instance().injectKey(Key::F3, true);
    scene.step(0.02f);
    EXPECT_FALSE(r.debugOverlay());
}

// The renderer walks the live-renderer lists every frame; an entry left behind by a hidden,
// disabled or destroyed object would be drawn or, worse, dereferenced after free. Each scene
// lists only its own.
TEST(RendererHeadless, LiveListsForgetHiddenDestroyedAndOtherScenesObjects) {
    auto listed = [](Scene& scene, MeshRenderer* m) {
        auto& l = Registry<MeshRenderer>::of(scene).items();
        return std::find(l.begin(), l.end(), m) != l.end();
    };
    Scene scene;
    GameObject* parent = scene.createObject("House");
    auto* wall = scene.createObject("Wall", &parent->transform())->addComponent<MeshRenderer>(PrimitiveType::Box);
    auto* roof = scene.createObject("Roof", &parent->transform())->addComponent<MeshRenderer>(PrimitiveType::Cone);
    auto* door = scene.createObject("Door", &parent->transform())->addComponent<MeshRenderer>(PrimitiveType::Box);
    EXPECT_TRUE(listed(scene, wall));
    parent->setActive(false);
    EXPECT_FALSE(listed(scene, wall));
    parent->setActive(true);
    EXPECT_TRUE(listed(scene, wall));
    wall->setEnabled(false);
    EXPECT_FALSE(listed(scene, wall));
    wall->setEnabled(true);
    scene.destroy(&roof->gameObject());
    scene.step(0.02f);
    EXPECT_FALSE(listed(scene, roof));
    // What is left keeps the order it was listed in (draw order of equal-depth items).
    EXPECT_EQ(Registry<MeshRenderer>::of(scene).items(), (std::vector<MeshRenderer*>{door, wall}));

    Scene other;
    auto* tent = other.createObject("Tent")->addComponent<MeshRenderer>(PrimitiveType::Cone);
    EXPECT_TRUE(listed(other, tent));
    EXPECT_FALSE(listed(other, wall));
    EXPECT_FALSE(listed(scene, tent));
}

} // namespace
} // namespace eng
