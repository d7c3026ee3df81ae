#pragma once
// Reusable buffers for walks that may start again inside themselves (a callback that sets
// another object active walks its components while the first walk is still going): each
// nesting level borrows its own vector, kept from frame to frame, so steady frames allocate
// nothing.
#include <memory>
#include <vector>

namespace eng {

template <class T> class ScratchStack {
public:
    // The vector of one nesting level, empty when borrowed, for as long as the lease lives.
    class Lease {
    public:
        explicit Lease(ScratchStack& s) : s_(s), v_(s.borrow()) {}
        ~Lease() {
            v_.clear();
            --s_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return v_; }
        std::vector<T>* operator->() { return &v_; }

    private:
        ScratchStack& s_;
        std::vector<T>& v_;
    };

private:
    std::vector<T>& borrow() {
        // Each level lives on its own, so a level added later leaves the outer ones in place.
        // It starts with some room, so a walk a little longer than the ones before it does
        // not allocate mid-game.
        if (depth_ == levels_.size()) {
            levels_.push_back(std::make_unique<std::vector<T>>());
            levels_.back()->reserve(kInitialRoom);
        }
        return *levels_[depth_++];
    }
    static constexpr size_t kInitialRoom = 64;
    std::vector<std::unique_ptr<std::vector<T>>> levels_;
    size_t depth_ = 0;
};

} // namespace eng
