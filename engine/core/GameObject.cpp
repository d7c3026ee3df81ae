/*
 * Stores a new component, tag or active state on the object first and only then tells the scene,
 * which so finds the object up to date.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    layer_ = static_cast<std::uint8_t>(layer < 0 ? 0 : (layer > 31 ? 31 : layer));
    transform_.noteChange();  // physics files colliders by layer
}

void GameObject::attach(std::shared_ptr<Component> c, std::uint8_t steps, std::uint8_t contacts) {
    c->owner_ = this;
    c->steps_ = steps;
    c->contacts_ = contacts;
    contactMask_ |= contacts;
    // Taken before the move empties `c`; it stays valid because components_ then owns the
    // component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string before = std::move(tag_);
    tag_ = std::move(tag);
    scene_->retag(*this, before);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    // With activeSelf_ false, a parent switching on leaves this false, so the scene hears nothing
    // and the children stay inactive too.
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        scene_->onActiveChanged(*this, now);
    }
    for (Transform* c : transform_.children()) c->gameObject().refreshActive(now);
}

bool GameObject::sendMessage(std::string_view method, std::string_view arg) {
    bool any = false;
    // A copy, as a handler may add components (none is freed before the frame ends).
    ScratchStack<Component*>::Lease comps(scene_->componentWalks_);
    for (auto& c : components_) comps->push_back(c.get());
    // Each component gets the call even after one has answered; the check comes just before it, so
    // one destroyed by an earlier handler is skipped.
    for (Component* c : *comps)
        if (!c->destroyed() && c->callMethod(method, arg)) any = true;
    return any;
}

} // namespace eng
