/*
 * Routes spawn and return requests to one SubPool per resource name. Spawn and Reserve go through
 * Pool, which creates a missing entry, while Find and Owner only look. A return starts from the
 * object instead: Owner asks the pools in turn which one lists it.
 */
#include "game/core/PoolControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace Sylvark {

PoolControl& PoolControl::Instance() {
    static PoolControl instances;
    return instances;
}

SubPool& PoolControl::RegisterSubPools(std::string_view name) {
    // A key without a resource still gets its (empty) pool, so the failed load is logged once.
    return poolDic.emplace(std::string(name), SubPool(eng::Resources::load(name))).first->second;
}

SubPool& PoolControl::Pool(std::string_view name) {
    auto it = poolDic.find(name);
    return it != poolDic.end() ? it->second : RegisterSubPools(name);
}

eng::GameObject* PoolControl::Spawn(std::string_view name, eng::Transform& pos) { return Pool(name).SubPoolSpawn(pos); }

void PoolControl::Reserve(std::string_view name, eng::Scene& scene, int copies) { Pool(name).Reserve(scene, copies); }

bool PoolControl::UnSpwan(eng::GameObject* obj) {
    SubPool* sub = Owner(obj);
    if (sub) sub->SubPoolUnSpawn(obj);
    return sub != nullptr;
}

void PoolControl::UnSpwanOrDestroy(eng::GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    // destroy is reached only when no pool lists the object; a pooled one stays alive for reuse.
    if (!UnSpwan(obj)) obj->scene().destroy(obj);
}

SubPool* PoolControl::Owner(const eng::GameObject* obj) {
    if (!obj) return nullptr;
    for (auto& [key, sub] : poolDic)
        if (sub.Contains(obj)) return &sub;
    return nullptr;
}

SubPool* PoolControl::Find(std::string_view name) {
    auto it = poolDic.find(name);
    return it != poolDic.end() ? &it->second : nullptr;
}

} // namespace Sylvark
