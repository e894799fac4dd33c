// Template reading within one load, and handing the result to the library.
// A template that fails takes the whole load with it, so its half-built objects never escape.
#include "engine/scene/internal/LoadSession.h"

#include <algorithm>

#include "engine/scene/BuildList.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/scene/internal/FileBuilder.h"

namespace engine::scene_detail {

// With `commit` false, a load still builds and reports errors, but Commit hands nothing to the
// library.
LoadSession::LoadSession(std::filesystem::path contentDir, bool commit)
    : contentDir_(std::move(contentDir)), commit_(commit) {}

LoadSession::~LoadSession() = default;

// A second file under the same name replaces the first. RequireTemplate takes the entry out when
// it uses it.
void LoadSession::AddPrefetched(std::string name, ParsedFile file) {
    prefetched_.insert_or_assign(std::move(name), std::move(file));
}

// A root registered while its template is still being built lets references back to that template
// resolve.
void LoadSession::RegisterRoot(const std::string& name, GameObject* root) { newRoots_[name] = root; }

// Returns the template's root, building it on first need. On null, `why` holds the reason, but is
// empty once the object budget is exceeded.
GameObject* LoadSession::RequireTemplate(const std::string& name, bool forReference, std::string& why) {
    std::string reason;
    if (!BuildList::IsPlainName(name, &reason)) {
        why = "'" + name + "' is not a template name (" + reason + ")";
        return nullptr;
    }
    // This must come before the lookups below, which could hand out a half-built root to copy. If
    // a places b and b places a, the chain reads "a -> b -> a". A reference only points at the
    // root, so it may form a loop.
    const bool inProgress = std::find(building_.begin(), building_.end(), name) != building_.end();
    if (inProgress && !forReference) {
        std::string chain;
        for (const std::string& b : building_) chain += b + " -> ";
        why = "template '" + name + "' would contain itself (" + chain + name + ")";
        return nullptr;
    }
    if (const GameObject* g = Templates::FindLoaded(name)) return const_cast<GameObject*>(g);
    if (auto it = newRoots_.find(name); it != newRoots_.end()) return it->second;
    if (inProgress) {
        why = "template '" + name + "' is referred to before its own root object is built";
        return nullptr;
    }
    if (building_.size() >= kMaxTemplateNesting) {
        why = "templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep (" + building_.front() +
              " -> ... -> " + name + ")";
        return nullptr;
    }
    // A template that failed earlier gives the same reason again, without adding its file's errors
    // twice.
    if (auto f = failed_.find(name); f != failed_.end()) {
        why = f->second;
        return nullptr;
    }

    const std::filesystem::path file = TemplateFile(contentDir_, name);
    const std::string display = DisplayPath(file);
    ParsedFile parsed;
    if (auto pf = prefetched_.find(name); pf != prefetched_.end()) {
        parsed = std::move(pf->second);
        prefetched_.erase(pf);
    } else {
        parsed.ok = ReadJsonFile(file, display, parsed.doc, parsed.errors);
    }
    if (!parsed.ok) {
        std::error_code ec;
        // A missing file is reported only through `why`; a malformed one also adds its parse
        // errors to the result.
        if (!std::filesystem::exists(file, ec)) {
            why = "unknown template '" + name + "' (there is no " + display + ")";
        } else {
            result_.Append(parsed.errors);
            why = "template '" + name + "' cannot be used: " + display + " is malformed";
        }
        failed_[name] = why;
        return nullptr;
    }

    if (!staging_) staging_ = std::make_unique<Scene>("Template staging", -1);
    // The name stays listed until references are resolved, so nested requests see this template as
    // in progress.
    building_.push_back(name);
    FileBuilder builder(*this, display, parsed.doc, *staging_, FileBuilder::Mode::Template, name);
    if (builder.Begin()) {
        builder.Step(BuildBudget{});
        builder.ResolveReferences();
    }
    building_.pop_back();
    GameObject* root = builder.templateRoot();
    if (overBudget_) {
        why.clear();  // the load's one error is already given
        return nullptr;
    }
    if (builder.failed() || !root) {
        // Drops the root so that later requests reach `failed_` instead of finding a broken
        // template.
        newRoots_.erase(name);
        why = "template '" + name + "' cannot be used: " + display + " has errors";
        failed_[name] = why;
        return nullptr;
    }
    return root;
}

bool LoadSession::Reserve(size_t objects, const std::string& display, const std::string& where,
                          const std::string& what) {
    if (overBudget_) return false;
    // Subtracting avoids overflow in the sum. With a limit of 100 and 90 made, 10 more pass and 11
    // are refused; after that every request is refused without another error.
    if (objects <= kMaxLoadObjects - objectsMade_) {
        objectsMade_ += objects;
        return true;
    }
    overBudget_ = true;
    result_.Add(display, where,
                "the load would make more than " + std::to_string(kMaxLoadObjects) + " objects (" +
                    std::to_string(objectsMade_) + " so far, " + what +
                    "); templates placed inside templates multiply");
    return false;
}

void LoadSession::Commit() {
    // One error anywhere in the load keeps all its templates out of the library.
    if (!commit_ || !result_.ok()) return;
    for (auto& [name, root] : newRoots_) Templates::Adopt(name, *root);
    newRoots_.clear();
}

}  // namespace engine::scene_detail
