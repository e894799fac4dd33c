// Field values loaded through the type table the way the scene loader loads them, without a
// scene file: errors are collected as "where: message", and references go wherever `find` says
// (by default nowhere: a reference field is left as it was).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/TypeRegistry.h"

namespace hc_test {

struct StubLoadContext : engine::LoadContext {
    std::vector<std::string> errors;
    // The object a reference's path names; a component reference takes that object's
    // component of the field's type.
    std::function<engine::GameObject*(const std::string& path)> find;

    void Error(const std::string& where, const std::string& message) override {
        errors.push_back(where + ": " + message);
    }
    void ResolveObject(const std::string&, const std::string& path,
                       std::function<void(engine::GameObject*)> assign) override {
        if (find) assign(find(path));
    }
    void ResolveComponent(const std::string&, const std::string& path, const engine::TypeInfo& type,
                          std::function<void(engine::Component*)> assign) override {
        if (!find) return;
        engine::GameObject* g = find(path);
        assign(g ? g->FindComponent(type) : nullptr);
    }

    // One field of `c`; errors name `where` ("/fields/<field>" unless told). A field the type
    // does not have is an error too.
    bool LoadField(engine::Component& c, const std::string& field, const engine::Json& value,
                   std::string where = "") {
        if (where.empty()) where = "/fields/" + field;
        const engine::FieldInfo* f = c.type().FindField(field);
        if (!f) {
            Error(where, "unknown field");
            return false;
        }
        return f->load(c, value, *this, where);
    }
    // Every member of `fields`, each at `prefix` + its name.
    bool LoadFields(engine::Component& c, const engine::Json& fields,
                    const std::string& prefix = "/fields/") {
        bool ok = true;
        for (auto it = fields.begin(); it != fields.end(); ++it)
            ok = LoadField(c, it.key(), it.value(), prefix + it.key()) && ok;
        return ok;
    }
    // Adds the component registered as `type` to `go` and loads its fields, as the loader does
    // with one component entry. No such type fails the test.
    engine::Component* Add(engine::GameObject& go, std::string_view type,
                           const engine::Json& fields, const std::string& prefix = "/fields/") {
        const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
        if (!info) {
            ADD_FAILURE() << "no component type " << type;
            return nullptr;
        }
        engine::Component* c = go.AddComponent(*info);
        LoadFields(*c, fields, prefix);
        return c;
    }
};

}  // namespace hc_test
