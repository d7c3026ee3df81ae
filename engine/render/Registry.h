#pragma once
// Live (enabled and active) instances of a component type, kept by the components themselves
// so the renderer never scans every component of the scene.
#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class Registry {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void add(T* t) {
        auto& l = items();
        if (std::find(l.begin(), l.end(), t) == l.end()) l.push_back(t);
    }
    static void remove(T* t) { std::erase(items(), t); }
};

} // namespace eng
