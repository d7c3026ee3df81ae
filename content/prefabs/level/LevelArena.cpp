// The thirty level arenas ("Sylvark/Level/Level1" … "Level30"): ashen ground unlike the home
// base, rock walls, three spawn seats (the ones the level's table row uses glow), tower pads,
// the wave-skip horn, exit portals and trees to gather logs from. The later the level, the
// darker the palette, the more pads and clutter and the fewer trees; three layout variants
// take turns by level number.
#include "content/prefabs/level/LevelContent.h"
#include "content/Content.h"

#include "content/prefabs/building/BuildingModels.h"
#include "content/prefabs/home/Scatter.h"
#include "content/prefabs/kit/Meshes.h"
#include "content/prefabs/kit/Palette.h"
#include "content/prefabs/wood/WoodModels.h"

#include "game/building/Foundation.h"
#include "game/config/DataAssets.h"
#include "game/config/SpawnGroups.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/Portal.h"
#include "game/monsters/FightPools.h"
#include "game/presentation/AdvanceTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace content::level {

// Gives 4 pads up to level 10, 6 up to level 20 and 8 after that. Both the pools' pad count and
// the loop that builds the pads read it, so they agree; kPads needs at least 8 entries.
int padCount(int level) { return level <= 10 ? 4 : level <= 20 ? 6 : 8; }

namespace {

using eng::GameObject;
using eng::Mesh;
using eng::Vec3;

// The colours of one level: ground for the slab, ash for the paths on it, two rock shades, and
// glow for flames, used seats and the title.
struct Tone {
    eng::Color ground, ash, rock, rockDark, glow;
};

// Dusk grey-green, then rust, then violet night.
Tone toneOf(int level) {
    // The steps fall after levels 10 and 20, the same as in padCount.
    if (level <= 10) return {eng::rgb(0x6E6A58), eng::rgb(0x857D66), eng::rgb(0x8A8276), eng::rgb(0x5E574E), eng::rgb(0xE8A23A)};
    if (level <= 20) return {eng::rgb(0x6B5044), eng::rgb(0x80604F), eng::rgb(0x8B6E5E), eng::rgb(0x5A4237), eng::rgb(0xF06A2C)};
    return {eng::rgb(0x4B4356), eng::rgb(0x5E5468), eng::rgb(0x6E6577), eng::rgb(0x3E3747), eng::rgb(0xB070F0)};
}

// The arena runs from x -40 to 40 and z -30 to 40, so its middle is at z 5, not 0. The ground and
// the walls both derive from these values.
constexpr float kHalfWidth = 40.0f;
constexpr float kBack = -30.0f, kFront = 40.0f;

GameObject* ground(eng::Scene& s, eng::Transform* parent, const Tone& tone) {
    const float depth = kFront - kBack, midZ = (kFront + kBack) * 0.5f;
    // The slab is 104 by 94, reaching 12 past the wall line on each side, and its top lies at y 0.
    // The clearing's top is at 0.04 and the paths' at 0.05, so overlapping faces don't flicker.
    // The two cross paths overlap from x -3 to 3 at equal height, which doesn't show because they
    // share a colour.
    auto mesh = merge({
        {Mesh::box(Vec3(2.0f * kHalfWidth + 24.0f, 1.0f, depth + 24.0f)), Vec3(0, -0.5f, midZ), Vec3(0), Vec3(1), tone.ground},
        {Mesh::box(Vec3(18.0f, 0.04f, 26.0f)), Vec3(0, 0.02f, -6.0f), Vec3(0), Vec3(1), tone.ash},
        {Mesh::box(Vec3(5.0f, 0.05f, 34.0f)), Vec3(0, 0.025f, 16.0f), Vec3(0), Vec3(1), tone.ash * 0.9f},
        {Mesh::box(Vec3(40.0f, 0.05f, 4.0f)), Vec3(-17.0f, 0.025f, 4.0f), Vec3(0), Vec3(1), tone.ash * 0.9f},
        {Mesh::box(Vec3(40.0f, 0.05f, 4.0f)), Vec3(17.0f, 0.025f, 4.0f), Vec3(0), Vec3(1), tone.ash * 0.9f},
    });
    GameObject* g = meshObject(s, "Ground", parent, mesh);
    g->setTag("Ground");
    // Repeats the size and centre of the slab, the first box of the mesh; change them together or
    // feet and ground no longer meet. The thin ash layers have no collider.
    g->addComponent<eng::BoxCollider>(Vec3(2.0f * kHalfWidth + 24.0f, 1.0f, depth + 24.0f), Vec3(0, -0.5f, midZ))
        ->setNavRole(eng::NavRole::Walkable);
    return g;
}

// Jagged rock walls around the arena, solid and blocking the navigation.
void walls(eng::Scene& s, eng::Transform* parent, const Tone& tone, Scatter& rnd) {
    GameObject* root = s.createObject("Walls", parent);
    auto m = std::make_shared<Mesh>();
    // Lays one wall from `from` to `to`: the rocks go into the shared mesh for looks, while a
    // single box of `size` does the blocking.
    auto side = [&](Vec3 from, Vec3 to, Vec3 size) {
        // One rock about every 3 units: 80 gives n = 26 and 27 rocks, 70 gives n = 23 and 24
        // rocks. A side must be at least 3 long, or n is 0 and the division below has no valid
        // result.
        const int n = static_cast<int>(glm::length(to - from) / 3.0f);
        for (int i = 0; i <= n; ++i) {
            const Vec3 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
            // The sphere is centred at 0.35 of h, so its foot is sunk in the ground and its top
            // stands at 1.35 h, from about 3.4 to 6.75. Widths of at least 1.8 each way from the
            // centre make neighbours overlap without gaps.
            const float h = rnd.range(2.5f, 5.0f);
            m->append(Mesh::sphere(1.0f, 6, 4),
                      glm::translate(eng::Mat4(1.0f), at + Vec3(0, h * 0.35f, 0)) *
                          glm::scale(eng::Mat4(1.0f), Vec3(rnd.range(1.8f, 2.6f), h, rnd.range(1.8f, 2.6f))),
                      i % 2 ? tone.rock : tone.rockDark);
        }
        GameObject* w = s.createObject("Side", &root->transform());
        // Halfway along the side and raised by 2, so the 4 high box stands on the ground.
        w->transform().setLocalPosition((from + to) * 0.5f + Vec3(0, 2.0f, 0));
        w->addComponent<eng::BoxCollider>(size)->setNavRole(eng::NavRole::Blocking);
    };
    const float depth = kFront - kBack;
    side(Vec3(-kHalfWidth, 0, kBack), Vec3(kHalfWidth, 0, kBack), Vec3(2.0f * kHalfWidth, 4.0f, 2.0f));
    side(Vec3(-kHalfWidth, 0, kFront), Vec3(kHalfWidth, 0, kFront), Vec3(2.0f * kHalfWidth, 4.0f, 2.0f));
    side(Vec3(-kHalfWidth, 0, kBack), Vec3(-kHalfWidth, 0, kFront), Vec3(2.0f, 4.0f, depth));
    side(Vec3(kHalfWidth, 0, kBack), Vec3(kHalfWidth, 0, kFront), Vec3(2.0f, 4.0f, depth));
    root->addComponent<eng::MeshRenderer>(m, eng::colors::white);
}

// Rocks that block the way, dead trees, bone piles and braziers; three arrangements, more of
// them in later levels.
void clutter(eng::Scene& s, eng::Transform* parent, const Tone& tone, int level, Scatter& rnd) {
    GameObject* root = s.createObject("Scenery", parent);
    static const Vec3 kRocks[3][6] = {
        {{-12, 0, 24}, {12, 0, 24}, {-24, 0, -14}, {24, 0, -14}, {-26, 0, 24}, {26, 0, 24}},
        {{-18, 0, 18}, {18, 0, 18}, {-6, 0, 26}, {6, 0, 26}, {-28, 0, -16}, {28, 0, -16}},
        {{-10, 0, 22}, {14, 0, 20}, {-22, 0, -12}, {20, 0, -16}, {-27, 0, 17}, {28, 0, 26}},
    };
    // Levels 1, 2, 3 take rows 0, 1, 2, and level 4 starts again at row 0.
    const int variant = (level - 1) % 3;
    // The integer division must come before the doubling: level 15 gives 14 / 10 = 1, so 4 rocks.
    // A row has six places, which covers levels up to 30.
    const int rocks = 2 + (level - 1) / 10 * 2;  // 2, 4, 6
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < rocks; ++i) {
        const Vec3 at = kRocks[variant][i];
        const Vec3 size(rnd.range(2.2f, 3.2f), rnd.range(1.6f, 2.6f), rnd.range(2.2f, 3.2f));
        m->append(Mesh::sphere(0.5f, 7, 4), glm::translate(eng::Mat4(1.0f), at + Vec3(0, size.y * 0.4f, 0)) * glm::scale(eng::Mat4(1.0f), size),
                  tone.rock);
        GameObject* block = s.createObject("Rock", &root->transform());
        block->transform().setLocalPosition(at + Vec3(0, 1.0f, 0));
        // The box is 0.8 of the rock's width and depth, so its sides lie within the widest part of
        // the rounded shape. It is 2 high whatever height was drawn.
        block->addComponent<eng::BoxCollider>(Vec3(size.x * 0.8f, 2.0f, size.z * 0.8f))->setNavRole(eng::NavRole::Blocking);
    }
    // Dead trees and bone piles along the edges (no colliders: they are scenery only).
    const int bones = 8 + level / 2;
    // From 8 pieces at level 1 to 23 at level 30. Every third one, starting with the first, is a
    // tree: level 1 gets 3 trees and 5 bone piles.
    for (int i = 0; i < bones; ++i) {
        const float a = rnd.range(0.0f, 6.283f);
        // A loose oval ring around the arena's middle at z 5. It reaches x 36 at most and z from
        // -25 to 35, so the pieces stay inside the walls.
        const Vec3 at(std::sin(a) * rnd.range(26.0f, 36.0f), 0, 5.0f + std::cos(a) * rnd.range(22.0f, 30.0f));
        if (i % 3 == 0) {
            const float h = rnd.range(2.5f, 4.0f);
            m->append(Mesh::cylinder(0.18f, h, 5), glm::translate(eng::Mat4(1.0f), at + Vec3(0, h * 0.5f, 0)), palette::bark * 0.6f);
            m->append(Mesh::cylinder(0.08f, 1.6f, 4),
                      glm::translate(eng::Mat4(1.0f), at + Vec3(0.5f, h * 0.75f, 0)) *
                          glm::rotate(eng::Mat4(1.0f), glm::radians(-50.0f), Vec3(0, 0, 1)),
                      palette::bark * 0.6f);
        } else {
            m->append(Mesh::sphere(0.35f, 6, 4), glm::translate(eng::Mat4(1.0f), at + Vec3(0, 0.25f, 0)), eng::rgb(0xE6DDC8));
            m->append(Mesh::box(Vec3(0.9f, 0.12f, 0.14f)),
                      glm::translate(eng::Mat4(1.0f), at + Vec3(0.3f, 0.08f, 0.3f)) *
                          glm::rotate(eng::Mat4(1.0f), glm::radians(rnd.range(0.0f, 180.0f)), Vec3(0, 1, 0)),
                      eng::rgb(0xD8CDB4));
        }
    }
    root->addComponent<eng::MeshRenderer>(m, eng::colors::white);
    // Braziers light the way from the start towards the first seat.
    auto brazier = merge({
        {Mesh::cylinder(0.12f, 1.4f, 6), Vec3(0, 0.7f, 0), Vec3(0), Vec3(1), palette::iron},
        {Mesh::cylinder(0.45f, 0.3f, 8), Vec3(0, 1.5f, 0), Vec3(0), Vec3(1), palette::iron},
    });
    auto flame = merge({{Mesh::cone(0.35f, 0.8f, 6), Vec3(0, 2.0f, 0), Vec3(0), Vec3(1), tone.glow}});
    // Six braziers share the two meshes.
    for (float x : {-9.5f, 9.5f})
        for (float z : {-16.0f, 2.0f, 20.0f}) {
            GameObject* b = meshObject(s, "Brazier", &root->transform(), brazier, Vec3(x, 0, z));
            GameObject* f = meshObject(s, "Flame", &b->transform(), flame);
            // Unlit applies to the whole material, so the flame is an object of its own; merged
            // into the brazier it would leave the iron unshaded too.
            f->getComponent<eng::MeshRenderer>()->material().unlit = true;
        }
}

// A grave gate the monsters come out of; the seat object itself is the spawn point.
GameObject* seat(eng::Scene& s, eng::Transform* parent, int index, bool used, const Tone& tone) {
    // Names and seat numbers start at 1, the index at 0.
    GameObject* g = s.createObject("Seat" + std::to_string(index + 1), parent);
    g->transform().setLocalPosition(kSeats[index]);
    // Faces the start, so the gate opens towards the hero.
    const Vec3 d = kHeroStart - kSeats[index];
    // x goes first because a yaw of 0 looks along +z: a start straight towards +x gives 90
    // degrees. The gate's parts sit at z -1.2, so they stand behind the spawn point as seen from
    // the start.
    g->transform().setLocalEulerAngles(Vec3(0, std::atan2(d.x, d.z) * eng::kRad2Deg, 0));
    // An unused seat is still built, but its rift is dark and shaded like the stone.
    const eng::Color glow = used ? tone.glow : tone.rockDark;
    auto gate = merge({
        {Mesh::cylinder(3.0f, 0.12f, 16), Vec3(0, 0.06f, 0), Vec3(0), Vec3(1), tone.rockDark},
        {Mesh::box(Vec3(0.8f, 3.6f, 0.8f)), Vec3(-1.9f, 1.8f, -1.2f), Vec3(0, 0, -4), Vec3(1), tone.rock},
        {Mesh::box(Vec3(0.8f, 3.4f, 0.8f)), Vec3(1.9f, 1.7f, -1.2f), Vec3(0, 0, 5), Vec3(1), tone.rock},
        {Mesh::box(Vec3(4.8f, 0.7f, 1.0f)), Vec3(0, 3.7f, -1.2f), Vec3(0), Vec3(1), tone.rockDark},
        {Mesh::sphere(0.45f, 8, 5), Vec3(0, 4.35f, -1.2f), Vec3(0), Vec3(1.2f, 1.0f, 1.0f), eng::rgb(0xE6DDC8)},
    });
    meshObject(s, "Gate", &g->transform(), gate);
    GameObject* rift = meshObject(s, "Rift", &g->transform(),
                                  merge({{Mesh::box(Vec3(3.0f, 3.2f, 0.1f)), Vec3(0, 1.7f, -1.2f), Vec3(0), Vec3(1), glow}}));
    rift->getComponent<eng::MeshRenderer>()->material().unlit = used;
    return g;
}

// The horn that calls the current wave early.
GameObject* advanceHorn(eng::Scene& s, eng::Transform* parent, const Tone& tone) {
    GameObject* g = s.createObject("AdvanceTips", parent);
    g->setLayer(kIgnoreRaysLayer);
    g->transform().setLocalPosition(kAdvanceTips);
    auto horn = merge({
        {Mesh::cylinder(1.3f, 0.2f, 12), Vec3(0, 0.1f, 0), Vec3(0), Vec3(1), tone.rockDark},
        {Mesh::cylinder(0.12f, 1.8f, 6), Vec3(0, 1.0f, 0), Vec3(0), Vec3(1), palette::plankDark},
        {Mesh::cone(0.35f, 1.3f, 8), Vec3(0.3f, 2.0f, 0), Vec3(0, 0, -80), Vec3(1), eng::rgb(0xE6DDC8)},
        {Mesh::box(Vec3(0.9f, 0.6f, 0.05f)), Vec3(-0.5f, 1.5f, 0), Vec3(0), Vec3(1), palette::roof},
    });
    meshObject(s, "Horn", &g->transform(), horn);
    // As wide as the base plate (radius 1.3, so 2.6 across) and a trigger rather than a solid
    // body.
    g->addComponent<eng::BoxCollider>(Vec3(2.6f, 2.0f, 2.6f), Vec3(0, 1.0f, 0))->setTrigger(true);
    g->addComponent<Sylvark::AdvanceTips>();
    return g;
}

// Without a table row only seat 1 counts as used. Otherwise one spawn group on this seat with a
// time above zero is enough; `g.time` is a pointer to the row's member that holds that group's
// time.
bool seatUsed(const Sylvark::Item* row, int seatNumber) {
    if (!row) return seatNumber == 1;
    for (const Sylvark::SpawnGroup& g : Sylvark::SpawnGroups())
        if (g.seat == seatNumber && row->*g.time > 0.0f) return true;
    return false;
}

// Builds the whole arena under one root. The LoadEnemyManager on that root collects what the run
// needs as it is made: the seats, the exit portals and the title text.
GameObject* buildLevel(eng::Scene& s, int level) {
    const Tone tone = toneOf(level);
    // Each level has a fixed seed of its own (level 1 gives 81 + 7919 = 8000), so its arena looks
    // the same on every visit.
    Scatter rnd{0x51u + static_cast<std::uint32_t>(level) * 7919u};
    GameObject* root = s.createObject("Level" + std::to_string(level));
    eng::Transform* rt = &root->transform();
    auto* run = root->addComponent<Sylvark::LoadEnemyManager>();
    run->Type = 1;
    auto* pools = root->addComponent<Sylvark::FightPools>();
    pools->Level = level;
    pools->Pads = padCount(level);

    ground(s, rt, tone);
    // Walls, clutter and trees draw from one sequence in this order. An added or removed draw, or
    // a swapped call, changes everything placed after it.
    walls(s, rt, tone, rnd);
    clutter(s, rt, tone, level, rnd);

    // The row stays null while the tables aren't loaded; seatUsed handles that, so the arena can
    // still be built.
    const Sylvark::Item* row = Sylvark::DataAssets::IsLoaded() ? Sylvark::DataAssets::LevelRecord(level) : nullptr;
    // Filled in seat order, so index 0 is Seat1.
    for (int i = 0; i < 3; ++i) run->BeWeird.emplace_back(seat(s, rt, i, seatUsed(row, i + 1), tone));

    // Tower pads: towers bought here with level logs go under the level's tower holder.
    GameObject* towers = s.createObject("Towers", rt);
    GameObject* pads = s.createObject("Foundations", rt);
    for (int i = 0; i < padCount(level); ++i) {
        GameObject* pad = buildPad(s, &pads->transform(), 0, kPads[i]);
        auto* f = pad->getComponent<Sylvark::Foundation>();
        f->ParentNode = &towers->transform();
        // The pad's label is optional, so it is tested before the text is replaced.
        if (eng::TextMesh* label = f->NumTxt.get()) label->setText("Tower");
    }

    GameObject* walls = s.createObject("WallSlots", rt);
    // Five slots 1.2 apart, centred on x 0: -2.4, -1.2, 0, 1.2 and 2.4.
    for (int i = 0; i < 5; ++i) buildWallSlot(s, &walls->transform(), Vec3(static_cast<float>(i - 2) * 1.2f, 0, kWallRowZ));

    // Trees to gather tower logs from, fewer in later levels.
    GameObject* forest = s.createObject("Trees", rt);
    // 10 trees up to level 10, then 8, then 6 from level 21.
    const int trees = 10 - (level - 1) / 10 * 2;
    for (int i = 0; i < trees; ++i) {
        // Each tree gets an equal slice of the circle and stays between 0.2 and 0.8 of it, so
        // neighbours are at least 0.4 of a slice apart: about 14 degrees with 10 trees.
        const float a = (static_cast<float>(i) + rnd.range(0.2f, 0.8f)) / static_cast<float>(trees) * 6.283f;
        const Vec3 at(std::sin(a) * rnd.range(23.0f, 29.0f), 0, -2.0f + std::cos(a) * rnd.range(18.0f, 22.0f));
        buildTree(s, &forest->transform(), i % 2 ? 1 : 2, at, rnd.range(0.0f, 360.0f), rnd.range(0.9f, 1.1f));
    }

    advanceHorn(s, rt, tone);
    GameObject* exits = s.createObject("Exits", rt);
    // The portal to the next level goes in first and the one back second; keep that order.
    run->WinExportl.emplace_back(buildExitPortal(s, &exits->transform(), Sylvark::Portal::kNextLevel, kExitPortals[0]));
    run->WinExportl.emplace_back(buildExitPortal(s, &exits->transform(), Sylvark::Portal::kReturn, kExitPortals[1]));

    GameObject* title = s.createObject("LevelTxt", rt);
    title->setLayer(kIgnoreRaysLayer);
    title->transform().setLocalPosition(Vec3(0, 4.5f, 2.0f));
    auto* text = title->addComponent<eng::TextMesh>();
    text->characterSize = 1.2f;
    text->color = tone.glow;
    // No text is set here; the run component gets the label to fill.
    run->LevelTxt = text;
    return root;
}

} // namespace

} // namespace content::level

// Builds nothing itself: each level's path gets a function that makes the arena when called.
void content::registerLevel(eng::ResourceRegistry& resources) {
    for (int level = 1; level <= Sylvark::Portal::kLastLevel; ++level)
        resources.registerPrefab(Sylvark::Portal::kLevelPath + std::to_string(level),
                                 [level](eng::Scene& s) { return level::buildLevel(s, level); });
    level::registerLevelPanels(resources);
}
