/*
 * Turns the running scene into one Sight value for the bot to decide on. look() starts from a
 * fresh Sight, so the defaults stand wherever the scene lacks something, and fills it from the
 * hero, the camera, the counters and scans by component type. The level flag is read before towers
 * and projectiles are counted, because that count depends on it. The lookup methods search the
 * finished lists and return pointers into them, which hold only while that Sight lives and its
 * lists are unchanged.
 */
#include "app/autoplay/Sight.h"

#include "game/building/Blacksmith.h"
#include "game/building/BuildController.h"
#include "game/building/Foundation.h"
#include "game/building/GuideTrail.h"
#include "game/building/Hospital.h"
#include "game/building/KeepCollider.h"
#include "game/building/Shop.h"
#include "game/building/TowerCollege.h"
#include "game/core/PlayeData.h"
#include "game/defence/ArcherArrow.h"
#include "game/defence/Tower.h"
#include "game/defence/Trajectory.h"
#include "game/flow/GameManger.h"
#include "game/flow/Portal.h"
#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/BlastMonster.h"
#include "game/monsters/Corpse.h"
#include "game/player/EquipmentModel.h"
#include "game/player/HpProp.h"
#include "game/player/Health.h"
#include "game/player/PlayerController.h"
#include "game/wood/GetTree.h"
#include "game/wood/LoggingField.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <cstdlib>

namespace autoplay {
namespace {

// Every visible text under `t`, in tree order.
void gatherTexts(const eng::Transform& t, std::string& out) {
    const eng::GameObject& g = t.gameObject();
    // An inactive object ends the descent, so a hidden panel adds none of its children's texts.
    if (!g.activeInHierarchy()) return;
    if (auto* text = g.getComponent<eng::ui::Text>(); text && !text->text.empty()) {
        // The space goes in front of a text, and just when something precedes it: "Buy" and "50"
        // under one button become "Buy 50".
        if (!out.empty()) out += ' ';
        out += text->text;
    }
    for (int i = 0; i < t.childCount(); ++i) gatherTexts(*t.child(i), out);
}

void lookAtButtons(const eng::Scene& scene, Sight& s) {
    scene.forEachObjectOfType<eng::ui::Button>([&](eng::ui::Button* b) {
        eng::GameObject& g = b->gameObject();
        eng::ui::UiFrame frame;
        if (!eng::ui::UiSystem::frameOf(g, frame)) return;
        ScreenButton sb;
        gatherTexts(g.transform(), sb.label);
        // The parent's subtree contains the button itself, so the context repeats the label among
        // its siblings' texts; without a parent it stays empty.
        if (const eng::Transform* parent = g.transform().parent()) gatherTexts(*parent, sb.context);
        // The midpoint is taken in the frame's own coordinates and converted afterwards: corners
        // (0, 0) and (100, 40) give (50, 20) before toScreenPoint.
        sb.centre = frame.toScreenPoint((frame.rectMin + frame.rectMax) * 0.5f);
        // A disabled button is still listed: Novice::answerScreen waits on it instead of walking
        // on under the card.
        sb.interactable = b->interactable;
        s.buttons.push_back(std::move(sb));
    });
}

template <class T> void addBuildings(const eng::Scene& scene, Sight& s, Place p) {
    scene.forEachObjectOfType<T>([&](T* t) { s.buildings.push_back({p, t->transform().position()}); });
}

// The first matching component decides the kind, so a bomber that also has a Corpse stays a
// Bomber. onScreen keeps its default until look() settles it.
Monster monsterOf(eng::GameObject& g) {
    Monster m;
    m.position = g.transform().position();
    if (auto* b = g.getComponent<Sylvark::BlastMonster>()) {
        // Both colour limits are needed: white (1, 1, 1) passes the red one and fails on green,
        // while (1, 0.1, 0.1) counts as lit. Without a renderer the bomb stays unlit.
        m.kind = Monster::Kind::Bomber;
        // The fuse turns the bomb red.
        if (eng::MeshRenderer* r = b->_renderer.get()) m.lit = r->material().color.x > 0.9f && r->material().color.y < 0.3f;
    } else if (g.getComponent<Sylvark::BackBlowMonster>()) {
        m.kind = Monster::Kind::BackStab;
    } else if (auto* c = g.getComponent<Sylvark::Corpse>(); c && c->Type != 0) {
        m.kind = Monster::Kind::Ranged;
    }
    return m;
}

} // namespace

// Matches part of a label, case included: "Buy" finds "Buy 50" but not "buy". The earliest match
// in the list wins; null means none.
const ScreenButton* Sight::button(std::string_view text, std::string_view within) const {
    for (const auto& b : buttons)
        if (b.label.find(text) != std::string::npos && (within.empty() || b.context.find(within) != std::string::npos))
            return &b;
    return nullptr;
}

const Sight::Gate* Sight::portal(int type) const {
    for (const auto& g : portals)
        if (g.type == type) return &g;
    return nullptr;
}

const Building* Sight::building(Place p) const {
    for (const auto& b : buildings)
        if (b.place == p) return &b;
    return nullptr;
}

Sight look(const eng::Scene& scene) {
    Sight s;
    s.frozen = eng::Time::timeScale() == 0.0f;
    // The hero's object may be destroyed while the instance is still set, hence the second test.
    // If either fails, hero stays at the origin, so readers must check heroPresent first.
    if (Sylvark::PlayerController* hero = Sylvark::PlayerController::_instance.get();
        hero && !hero->gameObject().destroyed()) {
        s.heroPresent = true;
        s.hero = hero->transform().position();
        if (auto* h = hero->gameObject().getComponent<Sylvark::Health>()) {
            s.heroHp = h->Hp;
            s.heroMaxHp = h->MaxHp;
        }
    }
    if (eng::Camera* cam = eng::Camera::mainOf(scene)) {
        const eng::Quat r = cam->transform().rotation();
        const eng::Vec3 right = r * eng::Vec3(1.0f, 0.0f, 0.0f), up = r * eng::Vec3(0.0f, 0.0f, 1.0f);
        // Dropping y shortens the vector: with the camera pitched 60 degrees down, stickUp is 0.5
        // long. stickFor takes both as they are; looking straight down, where stickUp vanishes, it
        // falls back on the plain direction.
        s.stickRight = eng::Vec2(right.x, right.z);
        s.stickUp = eng::Vec2(up.x, up.z);
    }
    // The HUD's counters.
    s.logs = Sylvark::PlayeData::GetTree();
    s.gold = Sylvark::PlayeData::GetGold();
    s.stage = Sylvark::PlayeData::GetBuildStage();
    s.keepLevel = Sylvark::PlayeData::GetMainBasel();
    s.level = Sylvark::PlayeData::GetLevel();
    if (Sylvark::GameManger* gm = Sylvark::GameManger::_instance.get()) {
        s.inLevel = gm->IsCopy;
        s.levelLogs = gm->CopyTreeNum;
    }
    scene.forEachObjectOfType<Sylvark::Portal>([&](Sylvark::Portal* p) {
        const eng::Vec3 f = p->transform().rotation() * eng::Vec3(0.0f, 0.0f, 1.0f);
        // A gate facing straight up or down has no ground direction, and normalising a zero vector
        // would divide by zero, so it gets (0, 1).
        const eng::Vec2 through(f.x, f.z);
        s.portals.push_back({p->Type, p->transform().position(),
                             glm::length(through) > 1e-4f ? glm::normalize(through) : eng::Vec2(0.0f, 1.0f)});
    });
    scene.forEachObjectOfType<Sylvark::HpProp>([&](Sylvark::HpProp* l) { s.lifes.push_back(l->transform().position()); });

    scene.forEachObjectOfType<Sylvark::Tree>([&](Sylvark::Tree* t) {
        if (!t->IsRefresh && t->CanChop()) s.trees.push_back(t->transform().position());
    });
    scene.forEachObjectOfType<Sylvark::GetTree>([&](Sylvark::GetTree* p) { s.pieces.push_back(p->transform().position()); });
    scene.forEachObjectOfType<Sylvark::EquipmentModel>([&](Sylvark::EquipmentModel* e) {
        if (!e->Isinitialization) s.forged.push_back(e->transform().position());
    });
    scene.forEachObjectOfType<Sylvark::Foundation>([&](Sylvark::Foundation* f) {
        Pad pad{f->transform().position(), f->Type, f->IsBartizanBase, 0};
        // atoi reads leading digits and stops: "12/30" gives 12, and a text that starts with no
        // number gives 0, the same as a pad without a label.
        if (f->NumTxt) pad.logsNeeded = std::atoi(f->NumTxt->text().c_str());
        s.pads.push_back(pad);
    });
    scene.forEachObjectOfType<Sylvark::BuildController>([&](Sylvark::BuildController* b) {
        if (!b->IsBuild) s.sites.push_back(b->transform().position());
    });
    addBuildings<Sylvark::KeepCollider>(scene, s, Place::Keep);
    addBuildings<Sylvark::Shop>(scene, s, Place::Shop);
    addBuildings<Sylvark::Blacksmith>(scene, s, Place::Blacksmith);
    addBuildings<Sylvark::Hospital>(scene, s, Place::Hospital);
    addBuildings<Sylvark::TowerCollege>(scene, s, Place::College);
    scene.forEachObjectOfType<Sylvark::LoggingField>([&](Sylvark::LoggingField* y) {
        s.buildings.push_back({y->Type == 1 ? Place::SmallYard : Place::Yard, y->transform().position()});
    });
    eng::Camera* view = eng::Camera::mainOf(scene);
    for (const char* tag : {"Enemy", "Enemy_1"})
        for (eng::GameObject* m : scene.findGameObjectsWithTag(tag)) {
            // Comes before the health test because that test needs lit: a bomber at 0 health is
            // kept as long as it glows.
            Monster seen = monsterOf(*m);
            // A fallen skeleton is a body, not a foe (one felled by another's blast lies there for
            // the rest of the level), unless it is a bomber whose fuse still burns.
            if (auto* h = m->getComponent<Sylvark::Health>(); h && h->Hp <= 0.0f && !seen.lit) continue;
            // With no main camera onScreen stays true, so each monster counts as seen.
            if (view) {
                const eng::Vec3 p = view->worldToScreenPoint(seen.position);
                const glm::ivec2 size = eng::Input::instance().screenSize();
                // z must be positive, since a point behind the camera can project inside the
                // screen bounds. The test uses the monster's origin, and one outside is still
                // listed, with onScreen false.
                seen.onScreen = p.z > 0.0f && p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(size.x) &&
                                p.y <= static_cast<float>(size.y);
            }
            s.monsters.push_back(seen);
        }
    if (auto* guide = scene.findObjectOfType<Sylvark::GuideTrail>()) {
        eng::Vec3 goal;
        // goal is read just when Goal() returns true. If neither it nor an active glow gives a
        // place, pointedAt stays empty and Novice::chop goes by the nearest tree.
        if (guide->Goal(goal)) s.pointedAt = goal;
        else if (guide->PadGlow && guide->PadGlow->activeInHierarchy()) s.pointedAt = guide->PadGlow->transform().position();
    }
    if (s.inLevel) {  // only the level reports count them
        scene.forEachObjectOfType<Sylvark::Tower>([&](Sylvark::Tower*) { ++s.towers; });
        scene.forEachObjectOfType<Sylvark::ArcherArrow>([&](Sylvark::ArcherArrow*) { ++s.projectiles; });
        scene.forEachObjectOfType<Sylvark::Trajectory>([&](Sylvark::Trajectory*) { ++s.projectiles; });
    }
    lookAtButtons(scene, s);
    return s;
}

} // namespace autoplay
