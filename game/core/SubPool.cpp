/*
 * Makes, lends and takes back the copies of one resource. SubPoolSpawn looks for an inactive copy
 * in the caller's scene and falls back to make, which adds to pool_; Reserve calls make ahead of
 * time and also lists its copies in unspawned_ until their first use. A copy counts as free purely
 * by being inactive, so SubPoolUnSpawn frees one by deactivating it, with no separate free list.
 */
#include "game/core/SubPool.h"

#include "game/core/IControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Sylvark {
namespace {

// Every hook of the copy and its children, depth first.
template <class F> void forEachHook(eng::GameObject& g, F&& f) {
    for (const auto& c : g.components())
        if (!c->destroyed())
            if (auto* hooks = dynamic_cast<IControl*>(c.get())) f(*hooks);
    for (eng::Transform* child : g.transform().children()) forEachHook(child->gameObject(), f);
}

size_t componentsIn(eng::GameObject& g) {
    size_t n = g.components().size();
    for (eng::Transform* child : g.transform().children()) n += componentsIn(child->gameObject());
    return n;
}

} // namespace

SubPool::SubPool(const eng::Prefab& prefab) : path_(prefab.path()), valid_(prefab.valid()) {
    // A path such as "a/b/c" gives the name "c"; one without a slash is the name itself.
    const size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

eng::GameObject* SubPool::SubPoolSpawn(eng::Transform& pos) {
    eng::Scene& scene = pos.gameObject().scene();
    eng::GameObject* obj = nullptr;
    for (const auto& h : pool_) {
        eng::GameObject* g = h.get();
        // Copies left from another scene are skipped like destroyed ones.
        if (!g || g->destroyed() || &g->scene() != &scene || g->activeSelf()) continue;
        obj = g;
        // A reserved copy leaves unspawned_ on its first spawn and starts unturned, like a new
        // one; from its second spawn on it takes the rotation of pos.
        auto fresh = std::find_if(unspawned_.begin(), unspawned_.end(), [g](const auto& u) { return u.get() == g; });
        if (fresh != unspawned_.end()) {
            unspawned_.erase(fresh);
            obj->transform().setPositionAndRotation(pos.position(), eng::Quat(1, 0, 0, 0));
        } else {
            obj->transform().setPositionAndRotation(pos.position(), pos.rotation());
        }
        break;
    }
    if (!obj) {
        obj = make(scene, pos.position());
        if (!obj) return nullptr;
    }
    obj->setActive(true);
    // The hooks run last, so they find the copy active and already in place.
    forEachHook(*obj, [](IControl& hooks) { hooks.Spawn(); });
    return obj;
}

eng::GameObject* SubPool::make(eng::Scene& scene, const eng::Vec3& at) {
    if (!valid_ || !eng::Resources::exists(path_)) return nullptr;
    eng::GameObject* obj = scene.instantiate(eng::Resources::load(path_), at, eng::Quat(1, 0, 0, 0));
    if (obj) pool_.emplace_back(obj);
    return obj;
}

void SubPool::Reserve(eng::Scene& scene, int copies) {
    int have = 0;
    // Copies that are out count too: with 4 present and 10 asked for, 6 are made.
    for (const auto& h : pool_)
        if (eng::GameObject* g = h.get(); g && !g->destroyed() && &g->scene() == &scene) ++have;
    // max keeps the difference from going negative, which as a size_t would become a huge request
    // when the pool already holds more than asked.
    unspawned_.reserve(unspawned_.size() + static_cast<size_t>(std::max(0, copies - have)));
    pool_.reserve(pool_.size() + static_cast<size_t>(std::max(0, copies - have)));
    size_t components = 0;
    for (; have < copies; ++have) {
        eng::GameObject* obj = make(scene, eng::Vec3(0.0f));
        if (!obj) break;
        obj->setActive(false);
        unspawned_.emplace_back(obj);
        components += componentsIn(*obj);
    }
    // Only components of copies made in this call are counted, children included; when nothing was
    // needed the count is 0.
    scene.reserveSteps(components);
}

void SubPool::SubPoolUnSpawn(eng::GameObject* obj) {
    if (!Contains(obj)) return;
    // The hooks run while the copy is still active and where it was left, before the two resets
    // below.
    forEachHook(*obj, [](IControl& hooks) { hooks.UnSpwan(); });
    obj->setActive(false);
    obj->transform().setPosition(eng::Vec3(0.0f));
}

void SubPool::SubPoolUnsPawnAll() {
    for (const auto& h : pool_)
        if (eng::GameObject* g = h.get(); g && g->activeSelf()) SubPoolUnSpawn(g);
}

bool SubPool::Contains(const eng::GameObject* obj) const {
    if (!obj) return false;
    for (const auto& h : pool_)
        if (h.get() == obj) return true;
    return false;
}

} // namespace Sylvark
