#pragma once
// The shared instance of a component type in the current scene: the one `cached` still holds,
// else the first live one in the scene, else a new one on the object `objectName` (found, or
// made). Null without a current scene. Shared services (the ad manager, analytics, ...) reach
// their instance through this.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <string>
#include <string_view>

namespace eng {

template <class T>
T* findOrCreate(Handle<T>& cached, std::string_view objectName) {
    if (cached && !cached->destroyed()) return cached.get();
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    T* found = scene->findObjectOfType<T>();
    if (!found) {
        GameObject* holder = scene->find(objectName);
        if (!holder) holder = scene->createObject(std::string(objectName));
        found = holder->addComponent<T>();
    }
    cached = found;
    return found;
}

} // namespace eng
