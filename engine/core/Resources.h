#pragma once
// Resources registered by path ("Sylvark/Enemy/kulou1"). A prefab is a builder that creates a
// fresh object tree each time it is instantiated.
#include <functional>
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

class Resources {
public:
    static void registerPrefab(std::string path, PrefabBuilder builder);
    // An invalid prefab (with a log line) when nothing is registered under the path.
    static Prefab load(std::string_view path);
    static bool exists(std::string_view path);
    static std::vector<std::string> paths();
    static void clear();
};

} // namespace eng
