// Template copies: the whole tree with every designer field, references inside
// the tree remapped to the copies, woken and enabled before the call returns.
#include <gtest/gtest.h>

#include "Probe.h"
#include "RuntimeTest.h"
#include "engine/runtime/Instantiate.h"

namespace engine::test {
namespace {

// A plain struct that carries a handle. Describe lists its fields, which lets a copy reach and
// remap a handle buried inside a vector of structs.
struct Waypoint {
    Handle<GameObject> at;
    float wait = 0.0f;
    static void Describe(StructBuilder<Waypoint>& b) {
        b.field("at", &Waypoint::at);
        b.field("wait", &Waypoint::wait);
    }
};

// Has one field for each shape a copy must deal with: plain values, lists, structs in a list, and
// handles to objects and to a component.
class Patrol : public Component {
    HC_COMPONENT(Patrol, Component)
public:
    float mf_Speed = 2.0f;
    std::string ms_Callsign = "alpha";
    Vec3 mv_Aim{0.0f};
    std::vector<int> ml_Ammo;
    std::vector<Waypoint> ml_Route;
    std::vector<Handle<GameObject>> ml_Guards;
    Handle<GameObject> obj_Home;
    Handle<Probe> probe;
    int notAField = 0;  // not in the table: a copy starts from the default

    // What Awake saw of the designer values.
    float awakeSpeed = -1.0f;
    // Like the speed above, this starts at a value no test expects, so an Awake that never ran
    // can't pass for one that saw the right data.
    Vec3 awakePosition{-1.0f};
    void Awake() override {
        awakeSpeed = mf_Speed;
        awakePosition = transform().position();
    }
};

// A field is copied only if it is listed here, so a new designer field needs a line as well.
// notAField is left out on purpose, and a test below relies on that.
HC_DEFINE_COMPONENT(Patrol) {
    t.field("mf_Speed", &Patrol::mf_Speed);
    t.field("ms_Callsign", &Patrol::ms_Callsign);
    t.field("mv_Aim", &Patrol::mv_Aim);
    t.field("ml_Ammo", &Patrol::ml_Ammo);
    t.field("ml_Route", &Patrol::ml_Route);
    t.field("ml_Guards", &Patrol::ml_Guards);
    t.field("obj_Home", &Patrol::obj_Home);
    t.field("probe", &Patrol::probe);
}

class InstantiateTest : public RuntimeTest {
protected:
    // A template kept in a scene that never runs, as templates loaded from data are.
    Scene library_{"templates"};
};

TEST_F(InstantiateTest, TheCopyWakesAndEnablesBeforeTheCallReturns) {
    GameObject& t = library_.CreateObject("Soldier");
    t.AddComponent<Probe>("soldier");
    Patrol* tp = t.AddComponent<Patrol>();
    tp->mf_Speed = 7.5f;
    // Adding components in the library scene runs no callbacks, so the log holds nothing but the
    // copy's events afterwards.
    EXPECT_TRUE(Probe::Log().empty()) << "a template never wakes";

    GameObject* copy = Instantiate(t);
    ASSERT_NE(copy, nullptr);
    // Both callbacks have run by the time Instantiate returns. Start has not: it waits for the
    // first frame, as checked below.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"soldier.Awake", "soldier.OnEnable"}));
    Patrol* cp = copy->GetComponent<Patrol>();
    EXPECT_EQ(cp->awakeSpeed, 7.5f) << "fields are copied before Awake";
    cp->mf_Speed = 1.0f;  // the caller's own settings come after Awake, as designers expect
    EXPECT_EQ(tp->mf_Speed, 7.5f);
    EXPECT_EQ(copy->name(), "Soldier(Clone)");
    // The copy goes into the running scene, not the scene its template lives in. The library's
    // object count at the end confirms this from the other side.
    EXPECT_EQ(copy->scene(), &scene());
    EXPECT_TRUE(Probe::Only({"Start"}).empty());
    Frames(1);
    EXPECT_EQ(Probe::Only({"Start", "Update"}), (std::vector<std::string>{"soldier.Start", "soldier.Update"}));
    EXPECT_EQ(library_.ObjectCount(), 1u);
}

TEST_F(InstantiateTest, FieldsAreCopiedAndReferencesInsideTheTreePointToTheCopies) {
    GameObject& outside = Make("Base");  // in the running scene, outside the template
    GameObject& t = library_.CreateObject("Squad");
    t.setTag("Enemy");
    t.setLayer(8);
    t.transform().setLocalPosition({1, 2, 3});
    t.transform().setLocalEulerAngles({0, 30, 0});
    t.transform().setLocalScale({2, 2, 2});
    GameObject& a = library_.CreateObject("A", &t);
    GameObject& b = library_.CreateObject("B", &t);
    GameObject& bChild = library_.CreateObject("B1", &b);
    Probe* probe = a.AddComponent<Probe>("a");
    Patrol* tp = t.AddComponent<Patrol>();
    tp->ms_Callsign = "bravo";
    tp->mv_Aim = {0, 1, 0};
    tp->ml_Ammo = {30, 30, 8};
    // One entry for each kind of reference: inside the copied tree, outside it, and empty.
    tp->ml_Route = {{&a, 1.0f}, {&outside, 2.0f}, {nullptr, 3.0f}};
    tp->ml_Guards = {&bChild, &outside};
    tp->obj_Home = &b;
    tp->probe = probe;
    tp->notAField = 5;

    GameObject* copy = Instantiate(t);
    ASSERT_NE(copy, nullptr);
    Patrol* cp = copy->GetComponent<Patrol>();
    ASSERT_NE(cp, nullptr);
    // Find looks children up by name, with a slash for deeper levels. This works because the
    // children keep their names in the copy.
    GameObject* ca = &copy->transform().Find("A")->gameObject();
    GameObject* cb = &copy->transform().Find("B")->gameObject();
    GameObject* cb1 = &copy->transform().Find("B/B1")->gameObject();
    // If the copy still pointed to the template's own child, the remapping checks below would
    // prove nothing.
    ASSERT_NE(ca, &a);

    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NEAR(copy->transform().localEulerAngles().y, 30.0f, 1e-3f);
    EXPECT_EQ(ca->name(), "A") << "only the root is renamed";

    EXPECT_EQ(cp->ms_Callsign, "bravo");
    EXPECT_EQ(cp->mv_Aim, Vec3(0, 1, 0));
    EXPECT_EQ(cp->ml_Ammo, (std::vector<int>{30, 30, 8}));
    // The template holds 5, but the field is not in the table, so the copy keeps its default of 0.
    EXPECT_EQ(cp->notAField, 0);
    ASSERT_EQ(cp->ml_Route.size(), 3u);
    EXPECT_EQ(cp->ml_Route[0].at.Get(), ca) << "inside the tree: the copy";
    EXPECT_EQ(cp->ml_Route[1].at.Get(), &outside) << "outside the tree: unchanged";
    EXPECT_TRUE(cp->ml_Route[2].at.IsNull());
    EXPECT_EQ(cp->ml_Route[2].wait, 3.0f);
    // List order survives the copy, with remapped and unchanged handles side by side. The first
    // one points two levels down the tree.
    EXPECT_EQ(cp->ml_Guards, (std::vector<Handle<GameObject>>{cb1, &outside}));
    EXPECT_EQ(cp->obj_Home.Get(), cb);
    EXPECT_EQ(cp->probe.Get(), ca->GetComponent<Probe>()) << "component references are remapped too";
    EXPECT_EQ(cp->probe->label, "a");

    // The template is untouched.
    EXPECT_EQ(tp->ml_Route[0].at.Get(), &a);
    // Remapping must write to the copy's handles alone, or a second copy would be wired to the
    // first.
    EXPECT_EQ(tp->probe.Get(), probe);
}

TEST_F(InstantiateTest, InactiveChildrenAndDisabledComponentsStayThatWay) {
    GameObject& t = library_.CreateObject("Turret");
    t.AddComponent<Probe>("root");
    GameObject& hidden = library_.CreateObject("Muzzle", &t);
    // Switched off before its probe is added, and it stays silent until the end of this test.
    hidden.SetActive(false);
    hidden.AddComponent<Probe>("muzzle");
    Probe* off = t.AddComponent<Probe>("off");
    off->setEnabled(false);

    GameObject* copy = Instantiate(t);
    // A disabled component on an active object still gets Awake but no OnEnable. The muzzle's
    // probe gets neither, because its object is inactive.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "off.Awake"}));
    GameObject& muzzle = copy->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(muzzle.activeSelf());
    EXPECT_FALSE(muzzle.activeInHierarchy());
    // Index 1 is the probe added second, so the components also keep their order.
    EXPECT_FALSE(copy->GetComponents<Probe>()[1]->enabled());
    // Leaves only the events caused by the activation below.
    Probe::Log().clear();
    muzzle.SetActive(true);
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"muzzle.Awake", "muzzle.OnEnable"}));

    // A template whose root is off copies to an object that is off and asleep.
    Probe::Log().clear();
    // Changes the template after the first copy was made, so this affects later copies only.
    t.SetActive(false);
    GameObject* asleep = Instantiate(t);
    EXPECT_FALSE(asleep->activeSelf());
    EXPECT_TRUE(Probe::Log().empty());
}

TEST_F(InstantiateTest, PlacementAndParentAreAppliedBeforeTheCopyWakes) {
    GameObject& t = library_.CreateObject("Pickup");
    t.AddComponent<Probe>("pickup");
    t.AddComponent<Patrol>();
    GameObject& holder = Make("Holder");
    // The holder is moved and turned, so world and local values differ for anything placed under
    // it.
    holder.transform().setPosition({10, 0, 0});
    holder.transform().setEulerAngles({0, 90, 0});

    GameObject* placed = Instantiate(t, Vec3(1, 2, 3), math::Euler(0, 45, 0));
    EXPECT_EQ(placed->transform().position(), Vec3(1, 2, 3));
    // Awake recorded this position itself. Had the placement come after waking, it would have seen
    // the template's position.
    EXPECT_EQ(placed->GetComponent<Patrol>()->awakePosition, Vec3(1, 2, 3)) << "Awake sees where it stands";
    EXPECT_NEAR(placed->transform().eulerAngles().y, 45.0f, 1e-3f);

    // Position and rotation are given in world space even with a parent. The holder is already
    // turned by 90 degrees, so the copy's local rotation comes out as 0.
    GameObject* under = Instantiate(t, Vec3(10, 0, 5), math::Euler(0, 90, 0), &holder.transform());
    EXPECT_EQ(under->transform().parent(), &holder.transform());
    EXPECT_NEAR(glm::distance(under->transform().position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(under->GetComponent<Patrol>()->awakePosition, Vec3(10, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(under->transform().localEulerAngles().y, 0.0f, 1e-3f);

    // Under an inactive parent the copy exists but does not wake until the parent does.
    holder.SetActive(false);
    Probe::Log().clear();
    // This form takes a parent and no placement.
    GameObject* sleeping = Instantiate(t, &holder.transform());
    EXPECT_FALSE(sleeping->activeInHierarchy());
    EXPECT_TRUE(Probe::Log().empty());
    holder.SetActive(true);
    // The first OnEnable belongs to the earlier copy under the holder, which was already awake and
    // is merely enabled again. The other two events are the sleeping copy waking for the first
    // time. The copy placed without a parent is not affected.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"pickup.OnEnable", "pickup.Awake", "pickup.OnEnable"}));
}

TEST_F(InstantiateTest, CopyingByComponentGivesTheCopysComponent) {
    GameObject& t = library_.CreateObject("Crate");
    t.AddComponent<Probe>("crate");
    Patrol* tp = t.AddComponent<Patrol>();
    tp->mf_Speed = 3.0f;
    // Passing a component copies the whole object it sits on and returns the matching component of
    // the copy.
    Patrol* cp = Instantiate(*tp);
    ASSERT_NE(cp, nullptr);
    EXPECT_NE(cp, tp);
    EXPECT_EQ(cp->mf_Speed, 3.0f);
    EXPECT_EQ(&cp->gameObject(), GameObject::Find("Crate(Clone)"));

    // A live object can be copied too, mid-frame; the copy starts next frame.
    GameObject& live = Make("Live");
    // The frame check limits this to a single copy, made while the first frame is still updating.
    live.AddComponent<Probe>("live")->onUpdate = [](Probe& self) {
        if (Time::frameCount() == 1) Instantiate(self.gameObject());
    };
    Frames(2);
    // The crate and the live object start in frame 1. The copy made during that frame starts in
    // frame 2 and logs the same label, because the label is copied too.
    EXPECT_EQ(Probe::Only({"Start"}), (std::vector<std::string>{"crate.Start", "live.Start", "live.Start"}));
    // The crate's copy, the live object and its copy. The crate template is not counted, since it
    // sits in the library scene.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 3u);
}

}  // namespace
}  // namespace engine::test
