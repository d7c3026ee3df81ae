#include "game/building/BuildingFade.h"

#include "game/building/ArchitectureManager.h"
#include "game/core/Alive.h"
#include "game/player/PlayerController.h"
#include "game/wood/OcclusionTree.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace Sylvark {

bool BuildingFade::Faded(const ArchitectureManager& building) const {
    return std::any_of(faded_.begin(), faded_.end(), [&](const auto& b) { return b.get() == &building; });
}

void BuildingFade::update() {
    if (!Target) {
        if (PlayerController* h = alive(PlayerController::_instance)) Target = &h->gameObject();
        return;
    }
    // From his chest, so the ground he stands on and a low fence do not count.
    const eng::Vec3 from = Target->transform().position() + eng::Vec3(0.0f, 1.0f, 0.0f);
    const eng::Vec3 dir = transform().position() - from;
    const float toViewpoint = glm::length(dir);
    if (toViewpoint < 1e-6f) return;
    eng::Physics::raycastAll(from, dir / toViewpoint, hits_, toViewpoint, eng::kAllLayers,
                             eng::QueryTriggerInteraction::Ignore);
    hiding_.clear();
    for (const auto& hit : hits_)
        if (hit.collider)
            if (auto* b = hit.collider->gameObject().getComponentInParent<ArchitectureManager>(); b && !b->gameObject().destroyed())
                if (std::find(hiding_.begin(), hiding_.end(), b) == hiding_.end()) hiding_.push_back(b);
    // Buildings that no longer hide him, or are gone, come back; the newest faded are last.
    for (size_t i = faded_.size(); i-- > 0;) {
        ArchitectureManager* b = faded_[i].get();
        if (b && std::find(hiding_.begin(), hiding_.end(), b) != hiding_.end()) continue;
        // Everything faded after it is restored with it and faded again below if it still hides.
        restore(partsFrom_[i]);
        faded_.resize(i);
        partsFrom_.resize(i);
    }
    for (ArchitectureManager* b : hiding_)
        if (!Faded(*b)) fade(*b);
}

void BuildingFade::fade(ArchitectureManager& building) {
    faded_.emplace_back(&building);
    partsFrom_.push_back(parts_.size());
    found_.clear();
    building.gameObject().getComponentsInChildren<eng::MeshRenderer>(found_, false);
    for (eng::MeshRenderer* r : found_) {
        const float own = r->color().w;
        parts_.push_back({eng::Handle<eng::MeshRenderer>(r), own});
        OcclusionTree::SetMaterialsColor(r, std::min(own, Alpha));
    }
}

void BuildingFade::restore(size_t from) {
    for (size_t i = from; i < parts_.size(); ++i)
        OcclusionTree::SetMaterialsColor(parts_[i].renderer.get(), parts_[i].alpha);
    parts_.resize(std::min(from, parts_.size()));
}

} // namespace Sylvark
