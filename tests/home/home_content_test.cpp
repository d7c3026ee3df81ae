// The shipped home scene's login and the shipped site of a field tower, each in its smallest
// setting: the full home for the login, the smallest home for the site.
#include "tests/home/HomeTestKit.h"
#include "tests/home/MiniHome.h"

#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/flow/UIManger.h"
#include "game/player/CameraShareScript.h"
#include "game/player/Health.h"
#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"

#include <optional>

namespace hometest {
namespace {

class HomeLogin : public ContentTest {
protected:
    eng::GameObject* launch() {
        eng::Prefab home = eng::Resources::load("Sylvark/Scenes/Home");
        if (!home) return nullptr;
        eng::GameObject* root = scene().instantiate(home);
        step();
        return root;
    }
};

// PLAY on the login panel: the panel closes with the button click and the camera swings out
// from close over the hero to the play view, behind and above him.
TEST_F(HomeLogin, PlayClosesTheLoginPanelWithAClickAndSwingsTheCameraOut) {
    ASSERT_NE(launch(), nullptr);
    auto* ui = Sylvark::UIManger::_instance.get();
    auto* audio = Sylvark::AudioManager::_instance.get();
    auto* cam = scene().findObjectOfType<Sylvark::CameraShareScript>();
    ASSERT_TRUE(ui && audio && cam && ui->LoginPanel && ui->LoginPanel->activeSelf());
    eng::Transform* play = ui->LoginPanel->transform().find("Play");
    auto* button = play ? play->gameObject().getComponent<eng::ui::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(ui->LoginPanel->activeSelf());
    EXPECT_TRUE(ui->IsLoad);
    EXPECT_TRUE(audio->ButtonAudio && audio->ButtonAudio->isPlaying()) << "the login button clicks";
    run(1.0);
    // The camera follows the interface manager's guides, a frame behind their tweens.
    EXPECT_LT(glm::length(cam->Dir - ui->pos->position()), 0.2f);
    EXPECT_NEAR(cam->PlayerAngles, ui->pos_1->position().x, 1.0f);
    EXPECT_GT(cam->PlayerAngles, 16.0f) << "pitching down from the login view";
    run(1.5);
    EXPECT_FALSE(ui->IsLoad) << "the swing lasts two seconds";
}

// The shipped site of a field tower in the smallest home: one log per 0.1 s while it is built,
// and the site stops when the finished tower falls.
class ContentTowerSite : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        home.emplace(scene());
        step();
        home->moveHero(eng::Vec3(0, 0, -30));
        Sylvark::PlayeData::SetTree(100);
        home->user->TreeNum = 100;
    }
    void TearDown() override {
        home.reset();
        StoreTest::TearDown();
    }
    std::optional<MiniHome> home;
};

TEST_F(ContentTowerSite, DrawsOneLogPerTenthOfASecondAndStopsWhenItsTowerFalls) {
    eng::GameObject* site = scene().instantiate(eng::Resources::load(Sylvark::Foundation::SitePath(0)));
    ASSERT_NE(site, nullptr);
    site->transform().setPosition(eng::Vec3(10, 0, 10));
    auto* b = site->getComponent<Sylvark::BuildController>();
    ASSERT_NE(b, nullptr);
    b->Num = b->IsNumber = 20;  // the tower panel's first price
    auto* hp = b->Displayobj ? b->Displayobj->getComponent<Sylvark::Health>() : nullptr;
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->Hp, hp->MaxHp) << "the hidden tower starts whole";
    EXPECT_EQ(hp->Builder.get(), b);

    float halfDepth = 0.0f;
    for (auto* box : site->getComponents<eng::BoxCollider>())
        if (!box->isTrigger()) halfDepth = box->size().z * 0.5f;
    home->moveHero(eng::Vec3(10, 0, 10.0f - halfDepth - 0.35f));  // against the site's wall
    step(3);
    ASSERT_TRUE(b->IsCollision);
    const int before = b->Number;
    run(1.0);
    // One log per 0.1 s, counted in whole 60 Hz frames (7 frames a log); a repair running
    // alongside would draw twice as many.
    EXPECT_GE(b->Number - before, 8);
    EXPECT_LE(b->Number - before, 10);
    run(1.5);
    ASSERT_TRUE(b->IsBuild);
    EXPECT_EQ(Sylvark::PlayeData::GetTree(), 80);

    hp->RefreshHp(hp->Hp + 1.0f, 0);
    step();
    EXPECT_FALSE(b->Displayobj->activeSelf());
    EXPECT_FALSE(b->enabled()) << "the site of a fallen tower stops";
}

} // namespace
} // namespace hometest
