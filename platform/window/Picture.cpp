/*
 * Reads single pixels from a picture in bottom-up screen coordinates and writes the whole picture
 * out as a PNG file.
 */
#include "platform/window/Picture.h"

#include "platform/core/Log.h"

#include <stb_image_write.h>

#include <algorithm>

namespace platform {

Picture::Pixel Picture::At(int x, int y) const {
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    // Rows are stored from the top: with height 100, y = 0 reads row 99.
    const int row = height - 1 - std::clamp(y, 0, height - 1);
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool Picture::SavePng(const std::filesystem::path& file) const {
    // An empty picture counts as a failed write.
    if (width > 0 && height > 0 &&
        stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0) {
        return true;
    }
    Log::Error("Cannot write the picture to '{}'", file.string());
    return false;
}

}  // namespace platform
