// Scene and template files into objects.
// Every key is checked: a typo in a key is refused like a wrong value, never silently ignored.
#include "engine/scene/internal/FileBuilder.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/internal/LoadSession.h"
#include "engine/scene/internal/ObjectPath.h"
#include "engine/scene/internal/TreeCopier.h"

namespace engine::scene_detail {

namespace {

// Turns one parsed scene or template document into objects in a target scene. Begin checks the top
// of the document and puts its entries on a stack, Step takes entries off within a budget and puts
// their children on, and ResolveReferences afterwards connects the fields that name other objects.
// Field loaders call back into the builder through Error, ResolveObject and ResolveComponent,
// which rely on the field being loaded at that moment. Templates, the object limit and the list of
// problems belong to the session. After a problem the builder goes on with the next part where it
// can, so one load can report several.
constexpr int kFormatVersion = 1;

// Levenshtein distance (insert, delete and replace cost 1 each) kept in a single row. Before pass
// i, row[j] is the distance from the first i-1 characters of `a` to the first j of `b`; `diag`
// keeps the old row[j-1], which the pass has already overwritten. "nme" against "name" gives 1,
// and an empty `a` gives the length of `b`.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// " (did you mean 'mf_Speed'?)" when one candidate is a near miss.
template <class Names>
std::string Suggest(std::string_view wrong, const Names& names) {
    std::string best;
    // Starting at 3 with a strict comparison means only names at most 2 edits away are offered,
    // and the first of equally near names wins. "mf_Sped" is 1 edit from "mf_Speed", so that is
    // suggested; a word 3 edits from everything gets no suggestion.
    size_t bestDistance = 3;
    for (const auto& n : names) {
        const size_t d = EditDistance(wrong, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Objects in the tree under `root`, itself included: what one copy of a template makes.
size_t TreeSize(const GameObject& root) {
    size_t count = 0;
    std::vector<const GameObject*> open{&root};
    while (!open.empty()) {
        const GameObject* g = open.back();
        open.pop_back();
        ++count;
        for (const GameObject* child : g->transform().children()) open.push_back(child);
    }
    return count;
}

}  // namespace

// Nothing is checked or built here; Begin has to run before Step. `templateName` is used only in
// Template mode, as the name the finished root is registered under.
FileBuilder::FileBuilder(LoadSession& session, std::string display, const Json& doc, Scene& target, Mode mode,
                         std::string templateName)
    : session_(session),
      display_(std::move(display)),
      doc_(doc),
      target_(target),
      mode_(mode),
      templateName_(std::move(templateName)) {}

// The count is kept apart from the session's result because that list stops growing at
// LoadResult::kMaxErrors, while `errorCount_` goes on counting this builder's own problems.
void FileBuilder::Fail(const std::string& where, const std::string& message) {
    ++errorCount_;
    session_.result().Add(display_, where, message);
}

// `node` must be a JSON object, since key() throws on an iterator over anything else; the callers
// test that first. Each unknown key is reported, not just the first. Apart from Begin, callers
// ignore the answer and go on, so the known keys beside a misspelt one are still checked too.
bool FileBuilder::CheckKeys(const Json& node, const std::string& where,
                            std::initializer_list<const char*> allowed) {
    bool ok = true;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            Fail(PointerAppend(where, key), "unknown key " + Quoted(key) + Suggest(key, names));
            ok = false;
        }
    }
    return ok;
}

// Counts JSON entries, not objects: a template instance is one entry however many objects its copy
// makes. Entries that are not objects count as well, because Step also counts them when it takes
// them off the stack. An object with two childless children gives 3.
size_t FileBuilder::CountEntries(const Json& list) const {
    if (!list.is_array()) return 0;
    size_t n = 0;
    for (const Json& e : list) {
        ++n;
        if (e.is_object())
            if (auto c = e.find("children"); c != e.end()) n += CountEntries(*c);
    }
    return n;
}

// True means Step may run, false that the document was refused with its problem recorded. An
// unknown key at this level ends the load of the file, unlike one further down.
bool FileBuilder::Begin() {
    if (!doc_.is_object()) {
        Fail("", std::string("expected an object at the top of the file, got ") + KindName(doc_));
        return false;
    }
    // The two kinds of file differ by one letter here, so a template file that says "objects" is
    // refused with "did you mean 'object'?", one edit away.
    const char* listKey = mode_ == Mode::Scene ? "objects" : "object";
    if (!CheckKeys(doc_, "", {"format", listKey, "comment"})) return false;
    // A missing "format" is accepted as the current one. A present one must be a JSON integer, so
    // both 1.0 and "1" are refused although they look equal to 1.
    if (auto f = doc_.find("format"); f != doc_.end() && !(f->is_number_integer() && *f == kFormatVersion)) {
        Fail("/format", "unsupported format " + f->dump() + " (this game reads format " +
                            std::to_string(kFormatVersion) + ")");
        return false;
    }
    if (mode_ == Mode::Scene) {
        auto objects = doc_.find("objects");
        if (objects == doc_.end()) return true;  // an empty scene
        if (!objects->is_array()) {
            Fail("/objects", std::string("expected a list of objects, got ") + KindName(*objects));
            return false;
        }
        totalEntries_ = CountEntries(*objects);
        // Pushed from the back so that the first object is on top. With A (children B and C)
        // followed by D, A is taken and pushes C then B, giving the order A, B, C, D: a parent
        // exists before its children, and a subtree is finished before the next sibling starts.
        // Each Work points into the document, which must not change until the stack is empty.
        for (size_t i = objects->size(); i-- > 0;)
            stack_.push_back(Work{&(*objects)[i], PointerAppend("/objects", i), nullptr});
        return true;
    }
    auto object = doc_.find("object");
    if (object == doc_.end()) {
        Fail("", "a template file holds one \"object\"");
        return false;
    }
    if (!object->is_object()) {
        Fail("/object", std::string("expected an object, got ") + KindName(*object));
        return false;
    }
    totalEntries_ = 1;
    if (auto c = object->find("children"); c != object->end()) totalEntries_ += CountEntries(*c);
    stack_.push_back(Work{&*object, "/object", nullptr});
    return true;
}

// Returns true when no entry is left, which includes a refusal over the object limit, so the
// caller must still look at the problems. Both limits are tested after an entry is built, so each
// call with work left makes progress even if the deadline has already passed.
bool FileBuilder::Step(const BuildBudget& budget) {
    size_t built = 0;
    while (!stack_.empty()) {
        if (session_.overBudget()) {
            stack_.clear();  // refused already: nothing more is built or reported
            break;
        }
        Work w = std::move(stack_.back());
        stack_.pop_back();
        // An entry is never split between calls, and a template copy counts with all its objects.
        // With maxObjects 5 and 3 objects built, a template of 10 brings the call to 13 before it
        // stops.
        built += BuildNode(*w.node, w.where, w.parent);
        ++builtEntries_;
        if (budget.maxObjects > 0 && built >= budget.maxObjects) break;
        // time_point::max() stands for no time limit, and the clock is then not read at all.
        if (budget.deadline != std::chrono::steady_clock::time_point::max() &&
            std::chrono::steady_clock::now() >= budget.deadline)
            break;
    }
    return stack_.empty();
}

// Returns how many objects were made, for Step's budget. When no object could be made, the entry's
// children are not queued, so the whole subtree is dropped and only the problem at its top is
// reported.
size_t FileBuilder::BuildNode(const Json& node, const std::string& where, GameObject* parent) {
    if (!node.is_object()) {
        Fail(where, std::string("expected an object, got ") + KindName(node));
        return 0;
    }
    size_t created = 0;
    GameObject* go = nullptr;
    if (node.contains("template")) {
        go = BuildInstance(node, where, parent, created);
    } else {
        go = BuildPlain(node, where, parent);
        created = go ? 1 : 0;
    }
    // Objects without a parent are the starting points for absolute paths in ResolveReferences. A
    // template's root is registered with the session here, while its children are still to be
    // built.
    if (go && !parent) {
        top_.push_back(go);
        if (mode_ == Mode::Template) session_.RegisterRoot(templateName_, go);
    }
    if (go) QueueChildren(node, where, go);
    return created;
}

void FileBuilder::QueueChildren(const Json& node, const std::string& where, GameObject* parent) {
    auto children = node.find("children");
    if (children == node.end()) return;
    const std::string at = PointerAppend(where, "children");
    if (!children->is_array()) {
        Fail(at, std::string("expected a list of objects, got ") + KindName(*children));
        return;
    }
    // Pushed last-first so the first child is built (and ordered) first.
    for (size_t i = children->size(); i-- > 0;) stack_.push_back(Work{&(*children)[i], PointerAppend(at, i), parent});
}

GameObject* FileBuilder::BuildPlain(const Json& node, const std::string& where, GameObject* parent) {
    CheckKeys(node, where, {"name", "tag", "layer", "active", "transform", "components", "children", "comment"});
    std::string name = "GameObject";
    // A name of the wrong type is passed over in silence here because ApplySettings, run on the
    // new object below, reports it. The placeholder name only lets building go on until then.
    if (auto n = node.find("name"); n != node.end() && n->is_string()) name = n->get<std::string>();
    // Room is reserved before the object is created, so the limit is never passed first and
    // noticed later. Reserve gets the file and the path for its message; only the count is raised
    // here, since Fail would list the same problem twice.
    if (!session_.Reserve(1, display_, where, "one more here")) {
        ++errorCount_;
        return nullptr;
    }
    GameObject& go = target_.CreateObject(std::move(name), parent);
    ApplySettings(go, node, where);
    if (auto c = node.find("components"); c != node.end()) AddComponents(go, *c, PointerAppend(where, "components"));
    return &go;
}

// The order decides which value wins: the copy is made first, then the entry's own settings,
// component overrides and added components, and last the overrides by path. Children listed in the
// entry are queued only after this returns, so an override path reaches what the copy brought and
// not those children. `copied` keeps the caller's 0 on failure.
GameObject* FileBuilder::BuildInstance(const Json& node, const std::string& where, GameObject* parent,
                                       size_t& copied) {
    CheckKeys(node, where, {"template", "name", "tag", "layer", "active", "transform", "components",
                            "addComponents", "overrides", "children", "comment"});
    const Json& t = node["template"];
    const std::string at = PointerAppend(where, "template");
    if (!t.is_string()) {
        Fail(at, std::string("expected a template name, got ") + KindName(t));
        return nullptr;
    }
    std::string why;
    GameObject* root = session_.RequireTemplate(t.get<std::string>(), /*forReference=*/false, why);
    if (!root) {
        // Once over the object limit the load is already refused and reported, so the missing root
        // is not listed as a second problem.
        if (!session_.overBudget()) Fail(at, why);
        return nullptr;
    }
    const size_t size = TreeSize(*root);
    if (!session_.Reserve(size, display_, at,
                          "a copy of template '" + t.get<std::string>() + "' with " + std::to_string(size) +
                              " objects here")) {
        ++errorCount_;
        return nullptr;
    }
    TreeCopier copier;
    GameObject* inst = copier.Copy(*root, target_, parent);
    copied = copier.copiedObjects();
    ApplySettings(*inst, node, where);
    if (auto c = node.find("components"); c != node.end())
        OverrideComponents(*inst, *c, PointerAppend(where, "components"));
    if (auto c = node.find("addComponents"); c != node.end())
        AddComponents(*inst, *c, PointerAppend(where, "addComponents"));
    if (auto o = node.find("overrides"); o != node.end()) ApplyOverrides(*inst, *o, PointerAppend(where, "overrides"));
    return inst;
}

// Used for new objects, template copies and the targets of overrides alike, so a missing key
// leaves the object's present value alone. Each setting is checked by itself: a bad tag does not
// keep the layer from being applied.
void FileBuilder::ApplySettings(GameObject& go, const Json& node, const std::string& where) {
    if (auto n = node.find("name"); n != node.end()) {
        const std::string at = PointerAppend(where, "name");
        if (!n->is_string()) {
            Fail(at, std::string("expected a string, got ") + KindName(*n));
        } else if (n->get_ref<const std::string&>().find('/') != std::string::npos) {
            Fail(at, "an object name cannot contain '/' (paths could not reach it)");
        } else {
            go.setName(n->get<std::string>());
        }
    }
    if (auto tag = node.find("tag"); tag != node.end()) {
        if (tag->is_string()) {
            go.setTag(tag->get<std::string>());
        } else {
            Fail(PointerAppend(where, "tag"), std::string("expected a string, got ") + KindName(*tag));
        }
    }
    if (auto layer = node.find("layer"); layer != node.end()) {
        // The range is tested on the JSON number before it becomes an int, so a huge value cannot
        // wrap round into 0 to 31. A layer written as 5.0 is refused, as it is not a JSON integer.
        if (layer->is_number_integer() && *layer >= 0 && *layer <= 31) {
            go.setLayer(layer->get<int>());
        } else {
            Fail(PointerAppend(where, "layer"), "expected a layer number from 0 to 31, got " + layer->dump());
        }
    }
    if (auto active = node.find("active"); active != node.end()) {
        if (active->is_boolean()) {
            go.SetActive(active->get<bool>());
        } else {
            Fail(PointerAppend(where, "active"), std::string("expected a bool, got ") + KindName(*active));
        }
    }
    if (auto t = node.find("transform"); t != node.end()) ApplyTransform(go, *t, PointerAppend(where, "transform"));
}

// Writes `out` as it goes, so after a failure it may be half filled: [1, 2, "x"] leaves 1 and 2 in
// the first two places. The value may be used only when this returns true.
bool FileBuilder::ReadVec3(const Json& j, const std::string& where, Vec3& out) {
    if (!j.is_array() || j.size() != 3) {
        Fail(where, "expected a list of 3 numbers, got " + (j.is_array() ? std::to_string(j.size()) + " values"
                                                                         : std::string(KindName(j))));
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) {
            Fail(PointerAppend(where, i), std::string("expected a number, got ") + KindName(j[i]));
            return false;
        }
        out[static_cast<int>(i)] = j[i].get<float>();
    }
    return true;
}

void FileBuilder::ApplyTransform(GameObject& go, const Json& t, const std::string& where) {
    if (!t.is_object()) {
        Fail(where, std::string("expected an object with position, rotation and scale, got ") + KindName(t));
        return;
    }
    CheckKeys(t, where, {"position", "rotation", "scale"});
    // One variable serves all three parts. That holds because a setter runs only after ReadVec3
    // has replaced all three numbers, so nothing left by a failed position can reach the scale.
    Vec3 v{0.0f};
    if (auto p = t.find("position"); p != t.end() && ReadVec3(*p, PointerAppend(where, "position"), v))
        go.transform().setLocalPosition(v);
    if (auto r = t.find("rotation"); r != t.end() && ReadVec3(*r, PointerAppend(where, "rotation"), v))
        go.transform().setLocalRotation(math::Euler(v));
    if (auto s = t.find("scale"); s != t.end() && ReadVec3(*s, PointerAppend(where, "scale"), v))
        go.transform().setLocalScale(v);
}

// Components are added in list order. A bad entry is reported and skipped while the ones after it
// are still handled, so one load shows the problems of the whole list.
void FileBuilder::AddComponents(GameObject& go, const Json& list, const std::string& where) {
    if (!list.is_array()) {
        Fail(where, std::string("expected a list of components, got ") + KindName(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string at = PointerAppend(where, i);
        if (!e.is_object()) {
            Fail(at, std::string("expected a component object, got ") + KindName(e));
            continue;
        }
        CheckKeys(e, at, {"type", "enabled", "fields", "comment"});
        auto type = e.find("type");
        if (type == e.end() || !type->is_string()) {
            Fail(PointerAppend(at, "type"), "every component needs a \"type\" name");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        if (!info) {
            std::vector<std::string> names;
            for (const TypeInfo* t : TypeRegistry::All()) names.push_back(t->name);
            Fail(PointerAppend(at, "type"), "unknown component type " + Quoted(typeName) + Suggest(typeName, names));
            continue;
        }
        if (!info->create) {
            Fail(PointerAppend(at, "type"), "component type " + Quoted(typeName) + " cannot be created (abstract)");
            continue;
        }
        Component* c = go.AddComponent(*info);
        if (!c) continue;
        if (auto en = e.find("enabled"); en != e.end()) {
            if (en->is_boolean()) {
                c->setEnabled(en->get<bool>());
            } else {
                Fail(PointerAppend(at, "enabled"), std::string("expected a bool, got ") + KindName(*en));
            }
        }
        if (auto f = e.find("fields"); f != e.end()) LoadFields(go, *c, *f, PointerAppend(at, "fields"));
    }
}

// Changes components the object already has and never adds one. Components are picked by exact
// type name and, when there are several of a type, by "index", which counts from 0 among those of
// that type only.
void FileBuilder::OverrideComponents(GameObject& go, const Json& list, const std::string& where) {
    if (!list.is_array()) {
        Fail(where, std::string("expected a list of component overrides, got ") + KindName(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string at = PointerAppend(where, i);
        if (!e.is_object()) {
            Fail(at, std::string("expected a component override object, got ") + KindName(e));
            continue;
        }
        CheckKeys(e, at, {"type", "index", "enabled", "fields", "comment"});
        auto type = e.find("type");
        if (type == e.end() || !type->is_string()) {
            Fail(PointerAppend(at, "type"), "every component override names the component's \"type\"");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        int index = 0;
        if (auto ix = e.find("index"); ix != e.end()) {
            if (!ix->is_number_integer() || *ix < 0) {
                Fail(PointerAppend(at, "index"), "expected a component number from 0, got " + ix->dump());
                continue;
            }
            index = ix->get<int>();
        }
        Component* target = nullptr;
        int seen = 0;
        for (const auto& c : go.components()) {
            if (c->type().name != typeName) continue;
            // With components Collider, Gun, Collider and index 1 for Collider, the first raises
            // `seen` to 1, Gun is skipped, and the second matches. If nothing matches, `seen` ends
            // as the number of components of that type, which the message below quotes.
            if (seen++ == index) {
                target = c.get();
                break;
            }
        }
        if (!target) {
            std::string msg = Quoted(go.name()) + " has no component " + Quoted(typeName);
            if (index > 0) msg += " number " + std::to_string(index) + " (it has " + std::to_string(seen) + ")";
            if (!TypeRegistry::Find(typeName)) msg = "unknown component type " + Quoted(typeName);
            Fail(PointerAppend(at, "type"), msg + "; use \"addComponents\" to add one");
            continue;
        }
        if (auto en = e.find("enabled"); en != e.end()) {
            if (en->is_boolean()) {
                target->setEnabled(en->get<bool>());
            } else {
                Fail(PointerAppend(at, "enabled"), std::string("expected a bool, got ") + KindName(*en));
            }
        }
        if (auto f = e.find("fields"); f != e.end()) LoadFields(go, *target, *f, PointerAppend(at, "fields"));
    }
}

// Entries are applied in order, and each path is looked up in the tree as the entries before it
// left it.
void FileBuilder::ApplyOverrides(GameObject& instance, const Json& list, const std::string& where) {
    if (!list.is_array()) {
        Fail(where, std::string("expected a list of overrides, got ") + KindName(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& e = list[i];
        const std::string at = PointerAppend(where, i);
        if (!e.is_object()) {
            Fail(at, std::string("expected an override object, got ") + KindName(e));
            continue;
        }
        CheckKeys(e, at, {"path", "name", "tag", "layer", "active", "transform", "components", "addComponents",
                          "comment"});
        auto p = e.find("path");
        if (p == e.end() || !p->is_string()) {
            Fail(PointerAppend(at, "path"), "every override names the object it changes with \"path\" "
                                            "(\".\" for the instance itself, \"Gun/Muzzle\" below it)");
            continue;
        }
        std::string_view path = p->get_ref<const std::string&>();
        if (path.starts_with("./")) path.remove_prefix(2);
        std::vector<std::string> steps;
        bool bad = false;
        if (path != ".") {
            size_t start = 0;
            // The `<=` lets the loop run once more at the very end, so a trailing slash is caught:
            // in "Gun/" the second step starts at 4, the length of the path, and is empty. An
            // empty path and a leading slash fail the same way. "Gun/Muzzle" gives the steps "Gun"
            // and "Muzzle".
            while (start <= path.size()) {
                const size_t slash = path.find('/', start);
                std::string_view step = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
                if (step.empty() || step == "." || step == "..") {
                    bad = true;
                    break;
                }
                steps.emplace_back(step);
                if (slash == std::string_view::npos) break;
                start = slash + 1;
            }
        }
        if (bad) {
            Fail(PointerAppend(at, "path"), "override paths lead down from the instance: \".\" or names joined by "
                                            "'/', got '" + p->get<std::string>() + "'");
            continue;
        }
        std::string why;
        GameObject* target = WalkObjectPath({}, &instance, steps, why);
        if (!target) {
            Fail(PointerAppend(at, "path"), "override path '" + p->get<std::string>() + "': " + why);
            continue;
        }
        ApplySettings(*target, e, at);
        if (auto c = e.find("components"); c != e.end()) OverrideComponents(*target, *c, PointerAppend(at, "components"));
        if (auto c = e.find("addComponents"); c != e.end()) AddComponents(*target, *c, PointerAppend(at, "addComponents"));
    }
}

void FileBuilder::LoadFields(GameObject& go, Component& c, const Json& fields, const std::string& where) {
    if (!fields.is_object()) {
        Fail(where, std::string("expected an object of field values, got ") + KindName(fields));
        return;
    }
    const TypeInfo& type = c.type();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string at = PointerAppend(where, it.key());
        const FieldInfo* f = type.FindField(it.key());
        if (!f) {
            std::vector<std::string> names;
            for (const FieldInfo& fi : type.fields) names.push_back(fi.name);
            Fail(at, "unknown field " + Quoted(it.key()) + " of " + type.name + Suggest(it.key(), names));
            continue;
        }
        // A second load of one field would leave the first load's pending
        // references pointing into storage the second load replaced.
        if (!loadedFields_.insert({&c, f}).second) {
            Fail(at, "field " + Quoted(f->name) + " of " + type.name + " on " + Quoted(go.name()) +
                         " is set twice");
            continue;
        }
        // These three describe the field being loaded, for the calls that load() makes back into
        // this builder. They are cleared afterwards so that a later message is not blamed on this
        // field.
        fieldBase_ = at;
        fieldObject_ = &go;
        fieldComponent_ = &c;
        f->load(c, it.value(), *this, at);
        fieldBase_.clear();
        fieldObject_ = nullptr;
        fieldComponent_ = nullptr;
    }
}

// With a base ending in "/mf_Waves", the runtime's "/mf_Waves[3].count" becomes
// "/mf_Waves/3/count": '[' and '.' turn into '/', and ']' is dropped. The base is copied as it is,
// so a dot inside the field's own key survives. A path that does not start with the base is
// returned unchanged.
std::string FileBuilder::NormaliseWhere(const std::string& where) const {
    if (fieldBase_.empty() || !where.starts_with(fieldBase_)) return where;
    // The runtime writes nested steps as ".name" and "[3]"; content paths use JSON pointers.
    std::string out = fieldBase_;
    for (size_t i = fieldBase_.size(); i < where.size(); ++i) {
        const char c = where[i];
        if (c == '.' || c == '[') {
            out += '/';
        } else if (c != ']') {
            out += c;
        }
    }
    return out;
}

void FileBuilder::Error(const std::string& where, const std::string& message) {
    std::string msg = message;
    if (fieldObject_ && fieldComponent_)
        msg += " (object '" + AbsolutePathOf(*fieldObject_) + "', component " + fieldComponent_->type().name + ")";
    Fail(NormaliseWhere(where), msg);
}

// Only notes the reference, because the object it names may stand further down the file and not
// exist yet. The location, the anchor for relative paths and the message context are taken now,
// since LoadFields clears the current field as soon as load() returns. `assign` runs later, so
// whatever it writes to must stay in place until ResolveReferences.
void FileBuilder::ResolveObject(const std::string& where, const std::string& path,
                                std::function<void(GameObject*)> assign) {
    std::string context;
    if (fieldObject_ && fieldComponent_)
        context = " (object '" + AbsolutePathOf(*fieldObject_) + "', component " + fieldComponent_->type().name + ")";
    refs_.push_back(PendingRef{NormaliseWhere(where), path, fieldObject_, nullptr, std::move(assign), nullptr,
                               std::move(context)});
}

void FileBuilder::ResolveComponent(const std::string& where, const std::string& path, const TypeInfo& type,
                                   std::function<void(Component*)> assign) {
    std::string context;
    if (fieldObject_ && fieldComponent_)
        context = " (object '" + AbsolutePathOf(*fieldObject_) + "', component " + fieldComponent_->type().name + ")";
    // A set type is what marks a component reference: ResolveReferences then looks for that
    // component on the object found and calls the second callback instead of the first.
    refs_.push_back(
        PendingRef{NormaliseWhere(where), path, fieldObject_, &type, nullptr, std::move(assign), std::move(context)});
}

// To be run once Step has returned true; earlier, objects still on the stack would look like
// broken references. A reference that fails is reported and its field is not assigned, while the
// others are still tried.
void FileBuilder::ResolveReferences() {
    if (session_.overBudget()) return;  // refused: half-built, and already reported once
    for (PendingRef& ref : refs_) {
        ObjectPath path;
        std::string why;
        if (!ParseObjectPath(ref.path, path, why)) {
            Fail(ref.where, "bad object path '" + ref.path + "': " + why + ref.context);
            continue;
        }
        GameObject* found = nullptr;
        switch (path.kind) {
            case ObjectPath::Kind::Template:
                // If the template cannot be had, `found` stays null and the common check below
                // reports it with the reason in `why`. Such a path is walked from the library's
                // own object; no copy is made.
                if (GameObject* root = session_.RequireTemplate(path.templateName, /*forReference=*/true, why))
                    found = WalkObjectPath({root}, root, path.steps, why);
                break;
            case ObjectPath::Kind::Absolute: found = WalkObjectPath(top_, nullptr, path.steps, why); break;
            case ObjectPath::Kind::Relative: found = WalkObjectPath(top_, ref.anchor, path.steps, why); break;
        }
        if (!found) {
            Fail(ref.where, "broken reference '" + ref.path + "': " + why + ref.context);
            continue;
        }
        if (!ref.type) {
            ref.assignObject(found);
            continue;
        }
        Component* c = found->FindComponent(*ref.type);
        if (!c) {
            Fail(ref.where, "broken reference '" + ref.path + "': '" + found->name() + "' has no " + ref.type->name +
                                " component" + ref.context);
            continue;
        }
        ref.assignComponent(c);
    }
    // Drops the callbacks along with the pointers they hold, and makes a second call do nothing.
    refs_.clear();
}

}  // namespace engine::scene_detail
