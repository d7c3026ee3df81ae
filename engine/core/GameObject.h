#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Owned by its scene;
// hold it through Handle<GameObject>.
#include "engine/core/Component.h"
#include "engine/core/ObjectHeap.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    static constexpr std::string_view kUntagged = "Untagged";  // the tag objects are made with
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyed() const { return destroyRequested_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        constexpr std::uint8_t steps = Component::stepsOf<T>();
        auto c = std::allocate_shared<T>(ObjectAllocator<T, steps ? ObjectHeap::kStepping : ObjectHeap::kStill>{},
                                         std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), steps, Component::contactsOf<T>());
        return raw;
    }
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Itself first, then its ancestors.
    template <class T> T* getComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& g = t->gameObject();
            if (!includeInactive && !g.activeInHierarchy()) continue;
            if (auto* c = g.getComponent<T>()) return c;
        }
        return nullptr;
    }
    // Itself first, then its descendants depth first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* c = getComponent<T>()) return c;
        for (Transform* ch : transform_.children())
            if (auto* c = ch->gameObject().getComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Into a caller's buffer (cleared first), which keeps its capacity.
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Whether any of its components may hear these contact callbacks (bits of `contacts`).
    bool hearsContacts(std::uint8_t kinds) const { return contactMask_ & kinds; }

    // Calls a bound method on every component of this object that has it; true if any did.
    bool sendMessage(std::string_view method, std::string_view arg = {});

    // Empty until a shared_ptr owns the object, so a Handle made from this inside the constructor
    // tests false.
    std::weak_ptr<GameObject> weakSelf() { return weak_from_this(); }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::shared_ptr<Component> c, std::uint8_t steps, std::uint8_t contacts);
    void refreshActive(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    std::uint8_t layer_ = 0;        // 0 to 31: small, so the flags below share its word
    std::uint8_t contactMask_ = 0;  // of its components, the destroyed ones until they are freed
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's own cached value. Whatever changes either
    // input has to run refreshActive, or the whole subtree keeps a stale answer.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool shedding_ = false;  // has destroyed components waiting to be freed
    unsigned long long seq_ = 0;  // creation order in its scene
    size_t sceneIndex_ = 0;       // its slot in the scene's object list
    // Declared before components_, so it is destroyed after them and still exists while the list
    // releases its components.
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Defined here because the body needs the complete GameObject; it requires owner_ to be set
// already.
template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

} // namespace eng
