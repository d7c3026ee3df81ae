// Labels that never overlap, measured on screen in the shipped scene: a pad's cost label and the
// hero's hit points wherever he stands around the pad, and reward badges that follow each other
// without covering the counters and the objective line.
#include "tests/shipped/ShippedGame.h"

#include "game/building/ObjectiveLine.h"
#include "game/building/PadHint.h"
#include "game/core/PlayeData.h"
#include "game/flow/GameManger.h"
#include "game/flow/Portal.h"
#include "game/player/PlayerController.h"
#include "game/wood/GetTree.h"
#include "game/wood/TreeReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

namespace shipped {
namespace {

struct ScreenRect {
    eng::Vec2 lo{1e9f}, hi{-1e9f};
    void add(eng::Vec3 p) {
        lo = glm::min(lo, eng::Vec2(p));
        hi = glm::max(hi, eng::Vec2(p));
    }
    bool overlaps(const ScreenRect& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

// The screen rectangle of a camera-facing text, widened on the left by `leftExtra` metres (an icon).
ScreenRect onScreen(eng::Camera& cam, eng::TextMesh& text, float leftExtra = 0.0f) {
    const eng::Vec2 size = text.worldSize() * glm::vec2(text.transform().lossyScale());
    const eng::Vec3 right = cam.transform().right(), up = cam.transform().up();
    const eng::Vec3 at = text.transform().position();
    const bool leftAnchored = text.anchor == eng::TextAnchor::MiddleLeft;
    const float x0 = (leftAnchored ? 0.0f : -size.x * 0.5f) - leftExtra, x1 = leftAnchored ? size.x : size.x * 0.5f;
    ScreenRect r;
    for (float x : {x0, x1})
        for (float y : {-size.y * 0.5f, size.y * 0.5f}) r.add(cam.worldToScreenPoint(at + right * x + up * y));
    return r;
}

TEST_F(ShippedGame, APadsCostNeverSitsOnTheHerosHitPoints) {
    launch();
    pressPlay();
    auto* gm = Sylvark::GameManger::_instance.get();
    auto* hero = Sylvark::PlayerController::_instance.get();
    ASSERT_TRUE(gm && hero && gm->PlayrHpNum);
    auto* hint = gm->Foundation[0]->getComponent<Sylvark::PadHint>();
    ASSERT_TRUE(hint && hint->CostLabel);
    auto* cost = hint->CostLabel->getComponent<eng::TextMesh>();
    ASSERT_NE(cost, nullptr);
    ASSERT_GT(cost->worldSize().x, 0.0f) << "the font is needed to measure labels";
    const eng::Vec3 pad = gm->Foundation[0]->transform().position();
    int checked = 0;
    for (float radius : {3.0f, 3.8f, 4.6f, 5.6f, 7.0f}) {
        for (int k = 0; k < 12; ++k) {
            const float a = static_cast<float>(k) * 30.0f * eng::kDeg2Rad;
            const eng::Vec3 spot = pad + eng::Vec3(radius * std::sin(a), 0.0f, radius * std::cos(a));
            hero->transform().setPosition(spot);
            step(2);
            if (glm::length(eng::Vec2(hero->transform().position().x - spot.x, hero->transform().position().z - spot.z)) > 0.3f)
                continue;  // a wall or the site is in the way
            eng::Camera* cam = eng::Camera::mainOf(scene());
            ASSERT_NE(cam, nullptr);
            const ScreenRect hp = onScreen(*cam, *gm->PlayrHpNum), label = onScreen(*cam, *cost, 0.9f);
            EXPECT_FALSE(hp.overlaps(label)) << "hero at radius " << radius << ", " << k * 30 << " degrees";
            ++checked;
        }
    }
    EXPECT_GT(checked, 30);
}

// Badges from pickups collected in a row, at several paces (a badge rises 5 units a frame, so
// some paces put a new one just under a full gap from the last).
struct ScreenSize {
    const char* name;
    int width, height;
};
void PrintTo(const ScreenSize& c, std::ostream* os) { *os << c.name; }

class RewardBadges : public ShippedGame, public ::testing::WithParamInterface<ScreenSize> {};

// Badges in quick succession never cover each other, nor the counters and the objective line
// along the top edge, at any frame.
TEST_P(RewardBadges, QueueInsteadOfCoveringEachOtherOrTheTopOfTheScreen) {
    launch();
    resize(GetParam().width, GetParam().height);
    pressPlay();
    auto* gm = Sylvark::GameManger::_instance.get();
    ASSERT_TRUE(gm && gm->ProcessPar);
    auto* line = scene().findObjectOfType<Sylvark::ObjectiveLine>();
    ASSERT_TRUE(line && line->Panel);
    // The objective's bottom edge and the counters' (the lower chip), from the top edge.
    const bool narrow = GetParam().width < line->NarrowWidth;
    const float objectiveBottom = -(narrow ? line->NarrowTop : line->WideTop) + 54.0f, countersBottom = 82.0f + 52.0f;
    const float band = narrow ? std::max(objectiveBottom, countersBottom) : objectiveBottom;
    const float top = static_cast<float>(GetParam().height) * 0.5f;
    eng::GameObject* pile = scene().instantiate(eng::Resources::load("Sylvark/Tree/GetTree"));
    ASSERT_NE(pile, nullptr);
    auto* pickup = pile->getComponentInChildren<Sylvark::GetTree>();
    ASSERT_NE(pickup, nullptr);
    int mostAtOnce = 0;
    for (int pace : {1, 6, 12, 13, 30}) {
        SCOPED_TRACE(pace);
        run(2.5);  // the last pace's badges are gone
        for (int f = 0; f < 6 * pace + 150; ++f) {
            if (f % pace == 0 && f / pace < 6) pickup->LoadTreeReward((f / pace) % 3 == 2 ? 3 : (f / pace) % 3);
            step();
            std::vector<eng::Vec3> at;
            for (eng::Transform* t : gm->ProcessPar->children())
                if (auto* r = t->gameObject().getComponent<Sylvark::TreeReward>(); r && t->gameObject().activeInHierarchy())
                    at.push_back(t->localPosition());
            mostAtOnce = std::max(mostAtOnce, static_cast<int>(at.size()));
            std::sort(at.begin(), at.end(), [](const eng::Vec3& a, const eng::Vec3& b) { return a.y < b.y; });
            for (size_t i = 1; i < at.size(); ++i) ASSERT_GE(at[i].y - at[i - 1].y, 56.0f) << "a badge is 56 high; frame " << f;
            for (const eng::Vec3& p : at) ASSERT_LE(p.y + 28.0f, top - band) << "under the top band; frame " << f;
        }
    }
    // Held upright there is room for a queue above the hero; on a wide screen a new badge takes
    // the place of the last.
    EXPECT_GE(mostAtOnce, narrow ? 2 : 1) << "badges do queue";
}

class DoorLabel : public ShippedGame, public ::testing::WithParamInterface<ScreenSize> {};

// After the campaign the home portal door's label is the longest it gets; it stays whole on
// screen while the hero walks up to the door and stands at it.
TEST_P(DoorLabel, CampaignWonStaysOnScreenAtTheDoor) {
    Sylvark::PlayeData::SetFirstLanding(1);
    Sylvark::PlayeData::SetBuildStage(8);
    Sylvark::PlayeData::SetMainBasel(2);
    Sylvark::PlayeData::SetEnclosingWallData(1);
    Sylvark::PlayeData::SetLevel(31);
    launch();
    resize(GetParam().width, GetParam().height);
    pressPlay();
    Sylvark::Portal* door = nullptr;
    for (auto* p : scene().findObjectsOfType<Sylvark::Portal>())
        if (p->Type == Sylvark::Portal::kHome) door = p;
    ASSERT_TRUE(door && door->leveltxt);
    step();
    ASSERT_EQ(door->leveltxt->text(), "Campaign won");
    const eng::Vec3 at = door->transform().position();
    int checked = 0;
    walkUntil(at, [&] {
        eng::Camera* cam = eng::Camera::mainOf(scene());
        if (!cam) return false;
        if (glm::length(eng::Vec2(heroPosition().x - at.x, heroPosition().z - at.z)) < 2.2f) {
            const ScreenRect r = onScreen(*cam, *door->leveltxt);
            EXPECT_GE(r.lo.x, 0.0f);
            EXPECT_GE(r.lo.y, 0.0f);
            EXPECT_LE(r.hi.x, static_cast<float>(GetParam().width)) << r.lo.x << " door " << at.x << "," << at.z << " hero " << heroPosition().x << "," << heroPosition().z;
            EXPECT_LE(r.hi.y, static_cast<float>(GetParam().height)) << "hero " << heroPosition().x << "," << heroPosition().z << " door " << at.x << "," << at.z << " rect " << r.lo.x << ".." << r.hi.x << " x " << r.lo.y << ".." << r.hi.y;
            ++checked;
        }
        return glm::length(eng::Vec2(heroPosition().x - at.x, heroPosition().z - at.z)) < 1.5f;
    }, 30.0);
    run(3.0);  // standing at the door: the tips come up, and he is not sent in
    EXPECT_GT(checked, 0) << "the hero reached the door";
}

const ScreenSize kScreens[] = {{"Wide", 1280, 720}, {"Upright", 720, 1280}};
INSTANTIATE_TEST_SUITE_P(Screens, RewardBadges, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Screens, DoorLabel, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });

} // namespace
} // namespace shipped
