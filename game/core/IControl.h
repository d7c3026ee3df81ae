#pragma once
// Hooks a component of a pooled object may implement; the pool calls them where they exist, on
// the copy's own components and on those of its children (active or not: a part the game
// switched off while the copy was out, such as a collected log piece, comes back through its
// own hook).
namespace Sylvark {

class IControl {
public:
    virtual ~IControl() = default;
    // After the object has been taken from the pool and activated.
    virtual void Spawn() = 0;
    // When the object is given back, before it is deactivated.
    virtual void UnSpwan() = 0;
};

} // namespace Sylvark
