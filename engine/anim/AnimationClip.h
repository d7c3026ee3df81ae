#pragma once
// An animation clip: a length, a loop flag, a playback speed, events at given times that call
// a named handler on the object's components, and pose channels that move named child
// transforms of a model built from primitives (idle bob, run swing, attack swing).
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AnimationEvent {
    float time = 0.0f;       // seconds of clip time
    std::string handler;     // method name, called through GameObject::sendMessage
    std::string arg;
};

// Pose channels are offsets from the part's rest pose (its local placement when the animator
// first drove it): position adds, rotation turns by Euler degrees, scale multiplies.
enum class PoseProperty { Position, Rotation, Scale };

struct PoseKey {
    float time = 0.0f;
    Vec3 value{0.0f};
};

struct PoseChannel {
    std::string path;        // child path from the animator's object ("Body/ArmR"); "" = the object itself
    PoseProperty property = PoseProperty::Rotation;
    std::vector<PoseKey> keys;  // by time; held flat before the first and after the last
    bool smooth = true;      // ease in and out between keys; false = linear
    Vec3 sample(float time) const;
    static Vec3 identity(PoseProperty p) { return p == PoseProperty::Scale ? Vec3(1.0f) : Vec3(0.0f); }
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 1.0f, bool loop = true, float speed = 1.0f);

    std::string name;
    float length;
    bool loop;
    float speed;
    std::vector<AnimationEvent> events;   // kept sorted by time
    std::vector<PoseChannel> channels;

    AnimationClip& event(float time, std::string handler, std::string arg = {});
    AnimationClip& channel(PoseChannel c);
    AnimationClip& channel(std::string path, PoseProperty property, std::vector<PoseKey> keys, bool smooth = true);

    // Ready-made motions over the clip's length, for looping clips of primitive models.
    // Goes from `rest` to `peak` at half the clip and back (a bob, a breath).
    AnimationClip& pulse(std::string path, PoseProperty property, Vec3 peak, Vec3 rest = Vec3(0.0f));
    // Swings between -amplitude and +amplitude and back over the clip (legs and arms running).
    AnimationClip& swing(std::string path, PoseProperty property, Vec3 amplitude);
    // Wind-up, strike and recovery for one attack: rest -> windUp at `windUpAt` -> strike at
    // `strikeAt` -> rest at the end (times in seconds of clip time).
    AnimationClip& strike(std::string path, Vec3 windUpDegrees, Vec3 strikeDegrees, float windUpAt, float strikeAt);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace eng
