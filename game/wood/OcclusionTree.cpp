/*
 * Casts a ray from the hero to this object each frame, sets the renderers of the trees it meets to
 * half alpha and remembers them in colliderObject. The first frame in which the ray hits nothing
 * restores them all to full alpha and empties the list.
 */
#include "game/wood/OcclusionTree.h"

#include "game/core/Alive.h"
#include "game/player/PlayerController.h"
#include "game/wood/Tree.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

namespace Sylvark {

void OcclusionTree::SetMaterialsColor(eng::MeshRenderer* _renderer, float Transpa) {
    if (!_renderer) return;
    eng::Color c = _renderer->color();
    // Only alpha changes, so the tree keeps its own tint.
    c.w = Transpa;
    _renderer->setColor(c);
}

void OcclusionTree::update() {
    if (!Target) {
        if (PlayerController* h = alive(PlayerController::_instance)) Target = &h->gameObject();
        return;
    }
    const eng::Vec3 from = Target->transform().position();
    const eng::Vec3 dir = transform().position() - from;
    const float toViewpoint = glm::length(dir);
    // With the hero at the viewpoint there is no direction, and dividing by the length would break
    // the ray.
    if (toViewpoint < 1e-6f) return;
    static thread_local std::vector<eng::RaycastHit> hits;
    // Only what stands between the hero and the viewpoint can hide him; the ray ends there.
    eng::Physics::raycastAll(from, dir / toViewpoint, hits, toViewpoint, kTreeLayerMask);
    if (!hits.empty()) {
        for (const auto& hit : hits) {
            if (!hit.collider || !hit.collider->compareTag("Tree")) continue;
            Tree* tree = hit.collider->gameObject().getComponentInParent<Tree>();
            if (!tree || !tree->treeRend) continue;
            bool listed = false;
            // The same tree is hit frame after frame; the check keeps it in the list once.
            for (auto& r : colliderObject) listed = listed || r == tree->treeRend;
            if (!listed) colliderObject.push_back(tree->treeRend);
            SetMaterialsColor(tree->treeRend.get(), 0.5f);
        }
        return;
    }
    for (auto& r : colliderObject) SetMaterialsColor(r.get(), 1.0f);
    colliderObject.clear();
}

} // namespace Sylvark
