#pragma once
// Behaviour attached to a scene object. The scene calls the steps in a fixed order each frame
// (see Scene.h); a component overrides the ones it needs.
#include "engine/core/Handle.h"
#include "engine/core/StringHash.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Routine;
using RoutineId = unsigned long long;

// The per-frame steps a component type overrides; the scene dispatches each step only to the
// components that have it.
namespace steps {
inline constexpr std::uint8_t kUpdate = 1;
inline constexpr std::uint8_t kLateUpdate = 2;
inline constexpr std::uint8_t kFixedUpdate = 4;
} // namespace steps

// The contact callbacks a component type overrides: each is delivered only to those.
namespace contacts {
inline constexpr std::uint8_t kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4;
inline constexpr std::uint8_t kCollisionEnter = 8, kCollisionStay = 16, kCollisionExit = 32;
} // namespace contacts

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Lifecycle steps. awake: once, when the object is first active (after its prefab is built).
    virtual void awake() {}
    // Once its prefab is built, active or not: sizes buffers from the built settings, so a
    // part first shown mid-game (a shell's burst, a blast) allocates nothing then.
    virtual void onBuilt() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts, delivered after each physics step to the components of both objects.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& c) {}
    virtual void onCollisionStay(const Collision& c) {}
    virtual void onCollisionExit(const Collision& c) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }
    bool started() const { return started_; }
    bool enabledCalled() const { return enabledCalled_; }

    // Named methods: the targets of invoke(), animation events and sendMessage().
    using Method = std::function<void(std::string_view arg)>;
    void bindMethod(std::string name, Method fn);
    void bindMethod(std::string name, std::function<void()> fn);
    bool callMethod(std::string_view name, std::string_view arg = {});
    bool hasMethod(std::string_view name) const;

    // Delayed calls of a bound method, in scaled game time. Each scheduled call runs once.
    void invoke(std::string_view method, float delaySeconds);
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Timed routines owned by this component; they end when it is destroyed or its object
    // is deactivated.
    RoutineId startCoroutine(Routine routine);
    void stopCoroutine(RoutineId id);
    void stopAllCoroutines();

    template <class T> T* getComponent() const;
    std::weak_ptr<Component> weakSelf() { return weak_from_this(); }

    // The steps of `steps` a type overrides (an override anywhere below Component counts).
    template <class T> static constexpr std::uint8_t stepsOf() {
        std::uint8_t s = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) s |= steps::kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) s |= steps::kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) s |= steps::kFixedUpdate;
        return s;
    }
    template <class T> static constexpr std::uint8_t contactsOf() {
        using Trigger = void (Component::*)(Collider&);
        using Touch = void (Component::*)(const Collision&);
        std::uint8_t s = 0;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Trigger>) s |= contacts::kTriggerEnter;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), Trigger>) s |= contacts::kTriggerStay;
        if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), Trigger>) s |= contacts::kTriggerExit;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), Touch>) s |= contacts::kCollisionEnter;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), Touch>) s |= contacts::kCollisionStay;
        if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), Touch>) s |= contacts::kCollisionExit;
        return s;
    }
    bool hearsContacts(std::uint8_t kind) const { return contacts_ & kind; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    unsigned long long seq_ = 0;  // creation order in its scene
    // Flags packed in bits: a smaller component means fewer bytes for the frame's walk to read.
    std::uint8_t steps_ = 0;
    std::uint8_t listed_ = 0;         // the step lists (bits of steps_) holding an entry for it
    std::uint8_t contacts_ = 0;       // bits of `contacts`
    bool dispatched_ : 1 = false;     // receives its steps: started, enabled, active, not going
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enabledCalled_ : 1 = false;  // onEnable delivered and not yet matched by onDisable
    bool destroyed_ : 1 = false;
    bool pendingStart_ : 1 = false;
    // Looked up by a string_view without making a string; a call holds the handler through a
    // shared pointer, so a handler that rebinds itself runs to its end.
    // Made by the first bind: most components bind none, and a small component keeps the
    // frame's walk over thousands of them in fewer cache lines.
    using MethodTable = std::unordered_map<std::string, std::shared_ptr<const Method>, StringHash, std::equal_to<>>;
    std::unique_ptr<MethodTable> methods_;
};

template <class T>
using Ref = Handle<T>;

} // namespace eng

// Component::getComponent needs the complete GameObject; including it here means no caller can
// end up with the declaration alone (which links in debug builds and fails in optimised ones).
#include "engine/core/GameObject.h"
