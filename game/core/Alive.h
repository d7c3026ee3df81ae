#pragma once
// Reaching shared instances and scene references, whether held as a raw pointer or a handle.
#include "engine/core/Handle.h"

namespace Sylvark {

template <class T> T* rawOf(T* p) { return p; }
template <class T> T* rawOf(const eng::Handle<T>& h) { return h.get(); }

// A shared instance that is still alive (a destroyed one lingers until the frame ends).
template <class T> T* alive(T* p) { return p && !p->destroyed() ? p : nullptr; }
template <class T> T* alive(const eng::Handle<T>& h) { return alive(h.get()); }

} // namespace Sylvark
