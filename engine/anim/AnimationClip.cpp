/*
 * Builds animation clips and reads values out of their pose channels. The builder methods return
 * the clip so that calls can be chained, and the ready-made motions all end in the channel
 * overload that sorts the keys. Sampling relies on that order. Times are in seconds of clip time,
 * and the motions take their key times from the clip's length at the moment of the call, so set
 * the length first.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace eng {

Vec3 PoseChannel::sample(float t) const {
    if (keys.empty()) return identity(property);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two checks above leave t strictly inside the keys, so the search finds neither the first
    // key nor the end, and the key before it exists. Where keys share a time, the last of them
    // starts the next span.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const PoseKey& k) { return v < k.time; });
    const PoseKey& b = *it;
    const PoseKey& a = *(it - 1);
    float span = b.time - a.time;
    float u = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Smoothstep: a quarter of the way in time, 0.25 becomes 0.0625 * 2.5 = 0.156, so motion
    // starts and ends slowly.
    if (smooth) u = u * u * (3.0f - 2.0f * u);
    return a.value + (b.value - a.value) * u;
}

// The length never starts below 0.0001, because the animator divides by it.
AnimationClip::AnimationClip(std::string n, float len, bool lp, float spd)
    : name(std::move(n)), length(std::max(len, 1e-4f)), loop(lp), speed(spd) {}

AnimationClip& AnimationClip::event(float time, std::string handler, std::string arg) {
    AnimationEvent e{std::clamp(time, 0.0f, length), std::move(handler), std::move(arg)};
    // Inserting after equal times keeps events of the same moment in the order they were added.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float v, const AnimationEvent& x) { return v < x.time; });
    events.insert(it, std::move(e));
    return *this;
}

AnimationClip& AnimationClip::channel(PoseChannel c) {
    // Stable, so two keys at one time stay in the given order and make a jump from the first value
    // to the second.
    std::stable_sort(c.keys.begin(), c.keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
    channels.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::channel(std::string path, PoseProperty property, std::vector<PoseKey> keys, bool smooth) {
    return channel(PoseChannel{std::move(path), property, std::move(keys), smooth});
}

AnimationClip& AnimationClip::pulse(std::string path, PoseProperty property, Vec3 peak, Vec3 rest) {
    // For a scale channel pass a rest of 1: the default rest of 0 would shrink the part to nothing
    // at both ends.
    return channel(std::move(path), property, {{0.0f, rest}, {length * 0.5f, peak}, {length, rest}});
}

AnimationClip& AnimationClip::swing(std::string path, PoseProperty property, Vec3 amplitude) {
    Vec3 rest = PoseChannel::identity(property);
    return channel(std::move(path), property,
                   {{0.0f, rest}, {length * 0.25f, rest + amplitude}, {length * 0.75f, rest - amplitude}, {length, rest}});
}

AnimationClip& AnimationClip::strike(std::string path, Vec3 windUp, Vec3 hit, float windUpAt, float strikeAt) {
    // Clamping in this order keeps the keys rising: with length 1, a wind-up at 0.6 and a strike
    // at 0.4 both land on 0.6.
    windUpAt = std::clamp(windUpAt, 0.0f, length);
    strikeAt = std::clamp(strikeAt, windUpAt, length);
    return channel(std::move(path), PoseProperty::Rotation,
                   {{0.0f, Vec3(0.0f)}, {windUpAt, windUp}, {strikeAt, hit}, {length, Vec3(0.0f)}});
}

} // namespace eng
