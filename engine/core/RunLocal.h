#pragma once
// The one instance of a service that the live eng::Runtime owns (input, replay, the store, the
// resource registry). Code reaches it through the service's instance(); a program that makes
// no Runtime (a tool, a micro-benchmark) gets a process default.
namespace eng {

template <class T>
class RunLocal {
public:
    static T& get() { return installed_ ? *installed_ : fallback(); }
    // Makes `t` the instance; returns the one it replaces, which the caller puts back.
    static T* install(T* t) {
        T* previous = installed_;
        installed_ = t;
        return previous;
    }

private:
    static T& fallback() {
        static T t;
        return t;
    }
    static inline T* installed_ = nullptr;
};

} // namespace eng
