// Object paths in content files: "/A/B" from the file's top level, "./B" and "../B"
// from the object holding the reference, "@Template/B" into the template library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::scene_detail {

struct ObjectPath {
    enum class Kind { Absolute, Relative, Template };
    Kind kind = Kind::Absolute;
    std::string templateName;        // Kind::Template only
    std::vector<std::string> steps;  // object names, "." and ".."
};

// Splits a path; false with `why` for anything that is not one of the three forms.
bool ParseObjectPath(std::string_view text, ObjectPath& out, std::string& why);

// Follows `steps` from `start`, or from the top level (whose objects are `top`)
// when `start` is null. Null with `why` when a step finds nothing, finds two
// objects of that name, or climbs above the top level.
GameObject* WalkObjectPath(const std::vector<GameObject*>& top, GameObject* start,
                           const std::vector<std::string>& steps, std::string& why);

// "/A/B" for an object, from its top-level ancestor.
std::string AbsolutePathOf(const GameObject& object);

}  // namespace engine::scene_detail
