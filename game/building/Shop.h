#pragma once
// The shop building: walking in opens the trade panel, unless the shop is closed for its
// cool-down after a sale (or after a visit that called another customer).
#include "game/wood/PanelDoor.h"

#include "engine/core/Handle.h"

namespace eng {
class Animator;
class GameObject;
class TextMesh;
} // namespace eng

namespace Sylvark {

class Shop : public PanelDoor {
public:
    static bool IsShopCountDown;
    static int RefreshProportionNum;  // customer of this visit, 1..3; 0 after a sale or a closed visit

    eng::Handle<eng::GameObject> objTime;  // the countdown shown during the cool-down
    eng::Handle<eng::TextMesh> objTimeTxt;  // its seconds-left label, if it has one
    float timer = 0.0f;
    float duration = 10.0f;
    eng::Handle<eng::Animator> animator;

    // Closes the shop for its cool-down.
    static void StartCountDown() { IsShopCountDown = true; }

    void awake() override;
    void update() override;
    void IsStop();

protected:
    eng::GameObject* panel() const override;
    bool mayOpen() const override { return !IsShopCountDown; }
    void closed() override;
};

} // namespace Sylvark
