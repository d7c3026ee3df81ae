/*
 * Builds the world for a level run in two parts and gives tests helpers to drive it and look at
 * it. LevelWorld makes the home side, with managers, panels, camera and hero, and LevelObject
 * makes the run with its seats and portals; both wire their fields inside a build scope. LevelTest
 * opens a temporary store, registers the prefabs that the paths in both parts name, and creates an
 * empty world. A test then usually sets tables(), calls build(), and steps frames or runs game
 * time while reading monsters() and markers(). The pointers in both structs belong to the scene
 * and end with it.
 */
#pragma once
// The smallest world a level run plays in: the game manager with its screen and pickup
// parents and the home ground, the interface manager with every panel a run shows, the HUD's
// level bar, a camera, the hero, and a level object with three seats and two exit portals.
// Monsters, markers, levels and the hero come from test resources under "Test/"; the level
// and enemy-mix tables are the test's own.
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"
#include "tests/services/ServicesFixture.h"

#include "game/config/DataAssets.h"
#include "game/core/Alive.h"
#include "game/core/MessageCenter.h"
#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/DeathPanel.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiMain.h"
#include "game/flow/WinPanel.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AdvanceTips.h"
#include "game/presentation/AdvanceTipsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace leveltest {

using namespace Sylvark;
using eng::GameObject;
using eng::Vec3;

// A mix of monsters by tier: {melee, long-range, self-exploding, back-stab} per tier.
inline Enemy mix(std::array<int, 4> t1, std::array<int, 4> t2 = {}, std::array<int, 4> t3 = {}) {
    // Tiers left out are all zeros: mix({3, 0, 0, 1}) sets Melee_1 to 3, BackStroke_1 to 1 and the
    // other ten counts to 0.
    Enemy e;
    e.Melee_1 = t1[0], e.LongRange_1 = t1[1], e.SelfExplosion_1 = t1[2], e.BackStroke_1 = t1[3];
    e.Melee_2 = t2[0], e.LongRange_2 = t2[1], e.SelfExplosion_2 = t2[2], e.BackStroke_2 = t2[3];
    e.Melee_3 = t3[0], e.LongRange_3 = t3[1], e.SelfExplosion_3 = t3[2], e.BackStroke_3 = t3[3];
    return e;
}

inline void registerTestResources() {
    // Twelve names for three tiers of four, matching the paths LevelObject fills in. The number is
    // captured by value because the builder runs long after the loop has ended. The objects carry
    // only a name and a tag, so they do nothing by themselves.
    for (int i = 1; i <= 12; ++i)
        eng::Resources::registry().registerPrefab("Test/Enemy/kulou" + std::to_string(i), [i](eng::Scene& s) {
            GameObject* g = s.createObject("kulou" + std::to_string(i));
            g->setTag("Enemy");
            return g;
        });
    eng::Resources::registry().registerPrefab("Test/UI/ProcessBut", [](eng::Scene& s) {
        GameObject* g = s.createObject("ProcessBut");
        g->addComponent<eng::ui::RectTransform>(eng::Vec2(80.0f));
        auto* c = g->addComponent<CircleProcess>();
        // The fill and the arrow are children of the marker, so they move and disappear with it.
        c->processTrans = s.createObject("Fill", &g->transform())->addComponent<eng::ui::Image>();
        GameObject* arrow = s.createObject("ImgAngle", &g->transform());
        arrow->setActive(false);
        c->ImgAngle = arrow;
        return g;
    });
    // LevelWorld gives this path to the death panel. Unlike the hero placed in the scene, this one
    // has no collider.
    eng::Resources::registry().registerPrefab("Test/Player", [](eng::Scene& s) {
        GameObject* h = s.createObject("Player");
        h->setTag("Player");
        h->addComponent<PlayerController>();
        return h;
    });
    // A level resource: the run object alone, seats and portals added by the fixture's builder.
    for (int level = 1; level <= 31; ++level)
        eng::Resources::registry().registerPrefab("Test/Level/Level" + std::to_string(level), [level](eng::Scene& s) {
            GameObject* g = s.createObject("Level" + std::to_string(level));
            return g;
        });
}

struct LevelWorld {
    GameManger* gm = nullptr;
    UIManger* ui = nullptr;
    UiMain* hud = nullptr;
    UserData* user = nullptr;
    PlayerController* hero = nullptr;
    GameObject* heroObj = nullptr;
    GameObject* ground = nullptr;
    GameObject* canvas = nullptr;
    eng::Camera* camera = nullptr;
    WinPanel* win = nullptr;
    DeathPanel* death = nullptr;
    AdvanceTipsPanel* offer = nullptr;

    explicit LevelWorld(eng::Scene& s) {
        // Open until the constructor ends, so the managers and panels wake with their references
        // already set, whatever order they are created in here.
        eng::Scene::BuildScope build(s);
        // Panels start switched off, so a test that finds one active knows that the game code
        // showed it.
        auto hidden = [&](const char* name, eng::Transform* parent = nullptr) {
            GameObject* g = s.createObject(name, parent);
            g->setActive(false);
            return g;
        };
        user = s.createObject("UserData")->addComponent<UserData>();
        gm = s.createObject("GameManger")->addComponent<GameManger>();
        gm->TreesylvarkPar = &s.createObject("TreesylvarkPar")->transform();
        ground = s.createObject("GroundLv");
        gm->GroundLv = ground;

        GameObject* cam = s.createObject("Main Camera");
        cam->transform().setPosition(Vec3(0, 10, -20));
        cam->transform().setEulerAngles(Vec3(20, 0, 0));
        camera = cam->addComponent<eng::Camera>();

        canvas = s.createObject("Canvas");
        canvas->addComponent<eng::ui::Canvas>();
        canvas->addComponent<eng::ui::RectTransform>()->stretch();
        // markers() searches the direct children of this object, so a progress marker has to be
        // placed right under it to be seen.
        gm->ProcessPar = &s.createObject("ProcessPar", &canvas->transform())->transform();
        // Both interface components sit on the canvas object itself, so hiding the canvas would
        // stop them along with the panels.
        ui = canvas->addComponent<UIManger>();
        hud = canvas->addComponent<UiMain>();
        hud->LevelProgress = hidden("LevelProgress", &canvas->transform());
        // The bar hangs from the canvas and not from LevelProgress, so its own object is active
        // even while LevelProgress is hidden.
        hud->bar = s.createObject("Bar", &canvas->transform())->addComponent<eng::ui::Image>();
        ui->FoundationPanel = hidden("FoundationPanel", &canvas->transform());
        ui->PortalTipsPanel = hidden("PortalTipsPanel", &canvas->transform());
        ui->GetIntoTisp = hidden("GetIntoTisp", &canvas->transform());
        ui->StartTisp = hidden("StartTisp", &canvas->transform());
        // Index 0 is the "Wave2" banner and index 1 is "WavesCleared". A braced list is evaluated
        // left to right, so they are also created in that order.
        ui->Wave = {hidden("Wave2", &canvas->transform()), hidden("WavesCleared", &canvas->transform())};
        GameObject* advance = hidden("AdvanceTipsPanel", &canvas->transform());
        offer = advance->addComponent<AdvanceTipsPanel>();
        ui->AdvanceTipsPanel = advance;
        GameObject* winObj = hidden("WinPanel", &canvas->transform());
        win = winObj->addComponent<WinPanel>();
        win->mCamera = camera;
        // As a child of the win panel, the text shows only while the panel does.
        win->Gold = s.createObject("Gold", &winObj->transform())->addComponent<eng::ui::Text>();
        ui->WinPanel = winObj;
        GameObject* deathObj = hidden("DeathPanel", &canvas->transform());
        death = deathObj->addComponent<DeathPanel>();
        // Names a prefab from registerTestResources(), which must have run before the panel loads
        // it; SetUp does that before any world is built.
        death->HeroPath = "Test/Player";
        death->Cam = cam;
        ui->DeathPanel = deathObj;

        heroObj = s.createObject("Player");
        heroObj->setTag("Player");
        hero = heroObj->addComponent<PlayerController>();
        heroObj->addComponent<eng::BoxCollider>(Vec3(1.0f));
        // The target list starts with the scene's own hero as its single entry.
        gm->mAttackTager.emplace_back(heroObj);
    }
};

// A level run object as a level resource would hold it (not yet started).
struct LevelObject {
    // Filled by the constructor; seats and exits repeat the order of the run's own lists, so a
    // test can use one index for both.
    LoadEnemyManager* run = nullptr;
    GameObject* root = nullptr;
    std::vector<GameObject*> seats, exits;

    // The default position puts the run far from the home objects near the origin. The seats are
    // placed relative to it: with the default they stand at (0, 0, -160), (-30, 0, -190) and (30,
    // 0, -190).
    LevelObject(eng::Scene& s, const Vec3& at = Vec3(0, 0, -190)) {
        eng::Scene::BuildScope build(s);
        root = s.createObject("Level");
        root->transform().setPosition(at);
        run = root->addComponent<LoadEnemyManager>();
        // Maps tier t and column k to names numbered from 1: t = 0, k = 0 gives kulou1, t = 2, k =
        // 1 gives kulou10, and t = 2, k = 3 gives kulou12, the last one registered.
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 4; ++k) run->EnemyPaths[t][k] = "Test/Enemy/kulou" + std::to_string(t * 4 + k + 1);
        run->ProcessPath = "Test/UI/ProcessBut";
        run->Type = 1;
        const Vec3 seatAt[3] = {{0, 0, 30}, {-30, 0, 0}, {30, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            GameObject* seat = s.createObject("Seat" + std::to_string(i + 1), &root->transform());
            seat->transform().setLocalPosition(seatAt[i]);
            seats.push_back(seat);
            run->BeWeird.emplace_back(seat);
        }
        // Index 0 is the portal to the next level and index 1 the one back. Both start hidden, so
        // an active one was opened during the run.
        for (const char* name : {"NextLevelPortal", "ReturnPortal"}) {
            GameObject* e = s.createObject(name, &root->transform());
            e->setActive(false);
            exits.push_back(e);
            run->WinExportl.emplace_back(e);
        }
        run->LevelTxt = s.createObject("LevelTxt", &root->transform())->addComponent<eng::TextMesh>();
    }
};

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store has to be open before the PlayeData calls below and before any world exists.
        // If it fails to open, the test body does not run.
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        installTestServices(net, analytics);
        registerTestResources();
        world.emplace();
        eng::Input::instance().setScreenSize(1280, 720);
        // Puts each test at the same starting point, whatever level an earlier test reached.
        PlayeData::SetFirstLanding(1);
        PlayeData::SetLevel(1);
    }
    void TearDown() override {
        // Destroys the scene while the store is still open. home and level keep their pointers a
        // little longer, but destroying them touches only their own vectors.
        world.reset();
        eng::Prefs::instance().close();
    }

    // Installs a level table where every level is `level` and the given mixes (row 1 first).
    static void tables(const Item& level, std::vector<Enemy> mixes) {
        ItemManager levels;
        // The same row is repeated 31 times, so the outcome does not depend on which level from 1
        // to 31 is current.
        levels.dataArray.assign(31, level);
        EnemyManager enemies;
        enemies.dataArray = std::move(mixes);
        // The tables are set through a static call and do not belong to the world, so a test that
        // depends on its numbers should set them itself.
        DataAssets::Set(std::move(levels), std::move(enemies));
    }

    // The home with its interface, then the run; the run starts on the next frame.
    void build() {
        home.emplace(scene());
        // One frame lets the home wake and start before the run object exists. No frame follows
        // the level's creation, so a test can still change fields on level->run before its first
        // step().
        step();
        level.emplace(scene());
    }

    eng::Scene& scene() { return world->scene(); }
    void step(int frames = 1) { world->step(frames); }
    // Steps until `seconds` of game time have passed since the call.
    void run(double seconds) { world->run(seconds); }
    double now() { return world->scene().time().time; }

    std::vector<GameObject*> monsters() const {
        std::vector<GameObject*> out;
        // An entry whose object is gone tests false and is skipped, so the result can be shorter
        // than mEnemyList.
        for (const auto& m : home->gm->mEnemyList)
            if (m) out.push_back(m.get());
        return out;
    }
    // The monsters die the way their hit points end them: off the list, then gone.
    void killAll() {
        for (const auto& m : home->gm->mEnemyList)
            if (m) scene().destroy(m.get());
        // Cleared after the loop so that the loop does not alter the list it walks. No frame is
        // stepped here; the caller steps the world to let the run react.
        home->gm->mEnemyList.clear();
    }
    std::vector<CircleProcess*> markers() const {
        std::vector<CircleProcess*> out;
        // Counts only direct children that are switched on and carry a CircleProcess, so markers
        // kept hidden are left out.
        for (eng::Transform* t : home->gm->ProcessPar->children())
            if (auto* c = t->gameObject().getComponent<CircleProcess>(); c && t->gameObject().activeSelf()) out.push_back(c);
        return out;
    }

    // Members are destroyed in reverse order, so level and home go before the world, and the
    // directory goes last.
    eng::test::TempDir dir;
    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::optional<eng::test::TestWorld> world;
    std::optional<LevelWorld> home;
    std::optional<LevelObject> level;
};

} // namespace leveltest
