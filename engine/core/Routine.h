#pragma once
// Timed routines as C++20 coroutines:
//     eng::Routine Blink() { co_await eng::seconds(2); ... co_await eng::nextFrame(); }
//     startCoroutine(Blink());
// A routine runs at once up to its first wait, belongs to the component that started it and
// ends with it. Routines may await other routines.
#include "engine/core/RoutineFrames.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Component;
using RoutineId = unsigned long long;

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Component* owner = nullptr;
        RoutineId root = 0;

        // Frames are reused (see RoutineFrames.h).
        static void* operator new(std::size_t bytes) { return detail::allocateRoutineFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { detail::freeRoutineFrame(frame, bytes); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it to completion inside the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().continuation = parent;
        h_.promise().owner = parent.promise().owner;
        h_.promise().root = parent.promise().root;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// --- waits -------------------------------------------------------------------------------

namespace detail {
enum class WaitKind { ScaledTime, RealTime, NextFrame, FixedStep, Until };
void schedule(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> pred);
} // namespace detail

struct WaitAwaiter {
    detail::WaitKind kind;
    double seconds = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::schedule(h, kind, seconds, std::move(pred)); }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time.
inline WaitAwaiter seconds(double s) { return {detail::WaitKind::ScaledTime, s, {}}; }
// Seconds of real (unscaled) time.
inline WaitAwaiter realSeconds(double s) { return {detail::WaitKind::RealTime, s, {}}; }
inline WaitAwaiter nextFrame() { return {detail::WaitKind::NextFrame, 0, {}}; }
// Resumes after the next fixed step's physics.
inline WaitAwaiter fixedStep() { return {detail::WaitKind::FixedStep, 0, {}}; }
// Resumes on the first frame the condition holds (checked once per frame).
inline WaitAwaiter until(std::function<bool()> condition) { return {detail::WaitKind::Until, 0, std::move(condition)}; }

} // namespace eng
