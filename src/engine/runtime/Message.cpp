// The message name intern table.
// Names are never removed, so an id stays valid for the life of the process.
#include "engine/runtime/Message.h"

#include <deque>
#include <unordered_map>

namespace engine {

namespace {
// Gives each message name a small integer id and turns ids back into names. The constructor adds a
// name the first time it is seen and reuses its id afterwards, while Lookup only searches. All of
// it goes through one table built on first use, so static MessageIds in different files can be
// initialised in any order.
struct InternTable {
    // The keys of ids view these strings; a deque leaves them in place as it grows at the end,
    // where a vector could move them and leave the keys dangling.
    std::deque<std::string> names{""};  // id 0 is the invalid name
    std::unordered_map<std::string_view, uint32_t> ids;
};
InternTable& Table() {
    static InternTable t;
    return t;
}
}  // namespace

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "bool";
        case ArgKind::String: return "string";
        case ArgKind::Vector: return "vector";
        case ArgKind::Object: return "object";
    }
    return "?";
}

// Relies on Arg listing its alternatives in the order of ArgKind: a float sits at index 2, which
// is ArgKind::Float.
ArgKind KindOf(const Arg& a) { return static_cast<ArgKind>(a.index()); }

MessageId::MessageId(std::string_view name) {
    InternTable& t = Table();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) {
        id_ = it->second;
        return;
    }
    t.names.emplace_back(name);
    id_ = static_cast<uint32_t>(t.names.size() - 1);
    // The key must view the stored copy, since the caller's text may be gone after this call.
    t.ids.emplace(t.names.back(), id_);
}

const std::string& MessageId::name() const { return Table().names[id_]; }

MessageId MessageId::Lookup(std::string_view name) {
    InternTable& t = Table();
    MessageId m;
    auto it = t.ids.find(name);
    if (it != t.ids.end()) m.id_ = it->second;
    return m;
}

uint32_t MessageId::Count() { return static_cast<uint32_t>(Table().names.size()); }

}  // namespace engine
