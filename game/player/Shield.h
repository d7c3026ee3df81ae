#pragma once
// A shield model. A forged one raises the saved shield level; picking it up sets the hero's
// full hit points from that level and heals him to them.
#include "game/player/EquipmentModel.h"

namespace Sylvark {

class Shield : public EquipmentModel {
public:
    bool IsShield = false;  // picked up this step; the old shield goes on the next frame
    float HpNumber = 100.0f;

    static float HitPointsForLevel(int shieldLevel) { return 200.0f * static_cast<float>(shieldLevel) + 300.0f; }

protected:
    void forged() override;
    void attachedAtStart() override;
    void pickedUp(PlayerController& hero) override;
    void afterPickUp(PlayerController& hero) override;
    eng::Transform* slot(PlayerController& hero) const override;
    eng::Vec3 equippedEuler() const override { return eng::Vec3(0.0f, 180.0f, 0.0f); }
    float attractRate() const override { return 5.0f; }

private:
    void computeHp();
    void healHero(PlayerController& hero);
};

} // namespace Sylvark
