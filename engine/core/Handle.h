#pragma once
// Weak handles to scene objects and components. A handle to something destroyed tests false;
// that is how "if it still exists" is written. Destruction is deferred to the end of a frame,
// so a pointer taken from a live handle stays valid for the rest of the current step.
#include <memory>

namespace eng {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const std::shared_ptr<U>& p) : weak_(p), raw_(p.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : weak_(other.weak()), raw_(other.get()) {}
    // From a raw pointer to something owned by a scene (objects and components both are).
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(U* p) {
        if (p) {
            auto sp = p->weakSelf().lock();
            if (sp) {
                weak_ = std::static_pointer_cast<T>(sp);
                raw_ = p;
            }
        }
    }

    T* get() const { return weak_.expired() ? nullptr : raw_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { weak_.reset(); raw_ = nullptr; }
    const std::weak_ptr<T>& weak() const { return weak_; }

private:
    std::weak_ptr<T> weak_;
    T* raw_ = nullptr;
};

} // namespace eng
