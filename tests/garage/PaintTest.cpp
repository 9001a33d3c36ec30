/*
 * Puts a car on display and compares two views of its paint and body material: the values in the
 * preference store and the materials on the body renderer. A typical test builds a model, displays
 * a copy with Place(), acts through one of the copy's components, and may call Redisplay() to see
 * what comes back from the store. Store keys start with the copy's name, "Car(Clone)", so a stored
 * value has to be in place before the car is displayed. The paint tests and the material-swap
 * tests use separate models, since each needs its own renderer slots.
 */
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Material.h"
#include "garage/TZ_VehicleUpgrade_Paint.h"
#include "garage/TZ_VehicleUpgrade_PaintManager.h"
#include "platform/store/PreferenceCodec.h"

#include "GarageTestSupport.h"

#include <algorithm>
#include <memory>

namespace game {
namespace garage_testing {
namespace {

using platform::Color;

// A car whose body renderer has a glass slot (0) and the painted slot (1) of the given shader; the
// paint manager sits on "Paints" with one paint component on "Paint_1".
class PaintTest : public GarageTest {
  protected:
    // The slot argument is the index the paint component writes to, while the renderer keeps two
    // materials whatever is passed. Slot 1 hits the paint material and slot 5 misses the list. The
    // materials are created anew for each model, so no test inherits another's colour.
    platform::GameObject& Model(const char* shader = "Lit", int slot = 1, bool manual = false) {
        return CarModel("Car", [=](platform::GameObject& root) {
            root.AddComponent<TZ_ModApplier>();
            platform::MeshRenderer& body = Child(root, "Body").AddComponent<platform::MeshRenderer>();
            body.SetSharedMaterials({std::make_shared<platform::Material>("Glass", "Unlit"),
                                     std::make_shared<platform::Material>("CarPaint", shader)});
            platform::GameObject& paints = Child(root, "Paints");
            paints.AddComponent<TZ_VehicleUpgrade_PaintManager>();
            TZ_VehicleUpgrade_Paint& paint = Child(paints, "Paint_1").AddComponent<TZ_VehicleUpgrade_Paint>();
            paint.bodyRenderer = body;
            paint.index = slot;
            paint.useManualColor = manual;
            paint.color = {0.2f, 0.4f, 0.6f, 1.0f};
        });
    }

    static platform::MeshRenderer& Body(const platform::GameObject& car) {
        return On<platform::MeshRenderer>(car, "Body");
    }
    // Reads slot 1 even when the model was built with another slot, which lets a test see that the
    // paint material was left alone.
    static Color Shown(const platform::GameObject& car, const char* property = "_BaseColor") {
        return Body(car).sharedMaterials().at(1)->GetColor(property);
    }
    // A missing colour comes back as clear, with alpha 0, so it cannot pass for the opaque colours
    // the tests expect.
    Color Stored() {
        return platform::PreferenceCodec::GetColor(store(), "Car(Clone)BodyColor", Color::Clear());
    }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

// Alpha is scaled with the other channels, so opaque red at 0.7 is (0.7, 0, 0, 0.7).
Color Times(Color c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}

TEST_F(PaintTest, ANewCarGetsADefaultColourStoredAtOnceAndKeepsIt) {
    platform::GameObject& car = Place(Model());
    const auto& defaults = TZ_VehicleUpgrade_Paint::kDefaultColors;
    const Color stored = Stored();
    // Which default the car receives is not fixed here, so the test accepts any entry of the list
    // and uses the stored one as its reference from then on.
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), stored), defaults.end());
    EXPECT_EQ(store().GetInt("Car(Clone)BodyColor_isSet"), 1);
    EXPECT_FALSE(store().HasPendingChanges()) << "the first colour is saved at once";
    ExpectColor(Shown(car), Times(stored, 0.7f));

    Redisplay(car);
    // The store keeps the unscaled colour and only the display is dimmed. Were the dimmed colour
    // written back, a second display would show 0.7 * 0.7 = 0.49 of it.
    ExpectColor(Stored(), stored);
    ExpectColor(Shown(car), Times(stored, 0.7f));
}

TEST_F(PaintTest, TheShopPaintStoresMarksBoughtAndSaves) {
    platform::GameObject& car = Place(Model());
    car.GetComponentInChildren<TZ_VehicleUpgrade_PaintManager>()->Paint({1.0f, 0.0f, 0.0f, 1.0f});
    ExpectColor(Stored(), {1.0f, 0.0f, 0.0f, 1.0f});
    // The bought mark joins the car's name, "BodyColor" and the colour's text, so it belongs to
    // one colour on one car. A change in the text format would lose marks already stored.
    EXPECT_EQ(store().GetInt("Car(Clone)BodyColorRGBA(1.000, 0.000, 0.000, 1.000)"), 1);
    EXPECT_FALSE(store().HasPendingChanges());
    // Painting from the shop shows the colour at 0.75, while displaying the car again shows it at
    // 0.7. Both start from the stored full red, so the factors do not multiply.
    ExpectColor(Shown(car), {0.75f, 0.0f, 0.0f, 0.75f});
    Redisplay(car);
    ExpectColor(Shown(car), {0.7f, 0.0f, 0.0f, 0.7f});
}

TEST_F(PaintTest, TheColourTextHasThreeInvariantDecimals) {
    EXPECT_EQ(TZ_VehicleUpgrade_Paint::ColorText(TZ_VehicleUpgrade_Paint::kDefaultColors[0]),
              "RGBA(0.850, 0.050, 0.050, 1.000)");
    // The text is rounded, not cut: 0.0005 becomes 0.001, and 0.12345 becomes 0.123.
    EXPECT_EQ(TZ_VehicleUpgrade_Paint::ColorText({0.12345f, 0.0005f, 1.0f, 0.5f}),
              "RGBA(0.123, 0.001, 1.000, 0.500)");
}

TEST_F(PaintTest, OnlyTheColourPropertiesTheShaderHasArePainted) {
    struct Case {
        const char* shader;
        const char* property;
        bool painted;
    };
    const Case cases[] = {
        {"Lit", "_BaseColor", true}, {"Paint", "_DiffuseColor", true}, {"Legacy/Diffuse", "_Color", false}};
    for (const Case& c : cases) {
        // The cars of successive passes share one name and so the same keys; clearing the store
        // keeps one pass's colour out of the next.
        store().DeleteAll();
        platform::GameObject& car = Place(Model(c.shader));
        // ApplyColor shows the colour at full strength, so the comparison below is with plain
        // green and not with a dimmed one.
        car.GetComponentInChildren<TZ_VehicleUpgrade_Paint>()->ApplyColor({0.0f, 1.0f, 0.0f, 1.0f});
        const Color shown = Shown(car, c.property);
        EXPECT_EQ(shown == Color({0.0f, 1.0f, 0.0f, 1.0f}), c.painted) << c.shader;
        platform::Destroy(car);
        Step();
    }
}

TEST_F(PaintTest, CarsOfOneModelDoNotShareTheirPaint) {
    platform::GameObject& model = Model();
    platform::GameObject& first = Place(model);
    platform::GameObject& second = Place(model);
    // Copies of one model get the same name, and with it the same store keys. Renaming the second
    // separates them before it is painted.
    second.SetName("Other");
    second.GetComponentInChildren<TZ_VehicleUpgrade_Paint>()->ApplyColor({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_NE(Shown(first), Shown(second));
    EXPECT_EQ(Body(model).sharedMaterials().at(1)->GetColor("_BaseColor"), Color::White())
        << "the model's material stays as authored";
}

TEST_F(PaintTest, ASlotOutsideTheMaterialListStillStoresTheColour) {
    platform::GameObject& car = Place(Model("Lit", 5));
    // Index 5 is past the two materials, so nothing is painted, yet the colour must still reach
    // the store.
    car.GetComponentInChildren<TZ_VehicleUpgrade_Paint>()->UpdatePaint({0.0f, 1.0f, 0.0f, 1.0f});
    ExpectColor(Stored(), {0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(Shown(car), Color::White());
}

TEST_F(PaintTest, AManualColourReplacesTheBoughtOneAtTheNextEnable) {
    platform::GameObject& car = Place(Model("Lit", 1, true));
    // The purchase stores red first, so the manual colour found after the redisplay can only have
    // come from overwriting it.
    car.GetComponentInChildren<TZ_VehicleUpgrade_PaintManager>()->Paint({1.0f, 0.0f, 0.0f, 1.0f});
    Redisplay(car);
    ExpectColor(Stored(), {0.2f, 0.4f, 0.6f, 1.0f});
    ExpectColor(Shown(car), Times({0.2f, 0.4f, 0.6f, 1.0f}, 0.7f));
}

TEST_F(PaintTest, ABrokenStoredColourReadsAsClear) {
    // The flag says that a colour was already chosen, so the car reads the stored text instead of
    // picking a default.
    store().SetInt("Car(Clone)BodyColor_isSet", 1);
    store().SetString("Car(Clone)BodyColor", "AAAA");  // Base64 of three zero bytes: no four floats
    platform::GameObject& car = Place(Model());
    // Clear has zero in each channel, so the dimming on display leaves it unchanged.
    EXPECT_EQ(Shown(car), Color::Clear());
}

// The body-material swap, on a body renderer with one slot.
class MaterialTest : public GarageTest {
  protected:
    // The list holds two materials, so 0 and 1 are the valid choices, and "Stock" is what the body
    // wears until one of them is applied.
    platform::GameObject& Model() {
        return CarModel("Car", [](platform::GameObject& root) {
            platform::MeshRenderer& body = Child(root, "Body").AddComponent<platform::MeshRenderer>();
            body.SetSharedMaterial(std::make_shared<platform::Material>("Stock", "Lit"));
            auto& swap = Child(root, "Materials").AddComponent<TZ_VehicleUpgrade_Material>();
            swap.bodyRenderer = body;
            swap.materials = {std::make_shared<platform::Material>("Matte", "Lit"),
                              std::make_shared<platform::Material>("Chrome", "Lit")};
        });
    }
    static const platform::Material& Worn(const platform::GameObject& car) {
        return *On<platform::MeshRenderer>(car, "Body").sharedMaterial();
    }
};

TEST_F(MaterialTest, TheStoredMaterialIsWornAsTheCarsOwnCopy) {
    struct Case {
        int stored;
        const char* worn;
        std::size_t warnings;
    };
    // A value outside the list is told once a session, however often the car is shown.
    const Case cases[] = {
        {-1, "Stock", 0}, {1, "Chrome", 0}, {2, "Stock", 1}, {-5, "Stock", 1}, {2, "Stock", 0}};
    platform::GameObject& model = Model();
    for (const Case& c : cases) {
        // Emptying the log makes the count below belong to this case alone.
        log.Clear();
        store().SetInt("Car(Clone)BodyMaterial", c.stored);
        platform::GameObject& car = Place(model);
        EXPECT_EQ(Worn(car).name(), c.worn) << c.stored;
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), c.warnings) << c.stored;
        platform::Destroy(car);
        Step();
    }
    platform::GameObject& car = Place(model);
    const auto& list = model.GetComponentInChildren<TZ_VehicleUpgrade_Material>()->materials;
    EXPECT_NE(&Worn(car), list[1].get()) << "painting the car must not repaint the list's material";
}

TEST_F(MaterialTest, UpdatePaintSwapsAndStores) {
    platform::GameObject& car = Place(Model());
    car.GetComponentInChildren<TZ_VehicleUpgrade_Material>()->UpdatePaint(0);
    EXPECT_EQ(Worn(car).name(), "Matte");
    // The fallback of -1 tells a missing key from the stored index 0.
    EXPECT_EQ(store().GetInt("Car(Clone)BodyMaterial", -1), 0);
}

}  // namespace
}  // namespace garage_testing
}  // namespace game
