// Builds the objects of one scene or template file into a dormant scene, a few at a
// time if asked, and resolves the file's object references once everything exists.
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/internal/JsonFile.h"

namespace engine::scene_detail {

class LoadSession;

// How much one Step may do. Zero / max means no limit.
struct BuildBudget {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    size_t maxObjects = 0;
};

class FileBuilder : public LoadContext {
public:
    enum class Mode { Scene, Template };
    // `doc` must outlive the builder. `templateName` names the template in Template mode.
    FileBuilder(LoadSession& session, std::string display, const Json& doc, Scene& target, Mode mode,
                std::string templateName = {});

    // Checks the top of the file and queues its objects; false when the file's shape is wrong.
    bool Begin();
    // Builds objects until the budget runs out; true when every object is built.
    bool Step(const BuildBudget& budget);
    // Fills in every reference the file's fields made. Call once, after Step returned true.
    void ResolveReferences();

    // Object entries in the file (instances count once) and how many are built.
    size_t totalEntries() const { return totalEntries_; }
    size_t builtEntries() const { return builtEntries_; }
    GameObject* templateRoot() const { return top_.empty() ? nullptr : top_.front(); }
    bool failed() const { return errorCount_ > 0; }

    // ---- LoadContext ----
    void Error(const std::string& where, const std::string& message) override;
    void ResolveObject(const std::string& where, const std::string& path,
                       std::function<void(GameObject*)> assign) override;
    void ResolveComponent(const std::string& where, const std::string& path, const TypeInfo& type,
                          std::function<void(Component*)> assign) override;

private:
    struct Work {
        const Json* node;
        std::string where;
        GameObject* parent;
    };
    struct PendingRef {
        std::string where;
        std::string path;
        GameObject* anchor;
        const TypeInfo* type;  // null: an object reference
        std::function<void(GameObject*)> assignObject;
        std::function<void(Component*)> assignComponent;
        std::string context;
    };

    void Fail(const std::string& where, const std::string& message);
    size_t BuildNode(const Json& node, const std::string& where, GameObject* parent);
    GameObject* BuildPlain(const Json& node, const std::string& where, GameObject* parent);
    GameObject* BuildInstance(const Json& node, const std::string& where, GameObject* parent,
                              size_t& copied);
    void QueueChildren(const Json& node, const std::string& where, GameObject* parent);
    bool CheckKeys(const Json& node, const std::string& where, std::initializer_list<const char*> allowed);
    void ApplySettings(GameObject& go, const Json& node, const std::string& where);
    void ApplyTransform(GameObject& go, const Json& t, const std::string& where);
    void AddComponents(GameObject& go, const Json& list, const std::string& where);
    void OverrideComponents(GameObject& go, const Json& list, const std::string& where);
    void ApplyOverrides(GameObject& instance, const Json& list, const std::string& where);
    void LoadFields(GameObject& go, Component& c, const Json& fields, const std::string& where);
    std::string NormaliseWhere(const std::string& where) const;
    bool ReadVec3(const Json& j, const std::string& where, Vec3& out);
    size_t CountEntries(const Json& list) const;

    LoadSession& session_;
    std::string display_;
    const Json& doc_;
    Scene& target_;
    Mode mode_;
    std::string templateName_;
    std::vector<Work> stack_;
    std::vector<GameObject*> top_;  // this file's top-level objects
    std::vector<PendingRef> refs_;
    std::set<std::pair<const Component*, const FieldInfo*>> loadedFields_;
    size_t totalEntries_ = 0;
    size_t builtEntries_ = 0;
    size_t errorCount_ = 0;
    // While a field loads: its JSON path (the runtime extends it with ".x" and "[i]")
    // and the object and component it belongs to, for messages and relative paths.
    std::string fieldBase_;
    GameObject* fieldObject_ = nullptr;
    const Component* fieldComponent_ = nullptr;
};

}  // namespace engine::scene_detail
