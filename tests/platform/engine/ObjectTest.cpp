/*
 * Runs a live engine through what happens to objects: creation, look-up, copying, destruction,
 * messages, timed calls and events. A typical test builds a small scene, changes it, steps the
 * engine by frames of a chosen length and compares what references, look-ups and journals then
 * report. Destruction is deferred, so a step has to stand between a destroy call and a check that
 * something is gone. The kept look-ups are checked by tables of cases that run in order, each on
 * the scene the one before it left behind.
 */
#include "platform/engine/KeptLookUp.h"

#include "EngineTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {
namespace {

// Carries a reference to an object, one to another component and a list of references, so that
// copying can be checked for single fields and for elements of a container. The counter shows
// which instance a named call reached.
class Linker : public Behaviour {
  public:
    // The name is what SendMessage, Invoke and InvokeRepeating are given below; a name that was
    // not registered is reported as an error.
    Linker() { RegisterMethod("Ping", &Linker::Ping); }
    void Ping() { ++pings; }

    Ref<GameObject> target;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> parts;
    int pings = 0;
};

using ObjectTest = EngineTest;

// A service some component classes offer beside their component base, as the game's seams are.
class Service {
  public:
    virtual ~Service() = default;
};
// These three cover the ways a component can relate to Service: not at all, through a subclass of
// a class that is none, and directly. Service is no base of Behaviour, so whether a component
// offers it depends on the component's real class, not on the base it is stored as.
class Plain : public Behaviour {};
class PlainService : public Plain, public Service {};
class OtherService : public Behaviour, public Service {};

TEST_F(ObjectTest, ReferencesReadEmptyOnlyAfterTheDeferredDestruction) {
    GameObject& object = GameObject::Create("doomed");
    Linker& linker = object.AddComponent<Linker>();
    Ref<GameObject> toObject(object);
    Ref<Linker> toComponent(linker);
    // The wider reference is made from the narrow one while the component lives, and must turn
    // empty with it.
    Ref<Component> widened = toComponent;

    Destroy(object);
    EXPECT_TRUE(toObject) << "still there until the frame ends";
    EXPECT_TRUE(object.IsDestroyRequested());
    // The step ends the frame and carries out the destruction. From here on the plain C++
    // references object and linker dangle, so the checks go through the Ref values alone.
    engine.Step(0.01);
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(widened);
    // Using an empty Ref throws instead of reaching freed memory.
    EXPECT_THROW(toComponent->Ping(), MissingReferenceError);
    EXPECT_TRUE(toObject == nullptr);
}

TEST_F(ObjectTest, DelayedDestructionCountsGameTime) {
    GameObject& object = GameObject::Create("later");
    Ref<GameObject> ref(object);
    Destroy(object, 0.5f);
    // 31 frames of 1/64 s make 0.484375 s, just short of the delay; the 32nd brings game time to
    // exactly 0.5 s. A 64th is exact in binary, so no rounding can shift the frame.
    StepFrames(31, 1.0 / 64.0);
    EXPECT_TRUE(ref);
    engine.Step(1.0 / 64.0);
    EXPECT_FALSE(ref) << "destroyed at the end of frame 32, when 0.5 s have passed";
}

TEST_F(ObjectTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& object = GameObject::Create("host");
    Linker& linker = object.AddComponent<Linker>();
    Destroy(linker);
    // A component marked for destruction is still found by look-ups until the frame ends, just as
    // a marked object is still there.
    EXPECT_EQ(object.GetComponent<Linker>(), &linker);
    engine.Step(0.01);
    EXPECT_EQ(object.GetComponent<Linker>(), nullptr);
    EXPECT_NE(GameObject::Find("host"), nullptr);
}

TEST_F(ObjectTest, CopiesRemapReferencesInsideTheTreeAndKeepOutsideOnes) {
    GameObject& outside = GameObject::Create("outside");
    GameObject& original = GameObject::Create("car");
    GameObject& wheel = GameObject::Create("wheel");
    wheel.transform().SetParent(&original.transform());
    wheel.transform().SetLocalPosition({1.0f, 0.0f, 2.0f});
    Linker& body = original.AddComponent<Linker>();
    Linker& wheelLinker = wheel.AddComponent<Linker>();
    body.target = Ref<GameObject>(wheel);
    body.peer = Ref<Linker>(wheelLinker);
    // One list holds a reference into the tree and one out of it, so remapping has to be decided
    // for each element and not for the list as a whole.
    body.parts = {Ref<Transform>(wheel.transform()), Ref<Transform>(outside.transform())};
    wheelLinker.target = Ref<GameObject>(outside);
    // This reference points from the child back up to the root, so the two linkers refer to each
    // other. Copying cannot simply finish one object before the other exists.
    wheelLinker.peer = Ref<Linker>(body);

    GameObject& copy = Instantiate(original, Vec3{0.0f, 0.0f, 50.0f}, math::Identity());
    EXPECT_EQ(copy.name(), "car(Clone)");
    Linker& copyBody = *copy.GetComponent<Linker>();
    Transform& copyWheel = copy.transform().GetChild(0);
    EXPECT_EQ(copyBody.target.Get(), &copyWheel.gameObject());
    EXPECT_EQ(copyBody.peer.Get(), copyWheel.GetComponent<Linker>());
    EXPECT_EQ(copyBody.parts[0].Get(), &copyWheel);
    EXPECT_EQ(copyBody.parts[1].Get(), &outside.transform());
    EXPECT_EQ(copyWheel.GetComponent<Linker>()->target.Get(), &outside);
    EXPECT_EQ(copyWheel.GetComponent<Linker>()->peer.Get(), &copyBody);
    // The copy's root stands at z = 50 without a turn, and the wheel keeps its local (1, 0, 2),
    // which gives z = 52 in the world.
    EXPECT_EQ(copyWheel.position(), (Vec3{1.0f, 0.0f, 52.0f}));
    EXPECT_EQ(body.peer.Get(), &wheelLinker) << "the original is untouched";
}

TEST_F(ObjectTest, TemplatesAreInertAndTheirCopiesLive) {
    engine.Assets().RegisterTemplate("Box", [](GameObject& root) {
        root.AddComponent<Probe>("template");
        root.SetTag("Crate");
    });
    GameObject* box = engine.Assets().LoadTemplate("Box");
    ASSERT_NE(box, nullptr);
    // A second load hands out the same template object, not a new one.
    EXPECT_EQ(engine.Assets().LoadTemplate("Box"), box);
    EXPECT_EQ(engine.Assets().LoadTemplate("Missing"), nullptr);
    EXPECT_TRUE(box->isTemplate());
    // Building the template added a probe, yet neither Awake nor OnEnable was noted. Taking the
    // journal also empties it, so the later comparisons see just the calls made since the last
    // take.
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(GameObject::FindWithTag("Crate"), nullptr) << "templates are invisible to look-ups";

    GameObject& live = Instantiate(*box);
    EXPECT_EQ(TakeJournal(), (Calls{"template.Awake", "template.OnEnable"}));
    EXPECT_EQ(GameObject::FindWithTag("Crate"), &live);
    // A copy prepared before it wakes, as a builder sets its fields.
    const GameObject& prepared =
        engine.Instantiate(*box, Vec3{1.0f, 2.0f, 3.0f}, math::Identity(),
                           [](GameObject& copy) { Journal().push_back(copy.name()); });
    // The copy's name comes first because the preparing function runs before Awake. Fields it sets
    // are therefore in place when the components wake.
    EXPECT_EQ(TakeJournal(), (Calls{"Box(Clone)", "template.Awake", "template.OnEnable"}));
    EXPECT_EQ(prepared.transform().position(), (Vec3{1.0f, 2.0f, 3.0f}));
    // Destroying a template is answered with an error in the log, at the call itself: no frame is
    // stepped before the check.
    Destroy(*box);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "template"));
}

TEST_F(ObjectTest, ATemplateLoadsByItsResourcePathAndIsNamedAfterItsLastPart) {
    engine.Assets().RegisterTemplate("UI/Overlays/ResumeOverlay",
                                     [](GameObject& root) { root.SetTag("Overlay"); });
    GameObject* overlay = engine.Assets().LoadTemplate("UI/Overlays/ResumeOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name(), "ResumeOverlay");
    EXPECT_EQ(Instantiate(*overlay).name(), "ResumeOverlay(Clone)");
    // The path must match as a whole. The last part names the object but does not find it, and
    // neither a shortened path nor a trailing slash is accepted.
    for (const char* other : {"ResumeOverlay", "UI/ResumeOverlay", "", "UI/Overlays/ResumeOverlay/"}) {
        EXPECT_EQ(engine.Assets().LoadTemplate(other), nullptr) << other;
    }
}

TEST_F(ObjectTest, LookUpsByTypeNameAndTagHonourTheActiveFlag) {
    GameObject& root = GameObject::Create("root");
    GameObject& hidden = GameObject::Create("hidden");
    hidden.transform().SetParent(&root.transform());
    hidden.SetTag("Player");
    Linker& hiddenLinker = hidden.AddComponent<Linker>();
    // Only the child is switched off. The root stays active, so the failed look-ups below are due
    // to the child's own flag.
    hidden.SetActive(false);

    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<Linker>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Linker>(true), &hiddenLinker);
    EXPECT_EQ(root.GetComponentInChildren<Linker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Linker>(true), &hiddenLinker);
    // The search upward starts at the object itself, so it gives the child's own transform and not
    // the root's.
    EXPECT_EQ(hidden.GetComponentInParent<Transform>(true), &hidden.transform());
    // Finding a child through its parent's transform ignores the active flag, unlike
    // GameObject::Find above.
    EXPECT_EQ(root.transform().Find("hidden"), &hidden.transform());

    hidden.SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &hidden);
    EXPECT_EQ(FindObjectsOfType<Linker>().size(), 1u);
}

// A look-up for a class or an interface finds what a cast finds, however often it asks: a class that is
// no Service does not hide a subclass of it that is one, nor one type the answer of another.
TEST_F(ObjectTest, LookUpsByInterfaceFindWhatACastFindsOnEveryAsk) {
    GameObject& plain = GameObject::Create("plain");
    plain.AddComponent<Plain>();
    GameObject& offering = GameObject::Create("offering");
    offering.AddComponent<Plain>();
    PlainService& first = offering.AddComponent<PlainService>();
    OtherService& second = offering.AddComponent<OtherService>();
    // Three rounds make the later ones meet whatever the earlier ones may have remembered about
    // these classes, both hits and misses.
    for (int ask = 0; ask < 3; ++ask) {
        EXPECT_EQ(plain.GetComponent<Service>(), nullptr) << ask;
        // Service is a second base, so its address can differ from the component's. The cast gives
        // the pointer the look-up has to return.
        EXPECT_EQ(offering.GetComponent<Service>(), static_cast<Service*>(&first)) << ask;
        EXPECT_EQ(offering.GetComponents<Service>(),
                  (std::vector<Service*>{static_cast<Service*>(&first), static_cast<Service*>(&second)}))
            << ask;
        // Place 0 holds the transform and place 1 the Plain added first. PlainService would match
        // as well, but it comes later in the order of the components.
        EXPECT_EQ(offering.GetComponent<Plain>(), offering.components()[1].get()) << ask;
        EXPECT_EQ(offering.GetComponent<OtherService>(), &second) << ask;
        EXPECT_EQ(FindObjectsOfType<Service>().size(), 2u) << ask;
        EXPECT_EQ(plain.GetComponent<PlainService>(), nullptr) << ask;
    }
}

// A kept look-up gives what its search gives now: it searches again after every change that could move
// the answer and never in between; what it found, once destroyed, is never handed out.
TEST_F(ObjectTest, AKeptLookUpSearchesAgainOnlyAfterTheSceneChanged) {
    GameObject& early = GameObject::Create("early");
    Probe& a = early.AddComponent<Probe>("a");
    GameObject& late = GameObject::Create("late");
    late.SetTag("Player");
    Probe& b1 = late.AddComponent<Probe>("b1");
    late.AddComponent<Probe>("b2");
    GameObject& holder = GameObject::Create("holder");

    // The first enabled probe on the first active object tagged "Player".
    auto search = [] {
        // The search settles on one tagged object and does not go on to the next. Once "early" has
        // lost its probe the answer is therefore none, although "late" still has the tag and
        // enabled probes.
        const GameObject* player = GameObject::FindWithTag("Player");
        return player == nullptr
                   ? nullptr
                   : player->FindComponent<Probe>([](const Probe& probe) { return probe.enabled(); });
    };
    int searches = 0;
    KeptLookUp<Probe> kept;
    // Counts the searches the kept look-up asks for. Calling search directly leaves the count
    // alone, which lets the loop compare with a fresh result without disturbing it.
    auto ask = [&] {
        return kept.Get([&] {
            ++searches;
            return search();
        });
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* expected;  // the probe's object and place, or "" for none
        bool searched;
    };
    auto label = [](const Probe* probe) {
        if (probe == nullptr) return std::string();
        const auto& parts = probe->gameObject().components();
        const auto at =
            std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.get() == probe; });
        // The place counts the transform as 0, so b1 on its object reads "late#1" and b2 "late#2".
        return probe->name() + "#" + std::to_string(at - parts.begin());
    };
    // The order matters: a row relies on the tags, flags and parents set by the rows above it.
    // Marking a probe for destruction already counts as a change and causes a search, although the
    // answer stays the same until the step.
    const std::vector<Case> cases = {
        {"the first look-up searches", [] {}, "late#1", true},
        {"nothing changed", [&] { engine.Step(0.02); }, "late#1", false},
        {"the probe found is disabled", [&] { b1.SetEnabled(false); }, "late#2", true},
        {"and enabled again", [&] { b1.SetEnabled(true); }, "late#1", true},
        {"an earlier object takes the tag", [&] { early.SetTag("Player"); }, "early#1", true},
        {"it is deactivated", [&] { early.SetActive(false); }, "late#1", true},
        {"under a parent that is inactive",
         [&] {
             // The object's own flag is set again while its new parent is inactive. It stays
             // inactive in the hierarchy, so the tag look-up still passes over it until the next
             // row activates the parent.
             holder.SetActive(false);
             early.transform().SetParent(&holder.transform());
             early.SetActive(true);
         },
         "late#1", true},
        {"the parent is activated", [&] { holder.SetActive(true); }, "early#1", true},
        {"its probe marked for destruction stays until the frame ends", [&] { Destroy(a); }, "early#1", true},
        {"then it is gone and the object has none", [&] { engine.Step(0.02); }, "", true},
        {"none found, nothing changed", [&] { engine.Step(0.02); }, "", false},
        {"the object gets a probe", [&] { early.AddComponent<Probe>("c"); }, "early#1", true},
        {"the object is destroyed",
         [&] {
             Destroy(early);
             engine.Step(0.02);
         },
         "late#1", true},
        {"the last one is destroyed",
         [&] {
             Destroy(late);
             engine.Step(0.02);
         },
         "", true},
    };
    for (const Case& c : cases) {
        c.act();
        // Taken after the change and before both asks: a changed scene may cost one search for the
        // two together, an unchanged one none.
        const int before = searches;
        EXPECT_EQ(label(ask()), c.expected) << c.what;
        EXPECT_EQ(label(ask()), c.expected) << c.what << ", asked again";
        EXPECT_EQ(label(search()), c.expected) << c.what << ", searched afresh";
        EXPECT_EQ(searches - before, c.searched ? 1 : 0) << c.what;
    }
}

// A kept look-up of an object's own component keeps its answer through changes elsewhere in the scene,
// and still gives what a fresh search gives after every change to the object's components: the answer
// disabled, destroyed or overtaken by a component before it, components added, more of them before the
// answer than it keeps track of.
TEST_F(ObjectTest, AKeptComponentLookUpGivesWhatAFreshSearchGives) {
    GameObject& car = GameObject::Create("car");
    Probe& p0 = car.AddComponent<Probe>("p0");
    Probe& p1 = car.AddComponent<Probe>("p1");
    Probe& p2 = car.AddComponent<Probe>("p2");
    // With p0 disabled the first answer is p1, at place 2 behind the transform and p0. That leaves
    // a component before the answer which can later overtake it.
    p0.SetEnabled(false);
    GameObject& elsewhere = GameObject::Create("elsewhere");
    // Filled in by the row that adds p3 and used by the later row that destroys it, so those two
    // rows must keep their order.
    Probe* added = nullptr;

    const auto enabled = [](const Probe& probe) { return probe.enabled(); };
    KeptLookUp<Probe> kept;
    auto label = [&car](const Probe* probe) {
        if (probe == nullptr) return std::string();
        const auto& parts = car.components();
        const auto at =
            std::find_if(parts.begin(), parts.end(), [&](const auto& part) { return part.get() == probe; });
        return std::to_string(at - parts.begin());
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* expected;  // the place of the answer among the car's components, or "" for none
    };
    // The rows build on each other. Destroying p0 moves the components behind it up by one place,
    // which is why p3 is "4" before and "3" after, and why p2 ends at "2".
    const std::vector<Case> cases = {
        {"the first look-up", [] {}, "2"},
        {"another object changes", [&] { elsewhere.SetTag("Player"); }, "2"},
        {"a frame passes", [&] { engine.Step(0.02); }, "2"},
        {"the one before it is enabled", [&] { p0.SetEnabled(true); }, "1"},
        {"and disabled again", [&] { p0.SetEnabled(false); }, "2"},
        {"the answer is disabled", [&] { p1.SetEnabled(false); }, "3"},
        {"another object changes again", [&] { elsewhere.SetActive(false); }, "3"},
        {"the earlier one is enabled again", [&] { p1.SetEnabled(true); }, "2"},
        {"a probe is added after it", [&] { added = &car.AddComponent<Probe>("p3"); }, "2"},
        {"three before the last are disabled",
         [&] {
             // p0 is disabled already, so three components that do not match now stand before p3.
             p1.SetEnabled(false);
             p2.SetEnabled(false);
         },
         "4"},
        {"another object changes once more", [&] { elsewhere.SetActive(true); }, "4"},
        {"the first one is enabled", [&] { p0.SetEnabled(true); }, "1"},
        {"and destroyed",
         [&] {
             Destroy(p0);
             engine.Step(0.02);
         },
         "3"},
        {"the last enabled one is destroyed",
         [&] {
             Destroy(*added);
             engine.Step(0.02);
         },
         ""},
        {"one is enabled again", [&] { p2.SetEnabled(true); }, "2"},
    };
    for (const Case& c : cases) {
        c.act();
        // GetComponent takes the object and the filter itself instead of a search function. This
        // test compares answers and does not count searches.
        EXPECT_EQ(label(kept.GetComponent(car, enabled)), c.expected) << c.what;
        EXPECT_EQ(label(kept.GetComponent(car, enabled)), c.expected) << c.what << ", asked again";
        EXPECT_EQ(label(car.FindComponent<Probe>(enabled)), c.expected) << c.what << ", searched afresh";
    }
}

TEST_F(ObjectTest, MessagesReachRegisteredMethodsAndAMissingReceiverIsAnError) {
    GameObject& object = GameObject::Create("receiver");
    Linker& linker = object.AddComponent<Linker>();
    EXPECT_TRUE(object.SendMessage("Ping"));
    EXPECT_EQ(linker.pings, 1);
    EXPECT_FALSE(object.SendMessage("ChangeLines"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SendMessage ChangeLines has no receiver!"));
    // Clears the error of the call before, so that the count below belongs to the optional message
    // alone.
    log.Clear();
    EXPECT_FALSE(object.SendMessage("ChangeLines", MessageOptions::DontRequireReceiver));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A copy calls its own member, not the original's.
    GameObject& copy = Instantiate(object);
    copy.SendMessage("Ping");
    EXPECT_EQ(linker.pings, 1);
    // The copy took over the count of 1 along with the other fields and added its own call, which
    // makes 2, while the original stays at 1.
    EXPECT_EQ(copy.GetComponent<Linker>()->pings, 2);
}

TEST_F(ObjectTest, DelayedAndRepeatingNamedCallsRunOnGameTimeUntilCancelled) {
    constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so due times fall on known frames
    Linker& linker = GameObject::Create("caller").AddComponent<Linker>();
    linker.Invoke("Ping", 0.125f);
    EXPECT_TRUE(linker.IsInvoking("Ping"));
    // Seven frames make 0.109375 s, one frame short of the delay of 0.125 s.
    StepFrames(7, kFrame);
    EXPECT_EQ(linker.pings, 0);
    engine.Step(kFrame);
    EXPECT_EQ(linker.pings, 1) << "due at frame 8";
    EXPECT_FALSE(linker.IsInvoking("Ping"));

    linker.InvokeRepeating("Ping", 0.0f, 0.125f);
    // The calls are due 0, 8 and 16 frames after the request, so all three fall within these 16
    // frames. Counting each interval from the frame the last call ran in would lose the third.
    StepFrames(16, kFrame);
    EXPECT_EQ(linker.pings, 1 + 3) << "at once, then every 8 frames";
    Time::SetTimeScale(0.0f);
    StepFrames(16, kFrame);
    EXPECT_EQ(linker.pings, 4) << "game time stands still";
    // Time has to run again before the cancelled call is checked; otherwise the stopped clock
    // alone would explain why nothing was called.
    Time::SetTimeScale(1.0f);
    linker.CancelInvoke("Ping");
    StepFrames(16, kFrame);
    EXPECT_EQ(linker.pings, 4);

    // The unknown name is reported by the call itself, without waiting for a frame.
    linker.Invoke("NoSuchMethod", 0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchMethod"));
}

TEST_F(ObjectTest, EventsCallASnapshotSoHandlersMayUnsubscribeWhileRaised) {
    Event<int> event;
    std::vector<int> calls;
    // Declared before the first handler because that handler captures it by reference. It receives
    // its real id before the event is raised.
    SubscriptionId second = 0;
    SubscriptionId first = event.Subscribe([&](int value) {
        calls.push_back(value);
        event.Unsubscribe(second);
        event.Subscribe([&](int) { calls.push_back(-1); });
    });
    second = event.Subscribe([&](int value) { calls.push_back(value * 10); });
    // The first handler notes 3, removes the second before its turn and adds a third. The second
    // would have noted 30, the third -1.
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{3})) << "removed during the raise: skipped; added: not called";
    event.Unsubscribe(first);
    // Unsubscribing an id a second time does nothing, and must not remove the handler that was
    // added during the raise.
    event.Unsubscribe(first);
    calls.clear();
    event.Raise(4);
    EXPECT_EQ(calls, (std::vector<int>{-1}));
    // A copied event starts without subscribers, although the one it was copied from still has the
    // handler that notes -1.
    Event<int> copied = event;
    EXPECT_FALSE(copied.HasSubscribers());
}

TEST(EngineStaticsTest, ANewEngineStartsFromACleanState) {
    {
        Engine first{Engine::Options{}};
        EngineStatic<int, struct CounterTag>() = 7;
        // The first engine is still alive, so making another must throw. The inner block ends its
        // life before the next one is made.
        EXPECT_THROW(Engine{Engine::Options{}}, std::logic_error);
    }
    Engine second{Engine::Options{}};
    EXPECT_EQ((EngineStatic<int, struct CounterTag>()), 0);
}

TEST(LayerTableTest, NamesMapToIndexesAndMasks) {
    LayerTable layers;
    layers.Define(8, "TrafficCar");
    layers.Define(9, "VKX");
    layers.Define(40, "Ignored");
    EXPECT_EQ(layers.NameToLayer("TrafficCar"), 8);
    EXPECT_EQ(layers.NameToLayer("Nope"), -1);
    // The result is 256 + 512 = 768. The unknown name adds no bit; its index of -1 must not be
    // used as a shift.
    EXPECT_EQ(layers.GetMask({"TrafficCar", "VKX", "Nope"}), (1u << 8) | (1u << 9));
    // Layer 0 has its name without having been defined here.
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_EQ(layers.LayerToName(99), "");
}

}  // namespace
}  // namespace platform::testing
