// Named messages: interned operation names and the one argument they may carry.
// Names are interned once so dispatch is an index, not a string compare.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/runtime/Handle.h"
#include "engine/runtime/Math.h"

namespace engine {

class GameObject;

// The kinds of argument an operation callable by name may take.
enum class ArgKind : uint8_t { None, Int, Float, Bool, String, Vector, Object };
const char* ArgKindName(ArgKind k);

// The argument of a named call; monostate is "no argument".
using Arg = std::variant<std::monostate, int, float, bool, std::string, Vec3, Handle<GameObject>>;
ArgKind KindOf(const Arg& a);

// An interned message name. Cheap to copy and compare; keep them in statics:
//   static const engine::MessageId kDamage{"Damage"};
class MessageId {
public:
    MessageId() = default;
    explicit MessageId(std::string_view name);
    uint32_t id() const { return id_; }
    const std::string& name() const;
    bool valid() const { return id_ != 0; }
    friend bool operator==(MessageId a, MessageId b) { return a.id_ == b.id_; }

    // The id of an already interned name, or an invalid id.
    static MessageId Lookup(std::string_view name);
    static uint32_t Count();

private:
    uint32_t id_ = 0;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

}  // namespace engine
