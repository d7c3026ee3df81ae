/*
 * Maps paths to prefab builders and hands out light Prefab values that point into the registry.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <map>
#include <memory>

namespace eng {
namespace {
// Node-based map: builder addresses stay valid while prefabs hold them.
std::map<std::string, std::unique_ptr<PrefabBuilder>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<PrefabBuilder>, std::less<>> r;
    return r;
}
} // namespace

// A default Prefab, as load returns for an unknown path, builds nothing and yields null.
GameObject* Prefab::build(Scene& scene) const { return builder_ ? (*builder_)(scene) : nullptr; }

const std::string& Prefab::path() const {
    static const std::string none;
    return path_ ? *path_ : none;
}

void Resources::registerPrefab(std::string path, PrefabBuilder builder) {
    auto& r = registry();
    auto it = r.find(path);
    // Assigns into the existing builder, so prefabs loaded earlier build with the new one.
    if (it != r.end()) *it->second = std::move(builder);
    else r.emplace(std::move(path), std::make_unique<PrefabBuilder>(std::move(builder)));
}

Prefab Resources::load(std::string_view path) {
    auto& r = registry();
    auto it = r.find(path);
    if (it == r.end()) {
        Log::warn("resource not found: {}", path);
        return {};
    }
    // Points at the stored key, not at the caller's path, which may be short-lived.
    return Prefab(&it->first, it->second.get());
}

bool Resources::exists(std::string_view path) { return registry().find(path) != registry().end(); }

std::vector<std::string> Resources::paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry()) out.push_back(k);
    return out;
}

// Frees the keys and builders that loaded prefabs point at, so none of those may be used
// afterwards.
void Resources::clear() { registry().clear(); }

} // namespace eng
