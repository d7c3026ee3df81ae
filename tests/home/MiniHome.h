/*
 * Assembles a small home by hand in a scene the caller supplies, wiring the components' public
 * fields directly instead of loading a prefab. The constructor does all the work inside one
 * BuildScope; afterwards tests reach the objects through the members. These are plain pointers
 * that the struct never releases, so it must not be used after the scene is gone.
 */
#pragma once
// The smallest home that wood and building components run in: the game manager with its
// pickup and screen parents, the counters, the interface manager with the guide panel, and a hero (a body that holds still unless moved,
// 18 back logs, head and spend points).
#include "tests/home/HomeTestKit.h"

#include "game/flow/GuidePanel.h"
#include "game/flow/UIManger.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace hometest {

struct MiniHome {
    Sylvark::GameManger* gm = nullptr;
    Sylvark::UserData* user = nullptr;
    Sylvark::PlayerController* hero = nullptr;
    eng::GameObject* heroObj = nullptr;
    // The same objects, in the same order, as hero->BackTree.
    std::vector<eng::GameObject*> backLogs;
    // The same objects as gm->Foundation, so pads[i] is the pad that index i selects there.
    std::vector<eng::GameObject*> pads;
    Sylvark::GuidePanel* guide = nullptr;
    Sylvark::UIManger* ui = nullptr;  // holds the guide panel; tests add the panels they need

    explicit MiniHome(eng::Scene& s, int padCount = 14) {
        eng::Scene::BuildScope build(s);
        user = s.createObject("UserData")->addComponent<Sylvark::UserData>();
        eng::GameObject* root = s.createObject("GameManger");
        gm = root->addComponent<Sylvark::GameManger>();
        gm->TreesylvarkPar = &s.createObject("TreesylvarkPar")->transform();
        gm->TreesylvarkPar->setPosition(eng::Vec3(0, 2.35f, 0));
        gm->ProcessPar = &s.createObject("ProcessPar")->transform();
        // Each object starts inactive and is matched to its manager field by name; a name added
        // here needs its own line below, or it is wired to nothing.
        for (const char* n : {"MainScene", "Guide", "TreeVideoAdsObj", "LevelWall", "LevelWall_1", "LevelWall_2"}) {
            eng::GameObject* g = s.createObject(n);
            g->setActive(false);
            if (std::string(n) == "MainScene") gm->MainScene = g;
            if (std::string(n) == "Guide") gm->Guide = g;
            if (std::string(n) == "TreeVideoAdsObj") gm->TreeVideoAdsObj = g;
            if (std::string(n) == "LevelWall") gm->LevelWall = g;
            if (std::string(n) == "LevelWall_1") gm->LevelWall_1 = g;
            if (std::string(n) == "LevelWall_2") gm->LevelWall_2 = g;
        }
        for (int i = 0; i < padCount; ++i) {
            eng::GameObject* p = s.createObject("pad" + std::to_string(i));
            p->setActive(false);
            pads.push_back(p);
            gm->Foundation.push_back(p);
        }
        eng::GameObject* panel = s.createObject("GuideTipsPanel");
        guide = panel->addComponent<Sylvark::GuidePanel>();
        for (int i = 0; i < 7; ++i) {
            // Index 3 is named "Hospital", so no "page3" exists. The pages are children of a panel
            // left active, so activating a page is enough to show it.
            eng::GameObject* page = s.createObject(i == 3 ? "Hospital" : "page" + std::to_string(i), &panel->transform());
            page->setActive(false);
            guide->GuideUi.push_back(page);
        }
        ui = s.createObject("UIManger")->addComponent<Sylvark::UIManger>();
        ui->GuideTipsPanel = panel;

        heroObj = s.createObject("Player");
        heroObj->setTag("Player");
        heroObj->transform().setPosition(eng::Vec3(0, 0, -30));
        auto* body = heroObj->addComponent<eng::Rigidbody>();
        body->setUseGravity(false);
        // Freezing everything keeps him where a test puts him. To walk him into something,
        // pressInto() loosens this to FreezeRotation and restores it afterwards.
        body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
        // Centred 0.9 up with a height of 1.8, the capsule runs from his feet at 0 to 1.8, just
        // above the head point at 1.7.
        heroObj->addComponent<eng::CapsuleCollider>(0.4f, 1.8f, eng::CapsuleCollider::Axis::Y, eng::Vec3(0, 0.9f, 0));
        hero = heroObj->addComponent<Sylvark::PlayerController>();
        eng::GameObject* head = s.createObject("head", &heroObj->transform());
        head->transform().setLocalPosition(eng::Vec3(0, 1.7f, 0));
        hero->head = &head->transform();
        eng::GameObject* consume = s.createObject("ConsumeTree", &heroObj->transform());
        consume->transform().setLocalPosition(eng::Vec3(0, 1.2f, -0.4f));
        hero->ConsumeTree = &consume->transform();
        for (int i = 0; i < 18; ++i) {
            eng::GameObject* log = s.createObject("back" + std::to_string(i), &heroObj->transform());
            log->setActive(false);
            backLogs.push_back(log);
            hero->BackTree.push_back(log);
        }
        gm->mAttackTager.push_back(heroObj);
    }

    // Writes the transform directly, so he jumps to the place even while the body is frozen.
    void moveHero(const eng::Vec3& p) { heroObj->transform().setPosition(p); }
    // Adds each log's own active flag as 0 or 1, so the result runs from 0 to 18 whether or not
    // the hero himself is active.
    int litBackLogs() const {
        int n = 0;
        for (auto* l : backLogs) n += l->activeSelf();
        return n;
    }
};

} // namespace hometest
