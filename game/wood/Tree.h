#pragma once
// A choppable tree. The hero's weapon chops it (WeaponDamage); after three chops (type 2) or
// four (type 1) it sinks out of reach until its regrowth zone raises it again.
#include "game/links/TreeLink.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace eng {
class GameObject;
class MeshRenderer;
} // namespace eng

namespace Sylvark {

class Tree : public TreeLink {
public:
    // Chopping needs at least one branch; a bare trunk ignores the weapon.
    std::vector<eng::Handle<eng::GameObject>> Branch;
    int Type = 1;
    int index = 0;  // chops since the tree last stood up
    bool IsRefresh = false;
    eng::Handle<eng::MeshRenderer> treeRend;

    void update() override;

    // The pickup a chop throws out; null for kinds without one of their own.
    static const char* PickupPath(int type) {
        return type == 1 ? "Sylvark/Tree/GetTree1" : type == 2 ? "Sylvark/Tree/GetTree" : nullptr;
    }
    // Chops that fell a tree of this kind; 0 for kinds that never fall.
    static int ChopsToFell(int type) { return type == 1 ? 4 : type == 2 ? 3 : 0; }
    static eng::Vec3 FelledPosition(int type) {
        return type == 1 ? eng::Vec3(0.0f, -4.46f, 0.0f) : eng::Vec3(0.0f, -3.75f, 0.0f);
    }

    bool CanChop() const override { return !Branch.empty(); }
    const char* ChopPickup() const override { return PickupPath(Type); }
    void CountChop() override { ++index; }
};

} // namespace Sylvark
