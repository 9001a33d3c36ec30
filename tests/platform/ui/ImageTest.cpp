/*
 * Checks two separate behaviours of Image: the search for the closest image starting at an object
 * and going up its parents, and the limits on the fill amount. The search is tried from three
 * labels in one small hierarchy, with an image above, on the same object and nowhere.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

TEST(ImageTest, NearestImageAtOrAboveALabel) {
    Engine engine({});
    // Badge (image) > Holder (inactive, no image) > Combo (label); Timer (label and image) beside it.
    GameObject& badge = GameObject::Create("ComboBadge");
    Image& badgeImage = badge.AddComponent<Image>();
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetParent(&badge.transform());
    // Inactive on purpose: the search from Combo has to pass through this object and still reach
    // the badge.
    holder.SetActive(false);
    GameObject& combo = GameObject::Create("Combo");
    combo.transform().SetParent(&holder.transform());
    Text& comboLabel = combo.AddComponent<Text>();
    GameObject& timer = GameObject::Create("TimeLeft");
    timer.transform().SetParent(&badge.transform());
    Text& timerLabel = timer.AddComponent<Text>();
    Image& timerImage = timer.AddComponent<Image>();
    GameObject& loose = GameObject::Create("Loose");
    Text& looseLabel = loose.AddComponent<Text>();

    EXPECT_EQ(Image::NearestAtOrAbove(comboLabel.gameObject()), &badgeImage);
    // The badge above has an image too, but the one on the starting object is nearer and wins.
    EXPECT_EQ(Image::NearestAtOrAbove(timerLabel.gameObject()), &timerImage);
    EXPECT_EQ(Image::NearestAtOrAbove(looseLabel.gameObject()), nullptr);
}

TEST(ImageTest, FillAmountStaysAFraction) {
    Engine engine({});
    Image& image = GameObject::Create("Gauge").AddComponent<Image>();
    // Values outside 0 to 1 land on the nearer end, -1 on 0 and 3 on 1. The first pair is spelled
    // out because it gives the list its element type.
    for (const auto& [input, expected] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        image.SetFillAmount(input);
        EXPECT_EQ(image.fillAmount(), expected) << input;
    }
}

}  // namespace
}  // namespace platform
