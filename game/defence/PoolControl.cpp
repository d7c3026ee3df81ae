#include "game/defence/PoolControl.h"

#include "engine/core/Resources.h"

namespace Sylvark {

PoolControl& PoolControl::Instance() {
    static PoolControl instances;
    return instances;
}

SubPool& PoolControl::RegisterSubPools(std::string_view name) {
    // A key without a resource still gets its (empty) pool, so the failed load is logged once.
    return poolDic.emplace(std::string(name), SubPool(eng::Resources::load(name))).first->second;
}

eng::GameObject* PoolControl::Spawn(std::string_view name, eng::Transform& pos) {
    auto it = poolDic.find(name);
    SubPool& sub = it != poolDic.end() ? it->second : RegisterSubPools(name);
    return sub.SubPoolSpawn(pos);
}

void PoolControl::UnSpwan(eng::GameObject* obj) {
    for (auto& [key, sub] : poolDic)
        if (sub.Contains(obj)) {
            sub.SubPoolUnSpawn(obj);
            return;
        }
}

SubPool* PoolControl::Find(std::string_view name) {
    auto it = poolDic.find(name);
    return it != poolDic.end() ? &it->second : nullptr;
}

} // namespace Sylvark
