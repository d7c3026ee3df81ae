#pragma once
// Resources registered by path ("Sylvark/Enemy/kulou1"). A prefab is a builder that creates a
// fresh object tree each time it is instantiated.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Scene;

// Builds the prefab's tree in the scene and returns its root. Runs inside a build scope, so
// components wake up only after the builder has finished.
using PrefabBuilder = std::function<GameObject*(Scene&)>;

class Prefab {
public:
    Prefab() = default;
    // Both live in the registry, as long as the prefab is registered: a load makes no copy.
    Prefab(const std::string* path, const PrefabBuilder* builder) : path_(path), builder_(builder) {}
    bool valid() const { return builder_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& path() const;
    GameObject* build(Scene& scene) const;

private:
    const std::string* path_ = nullptr;
    const PrefabBuilder* builder_ = nullptr;
};

// The prefabs of one run, by path. The run's Runtime owns it; content fills it through its
// register functions, and a test that needs a different prefab registers it here itself.
class ResourceRegistry {
public:
    ResourceRegistry();
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // Registering a path again replaces its builder (prefabs loaded before see the new one).
    void registerPrefab(std::string path, PrefabBuilder builder);
    // An invalid prefab (with a log line) when nothing is registered under the path.
    Prefab load(std::string_view path) const;
    bool exists(std::string_view path) const;
    std::vector<std::string> paths() const;

private:
    struct Entries;
    std::unique_ptr<Entries> entries_;
};

// What game code calls: the current run's registry.
class Resources {
public:
    static ResourceRegistry& registry();
    static Prefab load(std::string_view path) { return registry().load(path); }
    static bool exists(std::string_view path) { return registry().exists(path); }
    static std::vector<std::string> paths() { return registry().paths(); }
};

} // namespace eng
