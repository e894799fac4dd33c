// Named messages and the type registry: argument kinds, receivers required or
// not, upwards and broadcast delivery, virtual dispatch, and designer fields.
#include <gtest/gtest.h>

#include <map>

#include "Probe.h"
#include "RuntimeTest.h"
#include "StubLoadContext.h"
#include "engine/runtime/GameObject.h"

namespace engine::test {
namespace {

// One spawn entry: a designer struct with a reference inside.
struct SpawnEntry {
    std::string kind;
    float delay = 0.0f;
    Handle<GameObject> point;
    // Ties JSON keys to members. A key with no field here is refused on load: the load test feeds
    // an entry with "knd" and expects one error. A key that is left out is fine, as with {"kind":
    // "dog"}.
    static void Describe(StructBuilder<SpawnEntry>& b) {
        b.field("kind", &SpawnEntry::kind);
        b.field("delay", &SpawnEntry::delay);
        b.field("point", &SpawnEntry::point);
    }
};

// Writes a line of text to got for each operation that runs, so a test sees which one ran and with
// what value by comparing strings.
class Receiver : public Component {
    HC_COMPONENT(Receiver, Component)
public:
    // The data holds the number, not the name: the default Angry is expected as 1, and loading 0
    // must give Calm. Reordering the enumerators breaks both checks.
    enum class Mood { Calm, Angry };
    std::vector<std::string> got;

    // These initialisers are what the registry reports as defaults, and
    // FieldsCarryNameTypeAndDefault repeats them by hand. Change a value here and the table there
    // must follow.
    float mf_Health = 100.0f;
    int mi_Count = 3;
    bool mb_On = true;
    std::string ms_Name = "grunt";
    Vec3 mv_Offset{1, 2, 3};
    Color mc_Tint{1, 0.5f, 0, 1};
    Quat mq_Turn = math::Euler(0, 90, 0);
    Mood me_Mood = Mood::Angry;
    std::vector<int> ml_Ids{4, 5};
    std::vector<SpawnEntry> ml_Spawns;
    Handle<GameObject> obj_Target;

    void OnInt(int v) { got.push_back("int " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 2.5f becomes "float 2.500000" and the
    // expected strings must carry the zeros.
    void OnFloat(float v) { got.push_back("float " + std::to_string(v)); }
    void OnBool(bool v) { got.push_back(v ? "bool true" : "bool false"); }
    void OnString(const std::string& v) { got.push_back("string " + v); }
    // Logs the sum of the parts to keep the line short: (1, 2, 3) gives "vector 6.000000". Swapped
    // components would give the same line.
    void OnVector(Vec3 v) { got.push_back("vector " + std::to_string(v.x + v.y + v.z)); }
    // Takes a raw pointer where OnHandle takes a handle. Both are sent the same Handle argument,
    // and an empty handle must arrive here as a null pointer.
    void OnObject(GameObject* g) { got.push_back("object " + (g ? g->name() : std::string("null"))); }
    void OnHandle(Handle<GameObject> g) { got.push_back("handle " + (g ? g->name() : std::string("empty"))); }
    void Bare() { got.push_back("bare"); }
    // Returns a value where the other operations return void, so the table also covers an
    // operation with a result.
    bool Check() {
        got.push_back("check");
        return true;
    }
    // The cast drops the fraction, so an amount of 4 reads "Receiver.Hit 4" and not "4.000000".
    // The prefix names the class whose body ran, which is how the override is told from the base.
    virtual void Hit(float amount) { got.push_back("Receiver.Hit " + std::to_string(static_cast<int>(amount))); }
};

// The strings are the keys used by messages and by data; the member names alone would not be
// found. got is left out on purpose of the table, so it is neither loaded nor saved.
HC_DEFINE_COMPONENT(Receiver) {
    t.field("mf_Health", &Receiver::mf_Health);
    t.field("mi_Count", &Receiver::mi_Count);
    t.field("mb_On", &Receiver::mb_On);
    t.field("ms_Name", &Receiver::ms_Name);
    t.field("mv_Offset", &Receiver::mv_Offset);
    t.field("mc_Tint", &Receiver::mc_Tint);
    t.field("mq_Turn", &Receiver::mq_Turn);
    t.field("me_Mood", &Receiver::me_Mood);
    t.field("ml_Ids", &Receiver::ml_Ids);
    t.field("ml_Spawns", &Receiver::ml_Spawns);
    t.field("obj_Target", &Receiver::obj_Target);
    t.op("OnInt", &Receiver::OnInt);
    t.op("OnFloat", &Receiver::OnFloat);
    t.op("OnBool", &Receiver::OnBool);
    t.op("OnString", &Receiver::OnString);
    t.op("OnVector", &Receiver::OnVector);
    t.op("OnObject", &Receiver::OnObject);
    t.op("OnHandle", &Receiver::OnHandle);
    t.op("Bare", &Receiver::Bare);
    t.op("Check", &Receiver::Check);
    // A pointer to a virtual member function calls the override of the object's real type, so this
    // one entry also serves Armoured.
    t.op("Hit", &Receiver::Hit);
}

// Overrides Hit without registering it again: the table must still reach the override.
class Armoured : public Receiver {
    HC_COMPONENT(Armoured, Receiver)
public:
    float mf_Armour = 0.5f;
    void Hit(float amount) override { got.push_back("Armoured.Hit " + std::to_string(static_cast<int>(amount))); }
};

// Lists just the field Armoured adds. Lookups for mf_Health or Hit on this type must still succeed
// through its base, as the registry test checks.
HC_DEFINE_COMPONENT(Armoured) { t.field("mf_Armour", &Armoured::mf_Armour); }

// The pure virtual Use makes this type impossible to construct, yet it still has a TypeInfo. Its
// create pointer must be null, and adding it by type must fail with an error.
class AbstractPart : public Component {
    HC_COMPONENT(AbstractPart, Component)
public:
    virtual void Use() = 0;
};

HC_DEFINE_COMPONENT(AbstractPart) {}

class MessageTest : public RuntimeTest {
protected:
    GameObject& WithReceiver(const std::string& name, GameObject* parent = nullptr) {
        GameObject& go = Make(name, parent);
        go.AddComponent<Receiver>();
        return go;
    }
    // Needs an object that already has a Receiver, as the pointer is used without a check. Where
    // an object holds several, the tests go through GetComponents instead.
    static std::vector<std::string>& Got(GameObject& go) { return go.GetComponent<Receiver>()->got; }
};

TEST_F(MessageTest, EachArgumentKindReachesItsOperation) {
    GameObject& go = WithReceiver("go");
    GameObject& other = Make("other");
    // The C++ type of each value picks the Arg kind: 7 is an int, 2.5f a float, and Arg{} means no
    // argument at all.
    struct Case {
        const char* message;
        Arg arg;
        const char* expected;
    } cases[] = {
        {"OnInt", 7, "int 7"},
        {"OnFloat", 2.5f, "float 2.500000"},
        {"OnFloat", 3, "float 3.000000"},  // an int widens to float
        {"OnBool", true, "bool true"},
        {"OnString", std::string("hello"), "string hello"},
        {"OnVector", Vec3(1, 2, 3), "vector 6.000000"},
        {"OnObject", Handle<GameObject>(&other), "object other"},
        {"OnHandle", Handle<GameObject>(&other), "handle other"},
        {"OnObject", Handle<GameObject>(), "object null"},
        {"Bare", Arg{}, "bare"},
        {"Check", Arg{}, "check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Emptied every round, so the comparison below fails on a second delivery as well as on a
        // wrong one.
        Got(go).clear();
        EXPECT_TRUE(go.SendMessage(c.message, c.arg));
        EXPECT_EQ(Got(go), (std::vector<std::string>{c.expected}));
    }
    // The interned form reaches the same operation.
    static const MessageId kOnInt{"OnInt"};
    Got(go).clear();
    // Sends through a MessageId built once, instead of passing the name as text.
    EXPECT_TRUE(go.SendMessage(kOnInt, 9));
    EXPECT_EQ(Got(go), (std::vector<std::string>{"int 9"}));
}

TEST_F(MessageTest, AMismatchedArgumentIsReportedAndNotDelivered) {
    GameObject& go = WithReceiver("soldier");
    // Widening from int to float is the one conversion shown to work; an int for a bool, a missing
    // string and an argument for an operation that takes none are all refused.
    const std::pair<const char*, Arg> cases[] = {
        {"OnInt", 2.5f},  // no narrowing
        {"OnBool", 1},
        {"OnString", Arg{}},
        {"Bare", 3},
    };
    for (const auto& [message, arg] : cases) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(go.SendMessage(message, arg));
        // Takes the errors gathered so far and leaves none behind; otherwise the second round
        // would count two. The size is asserted before errors[0] is read.
        const auto errors = TakeErrors();
        ASSERT_EQ(errors.size(), 1u) << "one error: the mismatch, not also a missing receiver";
        EXPECT_NE(errors[0].find(message), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("soldier"), std::string::npos) << errors[0];
    }
    // Checked once after the loop: got was never cleared, so it proves that none of the four sends
    // got through.
    EXPECT_TRUE(Got(go).empty());
}

TEST_F(MessageTest, AMissingReceiverIsAnErrorOnlyWhenOneIsRequired) {
    GameObject& go = Make("crate");
    // Gives the crate a component that knows Ping but neither of the names sent below, so the
    // sends fail for want of an operation and not for want of components.
    go.AddComponent<Probe>();
    // The return value still says that nobody received the message; the option silences the error
    // and nothing else. It makes no difference whether another type registers the name or none
    // does.
    EXPECT_FALSE(go.SendMessage("OnInt", 1, SendMessageOptions::DontRequireReceiver));
    EXPECT_FALSE(go.SendMessage("NeverHeardOf", 1, SendMessageOptions::DontRequireReceiver));
    EXPECT_TRUE(TakeErrors().empty());

    // Without the option a receiver is required, so these two sends leave one error each, in
    // sending order.
    EXPECT_FALSE(go.SendMessage("OnInt", 1));
    EXPECT_FALSE(go.SendMessage("NeverHeardOf"));
    const auto errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'OnInt'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'crate'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'NeverHeardOf'"), std::string::npos) << errors[1];

    // An inactive object receives nothing.
    GameObject& off = WithReceiver("off");
    off.SetActive(false);
    EXPECT_FALSE(off.SendMessage("Bare", {}, SendMessageOptions::DontRequireReceiver));
    EXPECT_TRUE(Got(off).empty());
}

TEST_F(MessageTest, EveryComponentOfTheObjectReceives) {
    GameObject& go = WithReceiver("go");
    go.AddComponent<Probe>("p");
    // Armoured is also a Receiver, so GetComponents<Receiver> returns both in the order they were
    // added: index 0 is the plain one, index 1 this one.
    go.AddComponent<Armoured>();
    // The int 4 widens to the float that Hit takes. The Probe between the two has no Hit and does
    // not stop delivery to the component after it.
    EXPECT_TRUE(go.SendMessage("Hit", 4));
    EXPECT_EQ(go.GetComponents<Receiver>()[0]->got, (std::vector<std::string>{"Receiver.Hit 4"}));
    EXPECT_EQ(go.GetComponents<Receiver>()[1]->got, (std::vector<std::string>{"Armoured.Hit 4"}))
        << "the override, though only the base registered Hit";
    EXPECT_TRUE(go.SendMessage("Ping"));
    // Awake and OnEnable are logged as the probe is added to an active object. There is no Start
    // line because no frame has run.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Ping"}));
}

TEST_F(MessageTest, UpwardsAndBroadcastReachTheRightObjectsInOrder) {
    GameObject& root = WithReceiver("root");
    GameObject& mid = Make("mid", &root);  // no receiver on the way is fine
    GameObject& leaf = WithReceiver("leaf", &mid);
    GameObject& sibling = WithReceiver("sibling", &root);
    std::vector<std::string> order;
    for (GameObject* g : {&root, &leaf, &sibling})
        g->GetComponent<Receiver>()->got.clear();

    // Starts with the leaf itself, then climbs through mid, which has no receiver, to root. The
    // sibling is not an ancestor and must stay empty.
    EXPECT_TRUE(leaf.SendMessageUpwards(MessageId("OnInt"), 1));
    EXPECT_EQ(Got(leaf), (std::vector<std::string>{"int 1"}));
    EXPECT_EQ(Got(root), (std::vector<std::string>{"int 1"}));
    EXPECT_TRUE(Got(sibling).empty());

    // Covers root as well as everything below it. back() is compared because root and leaf still
    // hold "int 1" from the send above.
    EXPECT_TRUE(root.BroadcastMessage(MessageId("OnInt"), 2));
    EXPECT_EQ(Got(leaf).back(), "int 2");
    EXPECT_EQ(Got(sibling).back(), "int 2");
    EXPECT_EQ(Got(root).back(), "int 2");

    EXPECT_FALSE(mid.SendMessageUpwards(MessageId("Ping"), {}, SendMessageOptions::DontRequireReceiver));
    // Nobody on the way up knows Ping. The quiet send before this one adds no error, and this one
    // adds a single error for the whole climb, not one per object visited.
    EXPECT_FALSE(leaf.SendMessageUpwards(MessageId("Ping")));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(MessageTest, HandlersMayChangeTheObjectWhileAMessageIsDelivered) {
    static const MessageId kPing{"Ping"};
    GameObject& go = Make("go");
    Probe* first = go.AddComponent<Probe>("first");
    first->onPing = [](Probe& self) {
        // Adds a second probe just while there is one, so the handler cannot grow the object
        // further if it runs again.
        if (self.gameObject().GetComponents<Probe>().size() == 1)
            self.gameObject().AddComponent<Probe>("second");
    };
    EXPECT_TRUE(go.SendMessage(kPing));
    EXPECT_EQ(Probe::Only({"Ping"}), (std::vector<std::string>{"first.Ping"})) << "the newcomer missed this one";
    Probe::Log().clear();
    // Drops the hook so that the second send shows plain delivery to both probes.
    first->onPing = nullptr;
    EXPECT_TRUE(go.SendMessage(kPing));
    EXPECT_EQ(Probe::Only({"Ping"}), (std::vector<std::string>{"first.Ping", "second.Ping"}));

    // Destroying the receiver from a handler inside a frame leaves it in place until the frame ends.
    Probe::Log().clear();
    // The handle turns empty once the object is gone, so it can be tested after the frame. go and
    // first must not be used from then on.
    Handle<GameObject> h(&go);
    first->onUpdate = [](Probe& self) {
        Destroy(&self.gameObject());
        // Sent after Destroy in the same handler: both probes must still answer, since the object
        // lives until the frame ends.
        self.gameObject().SendMessage(kPing);
    };
    Frames(1);
    EXPECT_EQ(Probe::Only({"Ping"}), (std::vector<std::string>{"first.Ping", "second.Ping"}));
    EXPECT_FALSE(h);
}

TEST_F(MessageTest, TheRegistryMakesComponentsByNameAndKnowsTheirTables) {
    const TypeInfo* t = TypeRegistry::Find("Receiver");
    ASSERT_NE(t, nullptr);
    // Compares addresses: the registry hands out the type's own TypeInfo, so types can be compared
    // by pointer.
    EXPECT_EQ(t, &Receiver::StaticType());
    EXPECT_EQ(TypeRegistry::Find("NoSuchComponent"), nullptr);
    const TypeInfo* armoured = TypeRegistry::Find("Armoured");
    ASSERT_NE(armoured, nullptr);
    EXPECT_TRUE(armoured->IsA(*t));
    EXPECT_FALSE(t->IsA(*armoured));
    EXPECT_NE(armoured->FindOp("Hit"), nullptr) << "operations are inherited";
    EXPECT_NE(armoured->FindField("mf_Health"), nullptr) << "so are fields";
    EXPECT_NE(armoured->FindField("mf_Armour"), nullptr);
    EXPECT_EQ(t->FindField("mf_Armour"), nullptr);
    EXPECT_EQ(t->FindOp("Nope"), nullptr);
    // The left side guards the right: if the operation were not found, && stops before arg is
    // read.
    EXPECT_TRUE(t->FindOp("OnFloat") && t->FindOp("OnFloat")->arg == ArgKind::Float);
    EXPECT_TRUE(Probe::StaticType().FindOp("Ticker")->startsRoutine);

    GameObject& go = Make("go");
    // Creates the component from its TypeInfo alone, as code that only knows a name would. It is
    // then found by its base type while type() still reports Armoured.
    Component* made = go.AddComponent(*armoured);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(go.GetComponent<Receiver>(), made);
    EXPECT_EQ(&made->type(), armoured);

    // Only what a type overrides is stepped.
    EXPECT_FALSE(t->hasUpdate);
    EXPECT_TRUE(Probe::StaticType().hasUpdate && Probe::StaticType().hasLateUpdate);

    // An abstract type has no factory and is refused with an error.
    EXPECT_EQ(AbstractPart::StaticType().create, nullptr);
    EXPECT_EQ(go.AddComponent(AbstractPart::StaticType()), nullptr);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(MessageTest, FieldsCarryNameTypeAndDefault) {
    const TypeInfo& t = Receiver::StaticType();
    // mq_Turn is left out because its angles are computed from a quaternion and may be off by
    // rounding; it is checked below with a tolerance.
    const std::map<std::string, std::pair<std::string, Json>> expected{
        {"mf_Health", {"float", 100.0}},
        {"mi_Count", {"int", 3}},
        {"mb_On", {"bool", true}},
        {"ms_Name", {"string", "grunt"}},
        {"mv_Offset", {"vec3", Json::array({1.0, 2.0, 3.0})}},
        {"mc_Tint", {"vec4", Json::array({1.0, 0.5, 0.0, 1.0})}},
        {"me_Mood", {"enum", 1}},
        {"ml_Ids", {"list", Json::array({4, 5})}},
        {"ml_Spawns", {"list", Json::array()}},
        {"obj_Target", {"object", nullptr}},
    };
    for (const auto& [name, typeAndDefault] : expected) {
        SCOPED_TRACE(name);
        const FieldInfo* f = t.FindField(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->typeName, typeAndDefault.first);
        EXPECT_EQ(f->defaultValue, typeAndDefault.second);
    }
    const FieldInfo* turn = t.FindField("mq_Turn");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->typeName, "rotation");
    ASSERT_TRUE(turn->defaultValue.is_array());
    // Index 1 is the turn about y, the 90 passed to math::Euler in the initialiser.
    EXPECT_NEAR(turn->defaultValue[1].get<float>(), 90.0f, 1e-3f) << "rotations are Euler degrees in data";
}

class StubSave : public SaveContext {
public:
    // Gives the bare name as the path. That matches what the loader looks up here because
    // SpawnPoint has no parent; a nested object would need its full path. Null gives an empty
    // string.
    std::string PathOf(const GameObject* g) const override { return g ? g->name() : ""; }
};

TEST_F(MessageTest, FieldsLoadFromDataAndSaveBackAndNameTheBadValue) {
    GameObject& point = Make("SpawnPoint");
    GameObject& go = WithReceiver("go");
    Receiver& r = *go.GetComponent<Receiver>();
    const TypeInfo& t = r.type();
    const Json data = Json::parse(R"({
        "mf_Health": 40, "mi_Count": 9, "mb_On": false, "ms_Name": "sniper",
        "mv_Offset": [0, 1, 0], "mq_Turn": [0, 45, 0], "me_Mood": 0, "ml_Ids": [1, 2, 3],
        "ml_Spawns": [{"kind": "grunt", "delay": 1.5, "point": "SpawnPoint"}, {"kind": "dog"}],
        "obj_Target": "SpawnPoint"})");
    // As the scene loader resolves them: paths name objects of the active scene.
    hc_test::StubLoadContext load;
    load.find = [](const std::string& path) { return World::Get().ActiveScene().FindPath(path); };
    // Loads through the type-erased FieldInfo, one key at a time. The last argument is the path
    // that error texts start with, such as "go.Receiver.mf_Health".
    for (auto it = data.begin(); it != data.end(); ++it) {
        const FieldInfo* f = t.FindField(it.key());
        ASSERT_NE(f, nullptr) << it.key();
        EXPECT_TRUE(f->load(r, it.value(), load, "go.Receiver." + it.key())) << it.key();
    }
    EXPECT_TRUE(load.errors.empty());
    EXPECT_EQ(r.mf_Health, 40.0f);
    EXPECT_EQ(r.mi_Count, 9);
    EXPECT_FALSE(r.mb_On);
    EXPECT_EQ(r.ms_Name, "sniper");
    EXPECT_EQ(r.me_Mood, Receiver::Mood::Calm);
    EXPECT_EQ(r.ml_Ids, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(r.ml_Spawns.size(), 2u);
    EXPECT_EQ(r.ml_Spawns[0].point.Get(), &point);
    EXPECT_EQ(r.ml_Spawns[1].kind, "dog");
    EXPECT_EQ(r.obj_Target.Get(), &point);
    // Compares directions rather than quaternions, since q and -q are the same turn. A 45 degree
    // turn about y points forward midway between x and z, and two equal unit vectors have a dot
    // product of 1.
    EXPECT_NEAR(glm::dot(r.mq_Turn * math::kForward, glm::normalize(Vec3(1, 0, 1))), 1.0f, 1e-5f);

    StubSave save;
    Json back = Json::object();
    for (const FieldInfo& f : t.fields) back[f.name] = f.save(r, save);
    EXPECT_EQ(back["ml_Spawns"][0]["point"], "SpawnPoint");
    EXPECT_EQ(back["obj_Target"], "SpawnPoint");
    EXPECT_NEAR(back["mq_Turn"][1].get<float>(), 45.0f, 1e-3f);
    EXPECT_EQ(back["ml_Ids"], data["ml_Ids"]);

    // Bad values are refused with the path of the value; the field keeps a usable value.
    const std::pair<const char*, const char*> bad[] = {
        {"mf_Health", R"("lots")"}, {"mi_Count", "2.5"},       {"mb_On", "1"},
        {"mv_Offset", "[1, 2]"},    {"ml_Ids", R"([1, "x"])"}, {"ml_Spawns", R"([{"knd": "typo"}])"},
        {"obj_Target", "7"},        {"mq_Turn", R"([0, "a", 0])"},
    };
    for (const auto& [field, text] : bad) {
        SCOPED_TRACE(field);
        // Cleared each round, so the count below belongs to this value alone.
        load.errors.clear();
        EXPECT_FALSE(t.FindField(field)->load(r, Json::parse(text), load, std::string("go.Receiver.") + field));
        ASSERT_EQ(load.errors.size(), 1u);
        // rfind with position 0 returns 0 only if the text starts with the prefix. The message may
        // go on with a deeper path, as for an element of a list.
        EXPECT_EQ(load.errors[0].rfind(std::string("go.Receiver.") + field, 0), 0u) << load.errors[0];
    }
    // The refused "lots" must leave the 40 loaded earlier.
    EXPECT_EQ(r.mf_Health, 40.0f);
}

}  // namespace
}  // namespace engine::test
