// The content check. Every file goes through the reader the game itself uses (the scene loader,
// the template library, the controller cache, the tables' own readers, the navigation mesh
// builder and its cache), so what passes here is what the game can load; the checks on top are
// the faults a load cannot see: a layout that loads but cannot be played to its end.
#include "app/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "enemies/AICreatePoints.h"
#include "enemies/EnemyKinds.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "meta/AchievementData.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "mission/LevelPointData.h"
#include "mission/StarRewardsManager.h"
#include "player/ProtectPlayerNavmeshHandler.h"
#include "selection/GunSelectionHandler.h"
#include "state/MissionTable.h"
#include "state/RigKinds.h"
#include "state/StaticVariables.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;
using Json = nlohmann::json;

constexpr const char* kStarRecordsFile = "data/star_records.json";
constexpr const char* kGunsFile = "data/guns.json";

// How close to its point a walk must end for the walker to be there: a cover point stands
// against its cover, which the surface keeps an agent's radius away from. [Units: m]
constexpr float kArrivalTolerance = 1.0f;
// Floors the surface is built on lie within a few centimetres of the points placed on them;
// a point this far above or below the walk's end is on another floor, a roof or a crate.
constexpr float kHeightTolerance = 1.0f;

// The kinds whose move-to point is the parent of a route (its children, in order) rather than a
// single point: what the factory hands each kind (AI_managerScripts::RouteOf), with the fewest
// points the kind's movement needs. A train jeep's points come from the train, not the layout.
int RoutePointsNeeded(e_AI_TYPE kind) {
    switch (kind) {
        case e_AI_TYPE::AI_RobotBoss:
        case e_AI_TYPE::AI_HumanBoss:
        case e_AI_TYPE::AI_HelicopterBoss:
        case e_AI_TYPE::AI_Truck:
        case e_AI_TYPE::AI_Jeep_Normal:
        case e_AI_TYPE::AI_Jeep_WithPlayerShoot:
        case e_AI_TYPE::AI_Civilians: return 1;
        case e_AI_TYPE::AI_BodyGuard: return 3;  // the escorts take their places from points 1 to 3
        default: return 0;
    }
}

// The most kills and head shots one entry of a kind can give the star tracker: the escorted
// target brings four escorts, a gunner's jeep counts the gunner and the jeep. Aircraft count
// no kill: only soldiers, guards, bosses on foot and vehicles report one. A rocket takes a
// gunner's jeep and its gunner in one blast, one kill.
int KillsOf(e_AI_TYPE kind, bool rocket) {
    switch (kind) {
        case e_AI_TYPE::AI_BodyGuard: return 5;
        case e_AI_TYPE::AI_Jeep_WithPlayerShoot:
        case e_AI_TYPE::AI_Jeep_Train: return rocket ? 1 : 2;
        case e_AI_TYPE::AI_Drone:
        case e_AI_TYPE::AI_Helicopter:
        case e_AI_TYPE::AI_HelicopterBoss:
        case e_AI_TYPE::AI_Civilians:
        case e_AI_TYPE::None: return 0;
        default: return 1;
    }
}
int HeadShotsOf(const EnemyKind& kind) {
    if (kind.headTags.empty()) return 0;
    return kind.type == e_AI_TYPE::AI_BodyGuard ? 5 : 1;
}

std::string Fmt(const Vec3& p) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z); }

// "Point 1/AI 3 Cover": where an object of a layout sits below the layout's root.
std::string PathBelow(const GameObject& go, const GameObject& root) {
    std::string path;
    for (const GameObject* g = &go; g && g != &root;
         g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
        path = g->name() + (path.empty() ? "" : "/") + path;
    return path.empty() ? "." : path;
}

bool Walks(const GameObject* tmpl) {
    return tmpl && tmpl->GetComponentInChildren<engine::NavMeshAgent>(/*includeInactive=*/true);
}

// The names of the .json files of a content folder, without the extension, sorted.
std::vector<std::string> JsonStems(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() == ".json" && it->is_regular_file(ec)) out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The JSON path of the first object of `node` (depth first) that `match` accepts; empty if none.
std::string FindInJson(const Json& node, const std::string& at, const std::function<bool(const Json&)>& match) {
    if (node.is_object()) {
        if (match(node)) return at.empty() ? "/" : at;
        for (const auto& [key, value] : node.items()) {
            std::string step;
            for (char c : key) step += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            if (std::string found = FindInJson(value, at + "/" + step, match); !found.empty()) return found;
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            if (std::string found = FindInJson(node[i], at + "/" + std::to_string(i), match); !found.empty())
                return found;
    }
    return {};
}

// A component entry of a content file: {"type": type, "fields": {field: ...}}.
bool SetsField(const Json& node, std::string_view type, const char* field) {
    return node.contains("type") && node["type"] == type && node.contains("fields") && node["fields"].is_object() &&
           node["fields"].contains(field);
}

// The template each instance of a scene file copies, by the instance's object path ("/Levels/Level 1").
void CollectInstances(const Json& objects, const std::string& parent, std::map<std::string, std::string>& out) {
    if (!objects.is_array()) return;
    for (const Json& o : objects) {
        if (!o.is_object()) continue;
        const Json* t = o.contains("template") && o["template"].is_string() ? &o["template"] : nullptr;
        const Json* n = o.contains("name") && o["name"].is_string() ? &o["name"] : nullptr;
        const std::string name = n ? n->get<std::string>() : t ? t->get<std::string>() : "GameObject";
        const std::string path = parent + "/" + name;
        if (t) out[path] = t->get<std::string>();
        if (o.contains("children")) CollectInstances(o["children"], path, out);
    }
}

class Checker {
public:
    ContentCheckReport report;

    void Run() {
        content_ = engine::ContentDir();
        CheckTables();
        CheckControllerFiles();
        CheckTemplateFiles();
        CheckScenes();
        CheckMissionsWithoutScene();
    }

private:
    // A file the scenes use again is read again (a refused template is not kept): its problems
    // are said once.
    void Add(std::string file, std::string where, std::string message) {
        engine::LoadError e{std::move(file), std::move(where), std::move(message)};
        if (said_.insert(e.ToString()).second) report.problems.push_back(std::move(e));
    }
    // A reader's own one-line message, which names its file and JSON path already.
    void AddLine(std::string line) { Add("", "", std::move(line)); }
    void AddAll(const engine::LoadResult& r) {
        for (const engine::LoadError& e : r.errors()) Add(e.file, e.where, e.message);
        if (r.truncated()) Add("", "", "(more problems in the same file left out)");
    }
    std::string Display(const std::string& relative) const {
        return engine::DisplayPath(content_ / relative);
    }

    // ---- designer tables -------------------------------------------------------------------

    void CheckTables() {
        std::string error;
        report.tables = 4;
        missions_ = MissionTable::Read(content_ / MissionTable::kFile, &error);
        if (!missions_) AddLine(error);
        ReadMissionRows();
        error.clear();
        stars_ = StarRewardsManager::ReadRecords(kStarRecordsFile, &error);
        if (!stars_) AddLine(error);
        error.clear();
        if (!GunSelectionHandler::ReadGunRecords(kGunsFile, &error)) AddLine(error);
        error.clear();
        if (!AchievementData::Load(AchievementData::kFile, &error)) AddLine(error);
    }

    // Where each mission's row stands in the table, for the JSON paths of messages about it.
    void ReadMissionRows() {
        if (!missions_) return;
        std::string error;
        const auto text = engine::ReadContentFile(content_, MissionTable::kFile,
                                                  engine::kMaxTableFileBytes, &error);
        Json doc;
        if (!text || !engine::ParseContentJson(*text, doc, &error)) return;
        const Json* rows = doc.is_object() && doc.contains("missions") ? &doc["missions"] : nullptr;
        if (!rows || !rows->is_array()) return;
        for (size_t i = 0; i < rows->size(); ++i) {
            const Json& row = (*rows)[i];
            if (row.is_object() && row.contains("mission") && row["mission"].is_number_integer())
                rowOf_[row["mission"].get<int>()] = i;
        }
    }
    std::string RowPath(int mission, std::string_view key) const {
        const auto it = rowOf_.find(mission);
        return it == rowOf_.end() ? fmt::format("mission {}", mission)
                                  : fmt::format("/missions/{}/{}", it->second, key);
    }

    // ---- animator controllers --------------------------------------------------------------

    void CheckControllerFiles() {
        for (const std::string& stem : JsonStems(content_ / "animators")) {
            ++report.controllers;
            CheckController("animators/" + stem + ".json", "", "");
        }
    }
    // Each controller is reported once, where it is first named: `file` and `where` (empty for
    // the files of the animators folder, whose own messages name them).
    void CheckController(const std::string& path, const std::string& file, const std::string& where) {
        if (!controllersSeen_.insert(path).second) return;
        std::vector<std::string> errors;
        if (engine::AnimatorControllerCache::Load(path, errors)) return;
        if (errors.empty()) errors.push_back("animator controller " + path + " cannot be loaded");
        for (const std::string& e : errors) Add(file, where, e);
    }
    // Every controller the animators of `scene` name. `fileOf` gives the content file an object
    // comes from (the scene's, or its template's in the library).
    void CheckAnimatorsOf(const engine::Scene& scene, const std::function<fs::path(const GameObject&)>& fileOf) {
        for (GameObject* go : scene.AllObjects())
            for (engine::Animator* a : go->GetComponents<engine::Animator>()) {
                if (a->controller.empty() || controllersSeen_.count(a->controller)) continue;
                const fs::path file = fileOf(*go);
                std::string where, error;
                Json doc;
                const auto text = engine::ReadCheckedFile(file, engine::kMaxSceneFileBytes, &error);
                if (text && engine::ParseContentJson(*text, doc, &error)) {
                    const std::string& c = a->controller;
                    where = FindInJson(doc, "", [&c](const Json& n) {
                        return SetsField(n, "Animator", "controller") && n["fields"]["controller"] == c;
                    });
                    if (!where.empty()) where += "/fields/controller";
                }
                CheckController(a->controller, engine::DisplayPath(file), where);
            }
    }
    void CheckLibraryAnimators() {
        CheckAnimatorsOf(engine::Templates::Library(), [this](const GameObject& go) {
            const GameObject* root = &go;
            while (root->transform().parent()) root = &root->transform().parent()->gameObject();
            return engine::TemplateFile(content_, root->name());
        });
    }

    // ---- templates ---------------------------------------------------------------------------

    void CheckTemplateFiles() {
        std::set<std::string> names;
        for (const std::string& s : JsonStems(content_ / "templates")) names.insert(s);
        for (const std::string& s : JsonStems(content_ / "templates" / "layouts")) names.insert(s);
        for (const std::string& name : names) {
            ++report.templates;
            std::string why;
            if (!engine::BuildList::IsPlainName(name, &why)) {
                Add(engine::DisplayPath(engine::TemplateFile(content_, name)), "",
                    "not a usable template name: " + why);
                continue;
            }
            AddAll(engine::Templates::Load(name));
        }
        CheckLibraryAnimators();
    }

    // ---- scenes and the missions they play ----------------------------------------------------

    void CheckScenes() {
        engine::LoadResult listErrors;
        const engine::BuildList* list = engine::SceneManager::GetBuildList(&listErrors);
        if (!list) {
            AddAll(listErrors);
            return;
        }
        std::set<std::string> listed(list->names().begin(), list->names().end());
        for (const std::string& stem : JsonStems(content_ / "scenes"))
            if (!listed.count(stem))
                Add(Display("scenes/" + stem + ".json"), "",
                    "scene is not in the build list (" + list->DisplayFile() + "), so nothing can load it");
        for (int i = 0; i < list->size(); ++i) {
            const std::string& name = list->NameAt(i);
            ++report.scenes;
            engine::LoadedScene loaded = engine::SceneLoader::Load(name);
            if (!loaded.result.ok()) {
                AddAll(loaded.result);
                continue;
            }
            const std::string file = engine::DisplayPath(list->SceneFile(i));
            const fs::path sceneFile = list->SceneFile(i);
            CheckAnimatorsOf(*loaded.scene, [&sceneFile](const GameObject&) { return sceneFile; });
            for (int mission = 1; mission <= StaticVariables::i_TotalLevels; ++mission)
                if (HasLayout(mission) && StaticVariables::GetLevelSceneName(mission) == name)
                    CheckMission(mission, *loaded.scene, file);
        }
        // Templates the scenes read may have named controllers no template file did.
        CheckLibraryAnimators();
    }

    bool HasLayout(int mission) const { return missions_ && !missions_->LayoutOf(mission).empty(); }

    void CheckMissionsWithoutScene() {
        const engine::BuildList* list = engine::SceneManager::GetBuildList();
        for (int mission = 1; mission <= StaticVariables::i_TotalLevels; ++mission) {
            if (!HasLayout(mission)) continue;
            const std::string scene(StaticVariables::GetLevelSceneName(mission));
            if (list && list->IndexOf(scene) >= 0) continue;
            Add(Display(MissionTable::kFile), RowPath(mission, "layout"),
                fmt::format("mission {} plays in scene '{}', which the build list does not hold", mission,
                            scene));
        }
    }

    // The layout's file as JSON (null when it cannot be read: its load has said why).
    Json LayoutJson(const std::string& layout) const {
        std::string error;
        const auto text = engine::ReadCheckedFile(engine::TemplateFile(content_, layout), engine::kMaxSceneFileBytes,
                                                  &error);
        Json doc;
        if (!text || !engine::ParseContentJson(*text, doc, &error)) return nullptr;
        return doc;
    }
    // The JSON path of the layout's LevelData fields in its file.
    static std::string LevelDataPath(const Json& doc) {
        const std::string at = FindInJson(doc.is_object() && doc.contains("object") ? doc["object"] : Json(), "/object",
                                          [](const Json& n) { return n.contains("type") && n["type"] == "LevelData"; });
        return at.empty() ? "/object/components/0/fields" : at + "/fields";
    }

    // How a scene's file sets its level manager's layouts: where, and which template each copies.
    struct SceneLevels {
        std::string path;                      // JSON path of obj_Levels; empty: not found
        std::vector<std::string> templates;    // by position; empty: not a template instance
    };
    const SceneLevels& LevelsOf(const std::string& sceneName) {
        auto [it, added] = levels_.try_emplace(sceneName);
        if (!added) return it->second;
        std::string error;
        const auto text = engine::ReadCheckedFile(content_ / "scenes" / (sceneName + ".json"),
                                                  engine::kMaxSceneFileBytes, &error);
        Json doc;
        if (!text || !engine::ParseContentJson(*text, doc, &error) || !doc.is_object()) return it->second;
        const std::string component =
            FindInJson(doc, "", [](const Json& n) { return SetsField(n, "LevelManager", "obj_Levels"); });
        const Json* field = component.empty() ? nullptr : &doc.at(Json::json_pointer(component))["fields"]["obj_Levels"];
        if (field) it->second.path = component + "/fields/obj_Levels";
        std::map<std::string, std::string> instances;
        if (doc.contains("objects")) CollectInstances(doc["objects"], "", instances);
        if (field && field->is_array())
            for (const Json& ref : *field)
                it->second.templates.push_back(ref.is_string() ? instances[ref.get<std::string>()] : "");
        return it->second;
    }

    void CheckMission(int mission, engine::Scene& scene, const std::string& sceneFile) {
        ++report.missions;
        const std::string& layoutName = missions_->LayoutOf(mission);
        const std::string tableFile = Display(MissionTable::kFile);
        if (!engine::Templates::FindLoaded(layoutName)) {
            Add(tableFile, RowPath(mission, "layout"),
                fmt::format("mission {} names layout '{}', which is not a template that loads", mission,
                            layoutName));
            return;
        }
        LevelManager* manager = nullptr;
        for (GameObject* go : scene.AllObjects())
            if (auto* m = go->GetComponent<LevelManager>()) manager = m;
        if (!manager) {
            Add(sceneFile, "", fmt::format("mission {} plays here, but the scene has no level manager",
                                           mission));
            return;
        }
        const int index = StaticVariables::GetLevelIndexInScene(mission);
        const SceneLevels& levels = LevelsOf(scene.name());
        const std::string levelsAt = levels.path.empty() ? "" : fmt::format("{}/{}", levels.path, index);
        GameObject* layout = index >= 0 && static_cast<size_t>(index) < manager->obj_Levels.size()
                                 ? manager->obj_Levels[static_cast<size_t>(index)].Get()
                                 : nullptr;
        if (!layout) {
            Add(sceneFile, levelsAt,
                fmt::format("the level manager holds no layout at position {} for mission {} ({} layouts)",
                            index, mission, manager->obj_Levels.size()));
            return;
        }
        // The level manager holds what the scene placed: the row's layout must be what it copies,
        // or the mission plays another mission's layout.
        const size_t at = static_cast<size_t>(index);
        if (at < levels.templates.size() && levels.templates[at] != layoutName)
            Add(sceneFile, levelsAt,
                fmt::format("mission {} names layout '{}', but the layout at position {} is {}", mission,
                            layoutName, index,
                            levels.templates[at].empty() ? "no template's copy"
                                                         : "a copy of '" + levels.templates[at] + "'"));
        LevelData* data = layout->GetComponent<LevelData>();
        if (!data) {
            Add(sceneFile, "", fmt::format("layout '{}' of mission {} has no LevelData", layout->name(),
                                           mission));
            return;
        }
        const Json doc = LayoutJson(layoutName);
        MissionContext m{mission, engine::DisplayPath(engine::TemplateFile(content_, layoutName)),
                         LevelDataPath(doc), doc, scene, *manager, *layout, *data};
        CheckPoints(m);
        CheckStarRecord(m);
        CheckWalks(m);
    }

    struct MissionContext {
        int mission;
        std::string file;   // the layout's file
        std::string base;   // JSON path of its LevelData's fields
        const Json& doc;    // the layout's file
        engine::Scene& scene;
        LevelManager& manager;
        GameObject& layout;
        LevelData& data;
    };

    static std::string PointPath(const MissionContext& m, size_t p, std::string_view field) {
        return fmt::format("{}/levelPtData/{}/{}", m.base, p, field);
    }
    static std::string EntryPath(const MissionContext& m, size_t p, size_t e, std::string_view field) {
        return fmt::format("{}/levelPtData/{}/obj_enemyPoints/{}/{}", m.base, p, e, field);
    }

    const GameObject* RigTemplate(const MissionContext& m) const {
        const int slot = FindRigKind(m.data.mLevelPlayer).templateSlot;
        if (slot < 0 || static_cast<size_t>(slot) >= m.manager.obj_PlayerTemplates.size()) return nullptr;
        return m.manager.obj_PlayerTemplates[static_cast<size_t>(slot)].Get();
    }

    static bool HasWaves(const MissionContext& m) {
        const RigKind& rig = FindRigKind(m.data.mLevelPlayer);
        return rig.pointMove != RigPointMove::StealthRoute &&
               !(m.data.mb_IsTargetOnlyProtectPlayer && rig.protectBringsGuards);
    }

    // Whether the player can finish an enemy of this kind: vehicles fall only to a rocket's blast.
    static bool Killable(const EnemyKind& kind, const MissionContext& m) {
        return !kind.hitTags.empty() || FindRigKind(m.data.mLevelPlayer).clip == RigClip::OneRocket;
    }

    void CheckPoints(const MissionContext& m) {
        const LevelData& d = m.data;
        const RigKind& rig = FindRigKind(d.mLevelPlayer);
        if (d.levelPtData.empty()) {
            Add(m.file, m.base + "/levelPtData", "the layout has no character point");
            return;
        }
        if (d.mi_TimeForLevel < 1)
            Add(m.file, m.base + "/mi_TimeForLevel",
                fmt::format("the time limit is {} s: the mission is lost as it starts", d.mi_TimeForLevel));
        if (rig.templateSlot >= 0 && !RigTemplate(m))
            Add(m.file, m.base + "/mLevelPlayer",
                fmt::format("the level manager has no player template for the {} rig", ToString(d.mLevelPlayer)));
        if (rig.templateSlot >= 0 && !d.levelPtData[0].obj_CharacterCreatePoint.Get())
            Add(m.file, PointPath(m, 0, "obj_CharacterCreatePoint"),
                "the first point has no create point for the player");
        const bool waves = HasWaves(m);
        for (size_t p = 0; p < d.levelPtData.size(); ++p) {
            const LevelPointData& point = d.levelPtData[p];
            if (!point.obj_CharacterShootPoint.Get())
                Add(m.file, PointPath(m, p, "obj_CharacterShootPoint"), "the point has no shoot point");
            if (rig.pointMove == RigPointMove::RunsToCover && !point.scr_Cover.Get())
                Add(m.file, PointPath(m, p, "scr_Cover"), "the point has no cover for the player to take");
            for (size_t e = 0; e < point.obj_enemyPoints.size(); ++e) CheckEntry(m, p, e, waves);
            if (!waves) continue;
            if (point.mi_TotalDifferentAIInterval < 1) {
                Add(m.file, PointPath(m, p, "mi_TotalDifferentAIInterval"),
                    "the point has no wave, so it brings no enemy");
                continue;
            }
            // Each wave needs an entry of its own, so a count past the entries cannot all be filled;
            // the first unfilled one is enough to say so (and a count of millions is not walked).
            const int lastWave = static_cast<int>(
                std::min<size_t>(static_cast<size_t>(point.mi_TotalDifferentAIInterval),
                                 point.obj_enemyPoints.size() + 1));
            for (int wave = 1; wave <= lastWave; ++wave) {
                bool filled = false, held = false;
                for (const AICreatePoints& e : point.obj_enemyPoints) {
                    if (e.i_CreateOrder != wave) continue;
                    filled = true;
                    const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
                    held = held || (kind && kind->holdsWave && Killable(*kind, m) &&
                                    m.manager.TemplateFor(*kind) &&
                                    (e.obj_AiCreatePoint.Get() || e.m_AI_Type == e_AI_TYPE::AI_Jeep_Train));
                }
                if (!filled)
                    Add(m.file, PointPath(m, p, "mi_TotalDifferentAIInterval"),
                        fmt::format("wave {} of {} has no entry, so the point waits on it for ever", wave,
                                    point.mi_TotalDifferentAIInterval));
                else if (!held)
                    Add(m.file, PointPath(m, p, "mi_TotalDifferentAIInterval"),
                        fmt::format("wave {} has no enemy the {} rig can kill, so it never clears", wave,
                                    ToString(d.mLevelPlayer)));
            }
        }
    }

    void CheckEntry(const MissionContext& m, size_t p, size_t index, bool waves) {
        const LevelPointData& point = m.data.levelPtData[p];
        const AICreatePoints& e = point.obj_enemyPoints[index];
        const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
        if (!kind || !kind->spawn) {
            Add(m.file, EntryPath(m, p, index, "m_AI_Type"),
                fmt::format("entry '{}' has no enemy kind ({}), so it creates nothing", e.name,
                            static_cast<int>(e.m_AI_Type)));
            return;
        }
        if (waves && (e.i_CreateOrder < 1 || e.i_CreateOrder > point.mi_TotalDifferentAIInterval))
            Add(m.file, EntryPath(m, p, index, "i_CreateOrder"),
                fmt::format("entry '{}' comes in wave {}, but the point has waves 1 to {}: it never comes",
                            e.name, e.i_CreateOrder, point.mi_TotalDifferentAIInterval));
        // Guards of a stealth or protect point are always the patrol template.
        const GameObject* tmpl = waves ? m.manager.TemplateFor(*kind) : m.manager.obj_AIPatrolling.Get();
        if (!tmpl)
            Add(m.file, EntryPath(m, p, index, "m_AI_Type"),
                fmt::format("entry '{}': the level manager has no {} template (its field {})", e.name,
                            waves ? kind->name : "AI_Patrol",
                            waves ? kind->templateField : "obj_AIPatrolling"));
        if (e.m_AI_Type == e_AI_TYPE::AI_Jeep_Train) return;  // its points are the train's
        if (!e.obj_AiCreatePoint.Get())
            Add(m.file, EntryPath(m, p, index, "obj_AiCreatePoint"),
                fmt::format("entry '{}' has no create point", e.name));
        const GameObject* to = e.obj_AiMoveToPoint.Get();
        const int routeNeeded = waves ? RoutePointsNeeded(e.m_AI_Type) : 0;
        if (!to) {
            Add(m.file, EntryPath(m, p, index, "obj_AiMoveToPoint"),
                fmt::format("entry '{}' has no {}", e.name, routeNeeded ? "route" : "point to move to"));
        } else if (routeNeeded > 0 && static_cast<int>(to->transform().children().size()) < routeNeeded) {
            Add(m.file, EntryPath(m, p, index, "obj_AiMoveToPoint"),
                fmt::format("entry '{}': route '{}' has {} route points, its {} needs at least {}", e.name,
                            PathBelow(*to, m.layout), to->transform().children().size(), kind->name,
                            routeNeeded));
        }
    }

    // ---- star records ------------------------------------------------------------------------

    void CheckStarRecord(const MissionContext& m) {
        if (!stars_ || m.mission < 1 || static_cast<size_t>(m.mission) > stars_->size()) return;
        const StarDataForLevels& r = (*stars_)[static_cast<size_t>(m.mission - 1)];
        int kills = 0, heads = 0;
        bool civilians = false;
        for (const LevelPointData& point : m.data.levelPtData)
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
                if (!kind) continue;
                civilians = civilians || e.m_AI_Type == e_AI_TYPE::AI_Civilians;
                if (!Killable(*kind, m)) continue;
                kills += KillsOf(e.m_AI_Type, FindRigKind(m.data.mLevelPlayer).clip == RigClip::OneRocket);
                heads += HeadShotsOf(*kind);
            }
        const std::string file = Display(kStarRecordsFile);
        const auto at = [&](std::string_view field) {
            return fmt::format("/records/{}/{}", m.mission - 1, field);
        };
        const e_3STAR_CONDITIONS slots[] = {r.Star1Condition, r.Star2Condition, r.Star3Condition};
        for (size_t slot = 0; slot < 3; ++slot) {
            switch (slots[slot]) {
                case e_3STAR_CONDITIONS::HeadShots:
                    if (r.i_TargetHeadShot < 1 || r.i_TargetHeadShot > heads)
                        Add(file, at("i_TargetHeadShot"),
                            fmt::format("mission {} asks for {} head shots; its layout has {} enemies with a head",
                                        m.mission, r.i_TargetHeadShot, heads));
                    break;
                case e_3STAR_CONDITIONS::KillEnemiesCount:
                    if (r.i_TargetEnemiesToKill < 1 || r.i_TargetEnemiesToKill > kills)
                        Add(file, at("i_TargetEnemiesToKill"),
                            fmt::format("mission {} asks for {} kills; its layout has at most {} enemies to kill",
                                        m.mission, r.i_TargetEnemiesToKill, kills));
                    break;
                case e_3STAR_CONDITIONS::TimeToComplete:
                    // At or past the limit, every win would earn it.
                    if (r.i_TargetTimeInSec < 1 || r.i_TargetTimeInSec >= m.data.mi_TimeForLevel)
                        Add(file, at("i_TargetTimeInSec"),
                            fmt::format("mission {} asks to finish within {} s; its layout's time limit is {} s, "
                                        "so no play or every win earns it",
                                        m.mission, r.i_TargetTimeInSec, m.data.mi_TimeForLevel));
                    break;
                case e_3STAR_CONDITIONS::HealthPercentage:
                    if (r.i_TargetHealthInPercentage < 1 || r.i_TargetHealthInPercentage > 100)
                        Add(file, at("i_TargetHealthInPercentage"),
                            fmt::format("mission {} asks for {}% health, not a share from 1 to 100", m.mission,
                                        r.i_TargetHealthInPercentage));
                    break;
                case e_3STAR_CONDITIONS::Accuracy:
                    if (r.i_TargetAccuracyInPercentage < 1 || r.i_TargetAccuracyInPercentage > 100)
                        Add(file, at("i_TargetAccuracyInPercentage"),
                            fmt::format("mission {} asks for {}% accuracy, not a share from 1 to 100", m.mission,
                                        r.i_TargetAccuracyInPercentage));
                    break;
                case e_3STAR_CONDITIONS::BulletsCount:
                    if (r.i_TargetBulletCount < 1)
                        Add(file, at("i_TargetBulletCount"),
                            fmt::format("mission {} asks to finish with {} rounds, which no play can", m.mission,
                                        r.i_TargetBulletCount));
                    break;
                case e_3STAR_CONDITIONS::DontHarmCivilian:
                    if (!civilians)
                        Add(file, at(fmt::format("Star{}Condition", slot + 1)),
                            fmt::format("mission {} has a star for sparing civilians, but its layout has none",
                                        m.mission));
                    break;
                default: break;
            }
        }
    }

    // ---- the navigation surface ---------------------------------------------------------------

    void CheckWalks(const MissionContext& m) {
        // Who walks on the surface in this layout: the player when his rig goes from point to
        // point (to cover, or sneaking), and each entry whose template moves by a navigation agent.
        const RigKind& rig = FindRigKind(m.data.mLevelPlayer);
        const bool playerWalks = rig.pointMove != RigPointMove::StaysPut && Walks(RigTemplate(m));
        const bool waves = HasWaves(m);
        // Guards of a stealth or protect point are always copies of the patrol template.
        const auto entryTemplate = [&](const EnemyKind& kind) {
            return waves ? m.manager.TemplateFor(kind) : m.manager.obj_AIPatrolling.Get();
        };
        bool anyWalker = playerWalks || !m.layout.GetComponentsInChildren<ProtectPlayerNavmeshHandler>(true).empty();
        for (const LevelPointData& point : m.data.levelPtData)
            for (const AICreatePoints& e : point.obj_enemyPoints) {
                const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
                if (kind && e.m_AI_Type != e_AI_TYPE::AI_Jeep_Train && Walks(entryTemplate(*kind)))
                    anyWalker = true;
            }
        if (!anyWalker) return;
        std::shared_ptr<engine::NavMesh> mesh = BuildMesh(m);
        if (!mesh) return;
        if (playerWalks) {
            const LevelPointData& first = m.data.levelPtData[0];
            const GameObject* from = first.obj_CharacterCreatePoint.Get();
            for (size_t p = 0; p < m.data.levelPtData.size(); ++p) {
                const GameObject* to = m.data.levelPtData[p].obj_CharacterShootPoint.Get();
                // After a point he cannot reach, the next walk is tried from the last one he can.
                if (from && to &&
                    Walk(m, *mesh, *from, *to, PointPath(m, p, "obj_CharacterShootPoint"),
                         fmt::format("the player's cover point '{}'", PathBelow(*to, m.layout))))
                    from = to;
            }
        }
        if (playerWalks && rig.pointMove == RigPointMove::StealthRoute) WalkStealthMarkers(m, *mesh);
        WalkFriends(m, *mesh);
        for (size_t p = 0; p < m.data.levelPtData.size(); ++p) {
            const LevelPointData& point = m.data.levelPtData[p];
            for (size_t i = 0; i < point.obj_enemyPoints.size(); ++i) {
                const AICreatePoints& e = point.obj_enemyPoints[i];
                const EnemyKind* kind = FindEnemyKind(e.m_AI_Type);
                const GameObject* from = e.obj_AiCreatePoint.Get();
                const GameObject* to = e.obj_AiMoveToPoint.Get();
                if (!kind || !from || !to || e.m_AI_Type == e_AI_TYPE::AI_Jeep_Train ||
                    !Walks(entryTemplate(*kind)))
                    continue;
                const std::string where = EntryPath(m, p, i, "obj_AiMoveToPoint");
                if (!waves || RoutePointsNeeded(e.m_AI_Type) == 0) {
                    Walk(m, *mesh, *from, *to, where,
                         fmt::format("{} '{}' of entry '{}'",
                                     waves && e.m_AI_Type == e_AI_TYPE::AI_Normal ? "cover point" : "end point",
                                     PathBelow(*to, m.layout), e.name));
                    continue;
                }
                const GameObject* leg = from;
                for (const GameObject* stop : to->transform().children())
                    if (Walk(m, *mesh, *leg, *stop, where,
                             fmt::format("route point '{}' of entry '{}'", PathBelow(*stop, m.layout), e.name)))
                        leg = stop;
            }
        }
    }

    // A sneaking player goes marker to marker ("Stealth_Move_..." objects of the layout, in its
    // order, the destination last) from where he is created.
    void WalkStealthMarkers(const MissionContext& m, const engine::NavMesh& mesh) {
        std::vector<const GameObject*> markers;
        const std::function<void(const GameObject&)> collect = [&](const GameObject& go) {
            for (const GameObject* child : go.transform().children()) {
                if (child->name().find("Stealth_Move_") != std::string::npos) markers.push_back(child);
                collect(*child);
            }
        };
        collect(m.layout);
        std::stable_partition(markers.begin(), markers.end(), [](const GameObject* g) {
            return g->name().find("Destination") == std::string::npos;
        });
        const GameObject* from = m.data.levelPtData[0].obj_CharacterCreatePoint.Get();
        for (const GameObject* marker : markers) {
            if (!from) break;
            const std::string& name = marker->name();
            std::string where = FindInJson(m.doc, "", [&name](const Json& n) {
                return n.contains("name") && n["name"] == name;
            });
            if (where.empty()) where = m.base;
            if (Walk(m, mesh, *from, *marker, where,
                     fmt::format("the stealth move marker '{}'", PathBelow(*marker, m.layout))))
                from = marker;
        }
    }

    // The friend of a protect layout runs from where he stands through his spots, the goal last.
    void WalkFriends(const MissionContext& m, const engine::NavMesh& mesh) {
        const std::string at = FindInJson(m.doc, "", [](const Json& n) {
            return SetsField(n, "ProtectPlayerNavmeshHandler", "mt_RunToPositionArray");
        });
        for (ProtectPlayerNavmeshHandler* friendly :
             m.layout.GetComponentsInChildren<ProtectPlayerNavmeshHandler>(/*includeInactive=*/true)) {
            if (!friendly->gameObject().GetComponent<engine::NavMeshAgent>()) continue;
            const GameObject* from = &friendly->gameObject();
            for (size_t i = 0; i < friendly->mt_RunToPositionArray.size(); ++i) {
                const GameObject* spot = friendly->mt_RunToPositionArray[i].Get();
                const std::string where =
                    at.empty() ? m.base : fmt::format("{}/fields/mt_RunToPositionArray/{}", at, i);
                if (!spot) {
                    Add(m.file, where, fmt::format("the friend's spot {} names no object", i + 1));
                    continue;
                }
                if (Walk(m, mesh, *from, *spot, where,
                         fmt::format("the friend's spot '{}'", PathBelow(*spot, m.layout))))
                    from = spot;
            }
        }
    }

    // The mesh the scene's surface makes with this layout's covers standing, through the same
    // cache the game reads (so a second check, or the game after it, reads it back).
    std::shared_ptr<engine::NavMesh> BuildMesh(const MissionContext& m) {
        engine::NavMeshSurface* surface = nullptr;
        for (GameObject* go : m.scene.AllObjects())
            if (go->activeInHierarchy())
                for (engine::NavMeshSurface* s : go->GetComponents<engine::NavMeshSurface>())
                    if (s->enabled()) surface = s;  // the last one enabled provides the mesh
        if (!surface) {
            Add(m.file, m.base,
                fmt::format("mission {} has walkers, but scene '{}' has no navigation surface", m.mission,
                            m.scene.name()));
            return nullptr;
        }
        const bool wasActive = m.layout.activeSelf();
        m.layout.SetActive(true);
        engine::NavMeshGeometryFilter filter;
        filter.layerMask = static_cast<uint32_t>(surface->layerMask);
        filter.root = surface->onlyChildren ? &surface->gameObject() : nullptr;
        engine::NavMeshInput input;
        engine::NavMeshGeometry::Collect(m.scene, filter, input);
        m.layout.SetActive(wasActive);
        engine::NavMeshCacheResult r;
        if (surface->useCache) {
            engine::NavMeshCacheLocation where;
            where.sceneName = m.scene.name();
            where.sceneDirectory = engine::NavMeshSurface::SceneDirectory(m.scene);
            r = engine::NavMeshCache::LoadOrBuild(input, surface->settings(), where);
        } else {
            engine::NavMeshBuildResult b = engine::NavMeshBuilder::Build(input, surface->settings());
            r.mesh = std::move(b.mesh);
            r.error = b.error;
        }
        if (!r.mesh)
            Add(m.file, m.base,
                fmt::format("no navigation mesh for mission {} in scene '{}': {}", m.mission, m.scene.name(),
                            r.error));
        return r.mesh;
    }

    // Whether `to` can be walked to from `from`; when not, says why.
    bool Walk(const MissionContext& m, const engine::NavMesh& mesh, const GameObject& from,
              const GameObject& to, const std::string& where, const std::string& what) {
        ++report.paths;
        const Vec3 a = from.transform().position(), b = to.transform().position();
        std::vector<Vec3> corners;
        const engine::NavMeshPathStatus status = mesh.CalculatePath(a, b, corners);
        const std::string fromName = PathBelow(from, m.layout);
        if (status == engine::NavMeshPathStatus::Invalid || corners.empty()) {
            Add(m.file, where,
                fmt::format("{} {} cannot be reached from '{}' {}: no navigation surface near one of them",
                            what, Fmt(b), fromName, Fmt(a)));
            return false;
        }
        const auto off = [](const Vec3& p, const Vec3& q) { return std::hypot(p.x - q.x, p.z - q.z); };
        const Vec3& start = corners.front();
        const Vec3& end = corners.back();
        if (off(start, a) > kArrivalTolerance || std::abs(start.y - a.y) > kHeightTolerance) {
            Add(m.file, where,
                fmt::format("{}: the walk to it starts at '{}' {}, {:.1f} m off the navigation surface", what,
                            fromName, Fmt(a), glm::distance(start, a)));
            return false;
        }
        engine::Log::Write(engine::LogLevel::Debug,
                           fmt::format("check: mission {}: {} walked from '{}', ends {:.2f} m from it",
                                       m.mission, what, fromName, glm::distance(end, b)));
        if (off(end, b) > kArrivalTolerance || std::abs(end.y - b.y) > kHeightTolerance) {
            Add(m.file, where,
                fmt::format("{} {} cannot be reached on the navigation surface from '{}': the walk ends "
                            "{:.1f} m from it, at {}",
                            what, Fmt(b), fromName, glm::distance(end, b), Fmt(end)));
            return false;
        }
        return true;
    }

    fs::path content_;
    std::optional<MissionTable> missions_;
    std::map<int, size_t> rowOf_;
    std::optional<std::vector<StarDataForLevels>> stars_;
    std::set<std::string> controllersSeen_;
    std::set<std::string> said_;
    std::map<std::string, SceneLevels> levels_;
};

}  // namespace

std::string ContentCheckReport::Summary() const {
    const std::string counts = fmt::format(
        "{} scenes, {} templates, {} animator controllers, {} tables, {} missions with a layout, {} walks",
        scenes, templates, controllers, tables, missions, paths);
    if (problems.empty()) return "hardcover check: " + counts + ": no problems";
    return fmt::format("hardcover check: {}: {} problem{}", counts, problems.size(),
                       problems.size() == 1 ? "" : "s");
}

ContentCheckReport CheckContent() {
    // Whatever an earlier load kept belongs to no check: start from the files.
    engine::Templates::Clear();
    engine::AnimatorControllerCache::Clear();
    Checker checker;
    try {
        checker.Run();
    } catch (const std::exception& e) {
        // Every reader reports rather than throws; should one not, the check still ends in a line.
        checker.report.problems.push_back({"", "", std::string("the check stopped early: ") + e.what()});
    }
    engine::Templates::Clear();
    engine::AnimatorControllerCache::Clear();
    return std::move(checker.report);
}

int RunContentCheck(std::ostream& out) {
    const ContentCheckReport report = CheckContent();
    for (const engine::LoadError& p : report.problems) out << p.ToString() << "\n";
    out << report.Summary() << "\n";
    return report.ok() ? 0 : 1;
}

}  // namespace app
