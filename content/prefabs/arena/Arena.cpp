/*
 * Lays out a fighting ground in a scene and enters its fighters in the shared game manager's
 * lists. build() puts the ground, pads and spawn seats under one root, and spawn() later uses the
 * seats stored in the returned Arena. Both look up the GameManger instance at the time of the
 * call, so where standAlone() supplies that instance it has to run first, or the hero and monsters
 * are created but not listed.
 */
#include "content/prefabs/arena/Arena.h"

#include "content/prefabs/monsters/MonsterPrefabs.h"
#include "content/prefabs/player/PlayerPrefabs.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"

#include "game/core/Alive.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <string>

namespace content::arena {

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

GameObject* ground(eng::Scene& s, eng::Transform* parent, float size) {
    auto mesh = std::make_shared<Mesh>();
    // The box is centred half a unit down so that its top lies at y = 0. The collider below
    // repeats this size and offset, so change them together.
    mesh->append(Mesh::box(Vec3(size, 1.0f, size)), glm::translate(eng::Mat4(1.0f), Vec3(0, -0.5f, 0)), palette::grass * 0.95f);
    // A trodden ring where the fighting happens.
    mesh->append(Mesh::cylinder(0.5f, 2.0f, 24), glm::scale(glm::translate(eng::Mat4(1.0f), Vec3(0, 0.01f, 0)), Vec3(size * 0.45f, 0.01f, size * 0.45f)),
                 palette::dirt);
    GameObject* g = meshObject(s, "Ground", parent, mesh);
    g->setTag("Ground");
    g->addComponent<eng::BoxCollider>(Vec3(size, 1.0f, size), Vec3(0, -0.5f, 0))->setNavRole(eng::NavRole::Walkable);
    return g;
}

GameObject* pad(eng::Scene& s, eng::Transform* parent, int i, const Vec3& at) {
    // Built on the first call and shared by all pads. The darker octagon is turned by half a 45
    // degree segment, and its top at 0.14 clears the 0.12 of the lower one.
    static const auto mesh = merge({
        {Mesh::cylinder(1.2f, 0.12f, 8), Vec3(0, 0.06f, 0), Vec3(0), Vec3(1), palette::stone},
        {Mesh::cylinder(0.95f, 0.14f, 8), Vec3(0, 0.07f, 0), Vec3(0, 22.5f, 0), Vec3(1), palette::stoneDark},
    });
    GameObject* g = meshObject(s, ("Pad" + std::to_string(i)).c_str(), parent, mesh, at);
    g->setTag("Foundation");
    return g;
}

} // namespace

Arena build(eng::Scene& s, const Settings& st, eng::Transform* parent) {
    content::monsters::preparePhysics(s);
    Arena a;
    a.root = s.createObject("Arena", parent);
    a.root->transform().setLocalPosition(st.origin);
    eng::Transform* rt = &a.root->transform();
    a.ground = ground(s, rt, st.size);

    GameObject* pads = s.createObject("Pads", rt);
    for (int i = 0; i < st.pads; ++i) {
        // Four pads stand at 45, 135, 225 and 315 degrees; at radius 6 the first is near (4.24, 0,
        // 4.24).
        const float ang = (45.0f + 360.0f * static_cast<float>(i) / static_cast<float>(st.pads)) * eng::kDeg2Rad;
        a.pads.push_back(&pad(s, &pads->transform(), i, Vec3(st.padRadius * std::sin(ang), 0, st.padRadius * std::cos(ang)))->transform());
    }
    GameObject* spawns = s.createObject("Spawns", rt);
    const float edge = st.size * 0.5f - 3.0f;
    for (int i = 0; i < st.spawnPoints; ++i) {
        // Spreads t evenly from -1 to 1, with a lone seat at 0 because the formula would give 0 /
        // 0. At size 48 edge is 21, so three seats get x = -12.6, 0 and 12.6.
        const float t = st.spawnPoints == 1 ? 0.0f : -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(st.spawnPoints - 1);
        GameObject* seat = s.createObject("Spawn" + std::to_string(i), &spawns->transform());
        seat->transform().setLocalPosition(Vec3(t * edge * 0.6f, 0, edge));
        seat->transform().setLocalEulerAngles(Vec3(0, 180, 0));
        a.spawnPoints.push_back(&seat->transform());
    }

    buildCoinAnimation(s, rt);

    if (st.hero && eng::Resources::exists("Player")) {
        // The hero is not parented to the root, so he is placed in world space and does not follow
        // if the arena is moved later.
        a.hero = s.instantiate(eng::Resources::load("Player"));
        if (a.hero) a.hero->transform().setPosition(rt->position());
    }
    if (a.hero)
        if (Sylvark::GameManger* gm = Sylvark::alive(Sylvark::GameManger::_instance))
            gm->mAttackTager.insert(gm->mAttackTager.begin(), a.hero);
    return a;
}

bool buildNavigation(eng::Scene& s) { return eng::NavMesh::build(s); }

StandAlone standAlone(eng::Scene& s) {
    StandAlone out;
    GameObject* managers = s.createObject("Managers");
    managers->setActive(false);
    out.gm = managers->addComponent<Sylvark::GameManger>();
    Sylvark::GameManger::_instance = out.gm;
    out.user = s.createObject("UserData")->addComponent<Sylvark::UserData>();
    Sylvark::UserData::_instance = out.user;
    return out;
}

GameObject* spawn(eng::Scene& s, const Arena& a, std::string_view path, int seat) {
    // The seat range is checked here because the index below is unchecked.
    if (seat < 0 || seat >= static_cast<int>(a.spawnPoints.size()) || !eng::Resources::exists(path)) return nullptr;
    GameObject* m = s.instantiate(eng::Resources::load(path), a.spawnPoints[static_cast<size_t>(seat)]);
    if (!m) return nullptr;
    // Drops any offset stored in the prefab, so the monster stands exactly on its seat.
    m->transform().setLocalPosition(Vec3(0.0f));
    if (Sylvark::GameManger* gm = Sylvark::alive(Sylvark::GameManger::_instance)) gm->mEnemyList.push_back(m);
    return m;
}

} // namespace content::arena
