#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform {

// An RGBA picture read back from the window, rows from the top as image files keep them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    struct Pixel {
        std::uint8_t r, g, b, a;
    };
    // (x, y) in screen pixels from the bottom-left corner, as the UI and cameras count them.
    // Out-of-range coordinates are clamped to the edge.
    Pixel At(int x, int y) const;

    // False (with a logged error) when the file cannot be written.
    bool SavePng(const std::filesystem::path& file) const;
};

}  // namespace platform
