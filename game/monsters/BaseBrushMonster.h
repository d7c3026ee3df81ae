#pragma once
// Raids on the home base. While the hero is at home and no monster lives, a 180 s countdown
// runs; when it expires one to five skeletons appear at the spawn point. A raid beaten outside
// a level run is answered with an interstitial. No raid comes before the player has pressed
// PLAY in this launch or before the keep stands, and the last 10 s of every calm are announced
// by a banner and a countdown marker over the spawn point.
#include "game/player/AtHome.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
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

    // The calm between raids: long enough that a new player builds between them and that the
    // interstitial answering each raid stays rare.
    static constexpr float kBrushTime = 180.0f;
    static constexpr int kMinRaiders = 1;
    static constexpr int kMaxRaiders = 5;
    static constexpr float kRaiderSpeed = 2.5f;
    static constexpr float kWarnSeconds = 10.0f;  // the announced end of the calm
    // Raids grow with the base: single skeletons while the hero still builds towards the portal
    // door (he fights with the axe he started with until his first level), then up to two, and
    // up to four once the keep has been upgraded (two more a stage, at most five).
    static constexpr int kDoorStage = 7;
    static int MaxRaiders(int stage) {
        const int n = 2 * (stage - kDoorStage) + 2;
        return n < kMinRaiders ? kMinRaiders : n > kMaxRaiders ? kMaxRaiders : n;
    }
    static constexpr int kFirstRaidStage = 1;     // raids wait for the keep
    static constexpr const char* kMarkerPath = "Sylvark/UI/ProcessBut";

    float BrushTime = kBrushTime;
    eng::Transform* EnemyParent = nullptr;  // the spawn point; raiders become its children
    eng::Prefab sphere;                     // the template loaded last
    // The two templates a raider is drawn from with equal chance: melee, long-range.
    std::array<std::string, 2> RaiderPath{"Sylvark/Enemy/kulou1", "Sylvark/Enemy/kulou2"};

    // The banner ("Skeletons are coming!") shown while the calm's last seconds run out.
    eng::Handle<eng::GameObject> Banner;
    std::string MarkerPath = kMarkerPath;

    void update() override;
    void onDestroy() override;

    // Raids may come: PLAY has been pressed in this launch (a scene without a title screen has
    // nothing to wait for) and the keep stands.
    static bool RaidsOpen();
    // The countdown marker over the spawn point while the raid is announced; null otherwise.
    eng::GameObject* Marker() const { return marker_.get(); }

    // One raider at the spawn point, listed among the live monsters; null when the template
    // or the spawn point is missing.
    eng::GameObject* SpawnRaider();

private:
    void announce(bool on);
    eng::Handle<eng::GameObject> marker_;
};

} // namespace Sylvark
