/*
 * Builds small interface scenes on a known screen, runs LayoutAudit over them and compares the
 * faults it reports with those expected. Screen640 sets the screen size and the root canvas and
 * offers helpers that stack up from a bare rectangle to a captioned button. The audit is given
 * only a font and finds the elements in the live scene, so each case needs its own Engine, created
 * before Screen640 and before the case's build function. The first test compares the kinds of
 * fault found, sound layouts included, and the second looks into the message text.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

// Dark enough for white captions to pass the contrast check, so cases about other faults do not
// raise Contrast as well.
constexpr Color kDark{0.1f, 0.1f, 0.15f, 1.0f};
constexpr Color kBlue{0.1f, 0.3f, 0.7f, 1.0f};

// A screen of 1920 x 1080 canvas units on a screen of 640 x 360 pixels, as the game's are.
struct Screen640 {
    // Needs a live Engine, as it creates the canvas object. The scale is 640 / 1920 = 360 / 1080 =
    // one third, so a box of 300 x 60 units takes 100 x 20 pixels.
    Screen640() {
        Screen::Current().SetSize({640.0f, 360.0f});
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        Canvas& root = canvas->AddComponent<Canvas>();
        root.SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
        root.SetReferenceResolution({1920.0f, 1080.0f});
    }
    // Anchors and pivot keep their defaults, which place the middle of the rectangle relative to
    // the middle of its parent. Position {250, -200} with size {400, 100} thus covers x 50 to 450
    // and y -250 to -150.
    GameObject& Rectangle(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetParent(&parent.transform(), false);
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return object;
    }
    GameObject& Surface(GameObject& parent, const char* name, Vec2 position, Vec2 size, Color color) {
        GameObject& object = Rectangle(parent, name, position, size);
        object.AddComponent<Image>().SetColor(color);
        return object;
    }
    Text& Label(GameObject& parent, const char* name, std::string text, Vec2 position, Vec2 size,
                Color color = Color::White()) {
        Text& label = Rectangle(parent, name, position, size).AddComponent<Text>();
        label.SetText(std::move(text));
        label.SetFontSize(40);
        label.SetAlignment(TextAlignment::MiddleCenter);
        label.SetColor(color);
        return label;
    }
    // The name serves as the caption too. The caption is a child object called "Text" that fills
    // the button, which gives paths such as Canvas/Panel/PAINT/Text in fault messages.
    Button& MakeButton(GameObject& parent, const char* name, Vec2 position, Vec2 size, Color color = kBlue,
                       Color caption = Color::White()) {
        GameObject& object = Surface(parent, name, position, size, color);
        Label(object, "Text", name, {}, size, caption);
        return object.AddComponent<Button>();
    }
    GameObject* canvas;
};

TEST(LayoutAuditTest, FindsWhatAPlayerCouldNotReadOrPressAndNothingElse) {
    using Kind = LayoutFault::Kind;
    struct Case {
        const char* name;
        std::function<void(Screen640&)> build;
        // An empty set means the layout must pass with no fault at all.
        std::set<Kind> faults;  // the kinds found, each perhaps more than once
    };
    const Case cases[] = {
        {"a panel with a title and two buttons side by side",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.Label(panel, "Title", "SETTINGS", {0, 250}, {1000, 100});
             // The buttons span x -450 to -50 and 50 to 450, which leaves 100 units between them,
             // and the title sits well above at y 200 to 300.
             s.MakeButton(panel, "OK", {-250, -200}, {400, 100});
             s.MakeButton(panel, "CANCEL", {250, -200}, {400, 100});
         },
         {}},
        {"two buttons on top of each other",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.MakeButton(panel, "PLAY", {0, 0}, {400, 100});
             // SHOP spans x -50 to 350 and y -10 to 90, so it shares 250 x 60 units with PLAY. Two
             // buttons that collide count as Overlap and not also as Covered.
             s.MakeButton(panel, "SHOP", {150, 40}, {400, 100});
         },
         {Kind::Overlap}},
        {"a button over a label of another element",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.Label(panel, "Score", "BEST SCORE", {0, 0}, {500, 100});
             // The button hangs on the canvas, not on the panel, so the audit has to compare
             // elements across branches. The two share y -20 to 50 over the button's full width.
             s.MakeButton(*s.canvas, "TEST DRIVE", {0, 20}, {300, 80});
         },
         {Kind::Overlap}},
        {"a sentence too long for its panel at its smallest size",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {500, 200}, kDark);
             s.Label(panel, "Text", "Watch a video and this car gets nitro for good.", {}, {300, 60});
         },
         {Kind::Overflow}},
        {"white captions on white buttons",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             // The dark panel further down does not help: a caption is judged against the button
             // right behind it.
             s.MakeButton(panel, "PAINT", {0, 0}, {400, 100}, Color::White());
         },
         {Kind::Contrast}},
        {"a label over the 3D view with nothing behind it",
         [](Screen640& s) {
             // The label lies inside the canvas, at x 550 to 850 and y -450 to -350, so OffScreen
             // does not apply. White text with no surface behind it is reported because its
             // background is unknown.
             s.Label(*s.canvas, "Speed", "120", {700, -400}, {300, 100});
         },
         {Kind::Contrast}},
        {"the caption of a button that cannot be pressed, as disabled controls go",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             // The same white on white as in the contrast case above; only the interactable flag
             // differs, and it alone lifts the fault.
             s.MakeButton(panel, "MAXED", {0, 0}, {400, 100}, Color::White()).SetInteractable(false);
         },
         {}},
        {"a label running off its plate onto the 3D view",
         [](Screen640& s) {
             s.Surface(*s.canvas, "Plate", {-100, 0}, {300, 100}, kDark);
             Text& label = s.Label(*s.canvas, "Name", "VOLKAN SPRINT", {0, 0}, {700, 100});
             label.SetAlignment(TextAlignment::MiddleLeft);
             // The label now spans x -450 to 250 and its text starts at the left end. The plate
             // begins at x -250, so the first letters have no surface behind them although later
             // ones may.
             label.GetComponent<RectTransform>()->SetAnchoredPosition({-100, 0});
         },
         {Kind::Contrast}},
        {"a modal popup over a menu: what it covers is out of play",
         [](Screen640& s) {
             GameObject& menu = s.Surface(*s.canvas, "Menu", {}, {1920, 1080}, kDark);
             s.MakeButton(menu, "PLAY", {0, 0}, {400, 100});
             // Added to the canvas after the menu, the backdrop is drawn over it and covers the
             // full 1920 x 1080 units. PLAY and CLOSE overlap in position, yet no fault is
             // expected, since PLAY is out of reach beneath it.
             GameObject& backdrop = s.Surface(*s.canvas, "Backdrop", {}, {1920, 1080}, {0, 0, 0, 0.75f});
             GameObject& popup = s.Surface(backdrop, "Popup", {}, {900, 500}, kDark);
             s.MakeButton(popup, "CLOSE", {0, 20}, {300, 90});
         },
         {}},
        {"a panel that hides half a button",
         [](Screen640& s) {
             s.MakeButton(*s.canvas, "PLAY", {0, 0}, {400, 100});
             // The panel spans x 50 to 450 and hides the right 150 of PLAY's 400 units. It is a
             // plain surface without button or text, and the kind is Covered, not Overlap.
             s.Surface(*s.canvas, "Offer", {250, 0}, {400, 400}, kDark);
         },
         {Kind::Covered}},
        {"a label under a dial that takes no presses",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.Label(panel, "Speed", "120", {0, 0}, {200, 80});
             // The dial is see-through and lets presses pass, but it lies over the whole label and
             // still counts as covering it. Taking no presses is no excuse when it is text that
             // gets hidden.
             s.Surface(panel, "Dial", {0, 0}, {300, 300}, {0.05f, 0.05f, 0.08f, 0.6f})
                 .GetComponent<Image>()
                 ->SetRaycastTarget(false);
         },
         {Kind::Covered}},
        {"a button half off the screen, and a badge slid wholly away",
         [](Screen640& s) {
             // The canvas ends at x -960 and BACK spans -1050 to -750, so 90 units are cut off.
             // BADGE ends at -1250, entirely out of view.
             s.MakeButton(*s.canvas, "BACK", {-900, 0}, {300, 100});
             s.MakeButton(*s.canvas, "BADGE", {-1400, 0}, {300, 100});
         },
         {Kind::OffScreen}},
        {"a faded or inactive element is not drawn",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.MakeButton(panel, "PLAY", {0, 0}, {400, 100});
             s.MakeButton(panel, "HIDDEN", {0, 0}, {400, 100}).gameObject().SetActive(false);
             Button& faded = s.MakeButton(panel, "FADED", {0, 0}, {400, 100});
             // Image and caption are separate graphics with their own alpha, so both go to zero; a
             // caption left visible would collide with PLAY's.
             faded.GetComponent<Image>()->SetAlpha(0.0f);
             faded.GetComponentInChildren<Text>()->SetAlpha(0.0f);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine({});
        // Comes after the Engine, because its constructor already creates objects, and is made
        // anew so that no case sees another's canvas.
        Screen640 screen;
        c.build(screen);
        const std::vector<LayoutFault> faults = LayoutAudit(Font::Bundled()).Check();
        // A set drops repeats, so a case does not depend on how many faults of one kind its layout
        // raises, while an unexpected kind still fails it.
        std::set<Kind> kinds;
        std::string listed;
        for (const LayoutFault& fault : faults) {
            kinds.insert(fault.kind);
            listed += std::string(ToString(fault.kind)) + ": " + fault.message + "\n";
        }
        EXPECT_EQ(kinds, c.faults) << listed;
    }
}

// Each fault names the elements at fault, as a developer finds them in the scene, and says by how much.
TEST(LayoutAuditTest, NamesTheElementsAtFault) {
    struct Case {
        const char* name;
        std::function<void(Screen640&)> build;
        LayoutFault::Kind kind;
        std::vector<std::string> named;  // parts of the message
    };
    const Case cases[] = {
        {"white captions on a white button",
         [](Screen640& s) {
             // Caption and button have the same colour, and equal colours give the lowest possible
             // ratio, printed as "1.00:1".
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.MakeButton(panel, "PAINT", {0, 0}, {400, 100}, Color::White());
         },
         LayoutFault::Kind::Contrast,
         {"'Canvas/Panel/PAINT/Text' \"PAINT\"", "1.00:1"}},
        // 400 x 100 units at a third of a pixel each, 150 x 40 units apart, on a 640 x 360 screen.
        {"a button laid half over another",
         [](Screen640& s) {
             GameObject& panel = s.Surface(*s.canvas, "Panel", {}, {1200, 700}, kDark);
             s.MakeButton(panel, "PLAY", {0, 0}, {400, 100});
             // The shared area is x -50 to 200 and y -10 to 50 in units from the screen's middle,
             // which is pixel (320, 180). A third of each gives 303.3 to 386.7 and 176.7 to 196.7,
             // rounded to (303,177)-(387,197).
             s.MakeButton(panel, "SHOP", {150, 40}, {400, 100});
         },
         LayoutFault::Kind::Overlap,
         {"'Canvas/Panel/PLAY'", "'Canvas/Panel/SHOP'", "share (303,177)-(387,197)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine({});
        Screen640 screen;
        c.build(screen);
        const std::vector<LayoutFault> faults = LayoutAudit(Font::Bundled()).Check();
        std::string listed;
        bool found = false;
        for (const LayoutFault& fault : faults) {
            listed += std::string(ToString(fault.kind)) + ": " + fault.message + "\n";
            // One single fault must have the right kind and contain every listed part; parts
            // spread over several faults do not count. Further faults are allowed here, as the
            // first test checks for those.
            found = found || (fault.kind == c.kind &&
                              std::all_of(c.named.begin(), c.named.end(), [&fault](const std::string& part) {
                                  return fault.message.find(part) != std::string::npos;
                              }));
        }
        EXPECT_TRUE(found) << listed;
    }
}

}  // namespace
}  // namespace platform
