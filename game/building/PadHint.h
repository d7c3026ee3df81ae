#pragma once
// What a construction pad tells the player: its number is a log cost (drawn with a log), it
// asks for logs ("Bring logs here") when the hero stands at it with none, and while he stands
// there its labels rise above his hit points instead of sitting on them.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class GameObject;
}

namespace Sylvark {

class Foundation;

class PadHint : public eng::Component {
public:
    eng::Handle<Foundation> Pad;             // the pad it speaks for
    eng::Handle<eng::GameObject> CostLabel;  // the pad's number with its log icon
    eng::Handle<eng::GameObject> Cue;        // "Bring logs here"
    float Reach = 5.0f;          // the hero closer than this (along the ground) is at the pad
    float LabelHeight = 1.2f;    // the number's height while the hero is away
    float RaisedHeight = 3.6f;   // its height while he is at the pad, above his hit points
    float CueGap = 0.85f;        // the cue sits this far above the number

    void lateUpdate() override;

    // The hero is at the pad and carries no logs (level logs during a level run).
    bool AsksForLogs() const { return asking_; }

private:
    bool asking_ = false;
};

} // namespace Sylvark
