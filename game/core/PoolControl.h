#pragma once
// Reusable scene objects keyed by resource path, so steady fire does not create and destroy an
// object per shot. The first request for a path loads its template; nothing is ever destroyed
// and no pool shrinks. One instance for the whole run.
#include "game/core/SubPool.h"

#include <map>
#include <string>
#include <string_view>

namespace Sylvark {

class PoolControl {
public:
    static PoolControl& Instance();

    // An active copy of the resource `name` at `pos` (see SubPool::SubPoolSpawn); null when the
    // resource does not exist.
    eng::GameObject* Spawn(std::string_view name, eng::Transform& pos);
    // Makes the pool of `name` hold at least `copies` in `scene` (see SubPool::Reserve): a level
    // sizes its pools when it loads, so its fight makes no object.
    void Reserve(std::string_view name, eng::Scene& scene, int copies);
    // Gives `obj` back to the pool that made it; objects the pool did not make are untouched.
    // True when a pool took it.
    bool UnSpwan(eng::GameObject* obj);
    // Gives `obj` back when a pool made it, else destroys it: what the game removes after use
    // may come from the pool or straight from its resource (scenes and tests make both).
    void UnSpwanOrDestroy(eng::GameObject* obj);

    // The sub-pool of a key, or null before its first spawn.
    SubPool* Find(std::string_view name);
    // The sub-pool that made `obj`, or null.
    SubPool* Owner(const eng::GameObject* obj);
    // Forgets every pool (a run ends; its objects went with its scene).
    void Clear() { poolDic.clear(); }

private:
    SubPool& Pool(std::string_view name);
    SubPool& RegisterSubPools(std::string_view name);
    std::map<std::string, SubPool, std::less<>> poolDic;
};

} // namespace Sylvark
