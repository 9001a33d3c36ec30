/*
 * Drives the event system with simulated clicks, presses, moves and drags over small canvas scenes
 * and checks which object answers and in what order. The helpers build canvases and boxes at known
 * coordinates. Probe and HoldProbe then append what they hear to a vector of strings, so a whole
 * exchange is compared as one ordered list. An Engine has to exist before objects are created, so
 * the fixture holds one as a member and the table-driven group test builds one per case. Calls go
 * through EventSystem::Current(), either as whole gestures with Click and Drag or step by step
 * with PointerDown, PointerMove and PointerUp.
 */
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

// Records every pointer notification it takes as "name:kind" (drags with their delta).
class Probe final : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
  public:
    // The vector belongs to the test and is only pointed to, so it has to stay alive while
    // notifications can still arrive.
    explicit Probe(std::vector<std::string>* log) : log_(log) {}

    void OnPointerDown(const PointerEventData&) override { Record("down"); }
    void OnPointerUp(const PointerEventData&) override { Record("up"); }
    void OnPointerClick(const PointerEventData&) override { Record("click"); }
    // Movement is written only for begin and drag. A release that also moved the pointer therefore
    // shows up as one more drag entry before the up.
    void OnBeginDrag(const PointerEventData& data) override { Record("begin", data.delta); }
    void OnDrag(const PointerEventData& data) override { Record("drag", data.delta); }
    void OnEndDrag(const PointerEventData&) override { Record("end"); }

  private:
    void Record(const std::string& kind) { log_->push_back(name() + ":" + kind); }
    // Builds on the overload above, so a begin with delta (10, 4) on DragArea becomes
    // "DragArea:begin(10,4)". The casts cut off fractions, which is why the tests use whole-number
    // movements.
    void Record(const std::string& kind, Vec2 delta) {
        Record(kind + "(" + std::to_string(static_cast<int>(delta.x)) + "," +
               std::to_string(static_cast<int>(delta.y)) + ")");
    }

    std::vector<std::string>* log_;
};

// A press-and-hold control: it takes only the press and the release.
class HoldProbe final : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    // With no click or drag interface it can show that a release is delivered for its own sake,
    // not as part of a click.
    explicit HoldProbe(std::vector<std::string>* log) : log_(log) {}

    void OnPointerDown(const PointerEventData&) override { log_->push_back(name() + ":down"); }
    void OnPointerUp(const PointerEventData&) override { log_->push_back(name() + ":up"); }

  private:
    std::vector<std::string>* log_;
};

// The sorting order decides between canvases. Siblings inside one canvas are ordered by the
// hierarchy, so the order in which a test creates them matters.
Canvas& MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject& object = GameObject::Create(name);
    auto& canvas = object.AddComponent<Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    object.AddComponent<RectTransform>();
    return canvas;
}

// An image box from `min` with the given size, pinned to its parent's bottom-left corner.
GameObject& MakeBox(Component& parent, const std::string& name, Vec2 min, Vec2 size) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetParent(&parent.transform());
    auto& rect = object.AddComponent<RectTransform>();
    // Both anchors sit on one point, so the size delta is the full size and the position is an
    // offset from the parent's corner.
    rect.SetAnchors({0, 0}, {0, 0});
    // With the pivot in the corner, `min` is where the box starts: {100, 100} with size {200, 200}
    // covers 100 to 300 on both axes.
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(min);
    rect.SetSizeDelta(size);
    // The image is the graphic a raycast can hit; a handler on an object without one has no area
    // of its own.
    object.AddComponent<Image>();
    return object;
}

// Takes the log as an argument for tests that keep their own; the fixture has a shorter form that
// passes its member.
Probe& MakeProbeBox(Component& parent, const std::string& name, Vec2 min, Vec2 size,
                    std::vector<std::string>& log) {
    return MakeBox(parent, name, min, size).AddComponent<Probe>(&log);
}

// Asks only what lies on top, sending no notification, so it leaves the logs as they are. Raycast
// gives null over empty space, which reads as "none" here.
std::string TopName(Vec2 position) {
    const Graphic* top = EventSystem::Current().Raycast(position);
    return top != nullptr ? top->name() : "none";
}

class EventSystemTest : public ::testing::Test {
  protected:
    Engine engine_{{}};
    std::vector<std::string> log_;

    Probe& MakeProbeBox(Component& parent, const std::string& name, Vec2 min, Vec2 size) {
        // The qualifier is needed: inside the class the member hides the free function of the same
        // name, and its four parameters do not fit these five arguments.
        return platform::MakeProbeBox(parent, name, min, size, log_);
    }
};

TEST_F(EventSystemTest, TopMostTargetBySortOrderThenHierarchy) {
    Canvas& overlay = MakeCanvas("Overlay", 10);  // created first, drawn above by its sort order
    MakeBox(overlay, "Badge", {140, 140}, {20, 20});
    Canvas& hud = MakeCanvas("Hud", 0);
    Component& back = MakeProbeBox(hud, "Back", {0, 0}, {200, 200});
    MakeProbeBox(hud, "Front", {100, 100}, {200, 200});
    MakeProbeBox(back, "BackChild", {20, 20}, {20, 20});  // a child is drawn over its parent

    struct Case {
        Vec2 point;
        const char* expected;
    };
    // At (150, 150) Badge, Front and Back all lie under the point, and Badge wins because order 10
    // beats 0. At (120, 120) Front beats Back as the later sibling. At (250, 250) only Front,
    // which spans 100 to 300, is left.
    const Case cases[] = {{{150, 150}, "Badge"},   {{120, 120}, "Front"}, {{50, 50}, "Back"},
                          {{30, 30}, "BackChild"}, {{250, 250}, "Front"}, {{400, 400}, "none"}};
    for (const Case& c : cases) EXPECT_EQ(TopName(c.point), c.expected) << c.point.x << ", " << c.point.y;

    // Order -1 puts the overlay below the Hud's 0, so the same point now finds Front.
    overlay.SetSortingOrder(-1);
    EXPECT_EQ(TopName({150, 150}), "Front");
    overlay.SetSortingOrder(10);
    // The order is back at 10 first, so losing to Front here is due to the render mode alone.
    overlay.SetRenderMode(Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(TopName({150, 150}), "Front");

    // Back lies under this point too but hears nothing: only the topmost target is notified.
    EventSystem::Current().Click({120, 120});
    EXPECT_EQ(log_, (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
}

TEST_F(EventSystemTest, AMovedOrScaledElementTakesThePointerWhereItShows) {
    Canvas& hud = MakeCanvas("Hud", 0);
    Probe& arrow = MakeProbeBox(hud, "Arrow", {100, 100}, {100, 100});
    // The move adds to the laid out place: the box goes from x 100-200 to x 400-500, with y still
    // 100-200.
    arrow.transform().SetLocalPosition({300, 0, 0});
    EXPECT_EQ(TopName({150, 150}), "none") << "where it is laid out";
    EXPECT_EQ(TopName({450, 150}), "Arrow");
    // At half size the box covers x 400-450 and y 100-150, so (480, 180) falls outside and (420,
    // 120) stays inside.
    arrow.transform().SetLocalScale({0.5f, 0.5f, 1});  // about its pivot, its bottom-left corner
    EXPECT_EQ(TopName({480, 180}), "none");
    EXPECT_EQ(TopName({420, 120}), "Arrow");
    EventSystem::Current().Click({420, 120});
    EXPECT_EQ(log_, (std::vector<std::string>{"Arrow:down", "Arrow:up", "Arrow:click"}));
}

TEST(EventSystemGroupTest, GroupsLetRaysThroughOrSwallowThem) {
    struct Case {
        const char* name;
        bool blocks, interactable, raycastTarget;
        std::vector<std::string> expected;
    };
    // Front covers Back exactly, so the click at (100, 100) is over both and the group's flags
    // alone decide. A group that does not block hands the click to Back, while one that blocks but
    // is not interactable uses it up and nobody is notified.
    const Case cases[] = {
        {"front takes it", true, true, true, {"Front:down", "Front:up", "Front:click"}},
        {"rays pass a group that does not block", false, true, true, {"Back:down", "Back:up", "Back:click"}},
        {"a locked group shields what lies below", true, false, true, {}},
        {"front is no raycast target", true, true, false, {"Back:down", "Back:up", "Back:click"}},
    };
    for (const Case& c : cases) {
        // A new Engine and log for each case keep one case's canvas and entries out of the next.
        Engine engine({});
        std::vector<std::string> log;
        Canvas& canvas = MakeCanvas("Canvas", 0);
        MakeProbeBox(canvas, "Back", {0, 0}, {200, 200}, log);
        GameObject& panel = GameObject::Create("Panel");
        panel.transform().SetParent(&canvas.transform());
        auto& group = panel.AddComponent<CanvasGroup>();
        group.SetBlocksRaycasts(c.blocks);
        group.SetInteractable(c.interactable);
        Probe& front = MakeProbeBox(group, "Front", {0, 0}, {200, 200}, log);
        front.GetComponent<Image>()->SetRaycastTarget(c.raycastTarget);

        EventSystem::Current().Click({100, 100});
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST_F(EventSystemTest, PressGoesUpToTheHandlerAndUpReturnsToIt) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject& buttonObject = MakeBox(canvas, "Restart", {0, 0}, {200, 100});
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick().Subscribe([&] { ++clicks; });
    GameObject& label = GameObject::Create("Label");
    label.transform().SetParent(&buttonObject.transform());
    // Stretched over the whole button, the label is what the raycast hits, yet it has no handler.
    // The press has to climb to the parent to be heard.
    label.AddComponent<RectTransform>().StretchToParent();
    label.AddComponent<Text>().SetText("RESTART");
    MakeBox(canvas, "Horn", {300, 0}, {100, 100}).AddComponent<HoldProbe>(&log_);

    buttonObject.AddComponent<Probe>(&log_);  // a second handler on the button, as a click sound is

    EXPECT_EQ(TopName({100, 50}), "Label");
    EventSystem::Current().Click({100, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"Restart:down", "Restart:up", "Restart:click"}))
        << "every handler on the handling object hears it";
    log_.clear();

    // Released away from the press: the up still reaches the pressed handler, a click does not.
    EventSystem& events = EventSystem::Current();
    // Horn covers x 300 to 400. The pointer goes down on it and is released at (100, 50) over
    // Restart, which must hear neither the up nor a click.
    events.PointerDown({350, 50});
    EXPECT_TRUE(events.isPointerDown());
    events.PointerMove({200, 50});
    events.PointerUp({100, 50});
    EXPECT_FALSE(events.isPointerDown());
    EXPECT_EQ(log_, (std::vector<std::string>{"Horn:down", "Horn:up"}));
    events.Drag({100, 50}, {350, 50}, 2);
    // Only clicks are counted, because the Probe on Restart also records the press that starts
    // this drag.
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "Restart:click"), 0) << "a drag is no click";
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragsReportMovementSinceThePreviousNotification) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    MakeProbeBox(canvas, "DragArea", {0, 0}, {1920, 1080});
    EventSystem& events = EventSystem::Current();

    events.PointerDown({100, 100});
    events.PointerMove({103, 100});  // inside the drag threshold
    EXPECT_FALSE(events.isDragging());
    // The 3 units moved inside the threshold were not reported, so the first delta counts from the
    // press: (110, 104) minus (100, 100) is (10, 4). Begin and the first drag both carry it.
    events.PointerMove({110, 104});
    EXPECT_TRUE(events.isDragging());
    events.PointerMove({120, 100});
    events.PointerMove({120, 100});  // no movement, no notification
    // The release is 5 left and 10 down from the last move, and that arrives as a drag before the
    // up. The drag deltas add up to (15, -10), the whole way from press to release.
    events.PointerUp({115, 90});
    EXPECT_EQ(log_, (std::vector<std::string>{"DragArea:down", "DragArea:begin(10,4)", "DragArea:drag(10,4)",
                                              "DragArea:drag(10,-4)", "DragArea:drag(-5,-10)", "DragArea:up",
                                              "DragArea:end"}));

    log_.clear();
    // Three steps of (100, -20) each. The pointer ends at y -60, below the area, and the pressed
    // handler still gets every step.
    events.Drag({0, 0}, {300, -60}, 3);
    EXPECT_EQ(log_, (std::vector<std::string>{"DragArea:down", "DragArea:begin(100,-20)",
                                              "DragArea:drag(100,-20)", "DragArea:drag(100,-20)",
                                              "DragArea:drag(100,-20)", "DragArea:up", "DragArea:end"}));
}

// A press or a drag taken from under the finger ends without a click and without moving on.
TEST_F(EventSystemTest, ACancelledPressEndsWithoutAClickOrAMove) {
    Canvas& canvas = MakeCanvas("Canvas", 0);
    MakeProbeBox(canvas, "Button", {0, 0}, {1920, 1080});
    EventSystem& events = EventSystem::Current();

    events.PointerDown({100, 100});
    // No drag had begun, so the press closes with an up alone. The second press has moved 40
    // units, past the threshold, and so gets an end after its up.
    events.CancelPress();
    EXPECT_FALSE(events.isPointerDown());
    events.PointerDown({100, 100});
    events.PointerMove({140, 100});
    events.CancelPress();
    events.CancelPress();  // nothing held: nothing heard
    EXPECT_EQ(log_, (std::vector<std::string>{"Button:down", "Button:up", "Button:down", "Button:begin(40,0)",
                                              "Button:drag(40,0)", "Button:up", "Button:end"}));
}

// Throws from its press.
class Faulty final : public Component, public IPointerDownHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("broken"); }
};

TEST_F(EventSystemTest, HandlerExceptionIsLoggedAndInputCarriesOn) {
    // Set up before the click so that it is listening when the handler throws.
    LogCapture capture;
    Canvas& canvas = MakeCanvas("Canvas", 0);
    Probe& panel = MakeProbeBox(canvas, "Panel", {0, 0}, {100, 100});
    // The box covers its parent Panel exactly, so the press lands on it first, and Panel is the
    // next object up that can hear the rest.
    MakeBox(panel, "FaultyBox", {0, 0}, {100, 100}).AddComponent<Faulty>();

    EventSystem::Current().Click({50, 50});
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Faulty.OnPointerDown"));
    // The faulty object takes the press; up and click go on to the panel's handlers.
    EXPECT_EQ(log_, (std::vector<std::string>{"Panel:up", "Panel:click"}));
}

}  // namespace
}  // namespace platform
