#pragma once
// Raids on the home base. While the hero is at home and no monster lives, a 40 s countdown
// runs; when it expires one to five skeletons appear at the spawn point. A raid beaten outside
// a level run is answered with an interstitial.
#include "game/player/AtHome.h"

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

#include <array>
#include <string>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace Sylvark {

class BaseBrushMonster : public eng::Component {
public:
    // The hero is at home; his start places set and clear it.
    static inline bool& IsBrush = AtHome::IsBrush;
    // A raid has been sent and not yet answered with the interstitial.
    static inline bool IsBaseBrushMonster = false;

    static constexpr float kBrushTime = 40.0f;
    static constexpr int kMinRaiders = 1;
    static constexpr int kMaxRaiders = 5;
    static constexpr float kRaiderSpeed = 2.5f;

    float BrushTime = kBrushTime;
    eng::Transform* EnemyParent = nullptr;  // the spawn point; raiders become its children
    eng::Prefab sphere;                     // the template loaded last
    // The two templates a raider is drawn from with equal chance: melee, long-range.
    std::array<std::string, 2> RaiderPath{"Sylvark/Enemy/kulou1", "Sylvark/Enemy/kulou2"};

    void update() override;

    // One raider at the spawn point, listed among the live monsters; null when the template
    // or the spawn point is missing.
    eng::GameObject* SpawnRaider();
};

} // namespace Sylvark
