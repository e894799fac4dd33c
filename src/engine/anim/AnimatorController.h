// An animator controller: parameters, layers, states, transitions and clip events, as loaded
// from a controller file. Immutable once built, so every animator using the file shares one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorTypes.h"
#include "engine/runtime/Message.h"

namespace engine {

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float defaultFloat = 0.0f;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    struct Condition {
        int parameter = -1;  // index into parameters()
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0.0f;
    };

    struct Transition {
        int destination = -1;    // state index in the same layer
        float duration = 0.25f;  // cross-fade seconds [Limit: >= 0]
        float offset = 0.0f;     // normalized time the destination starts at [Limit: 0..1]
        bool hasExitTime = false;
        float exitTime = 1.0f;             // normalized time of the source
        bool canTransitionToSelf = false;  // any-state transitions only
        std::vector<Condition> conditions;
    };

    // A call made by the clip at one point of each pass.
    struct Event {
        float normalizedTime = 0.0f;  // [Limit: 0..1]
        std::string function;
        MessageId message;
        Arg argument;
        // Set the first time nobody on the object took the call, so the hint is logged once.
        mutable bool reportedNoReceiver = false;
    };

    struct State {
        std::string name;
        std::string fullPath;  // "Layer.State"
        std::string tag;
        AnimatorPose pose = AnimatorPose::Idle;
        int nameHash = 0, fullPathHash = 0, tagHash = 0;
        float length = 1.0f;  // seconds [Limit: > 0]
        bool loop = false;
        float speed = 1.0f;                   // [Limit: >= 0]
        int speedParameter = -1;              // float parameter multiplying the speed, or -1
        std::vector<Event> events;            // by time
        std::vector<Transition> transitions;  // checked in this order
    };

    struct Layer {
        std::string name;
        int nameHash = 0;
        float defaultWeight = 1.0f;
        bool ikPass = false;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;  // checked before the current state's own
        int FindState(int hash) const;     // short name or full path; -1 when absent
    };

    // Builds a controller from parsed JSON. On any error returns null and fills
    // `errors` with "<source>: <JSON path>: <what is wrong>" lines; nothing half-built escapes.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j,
                                                              const std::string& source,
                                                              std::vector<std::string>& errors);
    // Parses text first; a syntax error is reported with its position.
    static std::shared_ptr<const AnimatorController> FromText(std::string_view text,
                                                              const std::string& source,
                                                              std::vector<std::string>& errors);

    const std::string& source() const { return source_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Layer>& layers() const { return layers_; }
    // Index of the parameter with this name hash, or -1.
    int FindParameter(int hash) const {
        auto it = parameterByHash_.find(hash);
        return it == parameterByHash_.end() ? -1 : it->second;
    }
    int FindLayer(std::string_view name) const;

private:
    friend class AnimatorControllerReader;
    std::string source_;
    std::vector<Parameter> parameters_;
    std::unordered_map<int, int> parameterByHash_;
    std::vector<Layer> layers_;
};

}  // namespace engine
