/*
 * Checks how a car's spoilers, neons, sirens and decals are chosen, shown and remembered. Each
 * test places a copy of one model car; its managers read the chosen index from preference keys
 * that begin with the copy's name, "Car(Clone)", and activate the matching part. Upgrade calls
 * change both the display and the store, while displaying the car again only reads the store. An
 * index of -1 means none, and indexes outside a list are treated the same way with a warning.
 */
#include "garage/TZ_ModApplier.h"
#include "garage/TZ_VehicleUpgrade_Decal.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "platform/store/PreferenceCodec.h"

#include "GarageTestSupport.h"

#include <memory>
#include <vector>

namespace game {
namespace garage_testing {
namespace {

// A car with three spoilers, six neons, two sirens and two decal slots ("Hood", "Door") choosing among
// three decal materials.
class BodyPartsTest : public GarageTest {
  protected:
    BodyPartsTest() {
        model_ = &CarModel("Car", [](platform::GameObject& root) {
            root.AddComponent<TZ_ModApplier>();
            AddParts<TZ_VehicleUpgrade_SpoilerManager, TZ_VehicleUpgrade_Spoiler>(root, "Spoiler", 3);
            AddParts<TZ_VehicleUpgrade_NeonManager, TZ_VehicleUpgrade_Neon>(root, "Neon", 6);
            AddParts<TZ_VehicleUpgrade_SirenManager, TZ_VehicleUpgrade_Siren>(root, "Siren", 2);
            platform::GameObject& decals = Child(root, "Decals");
            auto& manager = decals.AddComponent<TZ_VehicleUpgrade_DecalManager>();
            // The order here sets the decal index: 0 is Decal_A and 2 is Decal_C.
            for (const char* name : {"Decal_A", "Decal_B", "Decal_C"}) {
                manager.materials.push_back(std::make_shared<platform::Material>(name, "Unlit"));
            }
            // Worn by a slot whose index is -1 or out of range, so an empty slot still has a
            // material to name.
            manager.nullMaterial = std::make_shared<platform::Material>("NoDecal", "Unlit");
            // Hood is slot 0 and Door slot 1. The object names matter as well, because each slot
            // stores its choice under the car's name followed by its own.
            for (const char* slot : {"Hood", "Door"}) {
                platform::GameObject& object = Child(decals, slot);
                object.AddComponent<TZ_VehicleUpgrade_Decal>();
                object.AddComponent<platform::MeshRenderer>();
            }
        });
    }

    // Builds one holder carrying the manager, with the parts as its children, named by kind and
    // index such as "Spoiler_2". The tests look parts up by these names, and the manager's list
    // follows the same order.
    template <typename Manager, typename Part>
    static void AddParts(platform::GameObject& root, const std::string& kind, int count) {
        platform::GameObject& holder = Child(root, kind + "s");
        holder.AddComponent<Manager>();
        for (int index = 0; index < count; ++index) {
            platform::GameObject& part = Child(holder, kind + "_" + std::to_string(index));
            part.AddComponent<Part>();
            // Each part gets a material of its own, so painting one spoiler cannot change the
            // colour read from another.
            part.AddComponent<platform::MeshRenderer>().SetSharedMaterial(
                std::make_shared<platform::Material>(kind, "Lit"));
        }
    }

    platform::GameObject& PlaceCar() { return Place(*model_); }

    // Which parts of a manager show, in list order.
    template <typename Manager>
    static std::vector<bool> Shown(const platform::GameObject& car) {
        std::vector<bool> shown;
        for (const auto& part : car.GetComponentInChildren<Manager>()->parts()) {
            shown.push_back(part->gameObject().activeSelf());
        }
        return shown;
    }

    static std::string Decal(const platform::GameObject& car, const char* slot) {
        return On<platform::MeshRenderer>(car, slot).sharedMaterial()->name();
    }

    platform::GameObject* model_ = nullptr;
};

TEST_F(BodyPartsTest, CreationHidesEveryPartAndEachEnableShowsTheStoredOne) {
    // Stored before the car is placed, because placing it is what makes the managers read their
    // keys.
    store().SetInt("Car(Clone)SelectedSpoiler", 2);
    // Zero is a real choice, the first siren, and must not be confused with a missing key, which
    // shows nothing.
    store().SetInt("Car(Clone)SelectedSiren", 0);
    platform::GameObject& car = PlaceCar();
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SpoilerManager>(car), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SirenManager>(car), (std::vector<bool>{true, false}));
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_NeonManager>(car), std::vector<bool>(6, false)) << "none stored";

    store().SetInt("Car(Clone)SelectedSpoiler", 0);
    // A changed key has no effect on a car already on display until it is shown again.
    Redisplay(car);
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SpoilerManager>(car), (std::vector<bool>{true, false, false}));
}

TEST_F(BodyPartsTest, AnUpgradeShowsOnePartAloneAndStoresIt) {
    platform::GameObject& car = PlaceCar();
    auto& spoilers = *car.GetComponentInChildren<TZ_VehicleUpgrade_SpoilerManager>();
    // Shows another spoiler first, so the next call has something to hide as well as something to
    // show.
    spoilers.Upgrade(1);
    spoilers.Upgrade(0);
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SpoilerManager>(car), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(store().GetInt("Car(Clone)SelectedSpoiler"), 0);

    auto& sirens = *car.GetComponentInChildren<TZ_VehicleUpgrade_SirenManager>();
    sirens.Upgrade(1);
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SirenManager>(car), (std::vector<bool>{false, true}));
    sirens.Upgrade(-1);
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SirenManager>(car), (std::vector<bool>{false, false}));
    // The fallback of 7 tells a stored -1 from a key that was never written.
    EXPECT_EQ(store().GetInt("Car(Clone)SelectedSiren", 7), -1);
}

// Choosing a neon writes two things: the selected index and a flag for that colour. Choosing none
// writes the index alone.
TEST_F(BodyPartsTest, NeonChoicesMarkTheirColourBought) {
    struct Case {
        int index;
        const char* boughtKey;  // null: no flag
    };
    const Case cases[] = {{0, "Car(Clone)Neon_Red"},
                          {1, "Car(Clone)Neon_Green"},
                          {2, "Car(Clone)Neon_Blue"},
                          {3, "Car(Clone)Neon_Yellow"},
                          {4, "Car(Clone)Neon_Orange"},
                          {5, "Car(Clone)Neon_White"},
                          {-1, nullptr}};
    platform::GameObject& car = PlaceCar();
    auto& neons = *car.GetComponentInChildren<TZ_VehicleUpgrade_NeonManager>();
    for (const Case& c : cases) {
        // Clears the flags of earlier passes, which would otherwise be counted with this one's.
        store().DeleteAll();
        neons.Upgrade(c.index);
        EXPECT_EQ(store().GetInt("Car(Clone)SelectedNeon", 9), c.index);
        // Each HasKey adds 0 or 1, so the sum shows that no second colour was marked along with
        // the expected one.
        const int flags = store().HasKey("Car(Clone)Neon_Red") + store().HasKey("Car(Clone)Neon_Green") +
                          store().HasKey("Car(Clone)Neon_Blue") + store().HasKey("Car(Clone)Neon_Yellow") +
                          store().HasKey("Car(Clone)Neon_Orange") + store().HasKey("Car(Clone)Neon_White");
        EXPECT_EQ(flags, c.boughtKey ? 1 : 0) << c.index;
        if (c.boughtKey) {
            EXPECT_EQ(store().GetInt(c.boughtKey), 1) << c.index;
        }
    }
}

TEST_F(BodyPartsTest, IndexesOutsideTheListCountAsNoneWithOneWarning) {
    // Three spoilers allow indexes 0 to 2, so 3 is just past the end; -7 below tests the other
    // side. Each bad key gives one warning, two in all.
    store().SetInt("Car(Clone)SelectedSpoiler", 3);  // the car had four spoilers before an update
    store().SetInt("Car(Clone)SelectedNeon", -7);
    platform::GameObject& car = PlaceCar();
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_SpoilerManager>(car), std::vector<bool>(3, false));
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_NeonManager>(car), std::vector<bool>(6, false));
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
    // Loading a bad index treats it as none in memory only and leaves the store as it was. An
    // Upgrade call with a bad index, further down, stores -1 instead.
    EXPECT_EQ(store().GetInt("Car(Clone)SelectedSpoiler"), 3) << "the stored choice is kept";
    EXPECT_EQ(car.GetComponentInChildren<TZ_VehicleUpgrade_SpoilerManager>()->selectedIndex(), -1);

    log.Clear();
    auto& neons = *car.GetComponentInChildren<TZ_VehicleUpgrade_NeonManager>();
    // A valid choice comes first, so the bad one has to hide a neon and replace a stored 1. It
    // adds no warning of its own.
    neons.Upgrade(1);
    neons.Upgrade(6);
    EXPECT_EQ(Shown<TZ_VehicleUpgrade_NeonManager>(car), std::vector<bool>(6, false));
    EXPECT_EQ(store().GetInt("Car(Clone)SelectedNeon"), -1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
}

TEST_F(BodyPartsTest, OnlySpoilersWithAPaintSlotArePainted) {
    platform::GameObject& car = PlaceCar();
    auto& spoilers = *car.GetComponentInChildren<TZ_VehicleUpgrade_SpoilerManager>();
    // A spoiler is painted only if it has both a renderer and a material index of 0 or more. This
    // one gets both; Spoiler_2 gets the renderer but keeps its index of -1.
    auto& painted = On<TZ_VehicleUpgrade_Spoiler>(car, "Spoiler_1");
    painted.bodyRenderer = painted.gameObject().GetComponent<platform::MeshRenderer>();
    painted.index = 0;
    On<TZ_VehicleUpgrade_Spoiler>(car, "Spoiler_2").bodyRenderer =
        On<platform::MeshRenderer>(car, "Spoiler_2");  // index -1: never painted

    // Removed first, so the colour read back at the end can only have been written by Paint.
    store().DeleteKey("Car(Clone)BodyColor");
    spoilers.Paint({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(On<platform::MeshRenderer>(car, "Spoiler_1").sharedMaterial()->color(),
              platform::Color({0.0f, 0.0f, 1.0f, 1.0f}));
    // White is the colour the material started with, so the paint call passed this spoiler by.
    EXPECT_EQ(On<platform::MeshRenderer>(car, "Spoiler_2").sharedMaterial()->color(),
              platform::Color::White());
    EXPECT_EQ(platform::PreferenceCodec::GetColor(store(), "Car(Clone)BodyColor", {}),
              platform::Color({0.0f, 0.0f, 1.0f, 1.0f}));

    store().DeleteKey("Car(Clone)BodyColor");
    // Called on the part directly, not through the manager, UpdatePaint must leave the car's
    // stored body colour alone.
    On<TZ_VehicleUpgrade_Spoiler>(car, "Spoiler_2").UpdatePaint({1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_FALSE(store().HasKey("Car(Clone)BodyColor"));
}

TEST_F(BodyPartsTest, EachDecalSlotShowsOneMaterialUnderItsOwnKey) {
    // Only one slot has a stored choice, so the other must fall back to the empty material and not
    // take its neighbour's.
    store().SetInt("Car(Clone)Door", 2);
    platform::GameObject& car = PlaceCar();
    EXPECT_EQ(Decal(car, "Hood"), "NoDecal");
    EXPECT_EQ(Decal(car, "Door"), "Decal_C");

    auto& decals = *car.GetComponentInChildren<TZ_VehicleUpgrade_DecalManager>();
    // Two numbers steer a decal change: selectedIndex picks the slot, and the argument of
    // SetDecalMaterial picks the material. The slot has to be set first.
    decals.selectedIndex = 0;
    decals.SetDecalMaterial(0);
    decals.SetDecalMaterial(1);
    EXPECT_EQ(Decal(car, "Hood"), "Decal_B");
    EXPECT_EQ(store().GetInt("Car(Clone)Hood"), 1);

    decals.selectedIndex = 1;
    decals.SetDecalMaterial(-1);
    EXPECT_EQ(Decal(car, "Door"), "NoDecal");
    EXPECT_EQ(store().GetInt("Car(Clone)Door", 5), -1);
    EXPECT_EQ(store().GetInt("Car(Clone)Hood"), 1) << "the other slot keeps its decal";

    // Clears what is shown but not what is stored, which is why displaying the car again brings
    // Decal_B back.
    decals.DisableAll();
    EXPECT_EQ(Decal(car, "Hood"), "NoDecal");
    EXPECT_EQ(store().GetInt("Car(Clone)Hood"), 1) << "emptied without storing";
    Redisplay(car);
    EXPECT_EQ(Decal(car, "Hood"), "Decal_B");
}

TEST_F(BodyPartsTest, DecalIndexesOutsideTheirListsCountAsNone) {
    store().SetInt("Car(Clone)Hood", 3);
    platform::GameObject& car = PlaceCar();
    EXPECT_EQ(Decal(car, "Hood"), "NoDecal");
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_EQ(store().GetInt("Car(Clone)Hood"), 3);
    // The slot remembers none, although the store still holds 3.
    EXPECT_EQ(On<TZ_VehicleUpgrade_Decal>(car, "Hood").lastSelected, -1);

    log.Clear();
    auto& decals = *car.GetComponentInChildren<TZ_VehicleUpgrade_DecalManager>();
    decals.selectedIndex = 1;
    decals.SetDecalMaterial(0);
    // There are three materials, so 9 is outside the list. The Decal_A just applied has to go, and
    // -1 is stored.
    decals.SetDecalMaterial(9);
    EXPECT_EQ(Decal(car, "Door"), "NoDecal");
    EXPECT_EQ(store().GetInt("Car(Clone)Door", 5), -1);

    // Here the slot is wrong and not the material. The call adds a second warning, and both slots
    // stay as they were.
    decals.selectedIndex = 2;  // no third slot
    decals.SetDecalMaterial(0);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
    EXPECT_EQ(Decal(car, "Hood"), "NoDecal");
    EXPECT_EQ(Decal(car, "Door"), "NoDecal");
}

}  // namespace
}  // namespace garage_testing
}  // namespace game
