/*
 * Builds the definition of an animation state machine, either through chained calls or from JSON,
 * where the same calls do the work. Names are turned into indexes as each piece is added, so
 * parameters must come before the states and transitions that use them, and states before the
 * transitions between them. A bad reference doesn't stop the building: it adds a line to
 * problems_, which fromJson checks at the end. load puts a file reader and a process-wide cache in
 * front of fromJson and hands out const pointers, so users share one definition.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/Files.h"
#include "engine/data/Json.h"

#include <map>
#include <mutex>

namespace eng {

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// Every parameter type keeps its default as a float, so true becomes 1 and false 0. A repeated
// name is stored as well, but lookups by name return the first one.
AnimatorController& AnimatorController::addBool(std::string name, bool v) {
    parameters_.push_back({std::move(name), ParameterType::Bool, v ? 1.0f : 0.0f});
    return *this;
}
AnimatorController& AnimatorController::addFloat(std::string name, float v) {
    parameters_.push_back({std::move(name), ParameterType::Float, v});
    return *this;
}
AnimatorController& AnimatorController::addTrigger(std::string name) {
    parameters_.push_back({std::move(name), ParameterType::Trigger, 0.0f});
    return *this;
}

// A repeated state name is recorded as a problem, yet the state is still appended. Later lookups
// by that name find the earlier one.
AnimatorController& AnimatorController::addState(std::string name, ClipPtr clip, float speed, std::string speedParameter) {
    if (stateIndex(name) >= 0) problems_.push_back("state '" + name + "' defined twice");
    if (!speedParameter.empty()) {
        const AnimatorParameter* p = parameter(speedParameter);
        if (!p || p->type != ParameterType::Float)
            problems_.push_back("state '" + name + "' speed parameter '" + speedParameter + "' is not a float parameter");
    }
    // Must run before the push below, which moves speedParameter away. The index stays right
    // because parameters are only ever appended.
    const int speedIndex = speedParameter.empty() ? -1 : parameterIndex(speedParameter);
    states_.push_back({std::move(name), std::move(clip), speed, std::move(speedParameter), speedIndex});
    // Only the first state finds defaultState_ still at -1, so later states leave the default
    // alone.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

// An unknown name leaves the earlier default in place and only records the problem. The state must
// already have been added.
AnimatorController& AnimatorController::setDefaultState(std::string_view name) {
    int i = stateIndex(name);
    if (i < 0) problems_.push_back("default state '" + std::string(name) + "' does not exist");
    else defaultState_ = i;
    return *this;
}

AnimatorController& AnimatorController::addTransition(std::string_view from, std::string_view to,
                                                      std::vector<AnimatorCondition> conditions, TransitionOptions options) {
    // Both ends are stored as positions in states_. States are appended and never removed or
    // reordered, so these positions stay valid.
    int f = stateIndex(from), t = stateIndex(to);
    if (f < 0 || t < 0) {
        problems_.push_back("transition " + std::string(from) + " -> " + std::string(to) + " names an unknown state");
        return *this;
    }
    // Has to come before the move into transitions_, so that the stored copy carries the parameter
    // indexes. An unknown parameter is reported, but the transition is still added.
    resolve(conditions);
    transitions_.push_back({f, t, std::move(conditions), options});
    return *this;
}

AnimatorController& AnimatorController::addAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                                              TransitionOptions options) {
    int t = stateIndex(to);
    if (t < 0) {
        problems_.push_back("transition to unknown state '" + std::string(to) + "'");
        return *this;
    }
    resolve(conditions);
    // The -1 in place of a source index marks the transition as leaving from any state. It shares
    // one list with the ordinary transitions, in the order they were added.
    transitions_.push_back({-1, t, std::move(conditions), options});
    return *this;
}

// A linear search that returns the first match, or -1. Callers treat any negative result as
// unknown.
int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into parameters_, so adding another parameter can leave it dangling. Use it at
// once, or keep the index instead.
const AnimatorParameter* AnimatorController::parameter(std::string_view name) const {
    const int i = parameterIndex(name);
    return i < 0 ? nullptr : &parameters_[static_cast<size_t>(i)];
}

int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Writes the index into each condition in place. An unknown name leaves -1 there and adds one
// problem per condition, so a single transition can report several.
void AnimatorController::resolve(std::vector<AnimatorCondition>& conditions) {
    for (auto& c : conditions) {
        c.index = parameterIndex(c.parameter);
        if (c.index < 0) problems_.push_back("transition condition names unknown parameter '" + c.parameter + "'");
    }
}

// --- JSON ---------------------------------------------------------------------------------

namespace {

// Far above any controller the game ships; a file this size is not one.
constexpr std::size_t kMaxControllerBytes = 16u << 20;


// A value of the wrong type counts as missing: "speed": "2" is a string, so the fallback is used
// and no error is raised.
float num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}
bool flag(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
// Missing, wrongly typed and empty strings all come back as "", which is why callers test for
// empty when a name is required.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// Sections are read in a fixed order, parameters, clips, states, default state, then transitions,
// whatever their order in the text, because each one looks up names from those before it. The
// caller must pass error in empty, since a non-empty error after a missing section is taken as a
// failure.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(std::string_view source, std::string& error) {
    JsonParseResult parsed = parseJson(source);
    if (!parsed.ok) {
        error = parsed.error;
        return nullptr;
    }
    const Json& root = parsed.value;
    if (!root.is_object()) {
        error = "an animation controller is a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>(text(root, "name"));
    // Null has two meanings here: with error still empty the section is absent, which is allowed,
    // and with error set it has the wrong type. That is why each section below ends with a check
    // of error.
    auto list = [&](const char* key) -> const Json* {
        auto it = root.find(key);
        if (it == root.end()) return nullptr;
        if (!it->is_array()) {
            error = std::string("'") + key + "' must be a list";
            return nullptr;
        }
        return &*it;
    };

    if (const Json* ps = list("parameters")) {
        for (const Json& p : *ps) {
            std::string n = p.is_object() ? text(p, "name") : std::string();
            std::string type = p.is_object() ? text(p, "type") : std::string();
            if (n.empty()) {
                error = "a parameter without a name";
                return nullptr;
            }
            // The default may be a number or a JSON boolean. For 2 the first test is true; for
            // true, num falls back to 0 and flag supplies the answer. Both are stored as 1.
            if (type == "bool") c->addBool(n, num(p, "default", 0.0f) != 0.0f || flag(p, "default", false));
            else if (type == "float") c->addFloat(n, num(p, "default", 0.0f));
            else if (type == "trigger") c->addTrigger(n);
            else {
                error = "parameter '" + n + "' has unknown type '" + type + "'";
                return nullptr;
            }
        }
    } else if (!error.empty()) {
        return nullptr;
    }

    // Clips live here only while parsing. The states that use them share ownership, so a clip
    // named by no state is freed on return.
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    if (const Json* cs = list("clips")) {
        for (const Json& j : *cs) {
            std::string n = j.is_object() ? text(j, "name") : std::string();
            if (n.empty()) {
                error = "a clip without a name";
                return nullptr;
            }
            float length = num(j, "length", 1.0f);
            // Written as a negation so that NaN is refused along with 0 and negative lengths. A
            // missing length has already become 1.
            if (!(length > 0.0f)) {
                error = "clip '" + n + "' needs a length above 0";
                return nullptr;
            }
            auto clip = std::make_shared<AnimationClip>(n, length, flag(j, "loop", true), num(j, "speed", 1.0f));
            if (auto ev = j.find("events"); ev != j.end() && ev->is_array()) {
                for (const Json& e : *ev) {
                    std::string h = e.is_object() ? text(e, "handler") : std::string();
                    if (h.empty()) {
                        error = "clip '" + n + "' has an event without a handler";
                        return nullptr;
                    }
                    clip->event(num(e, "time", 0.0f), h, text(e, "arg"));
                }
            }
            if (auto ch = j.find("channels"); ch != j.end() && ch->is_array()) {
                for (const Json& k : *ch) {
                    // An entry that isn't an object is skipped, while an object with a missing or
                    // unknown property fails the whole file.
                    if (!k.is_object()) continue;
                    std::string prop = text(k, "property");
                    PoseChannel pc;
                    pc.path = text(k, "path");
                    pc.smooth = flag(k, "smooth", true);
                    if (prop == "position") pc.property = PoseProperty::Position;
                    else if (prop == "rotation") pc.property = PoseProperty::Rotation;
                    else if (prop == "scale") pc.property = PoseProperty::Scale;
                    else {
                        error = "clip '" + n + "' channel has unknown property '" + prop + "'";
                        return nullptr;
                    }
                    auto keys = k.find("keys");
                    if (keys == k.end() || !keys->is_array()) {
                        error = "clip '" + n + "' channel needs keys";
                        return nullptr;
                    }
                    for (const Json& key : *keys) {
                        // The size is tested before the elements, so key[0] to key[3] are read
                        // only when they exist. An empty keys list passes.
                        if (!key.is_array() || key.size() != 4 || !key[0].is_number() || !key[1].is_number() ||
                            !key[2].is_number() || !key[3].is_number()) {
                            error = "clip '" + n + "' key must be [time, x, y, z]";
                            return nullptr;
                        }
                        pc.keys.push_back({key[0].get<float>(), Vec3(key[1].get<float>(), key[2].get<float>(), key[3].get<float>())});
                    }
                    clip->channel(std::move(pc));
                }
            }
            // If two clips share a name the later one replaces the earlier, and states get the
            // later one because they are read afterwards.
            clips[n] = clip;
        }
    } else if (!error.empty()) {
        return nullptr;
    }

    if (const Json* ss = list("states")) {
        for (const Json& s : *ss) {
            std::string n = s.is_object() ? text(s, "name") : std::string();
            if (n.empty()) {
                error = "a state without a name";
                return nullptr;
            }
            std::string clipName = text(s, "clip");
            ClipPtr clip;
            // A state may leave out its clip and keep a null pointer, but a clip name that isn't
            // in the map is an error.
            if (!clipName.empty()) {
                auto it = clips.find(clipName);
                if (it == clips.end()) {
                    error = "state '" + n + "' uses unknown clip '" + clipName + "'";
                    return nullptr;
                }
                clip = it->second;
            }
            c->addState(n, clip, num(s, "speed", 1.0f), text(s, "speedParameter"));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    // Runs after the states exist, as setDefaultState looks the name up. Without this key the
    // first state in the list stays the default.
    if (std::string d = text(root, "defaultState"); !d.empty()) c->setDefaultState(d);

    if (const Json* ts = list("transitions")) {
        for (const Json& t : *ts) {
            if (!t.is_object()) continue;
            std::vector<AnimatorCondition> conds;
            if (auto cs = t.find("conditions"); cs != t.end() && cs->is_array()) {
                for (const Json& cj : *cs) {
                    AnimatorCondition cond;
                    // A condition that isn't an object gets an empty parameter name. No parameter
                    // read from JSON can have that name, so resolve reports it and the load fails
                    // at the end.
                    cond.parameter = cj.is_object() ? text(cj, "parameter") : std::string();
                    std::string mode = cj.is_object() ? text(cj, "mode") : std::string();
                    cond.threshold = cj.is_object() ? num(cj, "threshold", 0.0f) : 0.0f;
                    // Leaving out the mode means "if", so a plain bool or trigger condition needs
                    // only its parameter.
                    if (mode == "if" || mode.empty()) cond.mode = AnimatorCondition::Mode::If;
                    else if (mode == "ifNot") cond.mode = AnimatorCondition::Mode::IfNot;
                    else if (mode == "greater") cond.mode = AnimatorCondition::Mode::Greater;
                    else if (mode == "less") cond.mode = AnimatorCondition::Mode::Less;
                    else {
                        error = "unknown condition mode '" + mode + "'";
                        return nullptr;
                    }
                    conds.push_back(std::move(cond));
                }
            }
            TransitionOptions o;
            o.hasExitTime = flag(t, "hasExitTime", false);
            o.exitTime = num(t, "exitTime", 1.0f);
            o.duration = num(t, "duration", 0.0f);
            o.canTransitionToSelf = flag(t, "canTransitionToSelf", false);
            std::string from = text(t, "from");
            // "Any" is a reserved word here: a state with that name can't be the source of an
            // ordinary transition in JSON. A missing "from" gives an empty name, which
            // addTransition records as unknown.
            if (from == "Any") c->addAnyStateTransition(text(t, "to"), std::move(conds), o);
            else c->addTransition(from, text(t, "to"), std::move(conds), o);
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    // The building calls return no failure of their own, so this is where their problems turn into
    // one. Only the first is passed on; the rest are dropped with the controller.
    if (!c->problems().empty()) {
        error = c->problems().front();
        return nullptr;
    }
    return c;
}

// Returns null after logging the reason. Failures aren't cached, so the next call tries the file
// again, while a loaded controller stays cached for the life of the process and later edits to its
// file go unseen.
ControllerPtr AnimatorController::load(std::string_view contentPath) {
    static std::mutex m;
    static std::map<std::string, ControllerPtr, std::less<>> cache;
    // Held through reading and parsing, so two threads asking for the same path load it once and
    // the second gets the cached result.
    std::lock_guard lock(m);
    // The key is the path as given, so two spellings of one file make two entries. The transparent
    // comparator lets the string_view be looked up without building a string.
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    std::filesystem::path rel(contentPath);
    // Normalizing first judges the path by where it ends up: "anim/../hero.json" becomes
    // "hero.json" and passes, while "anim/../../hero.json" becomes "../hero.json" and is refused.
    if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) {
        Log::error("animation controller path {} leaves the content folder", contentPath);
        return nullptr;
    }
    std::filesystem::path file = Paths::contentDir() / rel;
    std::string text, error;
    if (!readWholeFile(file, kMaxControllerBytes, text, error)) {
        Log::error("cannot open animation controller {}: {}", file.string(), error);
        return nullptr;
    }
    auto c = fromJson(text, error);
    if (!c) {
        Log::error("animation controller {}: {}", file.string(), error);
        return nullptr;
    }
    cache.emplace(std::string(contentPath), c);
    return c;
}

} // namespace eng
