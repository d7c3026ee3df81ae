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
    Input::instance().reset();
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
    Input::instance().reset();
}

// The renderer walks the live-renderer lists every frame; an entry left behind by a hidden,
// disabled, destroyed or torn-down object would be drawn or, worse, dereferenced after free.
TEST(RendererHeadless, LiveListsForgetHiddenDestroyedAndTornDownObjects) {
    auto listed = [](MeshRenderer* m) {
        auto& l = Registry<MeshRenderer>::items();
        return std::find(l.begin(), l.end(), m) != l.end();
    };
    {
        Scene scene;
        GameObject* parent = scene.createObject("House");
        auto* wall = scene.createObject("Wall", &parent->transform())->addComponent<MeshRenderer>(PrimitiveType::Box);
        auto* roof = scene.createObject("Roof", &parent->transform())->addComponent<MeshRenderer>(PrimitiveType::Cone);
        EXPECT_TRUE(listed(wall));
        parent->setActive(false);
        EXPECT_FALSE(listed(wall));
        parent->setActive(true);
        EXPECT_TRUE(listed(wall));
        wall->setEnabled(false);
        EXPECT_FALSE(listed(wall));
        wall->setEnabled(true);
        scene.destroy(&roof->gameObject());
        scene.step(0.02f);
        EXPECT_FALSE(listed(roof));
        EXPECT_TRUE(listed(wall));
    }
    EXPECT_TRUE(Registry<MeshRenderer>::items().empty());
}

} // namespace
} // namespace eng
