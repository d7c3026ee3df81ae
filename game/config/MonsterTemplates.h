#pragma once
// What each skeleton template starts from, by tier and kind, before its level adds the fixed
// increments of its kind: the designers' dial for how much a tier matters. Tier 1 is the
// plain skeleton; each tier above has clearly more hit points and hits harder, so a level's
// mix of tiers, not only its head count, sets how hard it is. The exploding kind's blast takes
// a share of its victim's hit points, so its attack is unused.
#include <array>

namespace Sylvark {

struct MonsterTemplate {
    float Hp;      // full hit points at level 0
    float Attack;  // damage of a blow or arrow at level 0
};

inline constexpr int kMonsterTiers = 3;
inline constexpr int kMonsterKinds = 4;  // melee, long-range, self-exploding, back-stab

// [tier - 1][kind]
inline constexpr std::array<std::array<MonsterTemplate, kMonsterKinds>, kMonsterTiers> kMonsterTemplates = {{
    {{{75.0f, 2.0f}, {50.0f, 2.0f}, {75.0f, 0.0f}, {50.0f, 40.0f}}},
    {{{350.0f, 60.0f}, {250.0f, 60.0f}, {250.0f, 0.0f}, {250.0f, 100.0f}}},
    {{{2000.0f, 110.0f}, {900.0f, 100.0f}, {700.0f, 0.0f}, {800.0f, 150.0f}}},
}};

// Hit points every kind gains per level number, and damage per level by kind.
inline constexpr float kMonsterHpPerLevel = 25.0f;
inline constexpr std::array<float, kMonsterKinds> kMonsterAttackPerLevel = {10.0f, 10.0f, 0.0f, 25.0f};

// A template's full hit points at a level number.
constexpr float MonsterHp(int tier, int kind, int level) {
    return kMonsterTemplates[static_cast<std::size_t>(tier - 1)][static_cast<std::size_t>(kind)].Hp +
           kMonsterHpPerLevel * static_cast<float>(level);
}

} // namespace Sylvark
