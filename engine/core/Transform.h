#pragma once
// Placement of a scene object: parent, ordered children, local position/rotation/scale, and
// world accessors that keep or set world placement.
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace eng {

class Component;
class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    // Turns by Euler degrees about the object's own axes.
    void rotate(const Vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
    void lookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, so those added mid-game (a fight's drops) allocate nothing.
    void reserveChildren(size_t n) { children_.reserve(n); }
    // A direct child by name, or a path "a/b/c" of names through the children.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

    // Differs from any value read before whenever the world placement may have changed since.
    // Reading it brings the world placement up to date, which is what lets a move stop marking
    // at a transform that is already out of date.
    unsigned long long version() const {
        if (worldDirty_) localToWorld();
        return version_;
    }

    // Components that keep a copy of this placement of their own (physics) watch it: each change
    // of the world placement then lists the transform once with its scene, which hands the list
    // over (Scene::takeChangedTransforms), so they need not look at every transform they watch.
    // `kind` is the watcher's own tag for what the component is, so it need not cast to find out.
    struct Watcher {
        Component* component;
        int kind;
    };
    void watch(Component& c, int kind);
    void unwatch(Component& c);
    bool watched() const { return watchCount_ > 0; }
    template <class F> void forEachWatcher(F&& f) const {
        for (int i = 0; i < watchCount_; ++i) f(i < kInlineWatchers ? inlineWatchers_[i] : moreWatchers_[static_cast<size_t>(i - kInlineWatchers)]);
    }
    // Lists a watched transform without a move: its object changed in a way watchers read.
    void noteChange();
    // Starts fetching what a local move reads and writes, for a pass that is about to move many
    // transforms lying far apart in memory.
    void prefetchForMove() const {
        __builtin_prefetch(&localRotation_, 1);
        __builtin_prefetch(&worldDirty_, 1);
    }

private:
    friend class GameObject;
    friend class Scene;
    void markDirty();
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    bool listed_ = false;  // on its scene's list of changed transforms
    unsigned long long version_ = 0;
    // A collider and a body at most on most objects: those two are held without an allocation.
    static constexpr int kInlineWatchers = 2;
    Watcher inlineWatchers_[kInlineWatchers] = {};
    int watchCount_ = 0;
    std::vector<Watcher> moreWatchers_;
};

} // namespace eng
