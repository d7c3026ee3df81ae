#pragma once
// How wood and building components reach the rest of the game: the shared instances, the
// hero's attachment points, the sounds, objects that may be hidden. The hero's parts are read
// from his controller's fields; a hero model without such a field falls back to the child
// object of the same name, so pickups and sites work with either.
#include "game/core/Alive.h"
#include "game/flow/GameManger.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"

#include <string_view>

namespace Sylvark::links {

inline GameManger* gameManager() { return alive(GameManger::_instance); }
inline PlayerController* hero() { return alive(PlayerController::_instance); }

inline eng::Transform* childNamed(const eng::Component& c, std::string_view name) {
    return c.gameObject().transform().find(name);
}
inline eng::Transform* asTransform(eng::Transform* t) { return t; }
inline eng::Transform* asTransform(const eng::Handle<eng::GameObject>& g) { return g ? &g->transform() : nullptr; }

// The point flying pickups aim at.
template <class P> eng::Transform* head(P& p) {
    if constexpr (requires { p.head; }) {
        if (eng::Transform* t = asTransform(p.head)) return t;
    }
    return childNamed(p, "head");
}
// The point spent logs leave from.
template <class P> eng::Transform* consumePoint(P& p) {
    if constexpr (requires { p.ConsumeTree; }) {
        if (eng::Transform* t = asTransform(p.ConsumeTree)) return t;
    }
    return childNamed(p, "ConsumeTree");
}
template <class P> eng::ParticleSystem* cuttingEffect(P& p) {
    if constexpr (requires { p.CuttingEffect; }) {
        if (eng::ParticleSystem* e = rawOf(p.CuttingEffect)) return e;
    }
    if (GameManger* gm = gameManager())
        if (eng::ParticleSystem* e = gm->EffectTree.get()) return e;
    return nullptr;
}
template <class P> eng::Transform* armsSlot(P& p) {
    if constexpr (requires { p.Arms; }) {
        if (eng::Transform* t = asTransform(p.Arms)) return t;
    }
    return childNamed(p, "Arms");
}
template <class P> eng::Transform* shieldSlot(P& p) {
    if constexpr (requires { p.Shield; }) {
        if (eng::Transform* t = asTransform(p.Shield)) return t;
    }
    return childNamed(p, "Shield");
}
// The hero's weapon hit volume.
template <class P> eng::BoxCollider* weaponController(P& p) {
    if constexpr (requires { p.WeaponController; }) return rawOf(p.WeaponController);
    else return nullptr;
}
template <class P> void setWeaponController(P& p, eng::BoxCollider* box) {
    if constexpr (requires { p.WeaponController = box; }) p.WeaponController = box;
}

// Sounds; silent while no audio manager is in the scene.
inline void playChop() {
    if (auto* a = alive(AudioManager::_instance)) a->PlaysylvarkClick();
}
inline void playAttack() {
    if (auto* a = alive(AudioManager::_instance)) a->PlaylAttackClick();
}
inline void playButton() {
    if (auto* a = alive(AudioManager::_instance)) a->PlaylButtonClick();
}

// The first component of a type on any object, hidden ones included (panels wait hidden).
template <class T> T* findAnywhere(const eng::Scene& scene) {
    for (const auto& g : scene.objects())
        if (!g->destroyed())
            if (T* c = g->getComponent<T>()) return c;
    return nullptr;
}

inline void setShown(eng::GameObject* g, bool shown) {
    if (g) g->setActive(shown);
}
inline void setShown(const eng::Handle<eng::GameObject>& g, bool shown) { setShown(g.get(), shown); }

} // namespace Sylvark::links
