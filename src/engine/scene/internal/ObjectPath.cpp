// Object path parsing and walking.
// Two siblings of one name make a path ambiguous: that is refused, never guessed.
#include "engine/scene/internal/ObjectPath.h"

#include "engine/runtime/GameObject.h"

namespace engine::scene_detail {

namespace {

// Splits object paths into steps and follows them by name through the object tree. ParseObjectPath
// looks only at the text and yields a kind and steps; WalkObjectPath knows nothing of kinds, so
// its caller chooses the starting object, or null for the top level. Both explain a failure
// through `why`. AbsolutePathOf goes the other way, from an object to its path.
bool SplitSteps(std::string_view rest, std::vector<std::string>& steps, std::string& why) {
    if (rest.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t slash = rest.find('/', start);
        std::string_view step = rest.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                   : slash - start);
        // "A//B" fails at its second step. For "A/" the last start equals the text's length, which
        // substr accepts and answers with an empty step.
        if (step.empty()) {
            why = "empty step (two '/' in a row, or a '/' at the end)";
            return false;
        }
        steps.emplace_back(step);
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Words the place reached so far for messages: steps A and B give '/A/B' in quotes.
std::string Describe(const std::vector<std::string>& walked) {
    if (walked.empty()) return "the top level";
    std::string s;
    for (const std::string& w : walked) s += "/" + w;
    return "'" + s + "'";
}

}  // namespace

bool ParseObjectPath(std::string_view text, ObjectPath& out, std::string& why) {
    // Clears what an earlier parse left behind. After a failure `out` may be partly filled.
    out = ObjectPath{};
    if (text.empty()) {
        why = "empty object path (use null for no object)";
        return false;
    }
    if (text.front() == '@') {
        out.kind = ObjectPath::Kind::Template;
        std::string_view rest = text.substr(1);
        const size_t slash = rest.find('/');
        // Without a slash the count is npos and takes the whole rest. "@Door/Hinge" gives template
        // "Door" and step "Hinge"; "@Door" gives no steps.
        out.templateName = std::string(rest.substr(0, slash));
        if (out.templateName.empty()) {
            why = "'@' must be followed by a template name";
            return false;
        }
        return slash == std::string_view::npos || SplitSteps(rest.substr(slash + 1), out.steps, why);
    }
    if (text.front() == '/') {
        out.kind = ObjectPath::Kind::Absolute;
        if (text.size() == 1) {
            why = "'/' alone names no object";
            return false;
        }
        return SplitSteps(text.substr(1), out.steps, why);
    }
    // The dots stay in the steps for the walk to interpret: "../B" becomes ".." and "B". A name
    // that merely begins with a dot, such as ".x", is refused.
    if (text == "." || text == ".." || text.starts_with("./") || text.starts_with("../")) {
        out.kind = ObjectPath::Kind::Relative;
        return SplitSteps(text, out.steps, why);
    }
    why = "an object path starts with '/' (from the top of the file), './' or '../' (from the object "
          "holding the reference) or '@' (a template)";
    return false;
}

GameObject* WalkObjectPath(const std::vector<GameObject*>& top, GameObject* start,
                           const std::vector<std::string>& steps, std::string& why) {
    GameObject* cur = start;
    std::vector<std::string> walked;
    // Holds the names from the top level down to `cur` for messages. It is empty exactly when
    // `cur` is null, so the pop_back below always has an element to remove.
    if (cur) {
        for (GameObject* g = cur; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
            walked.insert(walked.begin(), g->name());
    }
    for (const std::string& step : steps) {
        if (step == ".") continue;
        if (step == "..") {
            if (!cur) {
                why = "the path climbs above the top level";
                return nullptr;
            }
            Transform* p = cur->transform().parent();
            // Climbing from a top-level object leads to the top level itself, held as null. From
            // /Room/Lamp, ".." then "Door" looks for "Door" among Room's children.
            cur = p ? &p->gameObject() : nullptr;
            walked.pop_back();
            continue;
        }
        // The search goes through all siblings even after a hit, because the count decides whether
        // the name is unique; `found` is used only when it is.
        GameObject* found = nullptr;
        int matches = 0;
        auto consider = [&](GameObject* g) {
            if (g->name() == step) {
                found = g;
                ++matches;
            }
        };
        if (cur) {
            for (GameObject* k : cur->transform().children()) consider(k);
        } else {
            for (GameObject* r : top) consider(r);
        }
        if (matches == 0) {
            why = "no object '" + step + "' under " + Describe(walked);
            return nullptr;
        }
        if (matches > 1) {
            why = std::to_string(matches) + " objects named '" + step + "' under " + Describe(walked) +
                  ": the path is ambiguous (rename one of them)";
            return nullptr;
        }
        cur = found;
        walked.push_back(step);
    }
    // Reached when the steps end at the top level, for example a lone ".." from a top-level
    // object.
    if (!cur) why = "the path names no object";
    return cur;
}

std::string AbsolutePathOf(const GameObject& object) {
    std::string path;
    // Climbs from the object to its top-level ancestor, putting each name in front: "/Lamp"
    // becomes "/Room/Lamp".
    for (const GameObject* g = &object; g;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        path.insert(0, "/" + g->name());
    return path;
}

}  // namespace engine::scene_detail
