#pragma once
// Hooks a component of a pooled object may implement; the pool calls them where they exist.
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
