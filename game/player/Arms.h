#pragma once
// A weapon model. A forged one raises the saved weapon level and, once picked up, replaces the
// hero's weapon with its own hit volume (its first child) and damage.
#include "game/player/EquipmentModel.h"

namespace Sylvark {

class Arms : public EquipmentModel {
public:
    bool IsArms = false;  // picked up this step; the old weapon goes on the next frame
    float AttackNumber = 25.0f;

    static float DamageForLevel(int weaponLevel) { return 50.0f * static_cast<float>(weaponLevel) + 25.0f; }

protected:
    void forged() override;
    void attachedAtStart() override;
    void pickedUp(PlayerController& hero) override;
    void afterPickUp(PlayerController& hero) override;
    eng::Transform* slot(PlayerController& hero) const override;
    eng::Vec3 equippedEuler() const override { return eng::Vec3(0.0f); }
    float attractRate() const override { return 4.0f; }

private:
    void writeDamage();
    eng::BoxCollider* hitVolume() const;
};

} // namespace Sylvark
