#include "garage/TZ_MainMenuHandler.h"
#include "garage/TZ_ShowroomCamera.h"
#include "garage/TZ_VehicleUpgrade_DecalManager.h"
#include "garage/TZ_VehicleUpgrade_NeonManager.h"
#include "garage/TZ_VehicleUpgrade_SirenManager.h"
#include "garage/TZ_VehicleUpgrade_SpoilerManager.h"
#include "garage/TZ_VehicleUpgrade_WheelManager.h"
#include "platform/device/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/WheelCollider.h"
#include "platform/store/PreferenceCodec.h"
#include "platform/vehicle/CarController.h"
#include "race/TZ_GamePlayHandler.h"
#include "race/TZ_PlayerHandler.h"
#include "scenes/MainMenuScene.h"
#include "scenes/RaceScene.h"
#include "scenes/TrafficTemplates.h"
#include "traffic/TZ_TrafficCar.h"

#include "tests/app/WindowTestSupport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace window_test {
namespace {

using platform::Bounds;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;

// The cars close up, at 1280 x 720 and at 640 x 360 (the small screenshots named with their size).
class CarModelFrameTest : public SizedWindowFixture {
  protected:
    // The showroom, today's daily reward already claimed, with the car on display.
    platform::GameObject& OpenShowroom() {
        ClaimTodaysDailyRewardEarlier();
        engine_->Scenes().LoadScene(scenes::kMainMenuScene);
        Frames(5);
        const game::TZ_MainMenuHandler* handler = game::TZ_MainMenuHandler::Instance();
        EXPECT_NE(handler, nullptr);
        if (handler == nullptr || !handler->currentCar) throw std::runtime_error("no car on display");
        return handler->currentCar->gameObject();
    }

    // The showroom camera, still, `distance` from the car, looking from `yaw` and `pitch`.
    void LookAtCar(float yaw, float pitch, float distance) {
        auto* camera = platform::FindObjectOfType<game::TZ_ShowroomCamera>();
        ASSERT_NE(camera, nullptr);
        camera->SetOrbit({yaw, false});
        camera->orbitY = pitch;
        camera->distance = distance;
        Frames(90);  // the camera glides there
    }

    static platform::Vec3 World(const platform::GameObject& object, Vec3 local) {
        return object.transform().TransformPoint(local);
    }
};

// What a player tuned in an earlier session: red paint, the wing, blue neon, white stripes on the hood
// and orange decals on the doors (the wheels are fitted in the showroom, as the shop fits them).
void StoreTuning(const std::string& car) {
    platform::PreferenceStore& store = platform::Preferences();
    platform::PreferenceCodec::SetColor(store, car + "BodyColor", {0.85f, 0.05f, 0.05f, 1.0f});
    store.SetInt(car + "BodyColor_isSet", 1);
    store.SetInt(car + "SelectedSpoiler", 2);
    store.SetInt(car + "SelectedNeon", 2);
    store.SetInt(car + "Decal_Hood", 0);
    store.SetInt(car + "Decal_Left", 1);
    store.SetInt(car + "Decal_Right", 1);
}

template <typename T>
T& PartOf(const platform::GameObject& car) {
    T* found = car.GetComponentInChildren<T>(true);
    if (found == nullptr) throw std::runtime_error("the car lacks a part");
    return *found;
}

const platform::MeshRenderer& RendererOf(const platform::GameObject& car, const std::string& name) {
    for (const platform::MeshRenderer* renderer : car.GetComponentsInChildren<platform::MeshRenderer>(true)) {
        if (renderer->gameObject().name() == name) return *renderer;
    }
    throw std::runtime_error("no renderer " + name);
}

bool Bright(platform::Picture::Pixel pixel) {
    return std::min({pixel.r, pixel.g, pixel.b}) > 190;
}

float Share(const platform::Picture& frame, platform::Rect area, bool (*test)(platform::Picture::Pixel)) {
    int hits = 0;
    int count = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            hits += test(frame.At(x, y)) ? 1 : 0;
            ++count;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(count);
}

TEST_P(CarModelFrameTest, TheShowroomShowsATunedCarCloseUp) {
    StoreTuning(OpenShowroom().name());
    platform::GameObject& car = OpenShowroom();
    LookAtCar(35.0f, 16.0f, 5.0f);
    PartOf<game::TZ_VehicleUpgrade_WheelManager>(car).UpdateWheel(2);  // the racing wheels, gold rims
    Frames(1);
    const platform::Picture tuned = Shot("showroom_tuned_car");
    ExpectBodyPaintOnScreen(tuned, car);

    // Each wheel in view shows the gold of its rims.
    int goldWheels = 0;
    for (const platform::WheelCollider* wheel : car.GetComponentsInChildren<platform::WheelCollider>()) {
        const auto& model =
            *wheel->transform().children().at(0)->gameObject().GetComponent<platform::MeshRenderer>();
        const platform::Color rim = model.sharedMaterials().at(1)->color();
        EXPECT_EQ(model.sharedMaterials().at(1)->name(), "Wheel_Racing_Rim");
        goldWheels += PaintShare(tuned, ScreenBox(model, tuned), rim) > 0.05f ? 1 : 0;
    }
    EXPECT_GE(goldWheels, 2) << "the near wheels' rims";

    // The wing stands above the boot lid, dark against what lies behind it.
    const platform::MeshRenderer& wing = RendererOf(car, "Spoiler_Wing");
    const platform::Rect wingBox = ScreenBox(wing, tuned);
    const Vec2 bootLid = OnScreen(wing.transform().position());
    EXPECT_GT(wingBox.max.y, bootLid.y + 20.0f) << "the wing rises above the boot";
    PartOf<game::TZ_VehicleUpgrade_SpoilerManager>(car).Upgrade(-1);
    const platform::Picture noSpoiler = Shot("showroom_tuned_car_without_spoiler");
    EXPECT_GT(ChangedShare(tuned, noSpoiler, wingBox), 0.2f);
    EXPECT_LT(Mean(tuned, Around(OnScreen(wing.bounds().center + Vec3{0.0f, 0.12f, 0.0f}), 2.0f)).luminance(),
              50.0f)
        << "the wing itself";

    // The blue neon lights the floor beside the car.
    const platform::MeshRenderer& body = BodyOf(car);
    const Vec3 beside = World(car, {-body.localBounds().extents.x - 0.35f, 0.0f, 0.0f});
    const platform::Rect floor = Around(OnScreen({beside.x, 0.0f, beside.z}), 6.0f);
    PartOf<game::TZ_VehicleUpgrade_NeonManager>(car).Upgrade(-1);
    const platform::Picture noNeon = Shot("showroom_tuned_car_without_neon");
    const Rgb glowing = Mean(noSpoiler, floor);
    EXPECT_GT(glowing.b, glowing.r + 40.0f) << "a blue glow";
    EXPECT_GT(glowing.b, Mean(noNeon, floor).b + 40.0f);

    // White stripes run over the hood and roof; the doors carry the orange decal.
    const platform::Rect stripes = ScreenBox(RendererOf(car, "Decal_Hood"), tuned);
    const platform::Rect door = ScreenBox(RendererOf(car, "Decal_Left"), tuned);
    const platform::Color orange = PartOf<game::TZ_VehicleUpgrade_DecalManager>(car).materials.at(1)->color();
    auto& decals = PartOf<game::TZ_VehicleUpgrade_DecalManager>(car);
    for (int slot = 0; slot < 3; ++slot) {
        decals.selectedIndex = slot;
        decals.SetDecalMaterial(-1);
    }
    const platform::Picture noDecals = Shot("showroom_tuned_car_without_decals");
    EXPECT_GT(Share(noNeon, stripes, Bright), 0.025f);
    EXPECT_LT(Share(noDecals, stripes, Bright), 0.005f);
    EXPECT_GT(PaintShare(noNeon, door, orange), 0.1f);
    EXPECT_LT(PaintShare(noDecals, door, orange), 0.02f);
}

// A police siren on the roof glows red and blue on its bar and tints what is near it; a few metres off,
// the daylit floor keeps its grey and the car its paint.
TEST_P(CarModelFrameTest, ASirenGlowsOnItsBarWithoutFloodingTheShowroomWithItsLight) {
    platform::GameObject& car = OpenShowroom();
    LookAtCar(35.0f, 16.0f, 6.0f);
    auto& sirens = PartOf<game::TZ_VehicleUpgrade_SirenManager>(car);
    sirens.Upgrade(0);
    Frames(1);
    const platform::Picture police = Shot("showroom_police_siren");
    sirens.Upgrade(-1);
    Frames(1);
    const platform::Picture plain = Shot("showroom_without_siren");

    const platform::MeshRenderer& bar = RendererOf(car, "Siren_Police");
    const platform::Color red = bar.sharedMaterials().at(1)->color();
    EXPECT_GT(PaintShare(police, ScreenBox(bar, police), red), 0.1f) << "the bar's red lamp";
    ExpectBodyPaintOnScreen(police, car);

    const platform::MeshRenderer& body = BodyOf(car);
    const float half = body.localBounds().extents.x;
    for (const Vec3& local :
         {Vec3{-half - 2.5f, 0.0f, 0.0f}, Vec3{0.0f, 0.0f, body.localBounds().extents.z + 2.5f}}) {
        const Vec3 at = World(car, local);
        const platform::Rect floor = Around(OnScreen({at.x, 0.0f, at.z}), 6.0f);
        const Rgb lit = Mean(police, floor);
        const Rgb grey = Mean(plain, floor);
        EXPECT_LT(std::abs(lit.r - grey.r), 40.0f) << "the floor at " << local.x << ", " << local.z;
        EXPECT_LT(std::abs(lit.b - grey.b), 40.0f) << "the floor at " << local.x << ", " << local.z;
    }
}

// From the side, each near wheel is round: dark rubber all round the lower half of its circle, and the
// corners of the square around it below the axle show the floor.
TEST_P(CarModelFrameTest, WheelsAreRoundFromTheSide) {
    platform::GameObject& car = OpenShowroom();
    LookAtCar(90.0f, 5.0f, 4.5f);
    const platform::Picture side = Shot("showroom_car_side");
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Vec3 eye = camera->transform().position();
    const Vec3 along = car.transform().forward();
    const Vec3 up = math::Up();
    const auto luminance = [&](Vec3 at) { return Mean(side, Around(OnScreen(at), 1.5f)).luminance(); };
    int near = 0;
    for (const platform::WheelCollider* wheel : car.GetComponentsInChildren<platform::WheelCollider>()) {
        const platform::Transform& model = *wheel->transform().children().at(0);
        if (math::Distance(model.position(), eye) > math::Distance(car.transform().position(), eye)) continue;
        ++near;
        // On the tyre's outer face, which the camera sees.
        const Bounds drawn = model.gameObject().GetComponent<platform::MeshRenderer>()->bounds();
        const Vec3 face = model.position() +
                          car.transform().right() * (glm::dot(model.position() - car.transform().position(),
                                                              car.transform().right()) > 0.0f
                                                         ? drawn.extents.x
                                                         : -drawn.extents.x);
        const float r = wheel->radius();
        for (const float degrees : {-90.0f, -45.0f, -135.0f, 0.0f, 180.0f}) {
            const float radians = degrees * math::kDegToRad;
            const Vec3 rubber = face + (along * std::cos(radians) + up * std::sin(radians)) * (r * 0.9f);
            EXPECT_LT(luminance(rubber), 45.0f)
                << wheel->gameObject().name() << " at " << degrees << " degrees";
        }
        for (const float sign : {-1.0f, 1.0f})
            EXPECT_GT(luminance(face + (along * sign - up) * (r * 0.93f)), 60.0f)
                << wheel->gameObject().name();
    }
    EXPECT_EQ(near, 2);
}

// The middle of each lamp of `slot` (0 head, 1 tail) of a car's "Lamps", in the world.
std::vector<Vec3> LampsOf(const platform::GameObject& car, int slot) {
    const platform::MeshRenderer& lamps = RendererOf(car, "Lamps");
    std::vector<Vec3> middles;
    for (const platform::MeshPart& part : lamps.mesh()->parts()) {
        if (part.materialSlot == slot)
            middles.emplace_back(lamps.transform().localToWorldMatrix() * part.placement *
                                 platform::Vec4(0, 0, 0, 1));
    }
    return middles;
}

// How red the lamps show, each seen over a few pixels around its middle (two at 1280 x 720, fewer in
// a smaller picture, where the lamps are smaller).
float LampRed(const platform::Picture& frame, const std::vector<Vec3>& lamps) {
    const float half = 2.0f * static_cast<float>(frame.width) / 1280.0f;
    float red = 0.0f;
    for (const Vec3& lamp : lamps) {
        const platform::Vec3 point = platform::Camera::Main()->WorldToScreenPoint(lamp);
        const Rgb seen = Mean(frame, Around({point.x, point.y}, half));
        red += (seen.r - 0.5f * (seen.g + seen.b)) / static_cast<float>(lamps.size());
    }
    return red;
}

class RaceModelTest : public CarModelFrameTest {
  protected:
    // Opens the race on the autopilot (which keeps to the racing lines and brakes behind traffic).
    void RaceOnAutopilot(const char* scene) {
        game::TZ_GamePlayHandler::OnPlayerSpawned().Subscribe(
            [](game::TZ_PlayerHandler& player) { scenes::EngageAutopilot(player, 160.0f); });
        engine_->Scenes().LoadScene(scene);
        Frames(240);
    }

    static const platform::GameObject& Player() {
        const platform::GameObject* car = platform::GameObject::FindWithTag("Player");
        if (car == nullptr) throw std::runtime_error("no player car");
        return *car;
    }

    // The traffic cars 8 to 45 ahead whose middle is in the picture.
    std::vector<const platform::GameObject*> TrafficInView() const {
        std::vector<const platform::GameObject*> seen;
        const float z = Player().transform().position().z;
        for (const game::TZ_TrafficCar* car : platform::FindObjectsOfType<game::TZ_TrafficCar>()) {
            const Vec3 at = car->transform().position();
            if (at.z < z + 8.0f || at.z > z + 45.0f) continue;
            const Vec3 point = platform::Camera::Main()->WorldToScreenPoint(at);
            if (point.z > 0.0f && point.x > 0.0f && point.x < static_cast<float>(width_) && point.y > 0.0f &&
                point.y < static_cast<float>(height_))
                seen.push_back(&car->gameObject());
        }
        return seen;
    }

    static std::string KindOf(const platform::GameObject& car) {
        for (const char* kind : {scenes::traffic::kSedan, scenes::traffic::kHatchback, scenes::traffic::kVan,
                                 scenes::traffic::kTruck}) {
            if (car.name().rfind(kind, 0) == 0) return kind;
        }
        return car.name();
    }

    // Drives on until cars of at least two kinds are in view; the cars then in view.
    std::vector<const platform::GameObject*> DriveIntoTraffic() {
        for (int chunk = 0; chunk < 240; ++chunk) {
            const auto seen = TrafficInView();
            std::set<std::string> kinds;
            for (const platform::GameObject* car : seen) kinds.insert(KindOf(*car));
            if (kinds.size() >= 2) return seen;
            Frames(15);
        }
        ADD_FAILURE() << "no traffic of two kinds came in view";
        return {};
    }

    // Each car in view shows its own random paint; at least two kinds of them are seen.
    void ExpectTrafficInTheirPaints(const platform::Picture& frame,
                                    const std::vector<const platform::GameObject*>& cars) {
        std::set<std::string> kinds;
        std::set<std::string> paints;
        for (const platform::GameObject* car : cars) {
            const platform::MeshRenderer& body = *car->GetComponent<platform::MeshRenderer>();
            const platform::Color paint = body.sharedMaterials().at(1)->color();
            if (PaintShare(frame, ScreenBox(body, frame), paint) < 0.1f) continue;  // behind another car
            kinds.insert(KindOf(*car));
            paints.insert(std::to_string(paint.r) + std::to_string(paint.g) + std::to_string(paint.b));
        }
        EXPECT_GE(kinds.size(), 2u) << "silhouettes seen in their paint";
        EXPECT_GE(paints.size(), 2u) << "random paints";
    }
};

TEST_P(RaceModelTest, TheDayRaceShowsTrafficOfSeveralSilhouettesInTheirPaints) {
    RaceOnAutopilot(scenes::kDayRaceScene);
    const auto cars = DriveIntoTraffic();
    const platform::Picture frame = Shot("race_day_traffic");
    ExpectTrafficInTheirPaints(frame, cars);
    ExpectBodyPaintOnScreen(frame, Player());
}

TEST_P(RaceModelTest, TheNightRaceShowsTrafficByItsLamps) {
    RaceOnAutopilot(scenes::kNightRaceScene);
    const auto cars = DriveIntoTraffic();
    const platform::Picture frame = Shot("race_night_traffic");
    ExpectTrafficInTheirPaints(frame, cars);
    // The nearest car ahead shows its red tail lamps in the dark.
    const platform::GameObject* nearest = *std::min_element(cars.begin(), cars.end(), [](auto* a, auto* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    EXPECT_GT(LampRed(frame, LampsOf(*nearest, 1)), 40.0f);
}

// The player's tail lamps light up red while the brake is held, and go back when it is let go.
TEST_P(RaceModelTest, BrakeLightsLightWhileBraking) {
    engine_->Scenes().LoadScene(scenes::kDayRaceScene);
    Frames(240);
    platform::Input::PressKey(platform::Key::UpArrow);
    Frames(180);
    platform::Input::ReleaseKey(platform::Key::UpArrow);
    Frames(3);
    const platform::Picture rolling = Shot("race_rolling");
    platform::Input::PressKey(platform::Key::DownArrow);
    Frames(6);
    const platform::Picture braking = Shot("race_braking");
    platform::Input::ReleaseKey(platform::Key::DownArrow);
    Frames(6);
    const platform::Picture released = Shot("race_brake_released");
    const auto tail = LampsOf(Player(), 1);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_GT(LampRed(braking, tail), LampRed(rolling, tail) + 50.0f);
    EXPECT_LT(LampRed(released, tail), LampRed(braking, tail) - 50.0f);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, CarModelFrameTest, test_support::PhoneSizes(), test_support::SizeName);
INSTANTIATE_TEST_SUITE_P(PhoneSizes, RaceModelTest, test_support::PhoneSizes(), test_support::SizeName);

}  // namespace
}  // namespace window_test
