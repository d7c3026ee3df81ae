// Steady frames of the full home scene allocate nothing: every operator new of this test binary
// is counted, and 600 frames once warm must count zero.
#include "tests/home/HomePilot.h"
#include "tests/home/HomeTestKit.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/core/PlayeData.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/wood/Tree.h"

#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "tests/support/CountingAllocator.h"

#include <cmath>

namespace hometest {
namespace {

class HomeAllocations : public ContentTest {
protected:
    void launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        ASSERT_TRUE(home);
        ASSERT_NE(scene().instantiate(home), nullptr);
        step();
        ASSERT_TRUE(HomePilot::pressPlay()) << "the title screen holds the hero until PLAY";
        step();
    }
    // Allocations over `frames` frames.
    long long count(int frames) {
        return eng::test::allocationsDuring([&] { step(frames); });
    }
};

TEST_F(HomeAllocations, AFrameAtRestAllocatesNothing) {
    launch();
    step(600);  // warm: pools, scratch buffers and caches have their size
    EXPECT_EQ(count(600), 0);
}

TEST_F(HomeAllocations, AFrameWithTheHeroWalkingAndLookingAllocatesNothing) {
    launch();
    // Round and round in the clearing: joystick reports, the body's swept moves, the target
    // fan, the animator's run state and the fading-tree ray every frame.
    float angle = 0.0f;
    auto walk = [&](int frames) {
        for (int i = 0; i < frames; ++i, angle += 0.02f) {
            eng::Input::instance().injectGamepadStick(eng::Vec2(std::cos(angle), std::sin(angle)));
            step();
        }
    };
    walk(600);
    const eng::Vec3 before = Sylvark::PlayerController::_instance->transform().position();
    EXPECT_EQ(eng::test::allocationsDuring([&] { walk(600); }), 0);
    EXPECT_GT(glm::length(Sylvark::PlayerController::_instance->transform().position() - before), 0.5f)
        << "the hero walked";
}

TEST_F(HomeAllocations, AFrameWithTheHeroChoppingAllocatesNothing) {
    launch();
    // Raids would bring new skeletons (made, not pooled); this is the working frame alone.
    if (auto* raids = scene().findObjectOfType<Sylvark::BaseBrushMonster>()) raids->setEnabled(false);
    HomePilot pilot(scene());
    pilot.gatherPieces = true;
    auto felled = [&] {
        int n = 0;
        for (auto* t : scene().findObjectsOfType<Sylvark::Tree>()) n += t->IsRefresh;
        return n;
    };
    // Warm: several trees felled, their pieces collected, reward pictures risen and gone.
    for (int i = 0; i < 3600; ++i) {
        pilot.steer(1 << 30, 0);
        step();
    }
    const int logs = Sylvark::PlayeData::GetTree(), fellBefore = felled();
    int fellDuring = 0;
    long long n = 0;
    for (int i = 0; i < 600; ++i) {
        pilot.steer(1 << 30, 0);
        const int before = felled();
        n += eng::test::allocationsDuring([&] { step(); });
        fellDuring += felled() > before;
    }
    EXPECT_EQ(n, 0);
    EXPECT_GT(Sylvark::PlayeData::GetTree(), logs) << "pieces were collected";
    EXPECT_GT(fellDuring, 0) << "trees fell (" << fellBefore << " lay felled before)";
}

TEST_F(HomeAllocations, AFrameWithTheHeroFeedingASiteAllocatesNothing) {
    launch();
    if (auto* raids = scene().findObjectOfType<Sylvark::BaseBrushMonster>()) raids->setEnabled(false);
    // Logs enough for the keep many times over; the hero walks onto its pad and leans on the
    // site's wall while a log leaves his back every 0.1 s.
    Sylvark::PlayeData::SetTree(1000000);
    HomePilot pilot(scene());
    for (int i = 0; i < 600; ++i) {
        pilot.steer(1, 0);
        step();
    }
    auto* site = scene().findObjectOfType<Sylvark::BuildController>();
    ASSERT_NE(site, nullptr) << "a site stands on the keep pad";
    site->Num = site->IsNumber = 1 << 30;  // it keeps drawing for the whole count
    // and so does the progress saved for its pad, which every site on the pad pays into
    ASSERT_NE(site->Foundation, nullptr);
    auto* pad = site->Foundation->getComponent<Sylvark::Foundation>();
    ASSERT_NE(pad, nullptr);
    Sylvark::PlayeData::SiteProgress progress;
    ASSERT_TRUE(Sylvark::PlayeData::GetSiteProgress(pad->SiteName(), progress)) << "the keep's first logs are saved";
    progress.remaining = 1000;  // more than the count draws, in few digits
    Sylvark::PlayeData::SetSiteProgress(pad->SiteName(), progress);
    const int paid = site->Number;
    long long n = 0;
    for (int i = 0; i < 600; ++i) {
        pilot.steer(1, 0);
        n += eng::test::allocationsDuring([&] { step(); });
    }
    EXPECT_EQ(n, 0);
    EXPECT_GE(site->Number - paid, 80) << "a log about every 0.1 s flew to the site";
}

} // namespace
} // namespace hometest
