// Scene files into objects: every kind of designer field, references by path,
// templates placed as instances, and writing a scene back out unchanged.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/runtime/Instantiate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneWriter.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::LoadedScene;
using engine::SceneLoader;
using engine::Templates;
using engine::Vec3;

// Holds all three ways to write a reference. Seen from the Everything component on Manager,
// "/Player" starts at the scene's root, "./Points/A" starts at Manager itself and means
// /Manager/Points/A, and "../Player" goes up one level first and means /Player. The second wave
// gives only its count, so that the values of omitted fields can be checked too.
constexpr const char* kEverythingScene = R"({
  "format": 1,
  "objects": [
    {"name": "Player", "tag": "Player", "layer": 8,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "Target", "fields": {"mi_Health": 250}}],
     "children": [{"name": "LookAt", "transform": {"position": [0, 1.5, 0]}}]},
    {"name": "Manager", "active": false,
     "components": [{"type": "Everything", "enabled": false, "fields": {
        "mb_Flag": true, "mi_Count": 7, "mf_Speed": 4.25, "str_Name": "boss",
        "v_Offset": [0.5, -1, 2], "q_Turn": [0, 45, 0], "e_Mood": 2,
        "obj_Target": "/Player/LookAt",
        "scr_Target": "/Player",
        "obj_Points": ["./Points/A", "./Points/B", null],
        "waves": [{"count": 4, "delay": 1.5, "spawnPoint": "../Player"}, {"count": 2}]}}],
     "children": [{"name": "Points", "children": [{"name": "A"}, {"name": "B"}]}]}
  ]
})";

class LoaderTest : public SceneTest {};

// Loads the scene without handing it to the world, then compares each value with the text above. A
// new kind of field needs an entry in that text, a member in Everything and a check here.
TEST_F(LoaderTest, ReadsEveryKindOfFieldAndObjectSetting) {
    WriteBuildList({"Main"});
    WriteScene("Main", kEverythingScene);
    LoadedScene loaded = SceneLoader::Load("Main");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    // The scene belongs to loaded, so this reference and every object pointer taken from it below
    // are good only while loaded keeps the scene.
    engine::Scene& s = *loaded.scene;
    EXPECT_EQ(s.name(), "Main");
    // The index is the scene's place in the build list, counted from zero.
    EXPECT_EQ(s.buildIndex(), 0);
    EXPECT_FALSE(s.isLive());
    EXPECT_EQ(Target::Awakened(), 0) << "a loaded scene stays dormant until the world runs it";

    GameObject* player = s.FindPath("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), 8);
    EXPECT_EQ(player->transform().localPosition(), Vec3(1, 2, 3));
    // The angle has been through a rotation and back, so it is compared within a tolerance, while
    // the position and scale must match exactly.
    EXPECT_NEAR(player->transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(player->GetComponent<Target>()->mi_Health, 250);

    GameObject* manager = s.FindPath("Manager");
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->activeSelf());
    // GetComponent finds the component even though both it and its object are switched off.
    auto* e = manager->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->enabled());
    EXPECT_TRUE(e->mb_Flag);
    EXPECT_EQ(e->mi_Count, 7);
    EXPECT_FLOAT_EQ(e->mf_Speed, 4.25f);
    EXPECT_EQ(e->str_Name, "boss");
    EXPECT_EQ(e->v_Offset, Vec3(0.5f, -1, 2));
    // The file gives a rotation as three angles in degrees and the member holds a quaternion, so
    // it is turned back into angles for the comparison.
    EXPECT_NEAR(engine::math::ToEuler(e->q_Turn).y, 45.0f, 1e-3f);
    EXPECT_EQ(e->e_Mood, Mood::Hunting);
    EXPECT_EQ(e->obj_Target.Get(), s.FindPath("Player/LookAt"));
    // The file names only the object, "/Player". Because the field holds a Target, the reference
    // resolves to that object's Target component and not to the object.
    EXPECT_EQ(e->scr_Target.Get(), player->GetComponent<Target>());
    // The null in the list keeps its place as an empty reference, so two names and a null give
    // three entries and the positions of the others don't shift.
    ASSERT_EQ(e->obj_Points.size(), 3u);
    EXPECT_EQ(e->obj_Points[0].Get(), s.FindPath("Manager/Points/A"));
    EXPECT_EQ(e->obj_Points[1].Get(), s.FindPath("Manager/Points/B"));
    EXPECT_TRUE(e->obj_Points[2].IsNull());
    ASSERT_EQ(e->waves.size(), 2u);
    EXPECT_EQ(e->waves[0].count, 4);
    EXPECT_EQ(e->waves[0].spawnPoint.Get(), player);
    EXPECT_EQ(e->waves[1].count, 2);
    // The second wave leaves its delay out and must not pick up the 1.5 of the wave before it.
    EXPECT_FLOAT_EQ(e->waves[1].delay, 0.0f);
}

TEST_F(LoaderTest, NamedEnumerationsReadByNameOrNumberAndRefuseUnknownNames) {
    WriteBuildList({"Main"});
    // Puts the given text into the JSON as it stands, so the caller decides the JSON type: "Alert"
    // with its quotes is a name, a bare 2 is a number and a bare true is a boolean.
    const auto sceneWith = [](const std::string& mood) {
        return R"({"objects": [{"name": "M", "components": [{"type": "Everything", "fields": {"e_Mood": )" +
               mood + "}}]}]}";
    };
    // Both texts are spelled out as std::string so that the two pairs have the same type, which
    // the braced list of the loop needs.
    for (const auto& [text, mood] : {std::pair{std::string(R"("Alert")"), Mood::Alert},
                                     std::pair{std::string("2"), Mood::Hunting}}) {
        // Writing replaces the file of the pass before, and each Load has to read the new text
        // under the same scene name.
        WriteScene("Main", sceneWith(text));
        LoadedScene loaded = SceneLoader::Load("Main");
        ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
        EXPECT_EQ(loaded.scene->FindPath("M")->GetComponent<Everything>()->e_Mood, mood) << text;
    }
    for (const char* bad : {R"("Sleepy")", R"("Unknown")", "true"}) {
        WriteScene("Main", sceneWith(bad));
        const engine::LoadResult r = SceneLoader::Load("Main").result;
        ASSERT_FALSE(r.ok()) << bad;
        EXPECT_NE(r.message().find("/objects/0/components/0/fields/e_Mood"), std::string::npos) << r.message();
        TakeErrors();
    }
}

// Compares the first written JSON with the second, not with the source text. Writing settles on
// one form, such as absolute paths for references, so the source can differ from its own output
// while the output has to reproduce itself.
TEST_F(LoaderTest, WrittenSceneReadsBackToTheSameFile) {
    WriteBuildList({"Main"});
    WriteScene("Main", kEverythingScene);
    LoadedScene first = SceneLoader::Load("Main");
    ASSERT_TRUE(first.result.ok()) << first.result.FullText();
    engine::LoadResult problems;
    const nlohmann::json written = engine::SceneWriter::ToJson(*first.scene, &problems);
    EXPECT_TRUE(problems.ok()) << problems.FullText();

    // Loads straight from the text, so Main.json on disk keeps its original content and can't be
    // what the second scene came from.
    LoadedScene second = SceneLoader::LoadFromText(written.dump(), "Main");
    ASSERT_TRUE(second.result.ok()) << second.result.FullText();
    EXPECT_EQ(engine::SceneWriter::ToJson(*second.scene), written);
    // Written references are absolute paths, whatever form the source used.
    auto& fields = written["objects"][1]["components"][0]["fields"];
    EXPECT_EQ(fields["obj_Points"][0], "/Manager/Points/A");
    EXPECT_EQ(fields["waves"][0]["spawnPoint"], "/Player");
    EXPECT_FALSE(fields.contains("mf_Speed") && fields["mf_Speed"] == 1.5) << "defaults are left out";
}

// Two root objects share the name, so "/Twin" fits both. Picking the first would make the meaning
// of a reference depend on the order of the file.
TEST_F(LoaderTest, AmbiguousPathIsRefusedNotGuessed) {
    WriteBuildList({"Main"});
    WriteScene("Main", R"({"objects": [
        {"name": "Twin"}, {"name": "Twin"},
        {"name": "M", "components": [{"type": "Everything", "fields": {"obj_Target": "/Twin"}}]}]})");
    LoadedScene loaded = SceneLoader::Load("Main");
    ASSERT_FALSE(loaded.result.ok());
    EXPECT_NE(loaded.result.message().find("ambiguous"), std::string::npos) << loaded.result.message();
    TakeErrors();
}

// ---- templates ----

class TemplateTest : public SceneTest {
protected:
    // The base SetUp must come first, since it creates the temporary folder that WriteTemplate
    // writes into. The references in Soldier start at the template's own root, so
    // "/Soldier/Gun/Muzzle" means its own muzzle and not an object at the root of some scene.
    void SetUp() override {
        SceneTest::SetUp();
        WriteTemplate("Soldier", R"({"format": 1, "object": {
            "name": "Soldier", "tag": "Enemy",
            "components": [{"type": "Target", "fields": {"mi_Health": 40}},
                           {"type": "Everything", "fields": {"obj_Target": "/Soldier/Gun/Muzzle",
                                                             "scr_Target": "/Soldier"}}],
            "children": [{"name": "Gun", "children": [{"name": "Muzzle"}]}]}})");
        // Leaves out "format", which is optional; Soldier states it.
        WriteTemplate("Bullet", R"({"object": {"name": "Bullet", "components": [{"type": "Target"}]}})");
    }
};

// Left is a nearly plain instance that shows what the template gives. Right uses every way to
// change one: "components" edits a component the template already has, "addComponents" adds
// another, "overrides" reaches an object further down, and "children" hangs new objects on the
// copy. Armory refers to the library itself, where "@Soldier/Gun" is the Gun inside the Soldier
// template.
TEST_F(TemplateTest, InstancesAreCopiesWithTheirOwnInnerReferences) {
    WriteBuildList({"Main"});
    WriteScene("Main", R"({"objects": [
        {"template": "Soldier", "name": "Left", "transform": {"position": [-3, 0, 0]}},
        {"template": "Soldier", "name": "Right",
         "components": [{"type": "Target", "fields": {"mi_Health": 90}}],
         "addComponents": [{"type": "Everything", "fields": {"str_Name": "extra"}}],
         "overrides": [{"path": "Gun/Muzzle", "tag": "Muzzle", "transform": {"position": [0, 0, 1]}}],
         "children": [{"name": "Hat"}]},
        {"name": "Armory", "components": [{"type": "Everything",
            "fields": {"obj_Target": "@Bullet", "obj_Points": ["@Soldier/Gun"]}}]}]})");
    LoadedScene loaded = SceneLoader::Load("Main");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    engine::Scene& s = *loaded.scene;

    GameObject* left = s.FindPath("Left");
    GameObject* right = s.FindPath("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->tag(), "Enemy");
    EXPECT_EQ(left->transform().localPosition(), Vec3(-3, 0, 0));
    EXPECT_EQ(left->GetComponent<Target>()->mi_Health, 40);
    // Right's "components" entry changed the Target it got from the template. Left still has 40,
    // so the edit reached neither the template nor the other copy.
    EXPECT_EQ(right->GetComponent<Target>()->mi_Health, 90);
    // The template's own reference points at each copy's own muzzle.
    EXPECT_EQ(left->GetComponent<Everything>()->obj_Target.Get(), s.FindPath("Left/Gun/Muzzle"));
    EXPECT_EQ(right->GetComponent<Everything>()->obj_Target.Get(), s.FindPath("Right/Gun/Muzzle"));
    EXPECT_EQ(left->GetComponent<Everything>()->scr_Target.Get(), left->GetComponent<Target>());
    // One Everything comes from the template and one from "addComponents". The added one comes
    // last, which is why the next line reads index 1.
    EXPECT_EQ(right->GetComponents<Everything>().size(), 2u);
    EXPECT_EQ(right->GetComponents<Everything>()[1]->str_Name, "extra");
    // An override's path starts below the instance, so "Gun/Muzzle" in Right is Right/Gun/Muzzle.
    EXPECT_EQ(s.FindPath("Right/Gun/Muzzle")->tag(), "Muzzle");
    EXPECT_NE(s.FindPath("Right/Hat"), nullptr);
    EXPECT_EQ(s.FindPath("Left/Hat"), nullptr);

    // References into the library point at the dormant templates, which copy on demand.
    auto* armory = s.FindPath("Armory")->GetComponent<Everything>();
    const GameObject* bullet = Templates::FindLoaded("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(armory->obj_Target.Get(), bullet);
    EXPECT_EQ(armory->obj_Points[0].Get(), &Templates::FindLoaded("Soldier")->transform().Find("Gun")->gameObject());
    EXPECT_FALSE(bullet->scene()->isLive());

    // The world takes over the scene, so loaded.scene must not be used after this. The armory
    // pointer stays usable because the scene's objects themselves don't move.
    engine::World::Get().ReplaceActiveScene(std::move(loaded.scene));
    GameObject* copy = engine::Instantiate(*armory->obj_Target.Get(), Vec3(0, 1, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Bullet(Clone)");
    // The copy joins the running scene, although the object it was copied from lives in the
    // dormant scene of its template.
    EXPECT_EQ(copy->scene(), &engine::World::Get().ActiveScene());
}

TEST_F(TemplateTest, MissionLayoutsAreFoundInTheirOwnFolder) {
    // The scene below asks for plain "Mission9", without the folder. The object in the file has a
    // different name, "Level 9", and that is the name its path uses once it is placed.
    WriteTemplate("layouts/Mission9", R"({"object": {"name": "Level 9", "children": [{"template": "Soldier"}]}})");
    WriteBuildList({"Main"});
    WriteScene("Main", R"({"objects": [{"template": "Mission9"}]})");
    LoadedScene loaded = SceneLoader::Load("Main");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    EXPECT_NE(loaded.scene->FindPath("Level 9/Soldier"), nullptr);
    // A template of the main folder wins over a layout of the same name.
    WriteTemplate("layouts/Bullet", R"({"object": {"name": "Not the bullet"}})");
    // Nothing has loaded Bullet in this test yet, so Get has to choose between the two files now
    // instead of returning one it read earlier.
    ASSERT_NE(Templates::Get("Bullet"), nullptr);
    EXPECT_EQ(Templates::Get("Bullet")->name(), "Bullet");
}

// Bullet is sound and would load by itself. What is refused is the scene around it, because of the
// unknown component on X, and the template must be dropped along with it.
TEST_F(TemplateTest, TemplatesOfARefusedLoadNeverJoinTheLibrary) {
    WriteBuildList({"Main"});
    WriteScene("Main", R"({"objects": [{"template": "Bullet"}, {"name": "X", "components": [{"type": "Nope"}]}]})");
    EXPECT_FALSE(SceneLoader::Load("Main").result.ok());
    EXPECT_FALSE(Templates::IsLoaded("Bullet"));
    TakeErrors();
}

// Covers both the first failure and asking again. Load and the first Get together may log one
// error; the second Get must return null without logging another, or code that asks every frame
// would flood the log.
TEST_F(TemplateTest, TemplateThatContainsItselfIsRefused) {
    WriteTemplate("Loop", R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    const engine::LoadResult r = Templates::Load("Loop");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find("would contain itself"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("/object/children/0/template"), std::string::npos) << r.message();
    EXPECT_EQ(Templates::Get("Loop"), nullptr);
    ASSERT_EQ(TakeErrors().size(), 1u) << "a broken template is reported once";
    EXPECT_EQ(Templates::Get("Loop"), nullptr);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(TemplateTest, GetReadsOnFirstUseAndNestedTemplatesWork) {
    WriteTemplate("Squad", R"({"object": {"name": "Squad", "children": [
        {"template": "Soldier", "name": "One"}, {"template": "Soldier", "name": "Two"}]}})");
    const GameObject* squad = Templates::Get("Squad");
    ASSERT_NE(squad, nullptr);
    EXPECT_TRUE(Templates::IsLoaded("Soldier")) << "a nested template joins the library with its user";
    // Find starts below the squad's root, so the path begins with "Two" and not with "Squad".
    const engine::Transform* muzzle = squad->transform().Find("Two/Gun/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    // The reference has been through two rounds of copying, Soldier into Squad and then into the
    // library. It must lead to Two's own muzzle, not to One's and not to the one in the Soldier
    // template.
    EXPECT_EQ(squad->transform().Find("Two")->gameObject().GetComponent<Everything>()->obj_Target.Get(),
              &muzzle->gameObject());
}

// Unlike an instance, whose inner references follow the copy, a written template names its targets
// by library path. Reading it back under another name therefore gives references that lead to the
// first template.
TEST_F(TemplateTest, WrittenTemplateReadsBackWithItsReferences) {
    const GameObject* soldier = Templates::Get("Soldier");
    ASSERT_NE(soldier, nullptr);
    engine::LoadResult problems;
    const nlohmann::json written = engine::SceneWriter::TemplateToJson(*soldier, &problems);
    EXPECT_TRUE(problems.ok()) << problems.FullText();
    EXPECT_EQ(written["object"]["components"][1]["fields"]["obj_Target"], "@Soldier/Gun/Muzzle")
        << "references inside a template are written as paths into the library";

    WriteTemplate("Soldier2", written.dump());
    const GameObject* copy = Templates::Get("Soldier2");
    ASSERT_NE(copy, nullptr);
    // The copy's reference leads into the library's Soldier, exactly as written.
    EXPECT_EQ(copy->GetComponent<Everything>()->obj_Target.Get(), &soldier->transform().Find("Gun/Muzzle")->gameObject());
    EXPECT_EQ(copy->GetComponent<Target>()->mi_Health, 40);
    // Written again, the copy gives the same JSON, because its references still name Soldier and
    // nothing in the output depends on the file name Soldier2.
    EXPECT_EQ(engine::SceneWriter::TemplateToJson(*copy), written);
}

}  // namespace
}  // namespace scenetest
