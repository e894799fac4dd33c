// Reading controller files: every value is checked where it is read, and any error refuses
// the whole file with the JSON path of the offending value.
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/scene/ContentFile.h"

namespace engine {

// The strings are the same spellings ReadParameters accepts for "type", so the message
// ReadCondition builds with this name shows the word the file itself has to use. A value outside
// the four cases falls out of the switch and gives "?".
const char* AnimatorParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

namespace {
// The position in this table is the numeric value of the AnimatorPose, because the two functions
// below cast between index and enum; the order must follow the enum. Too many names fail to
// compile, but too few leave null pointers at the end, which AnimatorPoseFromName would then
// compare with. The pose list in the ReadStateBody error text is written out separately and has to
// be extended by hand.
constexpr const char* kPoseNames[kAnimatorPoseCount] = {
    "Idle",  "Run",    "Crouch", "Cover",       "AimFire",  "Reload",     "Hit",
    "Death", "Typing", "Prone",  "ProneReload", "KneelAim", "KneelReload"};
}  // namespace

// A negative value turns into a huge index through the cast to size_t, so the single comparison
// covers both ends of the table.
const char* AnimatorPoseName(AnimatorPose p) {
    const auto i = static_cast<size_t>(p);
    return i < std::size(kPoseNames) ? kPoseNames[i] : "?";
}

// Exact, case-sensitive match. On failure `out` is left untouched, which ReadStateBody relies on:
// a wrong "pose" value does not disturb the pose already derived from the state's name.
bool AnimatorPoseFromName(std::string_view name, AnimatorPose& out) {
    for (size_t i = 0; i < std::size(kPoseNames); ++i) {
        if (name == kPoseNames[i]) {
            out = static_cast<AnimatorPose>(i);
            return true;
        }
    }
    return false;
}

// Linear scan in file order; the first state whose short or full-path hash matches wins. Only
// hashes are compared, never the strings, so a lookup is unambiguous only because ReadStates
// refuses a state whose name hash is already found here.
int AnimatorController::Layer::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

// Compares hashes only. At most one layer can match in a loaded controller, because ReadLayers
// refuses a file in which two layer names hash alike.
int AnimatorController::FindLayer(std::string_view name) const {
    const int h = AnimatorHash(name);
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].nameHash == h) return static_cast<int>(i);
    return -1;
}

using Json = nlohmann::json;

// Collects every error of one file; the controller is handed out only when there were none.
class AnimatorControllerReader {
public:
    // Both arguments are kept as references, so they must outlive the reader. `errors` has to be
    // empty at this point, since Read takes any entry in it as a failure of the file.
    AnimatorControllerReader(const std::string& source, std::vector<std::string>& errors)
        : source_(source), errors_(errors) {}

    // The order of the passes matters. Parameters come first because conditions and
    // "speedParameter" are turned into indices through FindParameter; layers follow, with their
    // state names, any-state transitions and default state; state bodies come last. Each pass goes
    // on after an error, so one load reports as many problems as it can, and the result is judged
    // only at the end.
    std::shared_ptr<const AnimatorController> Read(const Json& root) {
        auto c = std::make_shared<AnimatorController>();
        c->source_ = source_;
        if (!root.is_object()) {
            Error("", "expected an object with \"parameters\" and \"layers\"");
            return nullptr;
        }
        CheckKeys(root, "", {"parameters", "layers"});
        ReadParameters(root, *c);
        ReadLayers(root, *c);
        // State bodies second: by then every state name is known, so transitions may point forward.
        ReadStateBodies(root, *c);
        // The passes may have left placeholder layers, unnamed states or skipped entries in `c`.
        // These never reach a caller, because whatever caused them has also added an error.
        if (!errors_.empty()) return nullptr;
        return c;
    }

private:
    // One line per error: with source "a.json" and path "/layers/0/name" it reads "a.json:
    // /layers/0/name: must not be empty". The root has an empty path and is shown as "/".
    void Error(const std::string& path, const std::string& what) {
        errors_.push_back(fmt::format("{}: {}: {}", source_, path.empty() ? "/" : path, what));
    }

    // Paths grow from the empty root, so each step adds its own slash: Join("", "layers") gives
    // "/layers", and joining 0 and then "name" to that gives "/layers/0/name".
    static std::string Join(const std::string& path, std::string_view key) {
        return fmt::format("{}/{}", path, key);
    }
    static std::string Join(const std::string& path, size_t index) {
        return fmt::format("{}/{}", path, index);
    }

    // Unknown keys are refused: a misspelt "lenght" would otherwise silently take the default.
    void CheckKeys(const Json& o, const std::string& path,
                   std::initializer_list<std::string_view> known) {
        // Adds one error per unknown key and lets the caller carry on. `o` must be an object,
        // because key() is not available when iterating other JSON values; the callers test
        // is_object() first.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Error(Join(path, it.key()), "unknown key");
        }
    }

    // True only for JSON integers that fit an int; 2.0 is stored as a float and fails. The
    // unsigned case must be tested first, because is_number_integer() is also true for unsigned
    // values and reading a very large one as int64_t would wrap: 18446744073709551615 would become
    // -1 and pass.
    static bool IsInt32(const Json& v) {
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
        if (!v.is_number_integer()) return false;
        const int64_t i = v.get<int64_t>();
        return i >= INT32_MIN && i <= INT32_MAX;
    }

    // The pointer leads into the parsed document and is valid only as long as that is. A key whose
    // value is JSON null is present, so the result is not nullptr and the readers below report a
    // wrong type instead of using the default.
    const Json* Member(const Json& o, std::string_view key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    // Returns true only when `out` was written. False therefore also covers an absent optional
    // key, which adds no error, so callers use the result to decide whether there is a value to
    // process, not whether the file is faulty.
    bool ReadString(const Json& o, std::string_view key, const std::string& path, std::string& out,
                    bool required) {
        const Json* v = Member(o, key);
        if (!v) {
            if (required) Error(Join(path, key), "missing (a string is required)");
            return false;
        }
        if (!v->is_string()) {
            Error(Join(path, key), "expected a string");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    // The value is always required here. After a failure the name is left empty, and ReadLayers
    // and ReadStates go on with it so that the rest of the entry is still checked.
    bool ReadNonEmptyName(const Json& o, std::string_view key, const std::string& path,
                          std::string& out) {
        if (!ReadString(o, key, path, out, true)) return false;
        if (out.empty()) {
            Error(Join(path, key), "must not be empty");
            return false;
        }
        return true;
    }

    // A number within [lo, hi]; absent keeps `out` as it is.
    bool ReadNumber(const Json& o, std::string_view key, const std::string& path, float& out,
                    float lo, float hi, bool required = false) {
        const Json* v = Member(o, key);
        if (!v) {
            if (required) Error(Join(path, key), "missing (a number is required)");
            // Unlike ReadString, an absent optional number counts as success. A caller that must
            // know whether the key was there has to ask Member, as ReadTransition does for
            // "exitTime".
            return !required;
        }
        if (!v->is_number()) {
            Error(Join(path, key), "expected a number");
            return false;
        }
        // The range is checked in double, before narrowing, so a value such as 1e300 is refused
        // and never cast to float. The limits are floats widened to double: 1.0e-4f is slightly
        // below 0.0001, so a length written as 0.0001 passes.
        const double d = v->get<double>();
        // Comparisons with NaN are false, so the two range tests alone would let it through;
        // isfinite is what stops it.
        if (!std::isfinite(d) || d < lo || d > hi) {
            Error(Join(path, key), fmt::format("{} is out of range [{}, {}]", d, lo, hi));
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }

    // Absent counts as success and keeps the default already in `out`. The numbers 0 and 1 are not
    // taken as booleans.
    bool ReadBool(const Json& o, std::string_view key, const std::string& path, bool& out) {
        const Json* v = Member(o, key);
        if (!v) return true;
        if (!v->is_boolean()) {
            Error(Join(path, key), "expected true or false");
            return false;
        }
        out = v->get<bool>();
        return true;
    }

    // Returns nullptr both for an absent list and for a value of the wrong type, the latter with
    // an error, so callers simply skip their loop. An empty list is returned as it is, and callers
    // that need an entry check for that themselves.
    const Json* ReadArray(const Json& o, std::string_view key, const std::string& path,
                          bool required) {
        const Json* v = Member(o, key);
        if (!v) {
            if (required) Error(Join(path, key), "missing (a list is required)");
            return nullptr;
        }
        if (!v->is_array()) {
            Error(Join(path, key), "expected a list");
            return nullptr;
        }
        return v;
    }

    // An entry without a usable name or type is skipped, while one with only a bad default is
    // still registered, so conditions that name it do not add misleading "no parameter" errors.
    void ReadParameters(const Json& root, AnimatorController& c) {
        const Json* list = ReadArray(root, "parameters", "", false);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& p = (*list)[i];
            const std::string path = Join("/parameters", i);
            if (!p.is_object()) {
                Error(path, "expected an object with \"name\" and \"type\"");
                continue;
            }
            CheckKeys(p, path, {"name", "type", "default"});
            AnimatorController::Parameter par;
            std::string type;
            if (!ReadNonEmptyName(p, "name", path, par.name)) continue;
            if (!ReadString(p, "type", path, type, true)) continue;
            if (type == "float")
                par.type = AnimatorParameterType::Float;
            else if (type == "int")
                par.type = AnimatorParameterType::Int;
            else if (type == "bool")
                par.type = AnimatorParameterType::Bool;
            else if (type == "trigger")
                par.type = AnimatorParameterType::Trigger;
            else {
                Error(Join(path, "type"), "'" + type + "' is not one of float, int, bool, trigger");
                continue;
            }
            // The default must match the declared type exactly: an int parameter takes 3 but not
            // 3.0, and a bool takes true but not 1. Only the default field belonging to the type
            // is written; the others keep their initial values.
            if (const Json* d = Member(p, "default")) {
                const std::string dp = Join(path, "default");
                switch (par.type) {
                    case AnimatorParameterType::Float:
                        if (d->is_number())
                            par.defaultFloat = d->get<float>();
                        else
                            Error(dp, "expected a number");
                        break;
                    case AnimatorParameterType::Int:
                        if (IsInt32(*d))
                            par.defaultInt = d->get<int>();
                        else
                            Error(dp, "expected a 32-bit integer");
                        break;
                    case AnimatorParameterType::Bool:
                        if (d->is_boolean())
                            par.defaultBool = d->get<bool>();
                        else
                            Error(dp, "expected true or false");
                        break;
                    case AnimatorParameterType::Trigger:
                        Error(dp, "a trigger has no default: it starts unset");
                        break;
                }
            }
            par.hash = AnimatorHash(par.name);
            // The hash is the only key for lookups, so a second parameter with the same hash could
            // not be told from the first. Comparing the names separates a real duplicate from two
            // different names that collide.
            if (c.parameterByHash_.count(par.hash)) {
                const auto& other = c.parameters_[c.parameterByHash_[par.hash]];
                Error(Join(path, "name"), other.name == par.name
                                              ? "parameter '" + par.name + "' is declared twice"
                                              : "'" + par.name + "' has the same hash as '" +
                                                    other.name + "'; rename one of them");
                continue;
            }
            // The size before push_back is the index the parameter is about to get. This line must
            // also stay ahead of the move, or the stored index would be one too high.
            c.parameterByHash_[par.hash] = static_cast<int>(c.parameters_.size());
            c.parameters_.push_back(std::move(par));
        }
    }

    void ReadLayers(const Json& root, AnimatorController& c) {
        const Json* list = ReadArray(root, "layers", "", true);
        if (!list) return;
        if (list->empty()) Error("/layers", "a controller needs at least one layer");
        std::unordered_set<int> names;
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& l = (*list)[i];
            const std::string path = Join("/layers", i);
            AnimatorController::Layer layer;
            // A broken layer still takes its place, so later passes line up with the file.
            if (!l.is_object()) {
                Error(path, "expected an object with \"name\" and \"states\"");
                c.layers_.push_back(std::move(layer));
                continue;
            }
            CheckKeys(l, path, {"name", "weight", "ikPass", "defaultState", "states", "anyState"});
            ReadNonEmptyName(l, "name", path, layer.name);
            layer.nameHash = AnimatorHash(layer.name);
            // Layers are compared by name hash, since that is all FindLayer can tell them apart
            // by.
            if (!names.insert(layer.nameHash).second)
                Error(Join(path, "name"), "two layers are named '" + layer.name + "'");
            // The default depends on the position and has to be set before ReadNumber, which
            // leaves it alone when "weight" is absent. With three layers and no weights the result
            // is 1, 0, 0.
            layer.defaultWeight = i == 0 ? 1.0f : 0.0f;
            ReadNumber(l, "weight", path, layer.defaultWeight, 0.0f, 1.0f);
            // Same pattern as the weight: on for the first layer, off for the others, unless the
            // file says so.
            layer.ikPass = i == 0;
            ReadBool(l, "ikPass", path, layer.ikPass);
            // Has to run before the any-state transitions and the default state below, because
            // both look their names up in layer.states. It also needs layer.name, which goes into
            // each full path.
            ReadStates(l, path, layer);
            // Transitions name states that may come later in the file: resolve them last.
            if (const Json* any = ReadArray(l, "anyState", path, false)) {
                for (size_t t = 0; t < any->size(); ++t) {
                    AnimatorController::Transition tr;
                    if (ReadTransition((*any)[t], Join(Join(path, "anyState"), t), layer, c, true,
                                       tr))
                        layer.anyState.push_back(std::move(tr));
                }
            }
            std::string def;
            // When the key is absent, defaultState stays 0, the first state in the file. FindState
            // also matches full paths, so in a layer "Base" both "Idle" and "Base.Idle" name the
            // same state.
            if (ReadString(l, "defaultState", path, def, false)) {
                layer.defaultState = layer.FindState(AnimatorHash(def));
                if (layer.defaultState < 0) {
                    Error(Join(path, "defaultState"), "no state named '" + def + "' in this layer");
                    // Puts a valid-looking index back in place of -1; the error just added already
                    // refuses the file.
                    layer.defaultState = 0;
                }
            }
            c.layers_.push_back(std::move(layer));
        }
    }

    // Fills in only names, paths and hashes. The remaining fields wait for ReadStateBodies, which
    // pairs the JSON entries with layer.states by index, so exactly one state must be pushed per
    // entry.
    void ReadStates(const Json& l, const std::string& layerPath, AnimatorController::Layer& layer) {
        const Json* list = ReadArray(l, "states", layerPath, true);
        if (!list) return;
        if (list->empty()) Error(Join(layerPath, "states"), "a layer needs at least one state");
        // First pass: names, so transitions can point forward.
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& s = (*list)[i];
            const std::string path = Join(Join(layerPath, "states"), i);
            AnimatorController::State st;
            if (!s.is_object()) {
                Error(path, "expected an object with \"name\" and \"length\"");
            } else if (ReadNonEmptyName(s, "name", path, st.name)) {
                st.nameHash = AnimatorHash(st.name);
                // The search runs before the push, so a state cannot find itself. Full paths are
                // searched too: in layer "Base" with a state "Idle", a later state named
                // "Base.Idle" is refused, as a lookup could not tell them apart.
                if (layer.FindState(st.nameHash) >= 0)
                    Error(Join(path, "name"),
                          "two states of layer '" + layer.name + "' are named '" + st.name + "'");
            }
            st.fullPath = layer.name + "." + st.name;
            st.fullPathHash = AnimatorHash(st.fullPath);
            layer.states.push_back(std::move(st));  // kept even when broken, so indices line up
        }
    }

    // Goes through all the keys even after an error, and returns true only if no error was added
    // after `before` was taken. The layer must already hold all its state names, and `c` all its
    // parameters.
    bool ReadTransition(const Json& t, const std::string& path,
                        const AnimatorController::Layer& layer, const AnimatorController& c,
                        bool fromAnyState, AnimatorController::Transition& tr) {
        if (!t.is_object()) {
            Error(path, "expected an object with \"to\"");
            return false;
        }
        if (fromAnyState)
            CheckKeys(
                t, path,
                {"to", "duration", "offset", "exitTime", "conditions", "canTransitionToSelf"});
        else
            CheckKeys(t, path, {"to", "duration", "offset", "exitTime", "conditions"});
        const size_t before = errors_.size();
        std::string to;
        if (ReadNonEmptyName(t, "to", path, to)) {
            // The lookup covers this layer only, so a transition cannot lead into another one. The
            // index stays valid because no state is added or moved after ReadStates.
            tr.destination = layer.FindState(AnimatorHash(to));
            if (tr.destination < 0)
                Error(Join(path, "to"),
                      "no state named '" + to + "' in layer '" + layer.name + "'");
        }
        ReadNumber(t, "duration", path, tr.duration, 0.0f, 3600.0f);
        ReadNumber(t, "offset", path, tr.offset, 0.0f, 1.0f);
        // The Member test is needed because ReadNumber returns true for an absent key, which would
        // give every transition an exit time. The upper limit is 1.0e6, so values above 1 are
        // accepted here, unlike for "offset".
        if (Member(t, "exitTime")) {
            tr.hasExitTime = ReadNumber(t, "exitTime", path, tr.exitTime, 0.0f, 1.0e6f);
        }
        // "exitTime" is in the list of known keys for any-state transitions as well, so that it
        // gets this specific explanation and not just "unknown key". For ordinary transitions
        // "canTransitionToSelf" is refused by CheckKeys.
        if (fromAnyState) {
            ReadBool(t, "canTransitionToSelf", path, tr.canTransitionToSelf);
            if (Member(t, "exitTime"))
                Error(Join(path, "exitTime"),
                      "an any-state transition has no source clip to time from");
        }
        if (const Json* conds = ReadArray(t, "conditions", path, false)) {
            for (size_t i = 0; i < conds->size(); ++i) {
                AnimatorController::Condition cond;
                if (ReadCondition((*conds)[i], Join(Join(path, "conditions"), i), c, cond))
                    tr.conditions.push_back(cond);
            }
        }
        // Reported only when nothing else went wrong: a condition that failed to read is left out
        // of tr.conditions, and the empty list would otherwise cause a second, misleading error.
        // An empty "conditions" list in the file counts as having none.
        if (!tr.hasExitTime && tr.conditions.empty() && errors_.size() == before)
            Error(path,
                  "needs \"conditions\" or an \"exitTime\"; without either it would fire every "
                  "frame");
        return errors_.size() == before;
    }

    // Stops at the first error after the key check, because each step needs the one before: the
    // parameter gives the type, the type decides which modes fit, and the mode decides whether a
    // threshold is read.
    bool ReadCondition(const Json& j, const std::string& path, const AnimatorController& c,
                       AnimatorController::Condition& cond) {
        if (!j.is_object()) {
            Error(path, "expected an object with \"parameter\" and \"mode\"");
            return false;
        }
        CheckKeys(j, path, {"parameter", "mode", "threshold"});
        std::string name, mode;
        if (!ReadNonEmptyName(j, "parameter", path, name)) return false;
        cond.parameter = c.FindParameter(AnimatorHash(name));
        if (cond.parameter < 0) {
            Error(Join(path, "parameter"), "no parameter named '" + name + "'");
            return false;
        }
        if (!ReadString(j, "mode", path, mode, true)) return false;
        const AnimatorParameterType type = c.parameters_[cond.parameter].type;
        using M = AnimatorConditionMode;
        using T = AnimatorParameterType;
        // Each branch sets the mode and whether it fits the type. Greater and less take float or
        // int, equals and notEquals only int, "if" bool or trigger, and "ifNot" only bool. The
        // last two clear needsThreshold, so a new mode has to do the same if it takes no number.
        bool needsThreshold = true, fits = false;
        if (mode == "greater")
            cond.mode = M::Greater, fits = type == T::Float || type == T::Int;
        else if (mode == "less")
            cond.mode = M::Less, fits = type == T::Float || type == T::Int;
        else if (mode == "equals")
            cond.mode = M::Equals, fits = type == T::Int;
        else if (mode == "notEquals")
            cond.mode = M::NotEquals, fits = type == T::Int;
        else if (mode == "if")
            cond.mode = M::If, fits = type == T::Bool || type == T::Trigger, needsThreshold = false;
        else if (mode == "ifNot")
            cond.mode = M::IfNot, fits = type == T::Bool, needsThreshold = false;
        else {
            Error(Join(path, "mode"),
                  "'" + mode + "' is not one of greater, less, equals, notEquals, if, ifNot");
            return false;
        }
        if (!fits) {
            Error(Join(path, "mode"), "'" + mode + "' does not apply to the " +
                                          AnimatorParameterTypeName(type) + " parameter '" + name +
                                          "'");
            return false;
        }
        if (needsThreshold) {
            if (!ReadNumber(j, "threshold", path, cond.threshold, -1.0e9f, 1.0e9f, true))
                return false;
            // Only equality is restricted. "greater" with 2.5 is meaningful for an int, as 3 and
            // up satisfy it, whereas "equals" 2.5 could never hold and "notEquals" 2.5 would
            // always hold.
            if (type == T::Int && cond.threshold != std::floor(cond.threshold) &&
                (cond.mode == M::Equals || cond.mode == M::NotEquals)) {
                Error(Join(path, "threshold"), "an integer parameter never equals a fraction");
                return false;
            }
        }
        return true;
    }

    void ReadStateBodies(const Json& root, AnimatorController& c) {
        const Json* list = Member(root, "layers");
        // No error is added here or at the skips below, because ReadLayers and ReadStates have
        // already reported the same values.
        if (!list || !list->is_array()) return;
        // Entry i of the list matches c.layers_[i] because ReadLayers pushes a layer even for a
        // broken entry. The second bound keeps the index valid should that ever change.
        for (size_t i = 0; i < list->size() && i < c.layers_.size(); ++i) {
            const Json& l = (*list)[i];
            if (!l.is_object()) continue;
            AnimatorController::Layer& layer = c.layers_[i];
            const Json* states = Member(l, "states");
            if (!states || !states->is_array()) continue;
            const std::string layerPath = Join("/layers", i);
            for (size_t s = 0; s < states->size() && s < layer.states.size(); ++s)
                ReadStateBody((*states)[s], Join(Join(layerPath, "states"), s), layer,
                              layer.states[s], c);
        }
    }

    // `st` is an element of `layer`, so the layer changes while it is also used for lookups. That
    // works because only fields FindState does not look at are written here: names and hashes must
    // stay as ReadStates left them.
    void ReadStateBody(const Json& s, const std::string& path,
                       const AnimatorController::Layer& layer, AnimatorController::State& st,
                       const AnimatorController& c) {
        if (!s.is_object()) return;
        CheckKeys(s, path,
                  {"name", "length", "loop", "tag", "pose", "speed", "speedParameter", "events",
                   "transitions"});
        // Must come before the events, which divide by st.length to convert seconds. If the length
        // is refused, the default of 1 second stays in place for those checks.
        ReadNumber(s, "length", path, st.length, 1.0e-4f, 1.0e5f, true);
        ReadBool(s, "loop", path, st.loop);
        ReadString(s, "tag", path, st.tag, false);
        st.tagHash = AnimatorHash(st.tag);
        // A state named like a pose ("Run", "Death") draws as that pose unless told otherwise.
        if (!AnimatorPoseFromName(st.name, st.pose)) st.pose = AnimatorPose::Idle;
        std::string pose;
        // An explicit "pose" overrides the one taken from the name: a state "Run" with pose
        // "Cover" ends up as Cover, and a state "Sprint" without the key as Idle.
        if (ReadString(s, "pose", path, pose, false) && !AnimatorPoseFromName(pose, st.pose))
            Error(Join(path, "pose"),
                  "'" + pose +
                      "' is not one of Idle, Run, Crouch, Cover, AimFire, Reload, Hit, "
                      "Death, Typing, Prone, ProneReload, KneelAim, KneelReload");
        ReadNumber(s, "speed", path, st.speed, 0.0f, 1000.0f);
        std::string speedParam;
        if (ReadString(s, "speedParameter", path, speedParam, false)) {
            // Stored as an index into parameters_; without the key it stays -1. Only a float
            // parameter is accepted.
            st.speedParameter = c.FindParameter(AnimatorHash(speedParam));
            if (st.speedParameter < 0)
                Error(Join(path, "speedParameter"), "no parameter named '" + speedParam + "'");
            else if (c.parameters_[st.speedParameter].type != AnimatorParameterType::Float)
                Error(Join(path, "speedParameter"),
                      "'" + speedParam + "' is not a float parameter");
        }
        if (const Json* events = ReadArray(s, "events", path, false)) {
            for (size_t i = 0; i < events->size(); ++i) {
                AnimatorController::Event ev;
                if (ReadEvent((*events)[i], Join(Join(path, "events"), i), st, ev))
                    st.events.push_back(std::move(ev));
            }
            // Sorting must be stable so that events at the same time keep their file order: times
            // 0.8, 0.2, 0.8 become 0.2, then the first 0.8, then the second. Transitions below are
            // not sorted, as their file order is the order they are checked in.
            std::stable_sort(st.events.begin(), st.events.end(), [](const auto& a, const auto& b) {
                return a.normalizedTime < b.normalizedTime;
            });
        }
        if (const Json* trs = ReadArray(s, "transitions", path, false)) {
            for (size_t i = 0; i < trs->size(); ++i) {
                AnimatorController::Transition tr;
                if (ReadTransition((*trs)[i], Join(Join(path, "transitions"), i), layer, c, false,
                                   tr))
                    st.transitions.push_back(std::move(tr));
            }
        }
    }

    // Needs st.length already read. As in ReadTransition, the result compares the error count with
    // `before`, so several faults of one event are reported together.
    bool ReadEvent(const Json& e, const std::string& path, const AnimatorController::State& st,
                   AnimatorController::Event& ev) {
        if (!e.is_object()) {
            Error(path, "expected an object with \"function\" and \"time\" or \"normalizedTime\"");
            return false;
        }
        CheckKeys(e, path, {"function", "time", "normalizedTime", "argument"});
        const size_t before = errors_.size();
        if (ReadNonEmptyName(e, "function", path, ev.function)) ev.message = MessageId(ev.function);
        const bool hasSeconds = Member(e, "time") != nullptr,
                   hasNormalized = Member(e, "normalizedTime") != nullptr;
        // Equal flags mean that both keys or neither were given, and both cases are refused.
        if (hasSeconds == hasNormalized) {
            Error(path, "give exactly one of \"time\" (seconds) or \"normalizedTime\" (0..1)");
        } else if (hasSeconds) {
            float seconds = 0.0f;
            // Seconds are limited to the clip length and stored as a fraction of it: with a length
            // of 2, a time of 0.5 becomes 0.25, and 2.5 is refused.
            if (ReadNumber(e, "time", path, seconds, 0.0f, st.length))
                ev.normalizedTime = st.length > 0.0f ? seconds / st.length : 0.0f;
        } else {
            ReadNumber(e, "normalizedTime", path, ev.normalizedTime, 0.0f, 1.0f);
        }
        // The type follows how the value is written: 3 is stored as an int and 3.0 as a float. The
        // 32-bit test has to come before get<int>(), which would otherwise cut a larger number
        // down silently. Null, lists and objects are refused, and an absent key leaves the
        // argument at its default.
        if (const Json* a = Member(e, "argument")) {
            if (a->is_number_integer() && !IsInt32(*a))
                Error(Join(path, "argument"), "integer out of 32-bit range");
            else if (a->is_number_integer())
                ev.argument = a->get<int>();
            else if (a->is_number_float())
                ev.argument = a->get<float>();
            else if (a->is_string())
                ev.argument = a->get<std::string>();
            else if (a->is_boolean())
                ev.argument = a->get<bool>();
            else
                Error(Join(path, "argument"), "expected an integer, a number, a string or a bool");
        }
        return errors_.size() == before;
    }

    const std::string& source_;
    std::vector<std::string>& errors_;
};

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(
    const Json& j, const std::string& source, std::vector<std::string>& errors) {
    // Messages from an earlier load would make Read return null for a correct file, so the
    // caller's list is emptied first.
    errors.clear();
    AnimatorControllerReader reader(source, errors);
    return reader.Read(j);
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(
    std::string_view text, const std::string& source, std::vector<std::string>& errors) {
    // Cleared here as well, because a syntax error returns before FromJson gets to do it.
    errors.clear();
    Json j;
    std::string why;
    // Strict, and the message says where without quoting the file: it may hold anything.
    if (!ParseContentJson(text, j, &why)) {
        errors.push_back(fmt::format("{}: not valid JSON: {}", source, why));
        return nullptr;
    }
    return FromJson(j, source, errors);
}

}  // namespace engine
