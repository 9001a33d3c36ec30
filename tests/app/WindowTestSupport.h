#pragma once

#include "platform/calendar/DeviceCalendar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Picture.h"
#include "platform/window/SdlWindow.h"
#include "rewards/DailyRewardCarousel.h"
#include "scenes/GameSetup.h"
#include "scenes/RaceScenario.h"

#include "tests/support/PhoneSizes.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace window_test {

// A fresh engine with the game's templates and build list (in-memory store, the source assets) and a
// window on the test's virtual display at a fixed size, silent.
class WindowFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    WindowFixture() = default;
    WindowFixture(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        engine_ = std::make_unique<platform::Engine>(
            platform::Engine::Options{OpenStore(), scenes::ShippedAssetFolder()});
        scenes::SetUpGame(*engine_);
        std::string error;
        window_ = platform::SdlWindow::Open(
            {.width = width_, .height = height_, .vsync = false, .sound = false}, error);
        ASSERT_NE(window_, nullptr) << error;
    }
    void TearDown() override {
        window_.reset();
        engine_.reset();
    }

    void Frames(int count, double delta = 1.0 / 60.0) {
        for (int frame = 0; frame < count; ++frame) {
            window_->ProcessInput();
            engine_->Step(delta);
        }
    }

    // Draws the frame, keeps it as a build artefact and returns it.
    platform::Picture Shoot(const std::string& name) {
        window_->DrawFrame();
        platform::Picture picture = window_->ReadPixels();
        std::filesystem::create_directories(GAME_SCREENSHOT_DIR);
        picture.SavePng(std::filesystem::path(GAME_SCREENSHOT_DIR) / (name + ".png"));
        return picture;
    }

    // Where a world point appears in the picture (pixels from the bottom-left), seen by the main camera.
    static platform::Vec2 OnScreen(platform::Vec3 world) {
        const platform::Camera* camera = platform::Camera::Main();
        EXPECT_NE(camera, nullptr);
        const platform::Vec3 point = camera != nullptr ? camera->WorldToScreenPoint(world) : platform::Vec3{};
        EXPECT_GT(point.z, 0.0f) << "in front of the camera";
        return {point.x, point.y};
    }

    // The engine's store: in memory, unless a test keeps its progress in a file.
    virtual std::unique_ptr<platform::PreferenceStore> OpenStore() { return nullptr; }

    int width_ = kWidth;
    int height_ = kHeight;
    std::unique_ptr<platform::Engine> engine_;
    std::unique_ptr<platform::SdlWindow> window_;
};

// A window at each of the phone sizes (test_support::PhoneSizes); screenshots at sizes other than
// 1280 x 720 are named with their size.
class SizedWindowFixture : public WindowFixture, public ::testing::WithParamInterface<platform::Vec2> {
  protected:
    SizedWindowFixture() : WindowFixture(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}

    platform::Picture Shot(const std::string& name) {
        return Shoot(width_ == 1280 ? name
                                    : name + "_" + std::to_string(width_) + "x" + std::to_string(height_));
    }
};

// Today's daily reward was claimed an hour ago, so its popup stays closed over the main menu.
inline void ClaimTodaysDailyRewardEarlier() {
    platform::DeviceCalendar::Clock().SetUtcNow(*platform::DateTime::FromParts(2026, 12, 26, 12, 0, 0));
    platform::Preferences().SetString(game::DailyRewardCarousel::kTimeKey,
                                      platform::DeviceCalendar::CurrentCulture().FormatDateTime(
                                          platform::DeviceCalendar::Clock().Now().AddHours(-1)));
    platform::Preferences().SetInt(game::DailyRewardCarousel::kOpenedKey, 1);
}

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

inline Rgb Mean(const platform::Picture& picture, platform::Rect area) {
    Rgb sum;
    int count = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            const platform::Picture::Pixel pixel = picture.At(x, y);
            sum.r += pixel.r;
            sum.g += pixel.g;
            sum.b += pixel.b;
            ++count;
        }
    }
    if (count == 0) return {};
    const auto n = static_cast<float>(count);
    return {sum.r / n, sum.g / n, sum.b / n};
}

inline Rgb Mean(const platform::Picture& picture) {
    return Mean(picture,
                {{0.0f, 0.0f}, {static_cast<float>(picture.width), static_cast<float>(picture.height)}});
}

// A square of `half` pixels around a point.
inline platform::Rect Around(platform::Vec2 point, float half) {
    return {point - platform::Vec2(half), point + platform::Vec2(half)};
}

// The screen box around a renderer's drawn shapes, as the main camera sees them (pixels from the
// bottom-left, clamped to the picture).
inline platform::Rect ScreenBox(const platform::MeshRenderer& renderer, const platform::Picture& picture) {
    const platform::Camera* camera = platform::Camera::Main();
    EXPECT_NE(camera, nullptr);
    if (camera == nullptr) return {};
    const platform::Bounds box = renderer.localBounds();
    const platform::Mat4 world = renderer.transform().localToWorldMatrix();
    platform::Rect area{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int corner = 0; corner < 8; ++corner) {
        const platform::Vec3 local =
            box.center + box.extents * platform::Vec3{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                      corner & 4 ? 1.0f : -1.0f};
        const platform::Vec3 point =
            camera->WorldToScreenPoint(platform::Vec3(world * platform::Vec4(local, 1.0f)));
        EXPECT_GT(point.z, 0.0f) << "in front of the camera";
        area.min = glm::min(area.min, platform::Vec2(point));
        area.max = glm::max(area.max, platform::Vec2(point));
    }
    const platform::Vec2 size{static_cast<float>(picture.width), static_cast<float>(picture.height)};
    return {glm::clamp(area.min, platform::Vec2(0.0f), size),
            glm::clamp(area.max, platform::Vec2(0.0f), size)};
}

// The share of pixels in `area` that show `paint`'s hue (their share of each channel within 0.08 of
// the paint's, whatever the light), dark pixels left out.
inline float PaintShare(const platform::Picture& frame, platform::Rect area, platform::Color paint) {
    const float paintSum = paint.r + paint.g + paint.b;
    int painted = 0;
    int count = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            const platform::Picture::Pixel pixel = frame.At(x, y);
            ++count;
            const float sum = static_cast<float>(pixel.r + pixel.g + pixel.b);
            if (sum < 30.0f) continue;
            painted += std::abs(pixel.r / sum - paint.r / paintSum) < 0.08f &&
                               std::abs(pixel.g / sum - paint.g / paintSum) < 0.08f &&
                               std::abs(pixel.b / sum - paint.b / paintSum) < 0.08f
                           ? 1
                           : 0;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(painted) / static_cast<float>(count);
}

inline const platform::MeshRenderer& BodyOf(const platform::GameObject& car) {
    const platform::Transform* bodyPart = car.transform().Find("Body");
    EXPECT_NE(bodyPart, nullptr);
    if (bodyPart == nullptr) throw std::runtime_error("no body on " + car.name());
    return *bodyPart->gameObject().GetComponent<platform::MeshRenderer>();
}

// The car's body shows in its paint (slot 1) across a good share of the box it covers on screen.
inline void ExpectBodyPaintOnScreen(const platform::Picture& frame, const platform::GameObject& car) {
    const platform::MeshRenderer& body = BodyOf(car);
    const platform::Color paint = body.sharedMaterials().at(1)->color();
    const platform::Rect box = ScreenBox(body, frame);
    EXPECT_GT(box.size().x, 20.0f) << "the car is in the picture";
    EXPECT_GT(PaintShare(frame, box, paint), 0.25f) << "the paint is seen on the body";
}

// How far the text drawn inside `area` stands out from what it is drawn on: the contrast ratio (1 to
// 21) between the area's commonest colour and the pixel that differs most from it in luminance.
inline float InkContrast(const platform::Picture& picture, platform::Rect area) {
    const auto luminance = [](const platform::Picture::Pixel& pixel) {
        const auto linear = [](int channel) {
            const float c = static_cast<float>(channel) / 255.0f;
            return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(pixel.r) + 0.7152f * linear(pixel.g) + 0.0722f * linear(pixel.b);
    };
    std::vector<float> values;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y)
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x)
            values.push_back(luminance(picture.At(x, y)));
    if (values.empty()) return 1.0f;
    std::sort(values.begin(), values.end());
    // The background covers most of a label's block; its median is the background's luminance.
    const float background = values[values.size() / 2];
    const float ink = std::abs(values.front() - background) > std::abs(values.back() - background)
                          ? values.front()
                          : values.back();
    return (std::max(ink, background) + 0.05f) / (std::min(ink, background) + 0.05f);
}

// The share of pixels inside `area` that differ by more than `threshold` in some channel.
inline float ChangedShare(const platform::Picture& a, const platform::Picture& b, platform::Rect area,
                          int threshold = 40) {
    int changed = 0;
    int count = 0;
    for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y) {
        for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
            const auto p = a.At(x, y);
            const auto q = b.At(x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            changed += d > threshold ? 1 : 0;
            ++count;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(count);
}

// The region of a picture that changes between two shots lies inside `area`: much changes inside,
// nothing outside it.
inline void ExpectChangeOnlyInside(const platform::Picture& with, const platform::Picture& without,
                                   platform::Rect area, float shareInside, int threshold = 40) {
    EXPECT_GT(ChangedShare(with, without, area, threshold), shareInside);
    const float width = static_cast<float>(with.width);
    const float height = static_cast<float>(with.height);
    const platform::Rect around[] = {
        {{0.0f, 0.0f}, {width, std::max(area.min.y - 2.0f, 0.0f)}},
        {{0.0f, std::min(area.max.y + 2.0f, height)}, {width, height}},
        {{0.0f, area.min.y}, {std::max(area.min.x - 2.0f, 0.0f), area.max.y}},
        {{std::min(area.max.x + 2.0f, width), area.min.y}, {width, area.max.y}},
    };
    for (const platform::Rect& outside : around) EXPECT_EQ(ChangedShare(with, without, outside, 8), 0.0f);
}

}  // namespace window_test
