#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenAnchor.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace eng::ui {
namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.makeCurrent();
        setScreen(1280, 720);
    }
    static void setScreen(int w, int h) { Input::instance().apply(InputEvent::screenEvent(w, h)); }
    Canvas* canvas(const char* name, int layer, int order) {
        auto* c = scene.createObject(name)->addComponent<Canvas>();
        c->sortingLayer = layer;
        c->sortingOrder = order;
        return c;
    }
    Image* image(Canvas* c, const char* name, Vec2 size, Vec3 pos) {
        GameObject* g = scene.createObject(name, &c->transform());
        g->addComponent<RectTransform>(size);
        g->transform().setLocalPosition(pos);
        return g->addComponent<Image>();
    }
    Scene scene;
};

TEST_F(CanvasTest, FrontMostIsHighestLayerThenOrderFirstFoundOnTies) {
    EXPECT_EQ(Canvas::frontMost(scene), nullptr);
    Canvas* hud = canvas("Hud", 0, 5);
    Canvas* panels = canvas("Panels", 1, 0);
    Canvas* popups = canvas("Popups", 1, 3);
    Canvas* twin = canvas("Twin", 1, 3);
    EXPECT_EQ(Canvas::frontMost(scene), popups);  // layer beats order; the first of a tie wins
    popups->setEnabled(false);
    EXPECT_EQ(Canvas::frontMost(scene), twin);
    twin->gameObject().setActive(false);
    EXPECT_EQ(Canvas::frontMost(scene), panels);
    panels->sortingLayer = -1;
    EXPECT_EQ(Canvas::frontMost(scene), hud);
    popups->setEnabled(true);
    EXPECT_EQ(Canvas::frontMost(), popups);  // of the current scene
}

TEST_F(CanvasTest, HitTestingFollowsDrawingOrderAcrossCanvases) {
    auto& ui = UiSystem::ensure(scene);
    Canvas* back = canvas("Back", 0, 10);
    Canvas* front = canvas("Front", 2, 0);
    Image* low = image(back, "Low", {200, 200}, {0, 0, 0});
    Image* high = image(front, "High", {100, 100}, {0, 0, 0});
    Image* lowSibling = image(back, "LowSibling", {50, 50}, {300, 0, 0});
    // Screen centre is the canvas origin.
    EXPECT_EQ(ui.raycast(scene, {640, 360}), high);
    EXPECT_EQ(ui.raycast(scene, {640 + 80, 360}), low);      // outside High, inside Low
    EXPECT_EQ(ui.raycast(scene, {640 + 300, 360 + 20}), lowSibling);
    EXPECT_EQ(ui.raycast(scene, {10, 10}), nullptr);
    // Order inside a layer, then the draw order of siblings.
    front->sortingLayer = 0;
    front->sortingOrder = 1;
    EXPECT_EQ(ui.raycast(scene, {640, 360}), low);
    high->raycastTarget = false;
    front->sortingOrder = 20;
    EXPECT_EQ(ui.raycast(scene, {640, 360}), low);
    high->raycastTarget = true;
    high->gameObject().setActive(false);
    EXPECT_EQ(ui.raycast(scene, {640, 360}), low);
    high->gameObject().setActive(true);
    front->setEnabled(false);
    EXPECT_EQ(ui.raycast(scene, {640, 360}), low);
    // A later sibling draws over an earlier one.
    Image* over = image(back, "Over", {20, 20}, {0, 0, 0});
    EXPECT_EQ(ui.raycast(scene, {640, 360}), over);
}

TEST_F(CanvasTest, AnchorsPivotsAndUiScaleFollowTheWindow) {
    auto& ui = UiSystem::ensure(scene);
    Canvas* c = canvas("Hud", 0, 0);
    c->referenceResolution = {1280, 720};
    GameObject* corner = scene.createObject("Gold", &c->transform());
    auto* rt = corner->addComponent<RectTransform>(Vec2(200, 50), Vec2(1, 1));  // top-right
    rt->pivot = {1, 1};
    corner->transform().setLocalPosition({-10, -10, 0});
    Image* img = corner->addComponent<Image>();
    UiFrame f;
    ASSERT_TRUE(UiSystem::frameOf(*corner, f));
    EXPECT_NEAR(f.toScreenPoint(f.rectMax).x, 1270.0f, 1e-3f);
    EXPECT_NEAR(f.toScreenPoint(f.rectMax).y, 710.0f, 1e-3f);
    EXPECT_EQ(ui.raycast(scene, {1265, 705}), img);
    EXPECT_EQ(ui.raycast(scene, {1275, 715}), nullptr);

    // Twice the reference size: everything doubles and stays in the corner.
    setScreen(2560, 1440);
    EXPECT_NEAR(c->scaleFactor(), 2.0f, 1e-5f);
    ASSERT_TRUE(UiSystem::frameOf(*corner, f));
    EXPECT_NEAR(f.toScreenPoint(f.rectMax).x, 2540.0f, 1e-3f);
    EXPECT_NEAR(f.toScreenPoint(f.rectMin).x, 2540.0f - 400.0f, 1e-3f);
    EXPECT_EQ(ui.raycast(scene, {2540 - 390, 1440 - 30}), img);
    // A portrait phone screen matched on width vs height.
    setScreen(720, 1280);
    c->matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(c->scaleFactor(), 720.0f / 1280.0f, 1e-5f);
    c->matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(c->scaleFactor(), 1280.0f / 720.0f, 1e-5f);
    c->scaleWithScreenSize = false;
    EXPECT_EQ(c->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, RotationAndScaleApplyAroundThePivotAndStretchFillsTheParent) {
    auto& ui = UiSystem::ensure(scene);
    Canvas* c = canvas("Hud", 0, 0);
    GameObject* panel = scene.createObject("Panel", &c->transform());
    panel->addComponent<RectTransform>()->stretch();
    GameObject* group = scene.createObject("Group", &panel->transform());  // no rect: transparent
    group->transform().setLocalPosition({100, 0, 0});
    GameObject* arrow = scene.createObject("Arrow", &group->transform());
    arrow->addComponent<RectTransform>(Vec2(100, 20));
    arrow->transform().setLocalEulerAngles({0, 0, 90});
    arrow->transform().setLocalScale({0.5f, 1, 1});
    Image* a = arrow->addComponent<Image>();
    // Turned a quarter and halved along its length: a 20 x 50 bar standing at x = +100.
    EXPECT_EQ(ui.raycast(scene, {740, 360 + 22}), a);
    EXPECT_EQ(ui.raycast(scene, {740 + 20, 360}), nullptr);
    UiFrame pf;
    ASSERT_TRUE(UiSystem::frameOf(*panel, pf));
    EXPECT_EQ(pf.size(), Vec2(1280, 720));
}

TEST_F(CanvasTest, ScreenAnchorOffsetUsesIntegerHalves) {
    setScreen(1081, 1921);
    Vec3 off = screenAnchorOffset(100);
    EXPECT_EQ(off, Vec3(-540, 100 - 960, 0));
    Canvas* c = canvas("Hud", 0, 0);
    c->scaleWithScreenSize = false;
    EXPECT_EQ(c->screenToLocal({540.5f, 960.5f, 3}), Vec3(0, 0, 3));
    EXPECT_EQ(c->localToScreen({-540.5f, 0, 0}).x, 0.0f);
}

} // namespace
// A UI object is where its anchors put it: a counter anchored to the top-left corner sits at
// the corner in canvas units whatever its local position says; a plain object is where its
// transform is.
TEST_F(CanvasTest, LayoutPositionIsTheMiddleOfTheLaidOutRectangle) {
    Canvas* hud = canvas("Hud", 0, 0);
    hud->scaleWithScreenSize = false;
    Image* chip = image(hud, "Chip", {190, 52}, {20, -20, 0});
    chip->getComponent<RectTransform>()->setAnchor(Vec2(0.0f, 1.0f));
    chip->getComponent<RectTransform>()->pivot = Vec2(0.0f, 1.0f);
    Image* icon = image(hud, "Icon", {36, 36}, {0, 0, 0});
    icon->transform().setParent(&chip->transform(), false);
    icon->transform().setLocalPosition(Vec3(-66, 0, 0));
    // The chip's top-left corner is 20 in and 20 down from the canvas's; its middle is half its
    // size further; the icon sits 66 left of that middle.
    const Vec3 chipAt = UiSystem::layoutPosition(chip->transform());
    EXPECT_NEAR(chipAt.x, -640.0f + 20.0f + 95.0f, 1e-3f);
    EXPECT_NEAR(chipAt.y, 360.0f - 20.0f - 26.0f, 1e-3f);
    const Vec3 iconAt = UiSystem::layoutPosition(icon->transform());
    EXPECT_NEAR(iconAt.x, chipAt.x - 66.0f, 1e-3f);
    EXPECT_NEAR(iconAt.y, chipAt.y, 1e-3f);
    setScreen(720, 1280);
    EXPECT_NEAR(UiSystem::layoutPosition(chip->transform()).x, -360.0f + 20.0f + 95.0f, 1e-3f) << "it follows the window";
    GameObject* world = scene.createObject("World");
    world->transform().setPosition(Vec3(3, 4, 5));
    EXPECT_EQ(UiSystem::layoutPosition(world->transform()), Vec3(3, 4, 5));
}

} // namespace eng::ui
