/*
 * Paints shapes into small pixel buffers and probes single pixels inside, outside and on the edge
 * of each shape. Shapes are given in units of the sprite's height, with x running from 0 to the
 * aspect and y upwards, so one drawing works at different resolutions. Take() hands over the
 * finished RGBA bytes, premultiplied by alpha. The library test goes one level up: a painting
 * function is stored under a name and run for the size asked for.
 */
#include "platform/engine/Engine.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpritePainter.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

struct Texel {
    int r, g, b, a;
};

// The pixel at (x, y) counted from the bottom-left, as the sprite's units run.
Texel At(const SpritePixels& pixels, int x, int y) {
    // Rows are stored from the top down, so y is flipped: in a 40 x 40 sprite (1, 38) is in row 1
    // and starts at byte (1 * 40 + 1) * 4 = 164. x and y must lie inside the sprite, as nothing
    // here checks them.
    const std::size_t at = (static_cast<std::size_t>(pixels.height - 1 - y) * pixels.width + x) * 4;
    return {pixels.rgba[at], pixels.rgba[at + 1], pixels.rgba[at + 2], pixels.rgba[at + 3]};
}

TEST(SpritePainterTest, ShapesCoverTheirPixelsWithSmoothEdgesAndLayOverWhatIsThere) {
    SpritePainter painter(40, 40, 1.0f);
    // 0.2375 * 40 = 9.5 pixels around (20, 20) puts the left edge at x = 10.5, halfway through
    // pixel 10.
    painter.Disc({0.5f, 0.5f}, 0.2375f, Color{1.0f, 0.0f, 0.0f, 1.0f});  // 9.5 pixels
    // Painted after the disc, so it lies on top. It begins at x = 20 and ends below y = 20, which
    // leaves the disc's upper and left parts uncovered.
    painter.RoundedBox({0.5f, 0.0f}, {1.0f, 0.5f}, 0.0f, Color{0.0f, 0.0f, 1.0f, 0.5f});
    const SpritePixels pixels = painter.Take();
    ASSERT_EQ(pixels.width, 40);
    ASSERT_EQ(pixels.rgba.size(), 40u * 40u * 4u);

    const Texel centre = At(pixels, 14, 24);  // in the disc, above the box
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.a, 255);
    const Texel corner = At(pixels, 1, 38);
    EXPECT_EQ(corner.a, 0) << "nothing painted";
    const Texel edge = At(pixels, 10, 20);  // the disc's left edge runs through this pixel's middle
    // About half the pixel is covered, so its alpha is near 128; the wide bounds leave room for
    // how coverage is estimated.
    EXPECT_GT(edge.a, 60);
    EXPECT_LT(edge.a, 200);
    // Half-transparent blue over the red disc, premultiplied: half of each.
    const Texel over = At(pixels, 24, 16);
    // Red keeps 255 * (1 - 0.5) and blue adds 255 * 0.5, while alpha is 0.5 + 1 * (1 - 0.5) = 1.
    EXPECT_NEAR(over.r, 128, 2);
    EXPECT_NEAR(over.b, 128, 2);
    EXPECT_EQ(over.a, 255);
    const Texel alone = At(pixels, 38, 2);
    // Blue is stored as 128 and not 255, because colour is multiplied by the alpha of 0.5.
    EXPECT_NEAR(alone.b, 128, 2) << "premultiplied";
    EXPECT_NEAR(alone.a, 128, 2);
}

TEST(SpritePainterTest, PolygonsOfEitherWindingAndConcaveOnesFillTheirInsideOnly) {
    // An L shape: the square's top-right quarter is left out.
    const std::vector<Vec2> shape = {{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}};
    for (const bool reversed : {false, true}) {
        SpritePainter painter(20, 20, 1.0f);
        std::vector<Vec2> corners = shape;
        // Reversing the corners keeps the outline and flips its winding, which must not change
        // what is filled.
        if (reversed) std::reverse(corners.begin(), corners.end());
        painter.Polygon(corners, Color::White());
        const SpritePixels pixels = painter.Take();
        EXPECT_EQ(At(pixels, 5, 15).a, 255) << reversed;
        EXPECT_EQ(At(pixels, 15, 5).a, 255) << reversed;
        // The centre of this pixel, (15.5, 15.5), is inside the outline's bounding box but beyond
        // the notch at (10, 10). Filling the convex hull or a simple fan could reach into that
        // quarter.
        EXPECT_EQ(At(pixels, 15, 15).a, 0) << "the cut-out quarter, " << reversed;
    }
}

TEST(SpritePainterTest, AGradientRunsFromTheShapesTopToItsBottom) {
    SpritePainter painter(10, 100, 0.1f);
    painter.RoundedBox({0.0f, 0.0f}, {0.1f, 1.0f}, 0.0f, Paint(Color::White(), Color::Black()));
    const SpritePixels pixels = painter.Take();
    // Row 95 is 95.5% of the way up, about 244 of 255. Row 4 gives about 11 and row 50 about 129.
    EXPECT_GT(At(pixels, 5, 95).r, 230);
    EXPECT_LT(At(pixels, 5, 4).r, 25);
    EXPECT_NEAR(At(pixels, 5, 50).r, 128, 4);
}

TEST(SpritePainterTest, StrokesAndArcsCoverTheirPathOnly) {
    SpritePainter painter(40, 40, 1.0f);
    painter.Line({0.1f, 0.5f}, {0.9f, 0.5f}, 0.1f, Color::White());
    // The radius is 0.4 * 40 = 16 pixels. Pixel (31, 31) lies 11.5 right and 11.5 up from the
    // centre, a distance of 16.3, so it is on the stroke. Pixel (8, 31) is as far away but in the
    // top-left quarter.
    painter.Arc({0.5f, 0.5f}, 0.4f, 0.0f, 90.0f, 0.1f, Color::White());  // the top-right quarter
    const SpritePixels pixels = painter.Take();
    EXPECT_EQ(At(pixels, 20, 20).a, 255) << "on the line";
    EXPECT_EQ(At(pixels, 20, 26).a, 0) << "beside the line";
    EXPECT_EQ(At(pixels, 31, 31).a, 255) << "on the arc at 45 degrees";
    EXPECT_EQ(At(pixels, 8, 31).a, 0) << "the arc's circle, outside its sweep";
}

TEST(SpriteLibraryTest, SpritesArePaintedByNameAtTheSizeAskedFor) {
    Engine engine({});
    SpriteLibrary& library = SpriteLibrary::Current();
    EXPECT_FALSE(library.Contains("dot"));
    // An unknown name gives an empty picture and not an error, so callers can test rgba.
    EXPECT_TRUE(library.Paint("dot", 8, 8).rgba.empty()) << "unknown";
    const auto before = library.generation();
    library.Add(
        "dot",
        [](SpritePainter& painter) {
            // The centre is taken from the aspect, 2 / 2 = 1, so the disc stays in the middle of a
            // wide sprite. At 64 x 32 it covers x from 16 to 48.
            painter.Disc({painter.aspect() / 2, 0.5f}, 0.5f, Color::White());
        },
        2.0f);
    // Adding a sprite raises the generation, so comparing it with an earlier value tells that the
    // library has changed.
    EXPECT_GT(library.generation(), before);
    EXPECT_TRUE(library.Contains("dot"));
    EXPECT_FLOAT_EQ(library.Aspect("dot"), 2.0f);
    const SpritePixels small = library.Paint("dot", 16, 8);
    const SpritePixels large = library.Paint("dot", 64, 32);
    EXPECT_EQ(small.rgba.size(), 16u * 8u * 4u);
    EXPECT_EQ(large.rgba.size(), 64u * 32u * 4u);
    EXPECT_EQ(At(large, 32, 16).a, 255);
    EXPECT_EQ(At(large, 2, 16).a, 0) << "the disc sits in the middle of the wide sprite";
    EXPECT_TRUE(library.Paint("dot", 0, 8).rgba.empty()) << "no pixels to paint";
}

}  // namespace
}  // namespace platform
