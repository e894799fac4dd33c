// The bridge: what the running scene puts into each frame, headless.
#include <gtest/gtest.h>

#include "ViewTest.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/Decal.h"
#include "engine/view/Figure.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "engine/view/SceneEnvironment.h"
#include "engine/view/ViewMath.h"
#include "engine/view/WorldBar.h"
#include "engine/view/WorldLabel.h"

namespace engine::test {

namespace {

// Reaches the right hand for a fixed point during the IK pass, the way a gun rig does.
class ReachProbe : public Component {
    HC_COMPONENT(ReachProbe, Component)
public:
    // In the game's space, not the renderer's, so the test must convert the drawn hand back before
    // measuring its distance to this point.
    Vec3 goal{0.0f};
    // At 1 the hand is expected on the goal; at 0 the animation keeps it. The look weight stays
    // fixed, so a test that changes this field changes the hand alone.
    float weight = 1.0f;
    Vec3 look{0.0f};
    // Sends the goals and weights again on each call, which is why a field changed between two
    // frames shows up in the next one. The Animator pointer is used unchecked, so the probe must
    // sit on an object that has an Animator.
    void OnAnimatorIK(int) override {
        Animator* a = gameObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, goal);
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, weight);
        a->SetLookAtPosition(look);
        a->SetLookAtWeight(1.0f, 0.0f, 1.0f);
    }
};
HC_DEFINE_COMPONENT(ReachProbe) {}

// Zero transition durations switch states without a blend, so a test need not wait one out. Dying
// names its pose explicitly, since the state name differs from the pose name, and it does not
// loop. The Upper layer starts at weight 0, so its Crouch state stays out of the figure until a
// test raises the weight of layer 1.
const char* kSoldier = R"({
  "parameters": [{"name": "Move", "type": "float"}, {"name": "Dead", "type": "trigger"},
                 {"name": "Crouching", "type": "bool"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Idle", "length": 2.0, "loop": true,
       "transitions": [{"to": "Run", "duration": 0.0, "conditions": [{"parameter": "Move", "mode": "greater", "threshold": 0.1}]}]},
      {"name": "Run", "length": 0.8, "loop": true},
      {"name": "Dying", "length": 1.0, "pose": "Death"}],
     "anyState": [{"to": "Dying", "duration": 0.0, "conditions": [{"parameter": "Dead", "mode": "if"}]}]},
    {"name": "Upper", "weight": 0.0, "states": [{"name": "Crouch", "length": 1.0, "loop": true}]}
  ]
})";

// Uses EXPECT because gtest's ASSERT macros cannot return from a function with a result. A text
// that fails to parse therefore marks the test failed with the first message, and the null
// controller still goes back to the caller.
std::shared_ptr<const AnimatorController> Soldier() {
    std::vector<std::string> errors;
    auto c = AnimatorController::FromText(kSoldier, "soldier.json", errors);
    EXPECT_TRUE(c) << (errors.empty() ? "" : errors.front());
    return c;
}

// Column 3 of a bone matrix is its translation. Mirroring between the two spaces flips z, so this
// height can be compared without converting back.
float PelvisHeight(const render::FigureDraw& f) {
    return f.bones[0][3].y;
}

}  // namespace

class ViewSystemTest : public ViewTest {
protected:
    // The tag is what Camera::main() prefers, so passing false gives a camera that is chosen when
    // no tagged one is usable.
    Camera* MakeCamera(const char* name = "Main Camera", bool tagged = true) {
        GameObject& go = Make(name);
        if (tagged) go.setTag("MainCamera");
        return go.AddComponent<Camera>();
    }
};

TEST_F(ViewSystemTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    MakeCamera();
    GameObject& parent = Make("Street");
    GameObject& crate = Make("Crate", &parent);
    crate.setLayer(9);
    crate.transform().setPosition({1, 0, 4});
    auto* mr = crate.AddComponent<MeshRenderer>();
    Frames(1);
    ASSERT_EQ(Drawn().meshes.size(), 1u);
    EXPECT_EQ(Drawn().meshes[0].mesh, render::PrimitiveMesh(render::Primitive::Box));
    EXPECT_EQ(Drawn().meshes[0].layer, 9);
    EXPECT_FLOAT_EQ(Drawn().meshes[0].world[3].z, -4.0f);  // mirrored into the renderer's space

    const struct {
        const char* what;
        // Each show undoes its hide, so every case starts from a drawn crate. The parent case
        // leaves the crate's own active flag alone, which proves that inactivity is inherited.
        std::function<void()> hide, show;
    } cases[] = {
        {"disabled renderer", [&] { mr->setEnabled(false); }, [&] { mr->setEnabled(true); }},
        {"inactive object", [&] { crate.SetActive(false); }, [&] { crate.SetActive(true); }},
        {"inactive parent", [&] { parent.SetActive(false); }, [&] { parent.SetActive(true); }},
    };
    for (const auto& c : cases) {
        c.hide();
        Frames(1);
        EXPECT_TRUE(Drawn().meshes.empty()) << c.what;
        c.show();
        Frames(1);
        EXPECT_EQ(Drawn().meshes.size(), 1u) << c.what;
    }
    Destroy(&crate);
    Frames(2);
    EXPECT_TRUE(Drawn().meshes.empty());
}

TEST_F(ViewSystemTest, AFrameIntervalGathersTheFirstFrameAndEveryNthAfter) {
    MakeCamera();
    GameObject& crate = Make("Crate");
    crate.AddComponent<MeshRenderer>();
    // With an interval of 3, frames 1, 4, 7 and so on are gathered.
    view_->SetFrameInterval(3);
    Frames(1);
    ASSERT_EQ(Drawn().meshes.size(), 1u) << "the first frame is gathered";
    // Hidden right after frame 1, so a crate still present in frames 2 and 3 can only come from
    // the frame gathered earlier.
    crate.SetActive(false);
    Frames(2);
    EXPECT_EQ(Drawn().meshes.size(), 1u) << "frames 2 and 3 are skipped";
    Frames(1);
    EXPECT_TRUE(Drawn().meshes.empty()) << "frame 4 is gathered again";
}

TEST_F(ViewSystemTest, MaterialsFollowWhatGameCodeSetsEachFrame) {
    MakeCamera();
    GameObject& eye = Make("Eye");
    auto* mr = eye.AddComponent<MeshRenderer>();
    mr->mesh = "Cone";
    mr->SetColor("_TintColor", Color(1.0f, 0.9f, 0.1f, 0.4f));
    Frames(1);
    ASSERT_EQ(Drawn().meshes.size(), 1u);
    EXPECT_EQ(Drawn().meshes[0].mesh, render::PrimitiveMesh(render::Primitive::Cone));
    EXPECT_FLOAT_EQ(Drawn().meshes[0].material.tint.a, 0.4f);
    EXPECT_TRUE(Drawn().meshes[0].material.transparent);  // the world shows through a vision cone
    EXPECT_FALSE(Drawn().meshes[0].castShadows);

    mr->SetColor("_TintColor", Color(1.0f, 0.1f, 0.1f, 0.4f));  // alerted
    mr->SetTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    Frames(1);
    EXPECT_FLOAT_EQ(Drawn().meshes[0].material.tint.g, 0.1f);
    EXPECT_FLOAT_EQ(Drawn().meshes[0].material.textureOffset.y, 0.5f);

    mr->SetColor("_Glow", Color(1.0f));  // no such property: reported, nothing changes
    // Taking the errors also empties the list; any left there would fail the test in TearDown.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ViewSystemTest, ModelsUnknownMeshesAndPicturesOutsideTheContentFolder) {
    MakeCamera();
    GameObject& gun = Make("Gun");
    gun.AddComponent<MeshRenderer>()->mesh = "SniperRifle";
    GameObject& bad = Make("Typo");
    bad.AddComponent<MeshRenderer>()->mesh = "Bxo";
    GameObject& sneaky = Make("Sneaky");
    sneaky.AddComponent<MeshRenderer>()->material.texture = "../../etc/passwd";
    // Two frames, because a report repeated per frame would give four errors here instead of two.
    Frames(2);
    // The gun is several parts; the typo draws nothing and is reported once, not per frame.
    EXPECT_GT(Drawn().meshes.size(), 3u);
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    // The order of the two errors follows the order in which the objects were made: the typo
    // first, then the path.
    EXPECT_NE(errors[0].find("Bxo"), std::string::npos);
    EXPECT_NE(errors[1].find("outside the content folder"), std::string::npos);
    EXPECT_EQ(renderer_->FailedTextureLoads(), 0);  // never even opened
}

TEST_F(ViewSystemTest, CustomMeshesAreMadeOnceAndFreedWithTheirScene) {
    MakeCamera();
    auto data = std::make_shared<render::MeshData>(render::MeshData::Box());
    GameObject& go = Make("Custom");
    go.AddComponent<MeshRenderer>()->SetCustomMesh(data);
    Frames(2);
    ASSERT_EQ(Drawn().meshes.size(), 1u);
    EXPECT_GE(Drawn().meshes[0].mesh.id, render::kFirstUserId);
    EXPECT_EQ(renderer_->LiveMeshes(), 1);  // made once, reused the next frame
    Destroy(&go);
    // Drops the test's own reference, so the test no longer keeps the mesh data alive once the
    // object is gone.
    data.reset();
    Frames(1);
    // Calls the unload hook directly instead of loading another scene; the renderer's mesh must be
    // released by this call.
    view_->OnSceneUnloading(World::Get().ActiveScene());
    EXPECT_EQ(renderer_->LiveMeshes(), 0);
}

TEST_F(ViewSystemTest, MainCameraIsTheTaggedEnabledOneAndSwitchesByEnabling) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = MakeCamera("Overview", false);
    // The depth is set to show that the untagged camera is still passed over while a tagged one is
    // enabled.
    other->depth = 5;
    Camera* gameplay = MakeCamera("Main Camera");
    gameplay->layerCullDistances[27] = 30.0f;
    // Tagged as well, through the default argument, so being enabled is all that separates it from
    // the gameplay camera.
    Camera* cinematic = MakeCamera("Cinematic");
    cinematic->setEnabled(false);
    gameplay->gameObject().transform().setPosition({0, 2, -5});
    Frames(1);
    EXPECT_EQ(Camera::main(), gameplay);
    EXPECT_FLOAT_EQ(Drawn().camera.position.z, 5.0f);
    EXPECT_FLOAT_EQ(Drawn().camera.layerCullDistances[27], 30.0f);
    // Layer 3 has no distance of its own and falls back to the far plane, while layer 27 keeps its
    // 30.
    EXPECT_FLOAT_EQ(Drawn().camera.CullDistance(3), gameplay->farClipPlane);

    // The game cuts to the cinematic camera and back.
    gameplay->setEnabled(false);
    cinematic->setEnabled(true);
    // No frame runs between the switch and this check: Camera::main() must answer from the current
    // state, not from the last gathered frame.
    EXPECT_EQ(Camera::main(), cinematic);
    gameplay->setEnabled(true);
    cinematic->setEnabled(false);
    EXPECT_EQ(Camera::main(), gameplay);
    // With no tagged camera left, any enabled one draws.
    gameplay->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), other);
    other->setEnabled(false);
    // A frame without any camera must still run through; the stats then report that none was
    // found.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(view_->Stats().hasCamera);
}

TEST_F(ViewSystemTest, LightsAndEnvironment) {
    MakeCamera();
    GameObject& sun = Make("Sun");
    sun.transform().setEulerAngles({90, 0, 0});  // straight down
    auto* sunLight = sun.AddComponent<Light>();
    sunLight->lightType = LightType::Directional;
    sunLight->shadows = false;
    GameObject& lamp = Make("Lamp");
    lamp.transform().setPosition({0, 3, 2});
    // No type is set, so this also checks that a new Light is a point light.
    auto* flicker = lamp.AddComponent<Light>();
    Frames(1);
    EXPECT_NEAR(Drawn().sun.direction.y, -1.0f, 1e-4f);
    EXPECT_FALSE(Drawn().sun.shadows);
    ASSERT_EQ(Drawn().pointLights.size(), 1u);
    EXPECT_FLOAT_EQ(Drawn().pointLights[0].position.z, -2.0f);
    EXPECT_TRUE(Drawn().fog.enabled);  // defaults without an environment

    flicker->intensity = 2.3f;  // what a flickering lamp does every frame
    GameObject& env = Make("Environment");
    auto* e = env.AddComponent<SceneEnvironment>();
    e->fog = false;
    e->ambientColor = {0.5f, 0.52f, 0.56f, 1.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(Drawn().pointLights[0].intensity, 2.3f);
    EXPECT_FALSE(Drawn().fog.enabled);
    EXPECT_FLOAT_EQ(Drawn().ambient.b, 0.56f);

    sun.SetActive(false);
    Frames(1);
    // With the sun's object inactive the intensity must drop to zero, not keep the value of the
    // previous frame.
    EXPECT_FLOAT_EQ(Drawn().sun.intensity, 0.0f);
}

TEST_F(ViewSystemTest, ParticlesDecalsBarsAndLabels) {
    MakeCamera();
    GameObject& fx = Make("Sparks");
    fx.transform().setPosition({0, 1, 6});
    auto* ps = fx.AddComponent<ParticleSystem>();
    // Zero speed and a point shape hold all the particles at the emitter, so z = 6 in the game
    // must come out as -6. With the rate at zero below, the five from Emit are the whole count.
    ps->startSpeed = {0.0f, 0.0f};
    ps->shape = ParticleShape::Point;
    ps->additive = true;
    ps->texture = "Flare";
    ps->rateOverTime = 0.0f;
    ps->Emit(5);
    GameObject& hole = Make("Hole");
    hole.transform().setPosition({0, 1, 3});
    hole.transform().setRotation(math::LookRotation({0, 0, -1}));  // on a wall facing the camera
    hole.AddComponent<Decal>();
    GameObject& enemy = Make("Enemy");
    auto* bar = enemy.AddComponent<WorldBar>();
    bar->offset = {0, 2, 0};
    // Deliberately above a full bar: the drawn fill must be clamped to 1.
    bar->fillAmount = 1.7f;
    enemy.AddComponent<WorldLabel>()->text = "Cover 80%";
    Frames(1);
    ASSERT_EQ(Drawn().particles.size(), 5u);
    EXPECT_NEAR(Drawn().particles[0].position.z, -6.0f, 1e-3f);
    EXPECT_EQ(Drawn().particles[0].blend, render::BlendMode::Additive);
    EXPECT_EQ(Drawn().particles[0].texture,
              render::BuiltinTextureHandle(render::BuiltinTexture::Flare));
    ASSERT_EQ(Drawn().decals.size(), 1u);
    EXPECT_NEAR(Drawn().decals[0].normal.z, 1.0f, 1e-4f);  // toward the renderer's camera
    ASSERT_EQ(Drawn().worldBars.size(), 1u);
    EXPECT_FLOAT_EQ(Drawn().worldBars[0].fill, 1.0f);
    EXPECT_FLOAT_EQ(Drawn().worldBars[0].position.y, 2.0f);
    ASSERT_EQ(Drawn().worldTexts.size(), 1u);
    EXPECT_EQ(Drawn().worldTexts[0].text, "Cover 80%");
}

TEST_F(ViewSystemTest, FiguresFollowTheAnimatorAndItsGoals) {
    MakeCamera();
    GameObject& soldier = Make("Soldier");
    soldier.transform().setPosition({0, 0, 5});
    soldier.transform().setEulerAngles({0, 180, 0});
    auto* anim = soldier.AddComponent<Animator>();
    anim->SetController(Soldier());
    auto* fig = soldier.AddComponent<Figure>();
    // Without a fade a new pose applies at once, so one frame is enough to measure the crouch.
    fig->poseFadeSeconds = 0.0f;
    Frames(2);
    ASSERT_EQ(Drawn().figures.size(), 1u);
    EXPECT_EQ(Drawn().figures[0].gun, render::GunKind::AssaultRifle);
    const float standing = PelvisHeight(Drawn().figures[0]);

    // An upper layer weighted in shows its pose (crouching lowers the pelvis).
    anim->SetLayerWeight(1, 1.0f);
    Frames(1);
    EXPECT_LT(PelvisHeight(Drawn().figures[0]), standing - 0.1f);
    // The crouch has to be weighted out again first, or it would still lie over the death pose
    // measured next.
    anim->SetLayerWeight(1, 0.0f);

    // The death state's pose ends on the ground.
    anim->SetTrigger("Dead");
    // 90 frames at 1/60 s are 1.5 s, past the 1.0 s length of the Dying state, so its final pose
    // is what gets measured.
    Frames(90);
    EXPECT_LT(PelvisHeight(Drawn().figures[0]), 0.4f);

    // Hit flash fades by itself.
    fig->FlashHit();
    Frames(1);
    EXPECT_GT(Drawn().figures[0].flash.a, 0.3f);
    // Half a second, after which the flash must be exactly zero and not merely faint.
    Frames(30);
    EXPECT_FLOAT_EQ(Drawn().figures[0].flash.a, 0.0f);
}

TEST_F(ViewSystemTest, HandGoalsMoveTheHandAndFadeWithTheirWeight) {
    MakeCamera();
    GameObject& soldier = Make("Soldier");
    soldier.transform().setPosition({1, 0, 5});
    auto* anim = soldier.AddComponent<Animator>();
    anim->SetController(Soldier());
    auto* reach = soldier.AddComponent<ReachProbe>();
    // Relative to the soldier at (1, 0, 5), who faces +Z, this is 0.35 to the right, 1.5 up and
    // 0.35 ahead.
    reach->goal = {1.35f, 1.5f, 5.35f};  // up and ahead on the right, within reach
    reach->look = {1.0f, 1.6f, 15.0f};
    soldier.AddComponent<Figure>()->gun = "None";
    Frames(2);
    ASSERT_EQ(Drawn().figures.size(), 1u);
    // Reads the latest drawn frame on every call, so the same lambda serves before and after the
    // weight changes. The bone's translation is turned back into game space to match the goal.
    const auto hand = [&] {
        return view::FromRender(
            glm::vec3(Drawn().figures[0].bones[render::BoneIndex(render::HumanoidBone::HandR)][3]));
    };
    EXPECT_LT(glm::distance(hand(), reach->goal), 0.02f);
    reach->weight = 0.0f;  // the rig lets go: the animation has the hand back
    Frames(1);
    // The bound is ten times the 0.02 allowed above, so a hand still held near the goal cannot
    // pass as released.
    EXPECT_GT(glm::distance(hand(), reach->goal), 0.2f);
}

}  // namespace engine::test
