#pragma once
// Live (enabled and active) instances of a component type in one scene, kept by the components
// themselves so the renderer and the UI never scan every component. Each scene has its own
// list (Scene::perScene); adding and removing cost O(1) on average: a removed entry is left
// empty and the list closes up before it is next read (or once a quarter of it is empty), so it
// keeps the order the components were added in.
//
// A listed type holds a `RegistrySlot registrySlot_` and befriends Registry<itself>.
#include "engine/core/Scene.h"

#include <cstddef>
#include <vector>

namespace eng {

struct RegistrySlot {
    void* list = nullptr;  // the Registry it is in, or null
    std::size_t index = 0;
};

template <class T>
class Registry {
public:
    static Registry& of(const Scene& scene) { return scene.perScene<Registry<T>>(); }

    Registry() { items_.reserve(256); }  // a scene's worth before its first is added
    // In the order they were added.
    const std::vector<T*>& items() {
        if (holes_ > 0) squeeze();
        return items_;
    }
    void add(T* t) {
        RegistrySlot& slot = t->registrySlot_;
        if (slot.list) return;
        // Headless runs never read the lists: close them up here too, once a quarter is empty,
        // or before the list would grow to hold holes.
        if (holes_ > 0 && (holes_ * 4 >= items_.size() || items_.size() == items_.capacity())) squeeze();
        slot = {this, items_.size()};
        items_.push_back(t);
    }
    // From whichever scene's list holds it; nothing when none does.
    static void remove(T* t) {
        RegistrySlot& slot = t->registrySlot_;
        auto* list = static_cast<Registry*>(slot.list);
        if (!list) return;
        list->items_[slot.index] = nullptr;
        ++list->holes_;
        slot.list = nullptr;
    }

private:
    void squeeze() {
        std::size_t kept = 0;
        for (T* t : items_)
            if (t) {
                t->registrySlot_.index = kept;
                items_[kept++] = t;
            }
        items_.resize(kept);
        holes_ = 0;
    }
    std::vector<T*> items_;
    std::size_t holes_ = 0;
};

} // namespace eng
