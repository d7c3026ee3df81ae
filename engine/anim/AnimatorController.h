#pragma once
// The shared definition of an animation controller, one per prefab: named parameters, clips,
// states and the transitions between them. Animators hold their own parameter values and
// playback; the definition is shared and never changed by playing it.
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;   // bools and triggers: 0 or 1
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
    int index = -1;  // the controller's parameter of that name, found when the transition is added

    static AnimatorCondition isTrue(std::string p) { return {std::move(p), Mode::If, 0.0f}; }
    static AnimatorCondition isFalse(std::string p) { return {std::move(p), Mode::IfNot, 0.0f}; }
    static AnimatorCondition greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
    static AnimatorCondition less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
    static AnimatorCondition trigger(std::string p) { return {std::move(p), Mode::If, 0.0f}; }
};

struct AnimatorState {
    std::string name;
    ClipPtr clip;                 // may be empty: the state only holds the pose at rest
    float speed = 1.0f;           // times the clip's own speed
    std::string speedParameter;   // a float parameter that multiplies the speed too ("AttackSpeed")
    int speedIndex = -1;          // that parameter's index
};

struct TransitionOptions {
    bool hasExitTime = false;     // wait until the state's normalized time reaches exitTime
    float exitTime = 1.0f;
    float duration = 0.0f;        // seconds over which the pose blends into the new state
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorTransition {
    int from = -1;                // -1: from any state (checked before the current state's own)
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    TransitionOptions options;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});

    const std::string& name() const { return name_; }

    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& addTrigger(std::string name);

    // The first state added is the default unless setDefaultState says otherwise.
    AnimatorController& addState(std::string name, ClipPtr clip, float speed = 1.0f, std::string speedParameter = {});
    AnimatorController& setDefaultState(std::string_view name);
    AnimatorController& addTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions,
                                      TransitionOptions options = {});
    AnimatorController& addAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                              TransitionOptions options = {});

    int stateIndex(std::string_view name) const;
    const AnimatorParameter* parameter(std::string_view name) const;
    // Index into parameters() of the first one with that name, or -1.
    int parameterIndex(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }

    // Problems found while building (an unknown state or parameter in a transition);
    // empty when the definition is sound.
    const std::vector<std::string>& problems() const { return problems_; }

    // Reads a definition from JSON text:
    //   { "name": "...", "parameters": [{"name": "Run", "type": "bool"|"float"|"trigger", "default": 0}],
    //     "clips": [{"name": "run", "length": 0.6, "loop": true, "speed": 1,
    //                "events": [{"time": 0.2, "handler": "Attack1start", "arg": "start"}],
    //                "channels": [{"path": "Body/ArmR", "property": "position"|"rotation"|"scale",
    //                              "smooth": true, "keys": [[t, x, y, z], ...]}]}],
    //     "states": [{"name": "Run", "clip": "run", "speed": 1, "speedParameter": ""}],
    //     "defaultState": "Idle",
    //     "transitions": [{"from": "Idle" | "Any", "to": "Run", "conditions": [{"parameter": "Run",
    //                      "mode": "if"|"ifNot"|"greater"|"less", "threshold": 0}],
    //                      "hasExitTime": false, "exitTime": 1, "duration": 0.1}] }
    // Returns null with a reason in `error` for malformed or inconsistent text.
    static std::shared_ptr<AnimatorController> fromJson(std::string_view text, std::string& error);
    // Loads and caches a definition from a file under the content folder ("anim/hero.json").
    static std::shared_ptr<const AnimatorController> load(std::string_view contentPath);

private:
    // Finds each condition's parameter once, so playing reads it by index.
    void resolve(std::vector<AnimatorCondition>& conditions);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
    std::vector<std::string> problems_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace eng
