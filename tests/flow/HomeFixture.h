/*
 * Builds a small home scene around the game manager and gives tests a fixture that can restart the
 * game over one saved store. Home creates and wires the objects inside a single build scope and
 * keeps plain pointers to them for the tests to inspect. FlowTest opens the store in a temporary
 * directory, and launch() then replaces the whole world while the store stays, so what one launch
 * saved is there for the next. A test calls launch() before it uses home or world, and again after
 * quit().
 */
#pragma once
// The smallest home scene the game manager restores: 14 pads, 8 buildings, three barriers,
// six slot anchors, the guide and full scenery, the hero with 18 back logs, the counters;
// test prefabs for the two watchtower kinds and the dropped-log pile.
#include "tests/services/ServicesFixture.h"
#include "tests/services/RecordingAnalytics.h"
#include "tests/services/ScriptedAdNetwork.h"

#include "game/core/MessageCenter.h"
#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"
#include "game/services/ConstApp.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ads/ShowInterstitialScript.h"
#include "game/services/ads/ShowRewardedVideoScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flowtest {

using namespace Sylvark;
using eng::GameObject;

inline void registerTestPrefabs() {
    // Returns a builder that holds its own copy of the name pointer and the yaw, so the names must
    // outlive the registry entry; string literals do. The yaws 30 and 60 both differ from the
    // anchors' 90, so a tower that kept its own rotation can be told apart.
    auto tower = [](const char* name, float yaw) {
        return [name, yaw](eng::Scene& s) {
            GameObject* g = s.createObject(name);
            g->setTag("ArrowTower");
            g->transform().setPosition(eng::Vec3(50, 5, 50));  // the anchor must override this
            g->transform().setEulerAngles(eng::Vec3(0, yaw, 0));
            s.createObject("top", &g->transform());
            return g;
        };
    };
    eng::Resources::registry().registerPrefab("Sylvark/Architecture/Bartizan1", tower("Bartizan1", 30.0f));
    eng::Resources::registry().registerPrefab("Sylvark/Architecture/Bartizan3", tower("Bartizan3", 60.0f));
    eng::Resources::registry().registerPrefab("Sylvark/Tree/GetTree3", [](eng::Scene& s) { return s.createObject("GetTree3"); });
}

// The scene owns every object here. The pointers are good only as long as that scene lives, and
// they are not cleared when an object is destroyed.
struct Home {
    GameManger* gm = nullptr;
    PlayerController* hero = nullptr;
    UserData* user = nullptr;
    std::vector<GameObject*> pads, buildings, anchors, backLogs;
    GameObject *wall = nullptr, *wall1 = nullptr, *wall2 = nullptr;
    GameObject *guide = nullptr, *mainScene = nullptr, *treeAds = nullptr, *gif = nullptr;

    // Builds the scene; wake-ups run when the build ends, as for a loaded scene.
    explicit Home(eng::Scene& scene, bool barriersShown = false, bool withHero = true) {
        // Stays open to the end of the constructor, so the manager's fields are all filled in
        // before any wake-up reads them.
        eng::Scene::BuildScope build(scene);
        user = scene.createObject("UserData")->addComponent<UserData>();
        auto hidden = [&](std::string name) {
            GameObject* g = scene.createObject(std::move(name));
            g->setActive(false);
            return g;
        };
        GameObject* root = scene.createObject("GameManger");
        gm = root->addComponent<GameManger>();
        for (int i = 0; i < 14; ++i) pads.push_back(hidden("pad" + std::to_string(i)));
        for (int i = 0; i < 8; ++i) buildings.push_back(hidden("building" + std::to_string(i)));
        // Same order as pads, so an index from shownPads() is also an index into Foundation;
        // buildings and Architecture match in the same way.
        for (auto* p : pads) gm->Foundation.push_back(p);
        for (auto* b : buildings) gm->Architecture.push_back(b);
        wall = hidden("LevelWall");
        wall1 = hidden("LevelWall_1");
        wall2 = hidden("LevelWall_2");
        // Overrides the hidden state from creation, so a test can start with the barriers up or
        // down.
        for (auto* w : {wall, wall1, wall2}) w->setActive(barriersShown);
        gm->LevelWall = wall;
        gm->LevelWall_1 = wall1;
        gm->LevelWall_2 = wall2;
        guide = hidden("Guide");
        mainScene = hidden("MainScene");
        treeAds = hidden("TreeVideoAdsObj");
        gif = hidden("GifObj");
        gm->Guide = guide;
        gm->MainScene = mainScene;
        gm->TreeVideoAdsObj = treeAds;
        gm->GifObj = gif;
        // This order fixes the index in anchors: 0 is TopLeftParent, 3 is lowerRightParent and 5
        // is MiddleRightParent.
        eng::Transform** slots[] = {&gm->TopLeftParent, &gm->LowerLeftParent, &gm->TopRightParent,
                                    &gm->lowerRightParent, &gm->MiddleLeftParent, &gm->MiddleRightParent};
        int i = 0;
        for (eng::Transform** slot : slots) {
            GameObject* a = scene.createObject("anchor" + std::to_string(i));
            // Each anchor has its own x, for example 30 for anchor 3, so a tower's position tells
            // which slot it was put in.
            a->transform().setPosition(eng::Vec3(10.0f * i, 0, -20));
            a->transform().setEulerAngles(eng::Vec3(0, 90, 0));
            anchors.push_back(a);
            *slot = &a->transform();
            ++i;
        }
        // Without a hero, hero stays null, backLogs stays empty and the manager's target list gets
        // no entry.
        if (withHero) {
            GameObject* h = scene.createObject("Player");
            h->setTag("Player");
            hero = h->addComponent<PlayerController>();
            for (int k = 0; k < 18; ++k) {
                GameObject* log = scene.createObject("log" + std::to_string(k), &h->transform());
                log->setActive(false);
                backLogs.push_back(log);
                // The hero's list and backLogs share one order, and the logs start hidden, so
                // shownBackLogs() is 0 until something shows them.
                hero->BackTree.push_back(log);
            }
            gm->mAttackTager.push_back(h);
        }
    }

    std::vector<int> shownPads() const { return shown(pads); }
    std::vector<int> shownBuildings() const { return shown(buildings); }
    int shownBackLogs() const {
        int n = 0;
        for (auto* l : backLogs) n += l->activeSelf();
        return n;
    }
    // Gives ascending indexes, for example {0, 3} when only the first and fourth are on. It looks
    // at the object's own flag and ignores whether a parent is hidden.
    static std::vector<int> shown(const std::vector<GameObject*>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
        installTestServices(net, analytics);
        registerTestPrefabs();
    }
    void TearDown() override {
        // The world goes before the store closes, so anything a component saves while being
        // destroyed still finds the store open.
        world.reset();
        eng::Prefs::instance().close();
    }
    // A new launch: a fresh scene over the same store, stepped through its start.
    Home& launch(bool barriersShown = false, bool withHero = true) {
        // Home's pointers go first, then the world they point into. The commit follows, so it
        // includes whatever the old world wrote on its way out, before the new scene reads the
        // store.
        home.reset();
        world.reset();
        eng::Prefs::instance().commit();
        world.emplace();
        home.emplace(world->scene(), barriersShown, withHero);
        world->step();
        // The reference holds until the next launch() or quit(), which destroys this Home.
        return *home;
    }
    // Quits the running game: the store is closed and reopened as on the next start.
    void quit() {
        home.reset();
        world.reset();
        eng::Prefs::instance().close();
        // A failed ASSERT leaves only quit(), not the test that called it.
        ASSERT_TRUE(eng::Prefs::instance().open(dir.path() / "prefs.db"));
    }
    std::vector<GameObject*> named(const std::string& name) {
        std::vector<GameObject*> out;
        // An object marked destroyed can still be in the scene's list, so it is filtered out here.
        for (auto& g : world->scene().objects())
            if (g->name() == name && !g->destroyed()) out.push_back(g.get());
        return out;
    }

    // Declared first and so destroyed last: the directory outlives everything that may use the
    // store in it.
    eng::test::TempDir dir;
    std::shared_ptr<ScriptedAdNetwork> net;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::optional<eng::test::TestWorld> world;
    std::optional<Home> home;
};

} // namespace flowtest
