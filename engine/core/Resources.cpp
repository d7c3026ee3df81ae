/*
 * Holds each prefab builder in a map keyed by path and hands out Prefab values that point straight
 * at the map's key and builder. Because of that, load() copies nothing, and a Prefab must not
 * outlive the registry it came from. Resources reaches the registry of the current run through
 * RunLocal, or a process default when none is installed.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/RunLocal.h"
#include "engine/core/Scene.h"

#include <map>

namespace eng {

// Node-based map: builder addresses stay valid while prefabs hold them.
struct ResourceRegistry::Entries {
    std::map<std::string, std::unique_ptr<PrefabBuilder>, std::less<>> byPath;
};

GameObject* Prefab::build(Scene& scene) const { return builder_ ? (*builder_)(scene) : nullptr; }

const std::string& Prefab::path() const {
    static const std::string none;
    return path_ ? *path_ : none;
}

ResourceRegistry::ResourceRegistry() : entries_(std::make_unique<Entries>()) {}
ResourceRegistry::~ResourceRegistry() = default;

void ResourceRegistry::registerPrefab(std::string path, PrefabBuilder builder) {
    auto& r = entries_->byPath;
    auto it = r.find(path);
    // Assigning into the builder already on the heap keeps its address, so a Prefab loaded earlier
    // builds the new tree.
    if (it != r.end()) *it->second = std::move(builder);
    else r.emplace(std::move(path), std::make_unique<PrefabBuilder>(std::move(builder)));
}

Prefab ResourceRegistry::load(std::string_view path) const {
    auto& r = entries_->byPath;
    auto it = r.find(path);
    if (it == r.end()) {
        Log::warn("resource not found: {}", path);
        return {};
    }
    return Prefab(&it->first, it->second.get());
}

bool ResourceRegistry::exists(std::string_view path) const { return entries_->byPath.find(path) != entries_->byPath.end(); }

std::vector<std::string> ResourceRegistry::paths() const {
    std::vector<std::string> out;
    for (auto& [k, v] : entries_->byPath) out.push_back(k);
    return out;
}

ResourceRegistry& Resources::registry() { return RunLocal<ResourceRegistry>::get(); }

} // namespace eng
