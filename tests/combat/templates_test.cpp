/*
 * Checks the building blocks the other combat tests rely on: the skeleton prefabs of each tier and
 * kind, and the arena that seats them. The first test walks through every tier and kind, confirms
 * the shared components and then those of the kind's own state machine, and gathers a fingerprint
 * of each one's looks. The second builds an arena and checks the order of the target list, the
 * pads and the spawn points, then spawns through it.
 */
#include "CombatFixture.h"

#include "game/monsters/BackBlowMonster.h"
#include "game/monsters/Blast.h"
#include "game/monsters/BlastMonster.h"
#include "game/monsters/Corpse.h"

#include "engine/physics/SphereCollider.h"

#include "engine/render/MeshRenderer.h"

#include <set>

using namespace combattest;

namespace {

class TemplatesTest : public CombatTest {};

TEST_F(TemplatesTest, TwelveSkeletonsShareTheMonsterPatternAndLookApart) {
    arena();
    // The size of the pose root tells tiers apart, the weapon's mesh kinds.
    std::set<std::pair<float, size_t>> looks;
    for (int tier = 1; tier <= 3; ++tier)
        for (int kind = 0; kind < content::monsters::kKinds; ++kind) {
            const std::string path = content::monsters::kulouPath(tier, kind);
            SCOPED_TRACE(path);
            ASSERT_TRUE(eng::Resources::exists(path));
            // Spaced three units apart by kind and tier, so that the skeletons do not stand inside
            // one another when frames run at the end.
            GameObject* m = skeleton(tier, kind, Vec3(static_cast<float>(kind * 3), 0, static_cast<float>(tier * 3)));
            EXPECT_EQ(m->tag(), "Enemy");
            ASSERT_NE(m->getComponent<Health>(), nullptr);
            EXPECT_EQ(m->getComponent<Health>()->type, 2.0f);
            // Only the blast kind carries type 3; the other kinds share 0.
            EXPECT_EQ(m->getComponent<Health>()->EnemyType, kind == content::monsters::kBlast ? 3.0f : 0.0f);
            EXPECT_TRUE(m->getComponent<Health>()->healthBar);
            EXPECT_NE(m->getComponent<eng::NavMeshAgent>(), nullptr);
            EXPECT_NE(m->getComponent<eng::NavMeshObstacle>(), nullptr);
            EXPECT_NE(m->getComponent<eng::Rigidbody>(), nullptr);
            auto* anim = m->getComponent<eng::Animator>();
            ASSERT_NE(anim, nullptr);
            // Parameters are looked up by name, so renaming one in a controller would fail here.
            for (const char* p : {"Idle", "Run", "Attack", "Death"}) EXPECT_NE(anim->controller()->parameter(p), nullptr) << p;
            // The long-range kind holds its weapon in the left arm, the others in the right. The
            // node's mesh also feeds the fingerprint below.
            eng::Transform* weapon = m->transform().find(kind == content::monsters::kLongRange ? "Body/ArmL/Weapon" : "Body/ArmR/Weapon");
            ASSERT_NE(weapon, nullptr);
            // Each kind carries its own state machine.
            if (kind == content::monsters::kBlast) {
                auto* bomber = m->getComponent<BlastMonster>();
                ASSERT_NE(bomber, nullptr);
                ASSERT_TRUE(bomber->Bomb);
                EXPECT_EQ(bomber->Bomb->transform().parent(), weapon) << "the bomb in its hand glows";
                EXPECT_NE(bomber->Bomb->getComponent<eng::MeshRenderer>(), nullptr);
                ASSERT_TRUE(bomber->AttackBox);
                // The blast volume and its effect must exist from the start but stay off, so that
                // a skeleton that has not yet attacked neither hurts nor shows an explosion.
                EXPECT_FALSE(bomber->AttackBox->enabled());
                EXPECT_NE(bomber->AttackBox->getComponent<Blast>(), nullptr);
                ASSERT_TRUE(bomber->AttackEffects);
                EXPECT_FALSE(bomber->AttackEffects->activeSelf());
            } else if (kind == content::monsters::kBackStab) {
                EXPECT_NE(m->getComponent<BackBlowMonster>(), nullptr);
                EXPECT_NE(anim->controller()->parameter("Setalth"), nullptr);
            } else {
                // Melee and long range share the Corpse state machine and differ by its Type,
                // which is nonzero only for long range.
                auto* corpse = m->getComponent<Corpse>();
                ASSERT_NE(corpse, nullptr);
                EXPECT_EQ(corpse->Type != 0, kind == content::monsters::kLongRange);
                EXPECT_NE(corpse->LaunchPoint, nullptr);
            }
            const auto* mesh = weapon->gameObject().getComponent<eng::MeshRenderer>()->mesh().get();
            // Body scale tells tiers apart and vertex count tells kinds apart. A set drops
            // duplicates, so 3 tiers times 4 kinds reach 12 entries only if no two pairs match.
            looks.insert({m->transform().find("Body")->localScale().x, mesh->vertices.size()});
        }
    EXPECT_EQ(looks.size(), 12u) << "every tier and kind has its own size and weapon";
    step(3);  // they wake, start and stand on the mesh without complaint
    EXPECT_FALSE(eng::Log::contains("not on the navigation mesh"));
}

TEST_F(TemplatesTest, ArenaPutsTheHeroFirstAndGivesSpawnPointsAndPads) {
    // The tower is registered before the arena exists, so finding the hero at index 0 shows that
    // he is put in front rather than appended.
    GameObject* tower = post("ArrowTower", Vec3(3, 0, 3));
    content::arena::Arena& ar = arena(true, 6);
    ASSERT_NE(ar.hero, nullptr);
    ASSERT_EQ(gm->mAttackTager.size(), 2u);
    EXPECT_EQ(gm->mAttackTager[0].get(), ar.hero);
    EXPECT_EQ(gm->mAttackTager[1].get(), tower);
    EXPECT_EQ(ar.pads.size(), 6u);
    EXPECT_EQ(ar.spawnPoints.size(), 3u);
    EXPECT_EQ(ar.ground->tag(), "Ground");
    Vec3 onMesh;
    // Each seat must lie within half a unit of the navigation mesh, or a skeleton spawned there
    // could not find its way.
    for (eng::Transform* seat : ar.spawnPoints) EXPECT_TRUE(eng::NavMesh::of(scene()).samplePosition(seat->position(), onMesh, 0.5f));
    // Spawning parents the skeleton to the chosen seat and appends it to the manager's enemy list.
    GameObject* m = content::arena::spawn(scene(), ar, content::monsters::kulouPath(2, 0), 1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->transform().parent(), ar.spawnPoints[1]);
    EXPECT_EQ(gm->mEnemyList.back().get(), m);
    // Three seats give indices 0 to 2, so index 3 is refused with a null result.
    EXPECT_EQ(content::arena::spawn(scene(), ar, content::monsters::kulouPath(2, 0), 3), nullptr);
}

} // namespace
