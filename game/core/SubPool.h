#pragma once
// The copies of one pooled resource. Every copy it ever made stays listed, in creation order,
// also after something else destroyed it; spawning reuses the first inactive live copy.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Scene;
class Transform;
} // namespace eng

namespace Sylvark {

class SubPool {
public:
    // `prefab` is the template loaded for the key (invalid when the path names no resource).
    explicit SubPool(const eng::Prefab& prefab);

    // The template's object name (the last part of its resource path).
    const std::string& Name() const { return name_; }

    // An active copy at `pos`: a reused one takes its position and rotation, a new one only
    // its position.
    eng::GameObject* SubPoolSpawn(eng::Transform& pos);
    // Makes inactive copies in `scene` until it holds `copies` of them (out or not), so a fight
    // that later has that many out at once makes none. A copy made here is spawned as a new one
    // would be: at the spawn position, unturned.
    void Reserve(eng::Scene& scene, int copies);
    // Deactivates a copy of this pool and puts it at the origin; anything else is left alone.
    void SubPoolUnSpawn(eng::GameObject* obj);
    void SubPoolUnsPawnAll();
    bool Contains(const eng::GameObject* obj) const;

    const std::vector<eng::Handle<eng::GameObject>>& pool() const { return pool_; }

private:
    eng::GameObject* make(eng::Scene& scene, const eng::Vec3& at);
    // The template is looked up by path again whenever a copy is added (rarely: only when every
    // copy is out), so a resource registered anew never leaves a stale builder behind.
    std::string path_;
    bool valid_ = false;
    std::string name_;
    std::vector<eng::Handle<eng::GameObject>> pool_;
    std::vector<eng::Handle<eng::GameObject>> unspawned_;  // reserved copies never spawned yet
};

} // namespace Sylvark
