#pragma once
// A list of listeners called in the order they were added. A listener added with an owner
// component is dropped once that component is gone, so a destroyed subscriber is never called.
#include "engine/core/Component.h"

#include <functional>
#include <vector>

namespace eng {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    int add(Fn fn) { return addEntry(std::move(fn), {}, false); }
    int add(Component& owner, Fn fn) { return addEntry(std::move(fn), Handle<Component>(&owner), true); }
    void remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
    }
    void clear() {
        for (auto& e : entries_) e.removed = true;
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (live(e)) ++n;
        return n;
    }

    void operator()(Args... args) {
        ++depth_;
        // Listeners added during the call wait for the next one.
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!live(entries_[i])) continue;
            Fn fn = entries_[i].fn;  // a listener may remove or add listeners
            fn(args...);
        }
        if (--depth_ == 0) std::erase_if(entries_, [this](const Entry& e) { return !live(e); });
    }

private:
    struct Entry {
        int id;
        Fn fn;
        Handle<Component> owner;
        bool owned;
        bool removed = false;
    };
    static bool live(const Entry& e) {
        if (e.removed) return false;
        if (!e.owned) return true;
        Component* c = e.owner.get();
        return c && !c->destroyed();
    }
    int addEntry(Fn fn, Handle<Component> owner, bool owned) {
        int id = nextId_++;
        entries_.push_back(Entry{id, std::move(fn), std::move(owner), owned});
        return id;
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

} // namespace eng
