/*
 * Draws the game's icons in code, with discs, lines, arcs and polygons in a square from 0 to 1
 * whose y axis points up. Shapes are painted back to front, so the order of calls in a drawing
 * decides what covers what; most figures start with a dark outline that the coloured fill then
 * partly covers. Shared figures such as the coin, car, wheel and gem are drawn by helpers and
 * reused with other places or colours. The drawings are registered under their names in a sprite
 * library, and a small table of rarities serves both that registration and the lookup of an icon
 * by rarity.
 */
#include "scenes/GameIcons.h"

#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/SpritePainter.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace scenes::icons {
namespace {

using platform::Color;
using platform::Paint;
using platform::SpritePainter;
using platform::Vec2;

constexpr float kDegrees = 0.017453292519943295f;  // radians per degree

constexpr Color kOutline{0.07f, 0.07f, 0.09f, 1.0f};
constexpr Color kGoldLight{1.0f, 0.9f, 0.4f, 1.0f};
constexpr Color kGold{0.95f, 0.66f, 0.1f, 1.0f};
constexpr Color kGoldDark{0.7f, 0.42f, 0.04f, 1.0f};
constexpr Color kSilver{0.93f, 0.94f, 0.96f, 1.0f};
constexpr Color kSteel{0.55f, 0.57f, 0.62f, 1.0f};
constexpr Color kTyre{0.1f, 0.1f, 0.12f, 1.0f};
constexpr Color kGlass{0.6f, 0.85f, 1.0f, 1.0f};
// Partly transparent, so it only lightens what is already there and has to be painted after the
// surface it shines on.
constexpr Color kShine{1.0f, 1.0f, 1.0f, 0.55f};

// A figure drawn once in its own units and placed anywhere: p goes to origin + p * scale.
struct Place {
    Vec2 origin{};
    float scale = 1.0f;
    // Points are moved and scaled, lengths only scaled. With origin (0.03, 0.22) and scale 0.94,
    // the point (0.24, 0.1) goes to (0.256, 0.314) and a radius of 0.13 becomes 0.122.
    Vec2 operator()(Vec2 point) const { return origin + point * scale; }
    float operator()(float length) const { return length * scale; }
};

// Angles run anticlockwise from the right: 0 is right, 90 is up, 180 is left.
Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
    return centre + radius * Vec2{std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
}

// Corners alternate between the outer and inner radius, so a star has twice as many corners as
// points. With five points they are 36 degrees apart, and the start at 90 degrees makes one point
// stand upright. The shape is concave, so the painter's polygon fill has to cope with that. Zero
// points give an empty list.
std::vector<Vec2> Star(Vec2 centre, float outer, float inner, int points, float turnDegrees = 90.0f) {
    std::vector<Vec2> corners;
    for (int corner = 0; corner < points * 2; ++corner) {
        const float degrees = turnDegrees + 180.0f * static_cast<float>(corner) / static_cast<float>(points);
        corners.push_back(OnCircle(centre, corner % 2 == 0 ? outer : inner, degrees));
    }
    return corners;
}

// The remainder joins the last corner back to the first, which closes the shape. Call it before
// the fill: the fill then covers the inner part of the stroke and only the outer part stays
// visible.
void Outline(SpritePainter& painter, const std::vector<Vec2>& corners, float width, Color color) {
    for (std::size_t index = 0; index < corners.size(); ++index)
        painter.Line(corners[index], corners[(index + 1) % corners.size()], width, color);
}

// A coin seen face on: a rim, a bright face, an inner ring and a star stamped in it.
void Coin(SpritePainter& painter, Vec2 centre, float radius) {
    // The outline adds a fixed 0.02 outside the given radius, whatever the coin's size. The
    // largest coin, at 0.44, therefore reaches 0.46 and still fits in the square.
    painter.Disc(centre, radius + 0.02f, kOutline);
    painter.Disc(centre, radius, kGoldDark);
    painter.Disc(centre, radius * 0.86f, Paint(kGoldLight, kGold));
    painter.Ring(centre, radius * 0.66f, radius * 0.07f, kGoldDark);
    painter.Polygon(Star(centre, radius * 0.42f, radius * 0.18f, 5), kGoldDark);
    painter.Arc(centre, radius * 0.76f, 105.0f, 165.0f, radius * 0.08f, kShine);
}

// A coin seen edge on, for stacks.
void CoinEdge(SpritePainter& painter, Vec2 centre, float halfWidth, float height) {
    const Vec2 half{halfWidth, height * 0.5f};
    // The outline box is 0.012 larger on each side and is painted first, leaving a thin dark edge
    // around the coin.
    painter.RoundedBox(centre - half - Vec2(0.012f), centre + half + Vec2(0.012f), height * 0.5f, kOutline);
    painter.RoundedBox(centre - half, centre + half, height * 0.45f, Paint(kGoldLight, kGoldDark));
    painter.Line(centre + Vec2{-halfWidth * 0.7f, height * 0.12f},
                 centre + Vec2{halfWidth * 0.7f, height * 0.12f}, height * 0.18f, kShine);
}

// A tyre on a silver rim, seen from the side.
void Wheel(SpritePainter& painter, Vec2 centre, float radius) {
    // Unlike the coin, the outline is inside the given radius here: the tyre itself takes 85% of
    // it.
    painter.Disc(centre, radius, kOutline);
    painter.Disc(centre, radius * 0.85f, kTyre);
    painter.Disc(centre, radius * 0.42f, Paint(kSilver, kSteel));
}

// A car from the side, facing right, in a box 1 wide and about 0.55 high from the place's origin.
void CarSide(SpritePainter& painter, const Place& at, Color paint) {
    const Color shade{paint.r * 0.55f, paint.g * 0.55f, paint.b * 0.55f, 1.0f};
    const std::vector<Vec2> cabin = {at({0.2f, 0.3f}), at({0.32f, 0.52f}), at({0.66f, 0.52f}),
                                     at({0.82f, 0.3f})};
    // Both outlines are painted before either fill. If the body's outline came after the cabin's
    // fill, a dark line would cut across the car where the two meet; the cabin also reaches down
    // into the body, so no gap shows.
    Outline(painter, cabin, at(0.05f), kOutline);
    painter.RoundedBox(at({-0.015f, 0.065f}), at({1.015f, 0.335f}), at(0.1f), kOutline);
    painter.Polygon(cabin, Paint(paint, shade));
    painter.RoundedBox(at({0.0f, 0.08f}), at({1.0f, 0.32f}), at(0.09f), Paint(paint, shade));
    painter.Polygon({at({0.27f, 0.31f}), at({0.35f, 0.47f}), at({0.48f, 0.47f}), at({0.48f, 0.31f})}, kGlass);
    painter.Polygon({at({0.52f, 0.31f}), at({0.52f, 0.47f}), at({0.64f, 0.47f}), at({0.75f, 0.31f})}, kGlass);
    painter.RoundedBox(at({0.91f, 0.2f}), at({0.99f, 0.26f}), at(0.02f), Color{1.0f, 0.95f, 0.6f, 1.0f});
    painter.RoundedBox(at({0.01f, 0.2f}), at({0.06f, 0.26f}), at(0.02f), Color{0.9f, 0.1f, 0.1f, 1.0f});
    painter.Line(at({0.1f, 0.24f}), at({0.9f, 0.24f}), at(0.012f), Color{1.0f, 1.0f, 1.0f, 0.35f});
    // Wheels come last, over the body's lower edge. Their bottom is at -0.03, a little below the
    // figure's origin, so a place needs some room under it.
    for (const float x : {0.24f, 0.76f}) Wheel(painter, at({x, 0.1f}), at(0.13f));
}

// A drop of paint: a round bottom drawn up to a point.
void Drop(SpritePainter& painter, Vec2 centre, float radius, Color color) {
    const Color dark{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f};
    // The two lower corners lie almost exactly on the circle (0.92 and 0.4 give a distance of
    // 1.003 radii), so the straight sides run into the round bottom without a step.
    const std::vector<Vec2> tip = {centre + Vec2{-radius * 0.92f, radius * 0.4f},
                                   centre + Vec2{0.0f, radius * 2.2f},
                                   centre + Vec2{radius * 0.92f, radius * 0.4f}};
    Outline(painter, tip, 0.04f, kOutline);
    painter.Disc(centre, radius + 0.02f, kOutline);
    // Filled in the plain colour, the one the disc's shading begins with at its top, so the two
    // parts look like one drop.
    painter.Polygon(tip, color);
    painter.Disc(centre, radius, Paint(color, dark));
    painter.Disc(centre + Vec2{-radius * 0.35f, radius * 0.3f}, radius * 0.22f, kShine);
}

// A cut gem: a flat table on top and a point below, with its facets drawn in.
void Gem(SpritePainter& painter, Color top, Color bottom) {
    const std::vector<Vec2> shape = {
        {0.5f, 0.1f}, {0.88f, 0.6f}, {0.7f, 0.82f}, {0.3f, 0.82f}, {0.12f, 0.6f}};
    Outline(painter, shape, 0.07f, kOutline);
    painter.Polygon(shape, Paint(top, bottom));
    const Color facet{1.0f, 1.0f, 1.0f, 0.45f};
    // The facets share their corners: one line across the widest part, two up to the table and two
    // down to the point. Moving a corner of the shape means moving the lines that end there.
    painter.Line({0.12f, 0.6f}, {0.88f, 0.6f}, 0.03f, facet);
    painter.Line({0.3f, 0.82f}, {0.4f, 0.6f}, 0.025f, facet);
    painter.Line({0.7f, 0.82f}, {0.6f, 0.6f}, 0.025f, facet);
    painter.Line({0.4f, 0.6f}, {0.5f, 0.1f}, 0.025f, facet);
    painter.Line({0.6f, 0.6f}, {0.5f, 0.1f}, 0.025f, facet);
    painter.Polygon({{0.3f, 0.8f}, {0.5f, 0.8f}, {0.4f, 0.62f}}, kShine);
}

void DrawCoin(SpritePainter& painter) {
    Coin(painter, {0.5f, 0.5f}, 0.44f);
}

void DrawCoinsSmall(SpritePainter& painter) {
    // The upper coin is painted first, so the lower two lie in front of it.
    Coin(painter, {0.5f, 0.64f}, 0.25f);
    Coin(painter, {0.3f, 0.34f}, 0.24f);
    Coin(painter, {0.7f, 0.34f}, 0.24f);
}

void DrawCoinsStack(SpritePainter& painter) {
    // Coins are 0.075 high and 0.085 apart, so the dark outline of the coin above shows as a thin
    // line between them.
    for (int coin = 0; coin < 5; ++coin)
        CoinEdge(painter, {0.3f, 0.14f + 0.085f * static_cast<float>(coin)}, 0.19f, 0.075f);
    for (int coin = 0; coin < 8; ++coin)
        CoinEdge(painter, {0.62f, 0.14f + 0.085f * static_cast<float>(coin)}, 0.19f, 0.075f);
    // Painted last, leaning against the foot of the taller stack.
    Coin(painter, {0.74f, 0.27f}, 0.2f);
}

void DrawCoinsChest(SpritePainter& painter) {
    const Color wood{0.62f, 0.36f, 0.16f, 1.0f};
    const Color woodDark{0.38f, 0.2f, 0.08f, 1.0f};
    // The open lid behind, the heap of coins, then the chest's front over their bottom.
    painter.RoundedBox({0.1f, 0.5f}, {0.9f, 0.9f}, 0.1f, kOutline);
    painter.RoundedBox({0.13f, 0.53f}, {0.87f, 0.87f}, 0.08f, Paint(woodDark, wood));
    painter.RoundedBox({0.18f, 0.58f}, {0.82f, 0.82f}, 0.06f, Color{0.2f, 0.1f, 0.04f, 1.0f});
    // The two lower coins come last and cover the three behind them.
    for (const Vec2& at :
         {Vec2{0.3f, 0.58f}, Vec2{0.5f, 0.62f}, Vec2{0.7f, 0.58f}, Vec2{0.4f, 0.52f}, Vec2{0.6f, 0.52f}})
        Coin(painter, at, 0.13f);
    painter.RoundedBox({0.06f, 0.06f}, {0.94f, 0.52f}, 0.07f, kOutline);
    painter.RoundedBox({0.09f, 0.09f}, {0.91f, 0.49f}, 0.05f, Paint(wood, woodDark));
    for (const float x : {0.2f, 0.8f})
        painter.RoundedBox({x - 0.05f, 0.09f}, {x + 0.05f, 0.49f}, 0.0f, Paint(kGold, kGoldDark));
    painter.RoundedBox({0.09f, 0.42f}, {0.91f, 0.49f}, 0.0f, Paint(kGold, kGoldDark));
    // The lock sits over the front boards, its top touching the gold band at 0.42.
    painter.RoundedBox({0.42f, 0.24f}, {0.58f, 0.42f}, 0.03f, kOutline);
    painter.RoundedBox({0.44f, 0.26f}, {0.56f, 0.4f}, 0.02f, Paint(kGoldLight, kGold));
}

void DrawNitro(SpritePainter& painter) {
    const Color light{0.4f, 0.75f, 1.0f, 1.0f};
    const Color deep{0.05f, 0.22f, 0.7f, 1.0f};
    // Bottle and neck outlines go first, so that no dark line separates the two parts when their
    // fills follow.
    painter.RoundedBox({0.27f, 0.05f}, {0.73f, 0.81f}, 0.15f, kOutline);
    painter.RoundedBox({0.39f, 0.74f}, {0.61f, 0.97f}, 0.04f, kOutline);
    painter.RoundedBox({0.42f, 0.76f}, {0.58f, 0.86f}, 0.02f, Paint(kSilver, kSteel));
    painter.RoundedBox({0.41f, 0.85f}, {0.59f, 0.95f}, 0.03f, Color{0.9f, 0.15f, 0.1f, 1.0f});
    // Painted after the neck, whose lower end at 0.76 disappears behind the shoulder at 0.78.
    painter.RoundedBox({0.3f, 0.08f}, {0.7f, 0.78f}, 0.13f, Paint(light, deep));
    painter.RoundedBox({0.3f, 0.33f}, {0.7f, 0.57f}, 0.0f, kSilver);
    // The bolt spans 0.345 to 0.555 in height, inside the silver label from 0.33 to 0.57.
    painter.Polygon(
        {{0.55f, 0.555f}, {0.42f, 0.43f}, {0.5f, 0.43f}, {0.45f, 0.345f}, {0.59f, 0.47f}, {0.51f, 0.47f}},
        Color{1.0f, 0.5f, 0.05f, 1.0f});
    painter.Line({0.37f, 0.14f}, {0.37f, 0.28f}, 0.045f, kShine);
    painter.Line({0.37f, 0.62f}, {0.37f, 0.72f}, 0.045f, kShine);
}

void DrawCar(SpritePainter& painter) {
    // At a scale of 0.94 the car runs from 0.03 to 0.97, which leaves equal margins left and
    // right.
    CarSide(painter, {{0.03f, 0.22f}, 0.94f}, {0.92f, 0.12f, 0.1f, 1.0f});
}

void DrawXpBoost(SpritePainter& painter) {
    // The inner radius is large for a star, 0.3 against 0.48, because the letters need the room in
    // the middle.
    const std::vector<Vec2> star = Star({0.5f, 0.48f}, 0.48f, 0.3f, 5);
    Outline(painter, star, 0.06f, kOutline);
    painter.Polygon(star, Paint({0.45f, 0.95f, 0.55f, 1.0f}, {0.05f, 0.55f, 0.3f, 1.0f}));
    // The letters X and P, in strokes.
    constexpr float kStroke = 0.055f;
    painter.Line({0.31f, 0.37f}, {0.46f, 0.59f}, kStroke, kSilver);
    painter.Line({0.31f, 0.59f}, {0.46f, 0.37f}, kStroke, kSilver);
    painter.Line({0.55f, 0.37f}, {0.55f, 0.59f}, kStroke, kSilver);
    painter.Line({0.55f, 0.59f}, {0.61f, 0.59f}, kStroke, kSilver);
    painter.Line({0.55f, 0.48f}, {0.61f, 0.48f}, kStroke, kSilver);
    // The bowl of the P: a half circle around 0.535 with radius 0.055 goes from 0.48 to 0.59 and
    // so joins the ends of the two short strokes above.
    painter.Arc({0.61f, 0.535f}, 0.055f, -90.0f, 90.0f, kStroke, kSilver);
}

void DrawPaint(SpritePainter& painter) {
    // The upper drop is painted first, and the tips of the lower two lie over it.
    Drop(painter, {0.5f, 0.48f}, 0.17f, {1.0f, 0.85f, 0.1f, 1.0f});
    Drop(painter, {0.28f, 0.22f}, 0.17f, {0.95f, 0.15f, 0.15f, 1.0f});
    Drop(painter, {0.72f, 0.22f}, 0.17f, {0.15f, 0.85f, 0.3f, 1.0f});
}

void DrawWheels(SpritePainter& painter) {
    const Vec2 centre{0.5f, 0.5f};
    painter.Disc(centre, 0.48f, kOutline);
    painter.Disc(centre, 0.45f, kTyre);
    painter.Ring(centre, 0.4f, 0.025f, Color{0.28f, 0.28f, 0.32f, 1.0f});
    painter.Disc(centre, 0.32f, Paint(kSilver, kSteel));
    painter.Disc(centre, 0.26f, Color{0.16f, 0.17f, 0.2f, 1.0f});
    // Five spokes, 72 degrees apart with one pointing up. They end at 0.27, just past the dark
    // disc of 0.26, so each one meets the silver rim; the hub painted next covers the place where
    // they cross.
    for (int spoke = 0; spoke < 5; ++spoke)
        painter.Line(centre, OnCircle(centre, 0.27f, 90.0f + 72.0f * static_cast<float>(spoke)), 0.085f,
                     Paint(kSilver, kSteel));
    painter.Disc(centre, 0.09f, Paint(kSilver, kSteel));
    painter.Disc(centre, 0.035f, kOutline);
}

void DrawPerformance(SpritePainter& painter) {
    const Vec2 centre{0.5f, 0.45f};
    painter.Disc(centre, 0.47f, kOutline);
    painter.Disc(centre, 0.44f, Color{0.16f, 0.17f, 0.21f, 1.0f});
    // The three bands share their end angles, 120 and 40 degrees, so the scale has no gaps over
    // its 240 degrees.
    painter.Arc(centre, 0.34f, 120.0f, 210.0f, 0.1f, Color{0.2f, 0.85f, 0.3f, 1.0f});
    painter.Arc(centre, 0.34f, 40.0f, 120.0f, 0.1f, Color{1.0f, 0.8f, 0.1f, 1.0f});
    painter.Arc(centre, 0.34f, -30.0f, 40.0f, 0.1f, Color{0.95f, 0.2f, 0.15f, 1.0f});
    // At 30 degrees the needle stands in the red band, which runs from -30 to 40.
    painter.Line(centre, OnCircle(centre, 0.32f, 30.0f), 0.05f, kSilver);
    painter.Disc(centre, 0.07f, Paint(kSilver, kSteel));
}

void DrawDecal(SpritePainter& painter) {
    // A sticker with its corner peeling off, a flame printed on it.
    const std::vector<Vec2> sheet = {
        {0.08f, 0.08f}, {0.92f, 0.08f}, {0.92f, 0.66f}, {0.66f, 0.92f}, {0.08f, 0.92f}};
    Outline(painter, sheet, 0.06f, kOutline);
    painter.Polygon(sheet, kSilver);
    const std::vector<Vec2> flame = {{0.28f, 0.18f}, {0.72f, 0.18f}, {0.76f, 0.44f}, {0.66f, 0.37f},
                                     {0.64f, 0.62f}, {0.55f, 0.47f}, {0.5f, 0.76f},  {0.43f, 0.5f},
                                     {0.35f, 0.6f},  {0.33f, 0.41f}, {0.24f, 0.48f}};
    painter.Polygon(flame, Paint({1.0f, 0.85f, 0.15f, 1.0f}, {0.95f, 0.25f, 0.05f, 1.0f}));
    // The first two corners are the ends of the sheet's cut corner and the third is its fold, so
    // the flap must follow when the sheet's corners change.
    const std::vector<Vec2> flap = {{0.66f, 0.92f}, {0.92f, 0.66f}, {0.7f, 0.7f}};
    Outline(painter, flap, 0.04f, kOutline);
    painter.Polygon(flap, Paint({0.75f, 0.76f, 0.8f, 1.0f}, {0.55f, 0.56f, 0.6f, 1.0f}));
}

void DrawNeon(SpritePainter& painter) {
    // The glow under the car, brightest in its middle.
    const Color glow{1.0f, 0.3f, 0.95f, 1.0f};
    // From the outermost layer in, each is narrower, flatter and less transparent. The last one is
    // inset by 0.15 with a half height of 0.035: it covers 0.17 to 0.83 across and 0.165 to 0.235
    // up, and is opaque. Using the half height as corner radius rounds the ends fully.
    const std::array<float, 4> alphas = {0.12f, 0.22f, 0.45f, 1.0f};
    for (std::size_t layer = 0; layer < alphas.size(); ++layer) {
        const float inset = 0.05f * static_cast<float>(layer);
        const float height = 0.11f - 0.025f * static_cast<float>(layer);
        painter.RoundedBox({0.02f + inset, 0.2f - height}, {0.98f - inset, 0.2f + height}, height,
                           Color{glow.r, glow.g, glow.b, alphas[layer]});
    }
    painter.RoundedBox({0.2f, 0.18f}, {0.8f, 0.22f}, 0.02f, Color{1.0f, 0.85f, 1.0f, 1.0f});
    // Painted after the glow, so the wheels stand on its upper edge.
    CarSide(painter, {{0.06f, 0.24f}, 0.88f}, {0.55f, 0.58f, 0.66f, 1.0f});
}

void DrawSpoiler(SpritePainter& painter) {
    const Color paint{0.92f, 0.12f, 0.1f, 1.0f};
    const Color shade{0.5f, 0.06f, 0.05f, 1.0f};
    painter.RoundedBox({0.04f, 0.1f}, {0.82f, 0.44f}, 0.1f, kOutline);
    painter.RoundedBox({0.07f, 0.13f}, {0.79f, 0.41f}, 0.08f, Paint(paint, shade));
    // The red tail light marks the right end as the car's rear, which is why the wing stands on
    // that side.
    painter.RoundedBox({0.74f, 0.3f}, {0.79f, 0.36f}, 0.02f, Color{0.9f, 0.1f, 0.1f, 1.0f});
    Wheel(painter, {0.3f, 0.14f}, 0.14f);
    const Color wing{0.18f, 0.19f, 0.23f, 1.0f};
    for (const float x : {0.52f, 0.7f}) painter.Line({x, 0.42f}, {x + 0.04f, 0.66f}, 0.06f, wing);
    // Painted after the struts, so the blade covers their upper ends.
    const std::vector<Vec2> blade = {{0.3f, 0.64f}, {0.95f, 0.68f}, {0.95f, 0.8f}, {0.36f, 0.75f}};
    Outline(painter, blade, 0.05f, kOutline);
    painter.Polygon(blade, Paint({0.4f, 0.42f, 0.48f, 1.0f}, wing));
    painter.RoundedBox({0.9f, 0.58f}, {0.98f, 0.86f}, 0.02f, wing);
}

void DrawSiren(SpritePainter& painter) {
    const Vec2 centre{0.5f, 0.3f};
    for (const float degrees : {15.0f, 50.0f, 90.0f, 130.0f, 165.0f})
        painter.Line(OnCircle(centre, 0.34f, degrees), OnCircle(centre, 0.46f, degrees), 0.06f,
                     Color{1.0f, 0.85f, 0.2f, 1.0f});
    // Both halves of the dome are fans that begin at the centre. Eight steps of 11.25 degrees make
    // a quarter circle each, and both include the corner at 90 degrees, so red and blue meet
    // without a gap.
    std::vector<Vec2> left{centre};
    std::vector<Vec2> right{centre};
    for (int step = 0; step <= 8; ++step) {
        right.push_back(OnCircle(centre, 0.25f, 11.25f * static_cast<float>(step)));
        left.push_back(OnCircle(centre, 0.25f, 90.0f + 11.25f * static_cast<float>(step)));
    }
    painter.Disc(centre, 0.28f, kOutline);
    painter.Polygon(left, Paint({1.0f, 0.35f, 0.3f, 1.0f}, {0.75f, 0.05f, 0.05f, 1.0f}));
    painter.Polygon(right, Paint({0.4f, 0.6f, 1.0f, 1.0f}, {0.05f, 0.15f, 0.75f, 1.0f}));
    painter.Arc(centre, 0.18f, 110.0f, 150.0f, 0.04f, kShine);
    // The base comes after the dome and covers the flat lower edge of both halves.
    painter.RoundedBox({0.16f, 0.08f}, {0.84f, 0.3f}, 0.05f, kOutline);
    painter.RoundedBox({0.19f, 0.11f}, {0.81f, 0.27f}, 0.04f,
                       Paint({0.45f, 0.46f, 0.52f, 1.0f}, {0.2f, 0.21f, 0.25f, 1.0f}));
}

void DrawCommon(SpritePainter& painter) {
    const Vec2 centre{0.5f, 0.5f};
    painter.Disc(centre, 0.38f, kOutline);
    painter.Disc(centre, 0.34f, Paint({0.9f, 0.92f, 0.94f, 1.0f}, {0.5f, 0.53f, 0.58f, 1.0f}));
    painter.Ring(centre, 0.22f, 0.03f, Color{1.0f, 1.0f, 1.0f, 0.4f});
    painter.Arc(centre, 0.27f, 100.0f, 160.0f, 0.05f, kShine);
}

void DrawRare(SpritePainter& painter) {
    Gem(painter, {0.45f, 0.75f, 1.0f, 1.0f}, {0.05f, 0.25f, 0.8f, 1.0f});
}

void DrawEpic(SpritePainter& painter) {
    Gem(painter, {0.85f, 0.5f, 1.0f, 1.0f}, {0.4f, 0.08f, 0.65f, 1.0f});
    // The sparkle is what sets this gem apart in shape from the rare one; its points reach 0.97
    // and 0.99, just inside the square.
    painter.Polygon(Star({0.84f, 0.86f}, 0.13f, 0.035f, 4), Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void DrawLegendary(SpritePainter& painter) {
    const std::vector<Vec2> crown = {{0.12f, 0.22f}, {0.88f, 0.22f}, {0.93f, 0.72f}, {0.7f, 0.5f},
                                     {0.5f, 0.84f},  {0.3f, 0.5f},   {0.07f, 0.72f}};
    Outline(painter, crown, 0.07f, kOutline);
    painter.Polygon(crown, Paint(kGoldLight, kGoldDark));
    // The band goes over the crown's lower edge and hides its outline there.
    painter.RoundedBox({0.1f, 0.16f}, {0.9f, 0.32f}, 0.03f, kOutline);
    painter.RoundedBox({0.13f, 0.19f}, {0.87f, 0.29f}, 0.02f, Paint(kGold, kGoldDark));
    // The same three points are corners of the crown above; move both together or the beads float
    // off their tips.
    for (const Vec2& tip : {Vec2{0.07f, 0.72f}, Vec2{0.5f, 0.84f}, Vec2{0.93f, 0.72f}}) {
        painter.Disc(tip, 0.065f, kOutline);
        painter.Disc(tip, 0.045f, Color{0.95f, 0.15f, 0.2f, 1.0f});
    }
    painter.Disc({0.5f, 0.24f}, 0.05f, Color{0.2f, 0.5f, 1.0f, 1.0f});
}

struct Rarity {
    // Must be lower case: the lookup lowers only the text it is asked for, so a capital letter
    // here would never match.
    std::string_view name;
    std::string_view icon;
    void (*draw)(SpritePainter&);
};
// A new rarity needs just a row here, as registration and lookup both go through this table.
constexpr std::array<Rarity, 4> kRarities = {{
    {"common", "rarity_common", DrawCommon},
    {"rare", "rarity_rare", DrawRare},
    {"epic", "rarity_epic", DrawEpic},
    {"legendary", "rarity_legendary", DrawLegendary},
}};

}  // namespace

// Gives the library drawing functions, not finished pictures.
void AddGameIcons(platform::SpriteLibrary& library) {
    library.Add(kCoin, DrawCoin);
    library.Add(kCoinsSmall, DrawCoinsSmall);
    library.Add(kCoinsStack, DrawCoinsStack);
    library.Add(kCoinsChest, DrawCoinsChest);
    library.Add(kNitro, DrawNitro);
    library.Add(kCar, DrawCar);
    library.Add(kXpBoost, DrawXpBoost);
    library.Add(kPaint, DrawPaint);
    library.Add(kWheels, DrawWheels);
    library.Add(kPerformance, DrawPerformance);
    library.Add(kDecal, DrawDecal);
    library.Add(kNeon, DrawNeon);
    library.Add(kSpoiler, DrawSpoiler);
    library.Add(kSiren, DrawSiren);
    for (const Rarity& rarity : kRarities) library.Add(std::string(rarity.icon), rarity.draw);
}

// Finds the icon of a rarity whatever its case: "Epic" and "EPIC" both give "rarity_epic". The
// whole word has to match, so a trailing blank is enough to miss. An unknown rarity gives an empty
// view. The result points at text that lasts as long as the program, so callers may keep it.
std::string_view RarityIcon(std::string_view rarity) {
    for (const Rarity& known : kRarities) {
        // Beyond saving work, the equal length keeps the index below valid for both texts.
        if (known.name.size() != rarity.size()) continue;
        bool same = true;
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold for letters outside ASCII.
        for (std::size_t index = 0; index < rarity.size() && same; ++index)
            same = std::tolower(static_cast<unsigned char>(rarity[index])) == known.name[index];
        if (same) return known.icon;
    }
    return {};
}

}  // namespace scenes::icons
