/*
 * Checks transforms by working out their world values a second time, straight from the local
 * values up the parent chain, and comparing the two. Transforms keep world values between reads,
 * so the tests mix changes with sparse reads to catch values left over from before a change.
 * Hand-worked cases compare within a tolerance; the random ones compare bit for bit. A world
 * version and registered watches are the two ways of noticing a move, and both depend on when the
 * transform was last read, so the order of reads and changes is part of what is tested.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <random>

namespace platform::testing {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

using TransformTest = EngineTest;

// World values worked out afresh from the local values up the chain, as a transform places a point.
Vec3 ChainPoint(const Transform& node, Vec3 point) {
    // Scale comes first, then the turn, then the offset. With scale 2, a yaw of 90 and position
    // (10, 0, 0), the point (-2, 0, 0) becomes (-4, 0, 0), then (0, 0, 4), then (10, 0, 4).
    // Another order gives another point.
    const Vec3 inParent = node.localPosition() + node.localRotation() * (node.localScale() * point);
    return node.parent() != nullptr ? ChainPoint(*node.parent(), inParent) : inParent;
}
Vec3 ChainPosition(const Transform& node) {
    // The node's own turn and scale do not move its origin, so its local position goes straight to
    // the parent's chain. Sending a zero point through the node itself would add zeros and could
    // turn -0 into 0, which the comparison by bits would notice.
    return node.parent() != nullptr ? ChainPoint(*node.parent(), node.localPosition()) : node.localPosition();
}
Quat ChainRotation(const Transform& node) {
    // The parent's rotation stands on the left, and the product is grouped from the root downward.
    // Turns do not commute, and another grouping rounds differently, so both matter for an exact
    // match.
    return node.parent() != nullptr ? ChainRotation(*node.parent()) * node.localRotation()
                                    : node.localRotation();
}
Vec3 ChainScale(const Transform& node) {
    // Scales are multiplied axis by axis and the turns between the levels are left out.
    return node.parent() != nullptr ? ChainScale(*node.parent()) * node.localScale() : node.localScale();
}

// Bit for bit: kept values must be exactly what the chain gives.
template <typename Value>
bool Same(const Value& a, const Value& b) {
    // Unlike ==, this tells 0 from -0 and accepts a NaN with the same bits. It suits types without
    // padding, since padding bytes would be compared too.
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

struct WorldValues {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // Compares member by member, so that padding between the members could not decide the result.
    bool operator==(const WorldValues& other) const {
        return Same(position, other.position) && Same(rotation, other.rotation) && Same(scale, other.scale);
    }
};

WorldValues FromChain(const Transform& node) {
    return {ChainPosition(node), ChainRotation(node), ChainScale(node)};
}

TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
    ExpectNear(math::Euler(0, 90, 0) * math::Forward(), math::Right(), "yaw turns +z toward +x");
    ExpectNear(math::Euler(90, 0, 0) * math::Forward(), -math::Up(), "pitch turns +z down");
    ExpectNear(math::Euler(0, 0, 90) * math::Right(), math::Up(), "roll turns +x up");
    for (Vec3 angles : {Vec3{10, 20, 30}, Vec3{350, 181, 5}, Vec3{0, 270, 0}, Vec3{45, 0, 300}}) {
        const Quat rotation = math::Euler(angles);
        // Compares the rotations and not the angles, because different angles can describe one
        // rotation: 350 and -10 degrees are the same turn.
        EXPECT_LT(math::Angle(math::Euler(math::EulerAngles(rotation)), rotation), 0.01f)
            << angles.x << "," << angles.y << "," << angles.z;
    }
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& parent = GameObject::Create("parent").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("child").transform();
    child.SetPosition({10, 0, 4});

    // The child lies (0, 0, 4) from the parent. Turned back by 90 degrees that is (-4, 0, 0), and
    // divided by the scale of 2 it is (-2, 0, 0). The local scale has to become 0.5 to keep the
    // world scale at 1.
    child.SetParent(&parent, true);
    ExpectNear(child.position(), {10, 0, 4}, "world placement kept");
    ExpectNear(child.localPosition(), {-2, 0, 0}, "local position in the parent's frame");
    ExpectNear(child.lossyScale(), {1, 1, 1}, "world scale kept");

    // Without keeping the placement, the local (-2, 0, 0) stays as it is and now counts as a world
    // position.
    child.SetParent(nullptr, false);
    ExpectNear(child.position(), {-2, 0, 0}, "local values kept at the root");

    child.SetParent(&parent, false);
    ExpectNear(child.position(), {10, 0, 4}, "local values read in the parent's frame");
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition(), "inverse");

    // The child is below the parent at this point, so the request would close a loop. It is turned
    // down without an exception and the parent stays a root.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr) << "a transform cannot become its own descendant";

    const std::uint64_t before = child.version();
    // Reaches the child through its parent; the version read from the child itself has to rise.
    parent.GetChild(0).Translate({0, 1, 0});
    EXPECT_GT(child.version(), before);
    EXPECT_THROW(parent.GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, MovingAContainerMovesItsChildrenAlong) {
    Transform& container = GameObject::Create("Traffic").transform();
    Transform& car = GameObject::Create("car").transform();
    car.SetParent(&container);
    car.SetPosition({2, 0, 1500});
    container.SetPosition(container.position() - Vec3{0, 0, 1000});
    ExpectNear(car.position(), {2, 0, 500}, "shifted with its container");
}

TEST_F(TransformTest, KeptWorldValuesAndTheWorldVersionFollowEveryChangeUpAndDownTheHierarchy) {
    // Random changes to a small forest (local and world moves, scale, re-parenting with and without
    // keeping the world placement, destroying a transform in the middle of a chain, new ones), with
    // reads of a few random transforms in between, so that changes come while some transforms are up
    // to date and others are not. Each read must give exactly what the chain gives, and an observer
    // that sees the same world version must see the same world values.
    std::mt19937 random(2027);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto pick = [&random](std::size_t count) {
        // Both bounds are inclusive, hence count - 1. The count must be at least 1, as 0 would
        // wrap around to a huge upper bound.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    auto anyVector = [&] { return Vec3{uniform(-50, 50), uniform(-5, 5), uniform(-50, 50)}; };
    auto anyTurn = [&] { return math::Euler(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180)); };

    std::vector<Transform*> nodes;
    int made = 0;
    auto make = [&] { nodes.push_back(&GameObject::Create("node " + std::to_string(made++)).transform()); };
    for (int index = 0; index < 10; ++index) make();
    // Starts as one chain of ten, so a change at the top has nine transforms below it to reach.
    // Re-parenting later breaks it up into a forest.
    for (std::size_t index = 1; index < nodes.size(); ++index)
        nodes[index]->SetParent(nodes[index - 1], false);

    struct Seen {
        std::uint64_t version = 0;
        WorldValues values;
    };
    std::map<const Transform*, Seen> seen;
    int unchangedSeen = 0;
    int changedSeen = 0;
    auto observe = [&](const Transform& node) {
        // The values come from the chain, which reads local values only, so they do not depend on
        // the kept world values under test.
        const std::uint64_t version = node.worldVersion();
        const WorldValues values = FromChain(node);
        const auto found = seen.find(&node);
        if (found != seen.end()) {
            if (found->second.version == version) {
                ++unchangedSeen;
                EXPECT_TRUE(found->second.values == values) << node.name() << ": moved, same world version";
            } else {
                // A new version is allowed to come with unchanged values. What is ruled out is a
                // version that goes back, or stays while the values move.
                ++changedSeen;
                EXPECT_GT(version, found->second.version) << node.name();
            }
        }
        seen[&node] = {version, values};
    };
    auto read = [&](const Transform& node) {
        const Vec3 point = pick(2) == 0 ? Vec3{} : anyVector();
        // Asks for one kind of value at a time, so that the others may still be out of date when
        // the next change arrives.
        switch (pick(5)) {
            case 0:
                EXPECT_TRUE(Same(node.position(), ChainPosition(node))) << node.name();
                break;
            case 1:
                EXPECT_TRUE(Same(node.rotation(), ChainRotation(node))) << node.name();
                break;
            case 2:
                EXPECT_TRUE(Same(node.lossyScale(), ChainScale(node))) << node.name();
                break;
            case 3:
                EXPECT_TRUE(Same(node.TransformPoint(point), ChainPoint(node, point))) << node.name();
                break;
            default:
                observe(node);
                break;
        }
    };

    for (int change = 0; change < 4000; ++change) {
        Transform& node = *nodes[pick(nodes.size())];
        switch (pick(10)) {
            case 0:
                node.SetLocalPosition(anyVector());
                break;
            case 1:
                node.SetLocalRotation(anyTurn());
                break;
            case 2:
                // The scales stay at least 0.5 away from zero, because setting a world placement
                // below such a transform divides by them. The negative y adds mirrored frames.
                node.SetLocalScale({uniform(0.5f, 2.0f), uniform(-2.0f, -0.5f), uniform(0.5f, 2.0f)});
                break;
            case 3:
                node.SetPosition(anyVector());
                break;
            case 4:
                node.SetRotation(anyTurn());
                break;
            case 5:
                node.Translate(anyVector(), Space::World);
                break;
            case 6: {
                // One time in four the node becomes a root. Otherwise the parent may be the node
                // itself or one of its descendants, a request that must leave the hierarchy
                // without a loop.
                Transform* parent = pick(4) == 0 ? nullptr : nodes[pick(nodes.size())];
                node.SetParent(parent, pick(2) == 0);
                break;
            }
            case 7:
                node.SetParent(node.parent(), true);
                break;  // no change at all
            case 8: {
                const Vec3 position = anyVector();
                const Quat turn = anyTurn();
                if (pick(2) == 0) {
                    // One call gives the local values of the two, bit for bit.
                    node.SetPosition(position);
                    node.SetRotation(turn);
                    // The result of the two separate calls is kept as the reference.
                    const Vec3 local = node.localPosition();
                    const Quat localTurn = node.localRotation();
                    // Overwrites both local values, so that the combined call has to produce them
                    // and cannot pass by finding them already there.
                    node.SetLocalPosition(anyVector());
                    node.SetLocalRotation(anyTurn());
                    node.SetPositionAndRotation(position, turn);
                    EXPECT_TRUE(Same(node.localPosition(), local)) << node.name();
                    EXPECT_TRUE(Same(node.localRotation(), localTurn)) << node.name();
                } else {
                    node.SetPositionAndRotation(position, turn);
                }
                break;
            }
            default: {
                // One change in ten comes here and one in eight of those destroys, so about 50 of
                // the 4000 changes do.
                if (pick(8) != 0) break;
                // Destroy it with everything below it; new transforms take their places.
                std::vector<const Transform*> gone{&node};
                // Goes by index because the list grows while it is walked; iterators could be
                // invalidated by the push. Children are appended behind their parents until the
                // whole subtree is listed.
                for (std::size_t index = 0; index < gone.size(); ++index) {
                    for (const Transform* child : gone[index]->children()) gone.push_back(child);
                }
                Destroy(node.gameObject());
                // The destruction takes effect in this step. Afterwards node and the pointers in
                // the list dangle and serve as keys for removal, never to be followed.
                StepFrames(1);
                for (const Transform* dead : gone) {
                    std::erase(nodes, dead);
                    // A new transform may be given the same address, and would then be compared
                    // with what was seen of the dead one.
                    seen.erase(dead);
                }
                while (nodes.size() < 10) make();
                break;
            }
        }
        // Between none and three reads follow, so several changes can pile up on a transform
        // before it is read.
        for (int reads = static_cast<int>(pick(4)); reads > 0; --reads) read(*nodes[pick(nodes.size())]);
    }
    for (const Transform* node : nodes) observe(*node);
    // Both sides of the observer's check were met many times.
    EXPECT_GT(unchangedSeen, 200);
    EXPECT_GT(changedSeen, 200);
}

TEST_F(TransformTest, AChildReadAfterItsOwnMoveAndThenItsParentsHasMovedForBoth) {
    Transform& root = GameObject::Create("root").transform();
    Transform& middle = GameObject::Create("middle").transform();
    Transform& leaf = GameObject::Create("leaf").transform();
    middle.SetParent(&root, false);
    leaf.SetParent(&middle, false);
    leaf.SetLocalPosition({0, 0, 1});
    // Reading the version brings the leaf up to date, so the change below is the first since a
    // read.
    const std::uint64_t seen = leaf.worldVersion();

    // The leaf waits to be worked out when the root moves under it: the root's move must reach it.
    leaf.SetLocalPosition({0, 0, 2});
    // Puts a change between the leaf's and the root's. The leaf's local z of 2 becomes 6 under the
    // scale of 3, and the root then adds 10 in x.
    middle.SetLocalScale({3, 3, 3});
    root.SetPosition({10, 0, 0});
    EXPECT_GT(leaf.worldVersion(), seen);
    ExpectNear(leaf.position(), {10, 0, 6}, "the leaf's, the middle's and the root's changes");

    // Read, then only the root moves: the leaf has moved again.
    const std::uint64_t read = leaf.worldVersion();
    root.SetPosition({20, 0, 0});
    EXPECT_GT(leaf.worldVersion(), read);
    ExpectNear(leaf.position(), {20, 0, 6}, "the root's second move");
    const std::uint64_t still = leaf.worldVersion();
    EXPECT_EQ(leaf.worldVersion(), still) << "reading does not move it";
}

TEST_F(TransformTest, WorldValuesAndPointsBroughtBackAreWhatGlmGivesToTheBit) {
    // The chain's products are worked out four lanes at a time: they must be GLM's own, for ordinary
    // values and for signed zeros, tiny and denormal ones, huge ones and infinities alike.
    const float values[] = {
        0.0f,    -0.0f,    1.0f,      -1.0f,    0.5f,      -7.25f, 3.0e4f,
        1.0e20f, 1.0e-30f, -1.0e-38f, 1.0e-45f, -3.0e-41f, 0.1f,   std::numeric_limits<float>::infinity()};
    std::mt19937 random(7);
    auto any = [&] {
        // About half of the numbers come from the table of special values, so one vector often
        // mixes them with ordinary ones.
        if (random() % 2 == 0) return values[random() % std::size(values)];
        return std::uniform_real_distribution<float>(-100.0f, 100.0f)(random);
    };
    auto anyVector = [&] { return Vec3{any(), any(), any()}; };
    Transform& parent = GameObject::Create("parent").transform();
    Transform& child = GameObject::Create("child").transform();
    child.SetParent(&parent, false);
    int compared = 0;
    for (int round = 0; round < 20000; ++round) {
        parent.SetLocalPosition(anyVector());
        // The parts are drawn freely, so the quaternion is in general not of unit length. Both
        // sides must apply the same formula without normalizing first.
        parent.SetLocalRotation(Quat(any(), any(), any(), any()));
        parent.SetLocalScale(anyVector());
        child.SetLocalPosition(anyVector());
        child.SetLocalRotation(Quat(any(), any(), any(), any()));
        const Vec3 point = anyVector();
        // Undoes ChainPoint in reverse order: take off the offset, turn back, then divide by the
        // scale.
        const Vec3 unrotated = glm::inverse(parent.localRotation()) * (point - parent.localPosition());
        const Vec3 scale = parent.localScale();
        // An axis with a scale of zero gives 0 instead of an infinity or a NaN. A scale of -0
        // compares equal to zero and is treated the same way.
        auto divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
        const Vec3 brought{divide(unrotated.x, scale.x), divide(unrotated.y, scale.y),
                           divide(unrotated.z, scale.z)};
        const WorldValues expected = FromChain(child);
        const WorldValues kept{child.position(), child.rotation(), child.lossyScale()};
        const Vec3 back = parent.InverseTransformPoint(point);
        // A NaN's sign may differ; a NaN anywhere leaves nothing to compare.
        auto finite = [](const auto& value) {
            // Reads the parts of a vector or a quaternion as consecutive floats. Infinities pass
            // this test; a NaN is what fails it.
            const float* parts = &value[0];
            return std::all_of(parts, parts + value.length(), [](float part) { return !std::isnan(part); });
        };
        if (!finite(expected.position) || !finite(expected.rotation) || !finite(brought)) continue;
        ++compared;
        EXPECT_TRUE(kept == expected) << "round " << round;
        EXPECT_TRUE(Same(back, brought)) << "round " << round;
    }
    // Makes sure that the skipped rounds leave enough to compare: more than a quarter of the
    // 20000.
    EXPECT_GT(compared, 5000);
}

// Counts what it is told.
struct CountingWatch final : TransformWatch {
    void OnTransformMoved() override { ++told; }
    int told = 0;
};

// Everything a reader can ask of a transform with one child, compared as numbers (a zero's sign aside).
struct Reading {
    Vec3 position, scale, localPosition, childPosition, brought;
    Quat rotation, localRotation, childRotation;
    bool operator==(const Reading&) const = default;
};
Reading Read(const Transform& node) {
    // The node must have a child, since asking for one that is not there throws. The child is read
    // too because it shows whether a new pose reached what hangs below.
    const Transform& child = node.GetChild(0);
    // The values fill the members in the order they are declared. Several have the same type, so
    // swapping two would still compile.
    return {node.position(),
            node.lossyScale(),
            node.localPosition(),
            child.position(),
            node.InverseTransformPoint({1.5f, -2.0f, 40.0f}),
            node.rotation(),
            node.localRotation(),
            child.rotation()};
}

TEST_F(TransformTest, APoseSetAtTheRootOrInAContainerThatOnlyMovesReadsAsThroughTheParentsFrame) {
    // Such a pose is kept as the world values when it is set. Every reader must find what SetPosition
    // and SetRotation give through the parent's frame, when set and after the container (moved and
    // not read in between), the parent link or a copy change it.
    struct Case {
        const char* what;
        bool contained;
        Quat containerTurn;
        Vec3 containerAt;
    };
    const Case cases[] = {
        {"at the root", false, math::Identity(), {}},
        {"in a container at the origin", true, math::Identity(), {}},
        {"in a container moved back", true, math::Identity(), {0.0f, 0.0f, -3000.0f}},
        {"in a turned container", true, math::Euler(0.0f, 90.0f, 0.0f), {4.0f, 0.0f, -3000.0f}},
    };
    // The second position has a -0, and the third lies a tenth of a unit from a container at z =
    // -3000, where the local value is small and the world value large.
    const Vec3 positions[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, 0.75f, 812.5f}, {3.5f, 0.6f, -2999.9f}};
    const Quat turns[] = {math::Identity(), math::Euler(0.0f, 180.0f, 0.0f),
                          Quat(0.9f, 0.01f, -0.43f, 0.002f)};  // not quite of unit length, as from a body
    for (const Case& test : cases) {
        for (const Vec3& position : positions) {
            for (const Quat& turn : turns) {
                Transform* container = nullptr;
                if (test.contained) {
                    container = &GameObject::Create("container").transform();
                    container->SetLocalPosition(test.containerAt);
                    container->SetLocalRotation(test.containerTurn);
                }
                // Builds a node with one child that is offset and turned, so that an error in the
                // node's position or rotation shows in the child's as well.
                auto make = [&](const char* name) -> Transform& {
                    Transform& made = GameObject::Create(name).transform();
                    made.SetParent(container, false);
                    Transform& child = GameObject::Create("child").transform();
                    child.SetParent(&made, false);
                    child.SetLocalPosition({0.5f, 0.3f, -1.2f});
                    child.SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
                    return made;
                };
                // Two twins with equal local values under the same parent: one gets its pose in a
                // single call, the other in two, and they must read alike throughout.
                Transform& set = make("set");
                Transform& reference = make("reference");
                CountingWatch watch;
                set.GetChild(0).AddWatch(watch);
                // This read has to follow AddWatch and come before the pose is set: a watch is
                // told of the first move after a read.
                const std::uint64_t seen = set.GetChild(0).worldVersion();
                auto setBoth = [&] {
                    set.SetPositionAndRotation(position, turn);
                    reference.SetPosition(position);
                    reference.SetRotation(turn);
                };
                auto expectSame = [&](const char* when) {
                    EXPECT_TRUE(Read(set) == Read(reference))
                        << test.what << ", " << when << " at " << position.z << ", turn " << turn.y;
                };

                setBoth();
                expectSame("set");
                EXPECT_EQ(watch.told, 1) << test.what << ": the child is told that it moved";
                EXPECT_GT(set.GetChild(0).worldVersion(), seen) << test.what;
                if (container != nullptr) {
                    // The pose is set while the container stands 1000 ahead, and then the
                    // container goes 2000 back before anything is read. World values kept from the
                    // setting would be stale here and must not be returned.
                    container->SetLocalPosition(test.containerAt + Vec3{0.0f, 0.0f, 1000.0f});
                    setBoth();
                    container->SetLocalPosition(test.containerAt - Vec3{0.0f, 0.0f, 1000.0f});
                    expectSame("after the container moved");
                }
                // Keeps the world placement, so new local values must be worked out from the
                // current world pose.
                set.SetParent(nullptr, true);
                reference.SetParent(nullptr, true);
                expectSame("taken out with its world placement");
                setBoth();
                // Here the local values stay and the world pose changes, the opposite of taking it
                // out. Without a container the parent is null both times and the node stays a
                // root.
                set.SetParent(container, false);
                reference.SetParent(container, false);
                expectSame("put back with its local values");
                setBoth();
                // The originals have not been read since their pose was set, so the copies are
                // made from it as it was kept.
                EXPECT_TRUE(Read(Instantiate(set.gameObject()).transform()) ==
                            Read(Instantiate(reference.gameObject()).transform()))
                    << test.what << ": copies";
                // The watch ends with this round of the loop while the transform lives on, so it
                // must be taken off first.
                set.GetChild(0).RemoveWatch(watch);
            }
        }
    }
}

TEST_F(TransformTest, AWatchHearsTheFirstMoveAfterEachReadFromItsTransformOrAnAncestor) {
    Transform& root = GameObject::Create("root").transform();
    Transform& leaf = GameObject::Create("leaf").transform();
    leaf.SetParent(&root, false);
    CountingWatch first;
    CountingWatch second;
    leaf.AddWatch(first);
    leaf.AddWatch(second);
    // The result is not needed; the call counts as the read that lets the next move be told.
    leaf.worldVersion();

    leaf.SetLocalPosition({0, 0, 1});
    // The leaf has not been read since its own move, so the root's move is not told again.
    root.SetPosition({1, 0, 0});
    EXPECT_EQ(first.told, 1) << "told once until read";
    EXPECT_EQ(second.told, 1) << "every watch of the transform is told";
    ExpectNear(leaf.position(), {1, 0, 1}, "read");
    // The position was read just before, so a change further up is news again, even though the
    // leaf's local values stay the same.
    root.SetLocalScale({2, 2, 2});
    EXPECT_EQ(first.told, 2) << "the ancestor's change after the read";

    leaf.RemoveWatch(first);
    leaf.worldVersion();
    // Follows another read, so the remaining watch is told a third time while the removed one
    // stays at 2.
    root.SetPosition({3, 0, 0});
    EXPECT_EQ(first.told, 2) << "a removed watch hears nothing";
    EXPECT_EQ(second.told, 3);
    leaf.RemoveWatch(second);
}

}  // namespace
}  // namespace platform::testing
