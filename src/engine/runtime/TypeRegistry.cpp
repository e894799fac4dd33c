// The registry of component types and the shared parts of field loading.
// Type records are built on first use and live for the whole process.
#include "engine/runtime/TypeRegistry.h"

#include <algorithm>
#include <map>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace engine {

namespace {
// Keeps the map from type name to builder, and the parts of field loading and saving that need no
// template. The map is a local static, so it exists no matter which source file's declaration runs
// first during start-up. Lookups call the stored builder, which makes the record on its first
// call. Loaders report bad data to the context and return false, while object references are
// resolved later through a callback.
std::map<std::string, TypeRegistry::Builder, std::less<>>& Declared() {
    static std::map<std::string, TypeRegistry::Builder, std::less<>> m;
    return m;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view opName) const {
    // An unknown name gives an invalid id, which must not be used as an index.
    MessageId m = MessageId::Lookup(opName);
    return m.valid() ? FindOp(m) : nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, which works because a type has one record. A type counts as its own
    // kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Declared().find(name);
    return it == Declared().end() ? nullptr : &it->second();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // In name order; builds any record that is still missing.
    for (auto& [name, build] : Declared()) out.push_back(&build());
    return out;
}

bool TypeRegistry::Declare(const char* name, Builder builder) {
    // A second declaration of a name replaces the first. The result only serves to initialise a
    // static.
    Declared()[name] = builder;
    return true;
}

namespace detail {

std::string JoinPath(const std::string& where, std::string_view key) {
    std::string out = where;
    out += '.';
    out += key;
    return out;
}

std::string JoinPath(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

bool LoadNumberVector(const Json& j, float* out, int n, LoadContext& ctx, const std::string& where,
                      const char* typeName) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error(where, "expected " + std::string(typeName) + ": a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            ctx.Error(JoinPath(where, static_cast<size_t>(i)), "expected a number");
            return false;
        }
        // Written one by one, so a bad later entry leaves the earlier ones changed.
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

template <>
GameObject* Convert<GameObject*>(const Arg& a) {
    // Null when the object no longer exists.
    return std::get<Handle<GameObject>>(a).Get();
}

void InheritFrom(TypeInfo& info, const TypeInfo& base) {
    info.fields = base.fields;
    // Copies pointers; the base record keeps owning the operations.
    info.opsById = base.opsById;
    info.hasStart = base.hasStart;
    info.hasUpdate = base.hasUpdate;
    info.hasLateUpdate = base.hasLateUpdate;
    info.hasFixedUpdate = base.hasFixedUpdate;
}

}  // namespace detail

bool FieldTraits<Quat>::Load(Quat& v, const Json& j, LoadContext& c, const std::string& w) {
    Vec3 e{0.0f};
    // Loads into a temporary so that v stays untouched on failure.
    if (!detail::LoadNumberVector(j, &e[0], 3, c, w, "rotation (Euler degrees)")) return false;
    v = math::Euler(e);
    return true;
}

Json FieldTraits<Quat>::Save(const Quat& v, SaveContext&) {
    Vec3 e = math::ToEuler(v);
    return Json::array({e.x, e.y, e.z});
}

bool FieldTraits<Handle<GameObject>>::Load(Handle<GameObject>& v, const Json& j, LoadContext& c,
                                           const std::string& w) {
    if (j.is_null()) return v.Reset(), true;
    if (!j.is_string()) return c.Error(w, "expected an object path (string) or null"), false;
    // The callback may run later, so v must stay at its address until then.
    c.ResolveObject(w, j.get<std::string>(), [&v](GameObject* found) { v = found; });
    return true;
}

Json FieldTraits<Handle<GameObject>>::Save(const Handle<GameObject>& v, SaveContext& s) {
    GameObject* g = v.Get();
    return g ? Json(s.PathOf(g)) : Json(nullptr);
}

void FieldTraits<Handle<GameObject>>::Copy(const Handle<GameObject>& s, Handle<GameObject>& d,
                                           const CopyContext& c) {
    GameObject* src = s.Get();
    // A handle whose object is gone is copied as empty.
    d = src ? c.MapObject(src) : nullptr;
}

}  // namespace engine
