/*
 * Rasterises shapes into a float buffer using signed distances. Each shape works out a bounding
 * box and a function giving the distance to its edge, and Fill turns that distance into pixel
 * coverage and blends the paint over what is there, so the order of the calls is the order of the
 * layers. Take rounds the buffer to bytes and empties it, so it has to be the last call on a
 * painter.
 */
#include "platform/ui/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {

constexpr float kTurn = 6.28318530718f;  // radians

float SegmentDistance(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    // This is the squared length, which makes t a fraction of the segment. A segment of no length
    // keeps t at 0 and measures to its one point.
    const float length = glm::dot(along, along);
    const float t = length > 0.0f ? std::clamp(glm::dot(point - from, along) / length, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (from + along * t));
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The scale comes from the height alone and serves both axes, so shapes are never stretched. It is
// at least 1 because Fill divides by it.
SpritePainter::SpritePainter(int width, int height, float aspect)
    : aspect_(aspect), pixelsPerUnit_(static_cast<float>(std::max(height, 1))) {
    pixels_.width = std::max(width, 0);
    pixels_.height = std::max(height, 0);
    colour_.assign(static_cast<std::size_t>(pixels_.width) * static_cast<std::size_t>(pixels_.height) * 4,
                   0.0f);
}

void SpritePainter::Fill(Vec2 min, Vec2 max, const Paint& paint, const std::function<float(Vec2)>& distance) {
    // The soft edge reaches half a pixel outside the shape, so the box is widened by more than
    // that to keep it from being cut off.
    const float margin = 1.5f / pixelsPerUnit_;
    const int firstColumn = std::max(static_cast<int>(std::floor((min.x - margin) * pixelsPerUnit_)), 0);
    const int lastColumn =
        std::min(static_cast<int>(std::ceil((max.x + margin) * pixelsPerUnit_)), pixels_.width);
    const int lowestRow = std::max(static_cast<int>(std::floor((min.y - margin) * pixelsPerUnit_)), 0);
    const int highestRow =
        std::min(static_cast<int>(std::ceil((max.y + margin) * pixelsPerUnit_)), pixels_.height);
    const float span = max.y - min.y;
    for (int up = lowestRow; up < highestRow; ++up) {
        const float y = (static_cast<float>(up) + 0.5f) / pixelsPerUnit_;
        // The gradient runs over the box passed in, without the margin; a box of no height takes
        // the even mix of both colours.
        const Color colour =
            Mix(paint.bottom, paint.top, span > 0.0f ? std::clamp((y - min.y) / span, 0.0f, 1.0f) : 0.5f);
        // Rows are stored from the top while `up` counts from the bottom: in a sprite 4 pixels
        // high, `up` 0 is stored row 3.
        const std::size_t row =
            static_cast<std::size_t>(pixels_.height - 1 - up) * static_cast<std::size_t>(pixels_.width);
        for (int column = firstColumn; column < lastColumn; ++column) {
            const Vec2 point{(static_cast<float>(column) + 0.5f) / pixelsPerUnit_, y};
            // An edge through the pixel's centre gives 0.5; half a pixel further in gives 1, half
            // a pixel further out gives 0.
            const float coverage = std::clamp(0.5f - distance(point) * pixelsPerUnit_, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            const float alpha = colour.a * coverage;
            float* pixel = &colour_[(row + static_cast<std::size_t>(column)) * 4];
            const float keep = 1.0f - alpha;
            // The buffer is premultiplied, so the new colour is weighted by its alpha while the
            // old one is only scaled by what still shows through.
            pixel[0] = colour.r * alpha + pixel[0] * keep;
            pixel[1] = colour.g * alpha + pixel[1] * keep;
            pixel[2] = colour.b * alpha + pixel[2] * keep;
            pixel[3] = alpha + pixel[3] * keep;
        }
    }
}

void SpritePainter::Disc(Vec2 centre, float radius, const Paint& paint) {
    Fill(centre - Vec2(radius), centre + Vec2(radius), paint,
         [=](Vec2 point) { return glm::length(point - centre) - radius; });
}

void SpritePainter::Ring(Vec2 centre, float radius, float width, const Paint& paint) {
    const float outer = radius + width * 0.5f;
    Fill(centre - Vec2(outer), centre + Vec2(outer), paint,
         [=](Vec2 point) { return std::abs(glm::length(point - centre) - radius) - width * 0.5f; });
}

void SpritePainter::RoundedBox(Vec2 min, Vec2 max, float cornerRadius, const Paint& paint) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    Fill(min, max, paint, [=](Vec2 point) {
        // q is measured from the box shrunk by the radius. Outside it the first term is the
        // distance to its edge or corner, inside it the second is the negative depth; taking off
        // the radius then rounds the corners.
        const Vec2 q = glm::abs(point - centre) - (half - Vec2(radius));
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    });
}

void SpritePainter::Line(Vec2 from, Vec2 to, float width, const Paint& paint) {
    const float half = width * 0.5f;
    Fill(glm::min(from, to) - Vec2(half), glm::max(from, to) + Vec2(half), paint,
         [=](Vec2 point) { return SegmentDistance(point, from, to) - half; });
}

void SpritePainter::Polygon(const std::vector<Vec2>& corners, const Paint& paint) {
    if (corners.size() < 3) return;
    Vec2 min = corners.front();
    Vec2 max = corners.front();
    for (const Vec2& corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    Fill(min, max, paint, [&corners](Vec2 point) {
        float nearest = std::numeric_limits<float>::max();
        int winding = 0;
        for (std::size_t index = 0; index < corners.size(); ++index) {
            const Vec2 a = corners[index];
            const Vec2 b = corners[(index + 1) % corners.size()];
            nearest = std::min(nearest, SegmentDistance(point, a, b));
            const float side = (b.x - a.x) * (point.y - a.y) - (point.x - a.x) * (b.y - a.y);
            // Counts the edges that cross a ray going right from the point, upward ones as +1 and
            // downward ones as -1. Including only one end of each edge keeps a corner shared by
            // two edges from counting twice.
            if (a.y <= point.y && b.y > point.y && side > 0.0f) ++winding;
            if (a.y > point.y && b.y <= point.y && side < 0.0f) --winding;
        }
        return winding != 0 ? -nearest : nearest;
    });
}

void SpritePainter::Arc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float width,
                        const Paint& paint) {
    const float from = fromDegrees * math::kDegToRad;
    const float sweep = std::max(toDegrees - fromDegrees, 0.0f) * math::kDegToRad;
    const Vec2 start = centre + radius * Vec2{std::cos(from), std::sin(from)};
    const Vec2 end = centre + radius * Vec2{std::cos(from + sweep), std::sin(from + sweep)};
    const float outer = radius + width * 0.5f;
    Fill(centre - Vec2(outer), centre + Vec2(outer), paint, [=](Vec2 point) {
        const Vec2 offset = point - centre;
        float angle = std::atan2(offset.y, offset.x) - from;
        // Wraps the angle past the start into one turn: with a start at 350 degrees, a point at 10
        // gives -340, which becomes 20.
        angle -= std::floor(angle / kTurn) * kTurn;
        // Beyond the sweep the nearer end point counts, which makes the round ends. A sweep of a
        // full turn or more takes in every angle and draws a closed ring.
        const float onArc = angle <= sweep ? std::abs(glm::length(offset) - radius)
                                           : std::min(glm::length(point - start), glm::length(point - end));
        return onArc - width * 0.5f;
    });
}

SpritePixels SpritePainter::Take() {
    SpritePixels taken = std::move(pixels_);
    taken.rgba.resize(colour_.size());
    for (std::size_t index = 0; index < colour_.size(); ++index)
        taken.rgba[index] =
            static_cast<std::uint8_t>(std::lround(std::clamp(colour_[index], 0.0f, 1.0f) * 255.0f));
    colour_.clear();
    return taken;
}

}  // namespace platform
