#pragma once

#include "platform/engine/Math.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// The screen sizes every screen is checked at: a landscape phone's 1280 x 720 and half of it.
inline auto PhoneSizes() {
    return ::testing::Values(platform::Vec2{1280.0f, 720.0f}, platform::Vec2{640.0f, 360.0f});
}

// Screens of other shapes that the same layouts must fit: a long phone (20:9), a 16:10 window and a 4:3
// tablet.
inline auto OtherScreenShapes() {
    return ::testing::Values(platform::Vec2{2400.0f, 1080.0f}, platform::Vec2{1280.0f, 800.0f},
                             platform::Vec2{1024.0f, 768.0f});
}

// "1280x720", as the parameterised tests are named.
inline std::string SizeName(const ::testing::TestParamInfo<platform::Vec2>& size) {
    return std::to_string(static_cast<int>(size.param.x)) + "x" +
           std::to_string(static_cast<int>(size.param.y));
}

}  // namespace test_support
