/*
 * Keeps a position, rotation and scale relative to a parent and builds the world matrix from them
 * on demand. Setters store the local value and mark the subtree out of date; localToWorld rebuilds
 * from the parents down and clears the mark. World setters convert through the parent and end in
 * the local ones. A watched transform also enters the scene's changed list when it is marked, and
 * reparenting rewires the links before settling placement and active state.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>

namespace eng {

Transform::~Transform() {
    if (!listed_) return;
    // Searched from the newest end: most often an object made and dropped between two syncs.
    auto& list = owner_->scene().changedTransforms_;
    // The base of a reverse iterator lies one past its element, hence the next. Erasing in place
    // keeps the rest in order of first change.
    if (auto it = std::find(list.rbegin(), list.rend(), this); it != list.rend()) list.erase(std::next(it).base());
}

void Transform::markDirty() {
    // Out of date already: so is everything below it (bringing a transform up to date brings its
    // parents first), and no version below has been read since, so there is nothing to tell,
    // and a watched one is listed already.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++version_;
    if (watchCount_ > 0) noteChange();
    for (Transform* c : children_) c->markDirty();
}

void Transform::noteChange() {
    if (listed_ || watchCount_ == 0) return;
    listed_ = true;
    owner_->scene().changedTransforms_.push_back(this);
}

void Transform::watch(Component& c, int kind) {
    // A component already watching keeps the kind it first gave.
    bool known = false;
    forEachWatcher([&](const Watcher& w) { known = known || w.component == &c; });
    if (known) return;
    if (watchCount_ < kInlineWatchers) inlineWatchers_[watchCount_] = {&c, kind};
    else moreWatchers_.push_back({&c, kind});
    ++watchCount_;
    // Out of date and not yet listed (it was not watched when it changed): list it now, or the
    // next move, stopping here, would list nothing.
    if (worldDirty_) noteChange();
}

void Transform::unwatch(Component& c) {
    for (int i = 0; i < watchCount_; ++i) {
        Watcher& w = i < kInlineWatchers ? inlineWatchers_[i] : moreWatchers_[static_cast<size_t>(i - kInlineWatchers)];
        if (w.component != &c) continue;
        // The order of watchers means nothing: the last one fills the gap.
        const int last = watchCount_ - 1;
        // With the last watcher in the overflow vector, its back is copied into the gap before
        // being popped; if the gap is that last entry, the copy changes nothing.
        w = last < kInlineWatchers ? inlineWatchers_[last] : moreWatchers_.back();
        if (last >= kInlineWatchers) moreWatchers_.pop_back();
        --watchCount_;
        return;
    }
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    localRotation_ = n;
    markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        // The recursion cleans the parents first, so a clean transform has no dirty ancestor; the
        // early return in markDirty rests on this.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

// Composed from the local rotations up the chain, not read from the matrix, so scale does not
// disturb it. Nothing is cached: each call walks to the root.
Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(const Quat& q) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // Both conversions go through the parent alone, so neither result depends on the other.
    setRotation(q);
    setPosition(p);
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, up));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // Read while the old parent is still linked. Reading the position also cleans this transform,
    // so the markDirty below takes effect instead of stopping early.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives 3; on an axis where the parent's
        // scale is 0, the world value 6 is kept as it is.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        markDirty();
        setRotation(wr);
        setPosition(wp);
    } else {
        markDirty();
    }
    // A root counts as having an active parent. This comes last, when links and placement are
    // settled.
    bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy() : true;
    owner_->refreshActive(parentActive);
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

// Takes the first child matching each part and does not backtrack: with two children "a", of which
// just the second holds "b", "a/b" gives null. An empty path gives null too, while "a/" finds "a".
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size leaves this one out: moving A of A, B, C to 5 clamps
    // to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

} // namespace eng
