/*
 * Puts single tier 1 monsters into a test scene and hands back the components that tests drive and
 * read. Both builders go through one loader, which asks for the prefab by kind. Failure travels up
 * as null: a missing prefab or component gives null pointers and no failed assertion, so callers
 * must check before they dereference.
 */
#pragma once
// The shipped templates of the two kinds: kulou4 (back-stab, tier 1) and kulou3 (bomb
// carrier, tier 1), placed in the small world.
#include "MonsterFixture.h"

#include "content/prefabs/monsters/MonsterPrefabs.h"

#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/Blast.h"
#include "game/monsters/BlastMonster.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace monstertest {

inline GameObject* fromTemplate(eng::Scene& s, int kind, Vec3 at) {
    eng::Prefab p = eng::Resources::load(content::monsters::kulouPath(1, kind));
    if (!p) return nullptr;
    GameObject* g = s.instantiate(p, at, eng::Quat(1, 0, 0, 0));
    return g;
}

inline BackBlowMonster* backStab(eng::Scene& s, Vec3 at) {
    GameObject* g = fromTemplate(s, content::monsters::kBackStab, at);
    return g ? g->getComponent<BackBlowMonster>() : nullptr;
}

struct Bomber {
    BlastMonster* monster = nullptr;
    Blast* blast = nullptr;
    eng::MeshRenderer* bomb = nullptr;
    GameObject* effects = nullptr;
};

inline Bomber bomber(eng::Scene& s, Vec3 at) {
    Bomber b;
    GameObject* g = fromTemplate(s, content::monsters::kBlast, at);
    if (!g) return b;
    b.monster = g->getComponent<BlastMonster>();
    if (!b.monster) return b;
    // The Blast sits on the object that owns the attack volume, so it is found through AttackBox,
    // not on the monster.
    if (eng::SphereCollider* box = b.monster->AttackBox.get()) b.blast = box->getComponent<Blast>();
    if (GameObject* bomb = b.monster->Bomb.get()) b.bomb = bomb->getComponentInChildren<eng::MeshRenderer>(true);
    b.effects = b.monster->AttackEffects.get();
    return b;
}

} // namespace monstertest
