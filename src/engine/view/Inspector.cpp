// Component fields as text, through the type registry's save and load.
#include "engine/view/Inspector.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Transform.h"

namespace engine::view {

namespace {

// Writes an object reference as its path and a null one as empty text, the form DirectLoad looks
// up again when a saved value is loaded back.
struct PathSave : SaveContext {
    std::string PathOf(const GameObject* object) const override {
        return object ? ObjectPath(*object) : "";
    }
};

// Loads one value; references resolve at once against the object's scene.
struct DirectLoad : LoadContext {
    Scene* scene = nullptr;
    std::string error;
    // Keeps the first error and drops later ones, so the developer sees where loading first went
    // wrong.
    void Error(const std::string& where, const std::string& message) override {
        if (error.empty()) error = where.empty() ? message : where + ": " + message;
    }
    // Reports an error without calling assign when there is no scene or no such object, so a
    // failed lookup does not write null into the field.
    void ResolveObject(const std::string& where, const std::string& path,
                       std::function<void(GameObject*)> assign) override {
        GameObject* found = scene ? scene->FindPath(path) : nullptr;
        if (!found) return Error(where, "no object at '" + path + "'");
        assign(found);
    }
    void ResolveComponent(const std::string& where, const std::string& path, const TypeInfo& type,
                          std::function<void(Component*)> assign) override {
        GameObject* found = scene ? scene->FindPath(path) : nullptr;
        Component* c = found ? found->FindComponent(type) : nullptr;
        if (!c) return Error(where, "no " + type.name + " at '" + path + "'");
        assign(c);
    }
};

}  // namespace

// Walks from the object up to the root, putting each parent's name in front: "Gun" becomes
// "Hand/Gun", then "Player/Hand/Gun".
std::string ObjectPath(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

std::vector<InspectorComponent> DescribeComponents(const GameObject& object) {
    std::vector<InspectorComponent> out;
    PathSave save;
    for (const auto& c : object.components()) {
        if (!c) continue;
        InspectorComponent ic;
        ic.typeName = c->type().name;
        ic.enabled = c->enabled();
        for (const FieldInfo& f : c->type().fields) {
            std::string text;
            // A field with no save function is still listed, with empty text.
            if (f.save) text = f.save(*c, save).dump();
            ic.fields.push_back({f.name, f.typeName, std::move(text)});
        }
        out.push_back(std::move(ic));
    }
    return out;
}

bool SetField(Component& component, const std::string& field, const std::string& jsonText,
              std::string* error) {
    const FieldInfo* f = component.type().FindField(field);
    if (!f || !f->load) {
        if (error) *error = component.type().name + " has no field '" + field + "'";
        return false;
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw. A string
    // needs its quotes: "Point" parses, bare Point does not.
    Json value = Json::parse(jsonText, nullptr, false);
    if (value.is_discarded()) {
        if (error) *error = "not valid JSON: " + jsonText;
        return false;
    }
    // A refused value may have been half applied (a list, a struct): put the old one back.
    PathSave save;
    const Json before = f->save ? f->save(component, save) : Json();
    DirectLoad ctx;
    ctx.scene = component.gameObject().scene();
    // References report failure through the context, so load's own result is not enough: both must
    // be good.
    const bool ok = f->load(component, value, ctx, "/" + field) && ctx.error.empty();
    if (!ok) {
        if (f->save) {
            // A context of its own, so an error while putting the old value back cannot replace
            // the reason reported below.
            DirectLoad restore;
            restore.scene = ctx.scene;
            f->load(component, before, restore, "/" + field);
        }
        if (error) *error = ctx.error.empty() ? "the value was refused" : ctx.error;
        return false;
    }
    return true;
}

}  // namespace engine::view
