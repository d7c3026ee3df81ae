#pragma once
// On the viewpoint: a building standing between it and the hero turns see-through, as trees
// do, so a hero walking behind the keep or the college is never lost; it is solid again once
// he steps out from behind it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"

#include <vector>

namespace eng {
class GameObject;
class MeshRenderer;
} // namespace eng

namespace Sylvark {

class ArchitectureManager;

class BuildingFade : public eng::Component {
public:
    eng::Handle<eng::GameObject> Target;  // the hero, found on the first frames when empty
    float Alpha = 0.35f;                  // how much of a hiding building still shows

    void update() override;

    // Whether the building is faded now.
    bool Faded(const ArchitectureManager& building) const;

private:
    struct FadedPart {
        eng::Handle<eng::MeshRenderer> renderer;
        float alpha;  // its own, given back when the building no longer hides the hero
    };
    void fade(ArchitectureManager& building);
    void restore(size_t from);

    std::vector<eng::Handle<ArchitectureManager>> faded_;  // in the order they were faded
    std::vector<FadedPart> parts_;
    std::vector<size_t> partsFrom_;  // the first of each faded building's parts
    std::vector<eng::RaycastHit> hits_;
    std::vector<eng::MeshRenderer*> found_;
    std::vector<ArchitectureManager*> hiding_;
};

} // namespace Sylvark
