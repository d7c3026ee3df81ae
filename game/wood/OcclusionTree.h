#pragma once
// On the viewpoint: trees standing between it and the hero turn half transparent, and all of
// them become solid again once nothing stands in between.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class GameObject;
class MeshRenderer;
} // namespace eng

namespace Sylvark {

class OcclusionTree : public eng::Component {
public:
    std::vector<eng::Handle<eng::MeshRenderer>> colliderObject;  // the faded renderers
    eng::Handle<eng::GameObject> Target;

    static constexpr int kTreeLayerMask = 1 << 8;

    void update() override;
    static void SetMaterialsColor(eng::MeshRenderer* _renderer, float Transpa);
};

} // namespace Sylvark
