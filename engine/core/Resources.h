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
    Prefab(std::string path, const PrefabBuilder* builder) : path_(std::move(path)), builder_(builder) {}
    bool valid() const { return builder_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& path() const { return path_; }
    GameObject* build(Scene& scene) const;

private:
    std::string path_;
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
