// Component types by name: factories, designer fields and operations callable by name.
// Each component declares its table once, next to its class (HC_COMPONENT / HC_DEFINE_COMPONENT).
#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Message.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Component;
class GameObject;
struct TypeInfo;
using Json = nlohmann::json;

// Where a template copy maps references inside the copied tree.
struct CopyContext {
    virtual ~CopyContext() = default;
    // The copy of `source` when it lies inside the copied tree, else `source` itself.
    virtual GameObject* MapObject(GameObject* source) const = 0;
    // The handle copy below casts the result straight back to the field's own type, so an
    // implementation must return null or a component of the same type as `source`.
    virtual Component* MapComponent(Component* source) const = 0;
};

// What a field needs from the scene loader. References are resolved after
// every object of the file exists, so they are handed over as callbacks.
struct LoadContext {
    virtual ~LoadContext() = default;
    // `where` is the JSON path of the offending value.
    virtual void Error(const std::string& where, const std::string& message) = 0;
    // `assign` may run long after the field's Load has returned, so the storage it writes to must
    // still exist, at the same address, when the references are resolved.
    virtual void ResolveObject(const std::string& where, const std::string& path,
                               std::function<void(GameObject*)> assign) = 0;
    // `type` is the component type the field wants. The callback downcasts what it gets with no
    // check of its own, so it may be handed only null or a component of that type.
    virtual void ResolveComponent(const std::string& where, const std::string& path,
                                  const TypeInfo& type, std::function<void(Component*)> assign) = 0;
};

// What a field needs to write itself back as data.
struct SaveContext {
    virtual ~SaveContext() = default;
    virtual std::string PathOf(const GameObject* object) const = 0;
};

// How a value of type T loads, saves and copies. Specialised below for the
// kinds designers use; structs opt in with `static void Describe(StructBuilder<T>&)`.
template <class T, class Enable = void>
struct FieldTraits;

// Type-erased access to one member of a component. The three functions cast the Component to the
// type that declared the field, so passing a component of an unrelated type is undefined
// behaviour.
struct FieldInfo {
    std::string name;
    std::string typeName;
    // Saved from a freshly constructed component; stays a null Json when the type is abstract or
    // has no default constructor.
    Json defaultValue;
    // Returns false after reporting through the context. True means the value had the right shape,
    // not that a reference in it has already been found.
    std::function<bool(Component&, const Json&, LoadContext&, const std::string& where)> load;
    std::function<Json(const Component&, SaveContext&)> save;
    std::function<void(const Component& src, Component& dst, const CopyContext&)> copy;
};

// One callable operation with its signature erased: `arg` tells the caller which kind of argument
// to supply, and `invoke` restores the real types from `target`.
struct OpInfo {
    std::string name;
    MessageId id;
    ArgKind arg = ArgKind::None;
    bool startsRoutine = false;
    // A plain function pointer cannot capture anything, so it is given its own OpInfo and reads
    // the member function back out of `target`.
    void (*invoke)(const OpInfo&, Component&, const Arg&) = nullptr;
    // Kept as raw bytes because the pointer's type differs with each class and signature. The room
    // is two pointers, 16 bytes where a pointer takes 8; TypeBuilder refuses to compile anything
    // larger.
    alignas(std::max_align_t) unsigned char target[2 * sizeof(void*)] = {};  // the member function
};

// Filled in three steps by BuildTypeInfo: the base's entries are inherited, the factory and phase
// flags are set, then the type's Describe adds or replaces fields and operations.
struct TypeInfo {
    std::string name;
    // Null for the root type, which names itself as its base.
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    std::vector<FieldInfo> fields;                       // base fields first
    // Owned through pointers so that an operation keeps its address when this vector grows;
    // opsById holds raw pointers to the same objects.
    std::vector<std::unique_ptr<OpInfo>> ownOps;
    // Sparse: ids without an operation hold null, and the vector is only as long as the highest id
    // entered needs.
    std::vector<const OpInfo*> opsById;                  // indexed by MessageId::id()
    bool hasStart = false, hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // The table may be shorter than the range of message ids, so an id past its end simply means
    // the type has no such operation. With 5 entries, id 4 is looked up and id 5 gives null.
    const OpInfo* FindOp(MessageId m) const {
        return m.id() < opsById.size() ? opsById[m.id()] : nullptr;
    }
    const OpInfo* FindOp(std::string_view opName) const;
    bool IsA(const TypeInfo& other) const;
};

// Types are declared by name at start-up and built on first use, so no
// component is constructed during static initialisation.
class TypeRegistry {
public:
    using Builder = const TypeInfo& (*)();
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // Takes the builder function, not a finished record, so declaring constructs no component. It
    // returns a value so that HC_DEFINE_COMPONENT can call it as the initialiser of a static
    // constant.
    static bool Declare(const char* name, Builder builder);
};

// ---- field traits -------------------------------------------------------

namespace detail {
std::string JoinPath(const std::string& where, std::string_view key);
std::string JoinPath(const std::string& where, size_t index);
// Writes into the caller's storage, so `out` must point to at least `n` contiguous floats.
bool LoadNumberVector(const Json& j, float* out, int n, LoadContext& ctx, const std::string& where,
                      const char* typeName);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr const char* Name() { return "bool"; }
    static bool Load(bool& v, const Json& j, LoadContext& c, const std::string& w) {
        // The comma expression reports the error and then yields false. The value is not touched,
        // so a rejected entry leaves the member as it was; the other scalar loaders follow the
        // same pattern.
        if (!j.is_boolean()) return c.Error(w, "expected a bool"), false;
        v = j.get<bool>();
        return true;
    }
    static Json Save(const bool& v, SaveContext&) { return v; }
    static void Copy(const bool& s, bool& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* Name() { return "int"; }
    static bool Load(T& v, const Json& j, LoadContext& c, const std::string& w) {
        // Stricter than the float loader: a number written as 3.0 is parsed as floating point and
        // refused here, while 3 is accepted.
        if (!j.is_number_integer()) return c.Error(w, "expected an integer"), false;
        v = j.get<T>();
        return true;
    }
    static Json Save(const T& v, SaveContext&) { return v; }
    static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* Name() { return "float"; }
    static bool Load(T& v, const Json& j, LoadContext& c, const std::string& w) {
        // Accepts integers as well, so a designer may write 2 instead of 2.0.
        if (!j.is_number()) return c.Error(w, "expected a number"), false;
        v = j.get<T>();
        return true;
    }
    static Json Save(const T& v, SaveContext&) { return v; }
    static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

// An enumeration declared with a `std::string_view ToString(E)` beside it (as the game's
// enumerations are, for the event log) is also written by name in data: "AI_Normal" reads
// better in a layout than 1, and a misspelt name is refused where a wrong number would load.
// ToString must be declared in the enumeration's own header, so every file sees the same rule.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T v) {
    { ToString(v) } -> std::convertible_to<std::string_view>;
};

namespace detail {
// Values searched for a name [Limit: the game's enumerations stay inside -1..255].
inline constexpr int kEnumNameSearchMin = -1;
// Both ends are included, so a name that matches nothing costs 257 ToString calls before it is
// refused.
inline constexpr int kEnumNameSearchMax = 255;
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* Name() { return "enum"; }
    static bool Load(T& v, const Json& j, LoadContext& c, const std::string& w) {
        // Chosen at compile time: an enumeration without ToString has no name branch at all and
        // accepts integers only.
        if constexpr (NamedEnum<T>) {
            if (j.is_string()) {
                const std::string& wanted = j.get_ref<const std::string&>();
                for (int i = detail::kEnumNameSearchMin; i <= detail::kEnumNameSearchMax; ++i) {
                    // Values without an enumerator are tried too, so ToString must return
                    // something for them and not assume a valid input.
                    const T candidate = static_cast<T>(i);
                    // The lowest matching value wins. "Unknown" is refused as a name because a
                    // ToString that answers it for undefined values would otherwise match the
                    // first of those.
                    if (std::string_view(ToString(candidate)) == wanted && wanted != "Unknown") {
                        v = candidate;
                        return true;
                    }
                }
                // A string that matches no name ends here and never reaches the numeric path
                // below.
                return c.Error(w, "unknown enumeration name '" + wanted + "'"), false;
            }
            if (!j.is_number_integer())
                return c.Error(w, "expected an enumeration name or number"), false;
        } else if (!j.is_number_integer()) {
            return c.Error(w, "expected an integer enumeration value"), false;
        }
        v = static_cast<T>(j.get<int64_t>());
        return true;
    }
    // Written as a number even when the enumeration has names; Load accepts both forms, so saved
    // data still reads back.
    static Json Save(const T& v, SaveContext&) { return static_cast<int64_t>(v); }
    static void Copy(const T& s, T& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* Name() { return "string"; }
    static bool Load(std::string& v, const Json& j, LoadContext& c, const std::string& w) {
        if (!j.is_string()) return c.Error(w, "expected a string"), false;
        v = j.get<std::string>();
        return true;
    }
    static Json Save(const std::string& v, SaveContext&) { return v; }
    static void Copy(const std::string& s, std::string& d, const CopyContext&) { d = s; }
};

// Shared by the three vector sizes. The type name is a template argument so that error messages
// and Name() agree on it.
template <int N, const char* TypeName>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr const char* Name() { return TypeName; }
    static bool Load(V& v, const Json& j, LoadContext& c, const std::string& w) {
        // Passes the address of the first component, relying on glm storing the N floats next to
        // each other.
        return detail::LoadNumberVector(j, &v[0], N, c, w, TypeName);
    }
    static Json Save(const V& v, SaveContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Copy(const V& s, V& d, const CopyContext&) { d = s; }
};
// Named arrays are needed because a string literal cannot be used as a template argument.
inline constexpr char kVec2Name[] = "vec2";
inline constexpr char kVec3Name[] = "vec3";
inline constexpr char kVec4Name[] = "vec4";
template <>
struct FieldTraits<Vec2> : VecTraits<2, kVec2Name> {};
template <>
struct FieldTraits<Vec3> : VecTraits<3, kVec3Name> {};
template <>
struct FieldTraits<Vec4> : VecTraits<4, kVec4Name> {};

// Rotations are written as Euler degrees, the way designers think of them.
template <>
struct FieldTraits<Quat> {
    static constexpr const char* Name() { return "rotation"; }
    static bool Load(Quat& v, const Json& j, LoadContext& c, const std::string& w);
    static Json Save(const Quat& v, SaveContext&);
    static void Copy(const Quat& s, Quat& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<Handle<GameObject>> {
    static constexpr const char* Name() { return "object"; }
    static bool Load(Handle<GameObject>& v, const Json& j, LoadContext& c, const std::string& w);
    static Json Save(const Handle<GameObject>& v, SaveContext& s);
    static void Copy(const Handle<GameObject>& s, Handle<GameObject>& d, const CopyContext& c);
};

// A reference to a component: written as the object's path; the first
// component of the field's type on that object is taken.
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr const char* Name() { return "component"; }
    static bool Load(Handle<C>& v, const Json& j, LoadContext& c, const std::string& w) {
        // Null is valid data meaning no reference: the handle is cleared at once and no callback
        // is queued.
        if (j.is_null()) return v.Reset(), true;
        if (!j.is_string()) return c.Error(w, "expected an object path (string) or null"), false;
        // The callback keeps a reference to `v` itself, so the component or list that holds the
        // handle must not move or be resized before references are resolved. The cast relies on
        // the lookup having honoured the requested type.
        c.ResolveComponent(w, j.get<std::string>(), C::StaticType(),
                           [&v](Component* found) { v = static_cast<C*>(found); });
        return true;
    }
    static Json Save(const Handle<C>& v, SaveContext& s) {
        C* comp = v.Get();
        // An empty handle is saved as null, which Load turns back into an empty handle. Otherwise
        // only the owning object's path is written, so which of several matching components was
        // meant is not recorded.
        return comp ? Json(s.PathOf(&comp->gameObject())) : Json(nullptr);
    }
    static void Copy(const Handle<C>& s, Handle<C>& d, const CopyContext& c) {
        C* src = s.Get();
        // The context decides whether the copy points at the copied component or at the original;
        // an empty source also clears whatever the destination held.
        d = src ? static_cast<C*>(c.MapComponent(src)) : nullptr;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    using E = FieldTraits<T>;
    static constexpr const char* Name() { return "list"; }
    static bool Load(std::vector<T>& v, const Json& j, LoadContext& c, const std::string& w) {
        if (!j.is_array()) return c.Error(w, std::string("expected a list of ") + E::Name()), false;
        // Clearing first makes each element new. With resize alone, a struct entry that omits a
        // field would keep the value left by the element previously at that index.
        v.clear();
        v.resize(j.size());  // sized before loading: deferred references point into it
        bool ok = true;
        // Load stands before `&& ok` so that it still runs after an earlier failure. Loading [1,
        // "x", 2, "y"] into a list of integers therefore reports both strings, and the other two
        // values are stored.
        for (size_t i = 0; i < j.size(); ++i) ok = E::Load(v[i], j[i], c, detail::JoinPath(w, i)) && ok;
        return ok;
    }
    static Json Save(const std::vector<T>& v, SaveContext& s) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(E::Save(e, s));
        return a;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& d, const CopyContext& c) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) E::Copy(s[i], d[i], c);
    }
};

// Structs of designer data, e.g. one spawn entry of a wave.
template <class S>
class StructBuilder {
public:
    // The struct's counterpart of FieldInfo. It works on S directly, so no cast from Component is
    // needed.
    struct Member {
        std::string name;
        std::function<bool(S&, const Json&, LoadContext&, const std::string&)> load;
        std::function<Json(const S&, SaveContext&)> save;
        std::function<void(const S&, S&, const CopyContext&)> copy;
    };
    // F is deduced from the member pointer, which selects the matching FieldTraits; structs and
    // lists can therefore nest to any depth their traits support.
    template <class F>
    StructBuilder& field(const char* name, F S::*m) {
        using Tr = FieldTraits<F>;
        // Each lambda captures just the member pointer and receives the object on each call, so
        // one table serves all instances of S.
        members_.push_back(Member{
            name,
            [m](S& s, const Json& j, LoadContext& c, const std::string& w) { return Tr::Load(s.*m, j, c, w); },
            [m](const S& s, SaveContext& sc) { return Tr::Save(s.*m, sc); },
            [m](const S& a, S& b, const CopyContext& c) { Tr::Copy(a.*m, b.*m, c); }});
        return *this;
    }
    const std::vector<Member>& members() const { return members_; }

private:
    std::vector<Member> members_;
};

// Selected only when S has a Describe that accepts a StructBuilder<S>; S must be a complete type
// at that point for the check to see it.
template <class S>
struct FieldTraits<S, std::void_t<decltype(S::Describe(std::declval<StructBuilder<S>&>()))>> {
    // The member table is built on the first call and shared afterwards; a function-local static
    // is initialised once, even with several threads.
    static const StructBuilder<S>& Info() {
        static const StructBuilder<S> b = [] {
            StructBuilder<S> x;
            S::Describe(x);
            return x;
        }();
        return b;
    }
    static constexpr const char* Name() { return "struct"; }
    static bool Load(S& v, const Json& j, LoadContext& c, const std::string& w) {
        if (!j.is_object()) return c.Error(w, "expected an object"), false;
        bool ok = true;
        // Walks the keys of the data, not the members: a member missing from the data keeps its
        // current value, and a misspelt key is reported instead of being ignored.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const auto& m : Info().members()) {
                if (m.name == it.key()) {
                    // The member loads before `ok` is tested, so one bad member does not hide
                    // errors in those that follow.
                    ok = m.load(v, it.value(), c, detail::JoinPath(w, it.key())) && ok;
                    known = true;
                    break;
                }
            }
            if (!known) {
                c.Error(detail::JoinPath(w, it.key()), "unknown field '" + it.key() + "'");
                ok = false;
            }
        }
        return ok;
    }
    static Json Save(const S& v, SaveContext& s) {
        // Writes out each described member, including those still at their defaults.
        Json o = Json::object();
        for (const auto& m : Info().members()) o[m.name] = m.save(v, s);
        return o;
    }
    static void Copy(const S& s, S& d, const CopyContext& c) {
        for (const auto& m : Info().members()) m.copy(s, d, c);
    }
};

// ---- operations ---------------------------------------------------------

namespace detail {
// Left undefined on purpose of the lookup below: an operation whose parameter type has no entry
// here fails to compile.
template <class A>
struct ArgOf;
template <> struct ArgOf<void> { static constexpr ArgKind kind = ArgKind::None; };
template <> struct ArgOf<int> { static constexpr ArgKind kind = ArgKind::Int; };
template <> struct ArgOf<float> { static constexpr ArgKind kind = ArgKind::Float; };
template <> struct ArgOf<bool> { static constexpr ArgKind kind = ArgKind::Bool; };
template <> struct ArgOf<std::string> { static constexpr ArgKind kind = ArgKind::String; };
template <> struct ArgOf<Vec3> { static constexpr ArgKind kind = ArgKind::Vector; };
template <> struct ArgOf<GameObject*> { static constexpr ArgKind kind = ArgKind::Object; };
// Operations may take a raw pointer or a handle; callers see the same argument kind for both.
template <> struct ArgOf<Handle<GameObject>> { static constexpr ArgKind kind = ArgKind::Object; };

// Strips const and references, so an operation taking `const Vec3&` uses the same entries as one
// taking Vec3.
template <class A>
using Plain = std::remove_cvref_t<A>;

// Converts the call's argument to the parameter; int widens to float.
template <class A>
Plain<A> Convert(const Arg& a);
// std::get throws std::bad_variant_access when the argument holds another type, so the caller must
// match it to OpInfo::arg beforehand.
template <> inline int Convert<int>(const Arg& a) { return std::get<int>(a); }
// The one conversion that accepts a second type: an int 3 arrives as 3.0f. Anything other than int
// or float throws.
template <> inline float Convert<float>(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return std::get<float>(a);
}
template <> inline bool Convert<bool>(const Arg& a) { return std::get<bool>(a); }
template <> inline std::string Convert<std::string>(const Arg& a) { return std::get<std::string>(a); }
template <> inline Vec3 Convert<Vec3>(const Arg& a) { return std::get<Vec3>(a); }
template <> inline Handle<GameObject> Convert<Handle<GameObject>>(const Arg& a) {
    return std::get<Handle<GameObject>>(a);
}
template <> GameObject* Convert<GameObject*>(const Arg& a);
}  // namespace detail

// Starts a routine that an operation returned (defined with Component).
void StartRoutineFromOp(Component& c, const std::string& name, Routine r);

// Handed to a type's Describe, it writes each declaration straight into the TypeInfo it refers to.
// It is needed only while that record is being built.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A designer field: loaded from scene data and copied with templates.
    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        // C is deduced apart from T because the address of an inherited member has the base's
        // type, even when written as &T::member.
        static_assert(std::is_base_of_v<C, T>, "field must belong to the component or a base");
        using Tr = FieldTraits<F>;
        FieldInfo f;
        f.name = name;
        f.typeName = Tr::Name();
        // Captures the member pointer alone and downcasts to T at call time; the caller guarantees
        // that the component is a T or derived from it.
        f.load = [member](Component& c, const Json& j, LoadContext& ctx, const std::string& w) {
            return Tr::Load(static_cast<T&>(c).*member, j, ctx, w);
        };
        f.save = [member](const Component& c, SaveContext& s) {
            return Tr::Save(static_cast<const T&>(c).*member, s);
        };
        f.copy = [member](const Component& s, Component& d, const CopyContext& ctx) {
            Tr::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, ctx);
        };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            struct NullSave : SaveContext {
                // No scene exists while types are being built, so references have no path to give.
                std::string PathOf(const GameObject*) const override { return {}; }
            } ns;
            // A whole component is constructed for each field declared, so T's constructor must
            // work without a game object and should have no lasting side effects.
            T probe;
            f.defaultValue = Tr::Save(probe.*member, ns);
        }
        // A name that is already present is replaced in place, which lets a derived type redeclare
        // a base field without changing the order. With [a, b] inherited, declaring b again gives
        // [a, new b].
        for (auto& existing : info_.fields) {
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation callable by name: SendMessage, delayed calls, animation events.
    // Virtual member functions dispatch to the override.
    template <class R, class C>
    TypeBuilder& op(const char* name, R (C::*fn)()) {
        // `void` stands for "no parameter" and selects ArgKind::None as well as the call without
        // an argument.
        return add<R, C, void>(name, fn);
    }
    template <class R, class C, class A>
    TypeBuilder& op(const char* name, R (C::*fn)(A)) {
        return add<R, C, detail::Plain<A>>(name, fn);
    }

private:
    template <class R, class C, class A, class Fn>
    TypeBuilder& add(const char* name, Fn fn) {
        static_assert(std::is_base_of_v<C, T>, "operation must belong to the component or a base");
        // A bool result is allowed so that such functions can be registered, but invoke discards
        // it.
        static_assert(std::is_void_v<R> || std::is_same_v<R, Routine> || std::is_same_v<R, bool>,
                      "operations return void, bool or a Routine");
        static_assert(sizeof(Fn) <= sizeof(OpInfo::target), "member pointer too large");
        auto op = std::make_unique<OpInfo>();
        op->name = name;
        op->id = MessageId(name);
        op->arg = detail::ArgOf<A>::kind;
        op->startsRoutine = std::is_same_v<R, Routine>;
        // Copied as bytes and copied back into the same Fn type inside invoke, which is valid
        // because member pointers are trivially copyable.
        std::memcpy(op->target, &fn, sizeof(Fn));
        // The lambda captures nothing, so it converts to the plain function pointer in OpInfo; R,
        // C, A and Fn are fixed in its code for this one signature.
        op->invoke = [](const OpInfo& self, Component& c, const Arg& a) {
            Fn f;
            std::memcpy(&f, self.target, sizeof(Fn));
            // Goes down to T first and then up to C. C may be a second base of T that is unrelated
            // to Component, which a direct cast could not reach.
            C& obj = static_cast<C&>(static_cast<T&>(c));
            if constexpr (std::is_same_v<R, Routine>) {
                if constexpr (std::is_void_v<A>) {
                    (void)a;
                    // The member function only produces the Routine here; it is handed over
                    // together with the component and the operation's name to be started.
                    StartRoutineFromOp(c, self.name, (obj.*f)());
                } else {
                    StartRoutineFromOp(c, self.name, (obj.*f)(detail::Convert<A>(a)));
                }
            } else if constexpr (std::is_void_v<A>) {
                (void)a;
                (obj.*f)();
            } else {
                (obj.*f)(detail::Convert<A>(a));
            }
        };
        uint32_t id = op->id.id();
        // Ids can arrive in any order, so gaps are filled with null. With 3 entries and id 7 the
        // table grows to 8, and 3 to 6 stay null unless declared later.
        if (info_.opsById.size() <= id) info_.opsById.resize(id + 1, nullptr);
        // Replaces whatever the slot held, so the last declaration for an id is the one found. The
        // raw pointer must be taken before the next line moves `op` away.
        info_.opsById[id] = op.get();
        info_.ownOps.push_back(std::move(op));
        return *this;
    }

    TypeInfo& info_;
};

namespace detail {
template <class T>
std::unique_ptr<Component> Create() {
    // The branch is resolved at compile time, because make_unique<T> would not compile for an
    // abstract type or one without a default constructor.
    if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) {
        return nullptr;
    } else {
        return std::make_unique<T>();
    }
}
// Must run before the type's own Describe, so that new declarations replace inherited ones and not
// the other way round.
void InheritFrom(TypeInfo& info, const TypeInfo& base);
}  // namespace detail

// Builds (once) the type record of T; used by HC_DEFINE_COMPONENT.
template <class T, class Base>
TypeInfo* BuildTypeInfo(const char* name) {
    auto* info = new TypeInfo();  // lives for the whole process, like the class itself
    info->name = name;
    if constexpr (!std::is_same_v<T, Base>) {
        // Builds the base's record first if it does not exist yet, and so on up the chain. The
        // root is kept out by the test above, since asking for its own record here would re-enter
        // the static being initialised.
        const TypeInfo& base = Base::StaticType();
        info->base = &base;
        detail::InheritFrom(*info, base);
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = &detail::Create<T>;
    }
    // A type is stepped only for the phases it actually overrides.
    info->hasStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    // Without an override, &T::Update names Component's function and has exactly the type compared
    // here. An override in T or in a class between T and Component changes that type, so an
    // inherited override counts too.
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    TypeBuilder<T> builder(*info);
    // Runs last, when the inherited fields and operations are already in place to be extended or
    // replaced.
    T::Describe(builder);
    return info;
}

}  // namespace engine

// In the class body: `HC_COMPONENT(LevelManager, engine::Component)`.
#define HC_COMPONENT(Type, BaseType)                                              \
public:                                                                           \
    using Super = BaseType;                                                       \
    static const ::engine::TypeInfo& StaticType();                                \
    const ::engine::TypeInfo& type() const override { return Type::StaticType(); } \
    static void Describe(::engine::TypeBuilder<Type>& t);                         \
                                                                                  \
private:

// In the .cpp, inside the class's namespace, followed by the table:
//   HC_DEFINE_COMPONENT(LevelManager) { t.field("mi_Level", &LevelManager::mi_Level); }
#define HC_DEFINE_COMPONENT(Type)                                                       \
    const ::engine::TypeInfo& Type::StaticType() {                                      \
        static const ::engine::TypeInfo* info = ::engine::BuildTypeInfo<Type, Type::Super>(#Type); \
        return *info;                                                                   \
    }                                                                                   \
    [[maybe_unused]] static const bool hc_registered_##Type =                           \
        ::engine::TypeRegistry::Declare(#Type, &Type::StaticType);                      \
    void Type::Describe([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
