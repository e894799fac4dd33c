// What the developer overlay shows of an object and lets a developer change:
// every component with its designer fields as JSON text, read and written
// through the type registry, so any component shows without extra code.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace engine::view {

struct InspectorField {
    std::string name;
    std::string typeName;  // "float", "vec3", "struct", ...
    std::string value;     // the field as JSON text
};

struct InspectorComponent {
    std::string typeName;
    bool enabled = true;
    std::vector<InspectorField> fields;
};

// "Parent/Child/Object" from the scene root.
std::string ObjectPath(const GameObject& object);
std::vector<InspectorComponent> DescribeComponents(const GameObject& object);
// Parses `jsonText` and loads it into the named field, the way a scene file
// would. False, with the reason in `error`, on bad JSON, an unknown field or
// a value the field refuses; the field then keeps its value.
bool SetField(Component& component, const std::string& field, const std::string& jsonText,
              std::string* error);

}  // namespace engine::view
