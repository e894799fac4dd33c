// Objects to scene-file JSON, the exact inverse of what the loader reads.
// A path is written only after checking it leads back to the same object.
#include "engine/scene/SceneWriter.h"

#include <fstream>

#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/scene/internal/ObjectPath.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A list of exactly three numbers, the one shape the loader's ReadVec3 accepts.
Json Vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Turns objects into JSON by walking each tree from parent to children. A field's save function
// gets this object as its SaveContext and asks PathOf for the text of a reference, so the writer
// carries the roots that absolute paths start from and the list that takes the problems.
class Writer : public SaveContext {
public:
    Writer(std::vector<GameObject*> top, LoadResult* problems) : top_(std::move(top)), problems_(problems) {}

    // A null object gives an empty string and no report. An object of some other scene still gets
    // its plain path here; ParseCheck is what notices that the path does not lead back to it.
    std::string PathOf(const GameObject* object) const override {
        if (!object) return {};
        const Scene* library = &Templates::Library();
        std::string why;
        if (object->scene() == library) {
            // "@Root/child/path": from the template's root.
            const GameObject* root = &const_cast<GameObject*>(object)->transform().root().gameObject();
            // Cuts the slash and the root's name off the front, because the name goes behind "@"
            // instead. For Muzzle under Bullet, "/Bullet/Muzzle" loses 6 + 1 characters, which
            // gives "@Bullet/Muzzle"; the root itself leaves nothing and becomes "@Bullet".
            std::string rel = scene_detail::AbsolutePathOf(*object).substr(root->name().size() + 1);
            ParseCheck("@" + root->name() + rel, object);
            return "@" + root->name() + rel;
        }
        std::string path = scene_detail::AbsolutePathOf(*object);
        ParseCheck(path, object);
        return path;
    }

    Json Object(const GameObject& g) {
        Json o = Json::object();
        o["name"] = g.name();
        if (g.tag() != "Untagged") o["tag"] = g.tag();
        if (g.layer() != 0) o["layer"] = g.layer();
        if (!g.activeSelf()) o["active"] = false;
        const Transform& t = g.transform();
        Json tr = Json::object();
        if (t.localPosition() != Vec3(0.0f)) tr["position"] = Vec(t.localPosition());
        // Euler angles, because ApplyTransform turns the three numbers back with math::Euler.
        if (t.localRotation() != Quat(1, 0, 0, 0)) tr["rotation"] = Vec(math::ToEuler(t.localRotation()));
        if (t.localScale() != Vec3(1.0f)) tr["scale"] = Vec(t.localScale());
        if (!tr.empty()) o["transform"] = std::move(tr);
        Json comps = Json::array();
        for (const auto& c : g.components()) {
            Json e = Json::object();
            e["type"] = c->type().name;
            if (!c->enabled()) e["enabled"] = false;
            Json fields = Json::object();
            for (const FieldInfo& f : c->type().fields) {
                Json v = f.save(*c, *this);
                // A field left out keeps the value its component was created with when the file is
                // loaded.
                if (v != f.defaultValue) fields[f.name] = std::move(v);
            }
            if (!fields.empty()) e["fields"] = std::move(fields);
            comps.push_back(std::move(e));
        }
        if (!comps.empty()) o["components"] = std::move(comps);
        Json kids = Json::array();
        for (const GameObject* k : t.children()) kids.push_back(Object(*k));
        if (!kids.empty()) o["children"] = std::move(kids);
        return o;
    }

private:
    // Follows the path as ResolveReferences would and compares addresses, not names, so landing on
    // a sibling of the same name counts as a failure. It looks only among templates already loaded
    // and so never reads a file.
    void ParseCheck(const std::string& path, const GameObject* object) const {
        if (!problems_) return;
        scene_detail::ObjectPath p;
        std::string why;
        GameObject* back = nullptr;
        if (scene_detail::ParseObjectPath(path, p, why)) {
            if (p.kind == scene_detail::ObjectPath::Kind::Template) {
                const GameObject* root = Templates::FindLoaded(p.templateName);
                if (root)
                    back = scene_detail::WalkObjectPath({const_cast<GameObject*>(root)}, const_cast<GameObject*>(root),
                                                        p.steps, why);
                else
                    why = "'" + p.templateName + "' is not a template of the library";
            } else {
                back = scene_detail::WalkObjectPath(top_, nullptr, p.steps, why);
            }
        }
        if (back != object)
            problems_->Add("", path, "a reference that cannot be written as a path: " +
                                         (why.empty() ? std::string("it leads elsewhere") : why));
    }

    std::vector<GameObject*> top_;
    LoadResult* problems_;
};

}  // namespace

Json SceneWriter::ToJson(const Scene& scene, LoadResult* problems) {
    std::vector<GameObject*> roots = scene.RootObjects();
    Writer w(roots, problems);
    Json objects = Json::array();
    for (const GameObject* r : roots) objects.push_back(w.Object(*r));
    return Json{{"format", 1}, {"objects", std::move(objects)}};
}

Json SceneWriter::TemplateToJson(const GameObject& root, LoadResult* problems) {
    // The tree's root is the only starting point, so a path that leads out of this tree is
    // reported.
    Writer w({const_cast<GameObject*>(&root)}, problems);
    return Json{{"format", 1}, {"object", w.Object(root)}};
}

LoadResult SceneWriter::WriteFile(const Scene& scene, const std::filesystem::path& file) {
    LoadResult problems;
    // Problems with references do not stop the write; the caller finds them in the result beside
    // any file error.
    const std::string text = ToJson(scene, &problems).dump(2) + "\n";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())))
        problems.Add(DisplayPath(file), "", "cannot write the file");
    return problems;
}

}  // namespace engine
