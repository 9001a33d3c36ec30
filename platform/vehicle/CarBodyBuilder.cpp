/*
 * Turns the measurements of a car design into meshes assembled from boxes, wedges and cylinders.
 * Frame derives the lines that the silhouettes share (road, underside, arch top, half width,
 * axles), then Make picks MakeCar, MakeVan or MakeTruck by style. The chosen function adds shapes
 * to the body, glass and lamp meshes and records through Places where cosmetic parts sit. Make
 * works out the door last, because its top is the hood height that Places has just set. Wheels are
 * built separately, and WheelSet takes its axle positions from the same Frame, so they line up
 * with the arches.
 */
#include "platform/vehicle/CarBodyBuilder.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

constexpr int kTrim = 0;
constexpr int kPaint = 1;
constexpr int kTyre = 0;
constexpr int kRim = 1;
constexpr float kArchGap = 0.06f;      // between a tyre and its wheel arch
constexpr float kClearance = 0.16f;    // the least gap between the road and the underside
constexpr float kOverhangLift = 0.1f;  // the ends of the body above the underside between the wheels
constexpr float kRoofThickness = 0.05f;
// Without this offset the glass would lie in the same plane as the paint behind it, and the two
// would flicker against each other.
constexpr float kSkin = 0.01f;  // glass and lamps stand this far out of the face they sit on

// The corners must be ordered, low below high on each axis; code that mirrors a part to the left
// side has to sort its x values first.
void Slab(Mesh& mesh, MeshShape shape, Vec3 low, Vec3 high, int slot, Quat rotation = math::Identity()) {
    mesh.Add(shape, Bounds::FromMinMax(low, high), slot, rotation);
}

// A wedge that rises toward the front: a rear window.
Quat Backward() {
    return math::AngleAxis(180.0f, math::Up());
}

// The parts of a design that every silhouette shares.
struct Frame {
    // With the default design the road is at -0.35 - 0.34 = -0.69 and the box ends at -0.6, a gap
    // of 0.09, so the underside is raised to -0.53 to keep the clearance. The half width is
    // min(0.87, 0.825) = 0.825, while the tyres reach 0.895.
    explicit Frame(const CarBodyDesign& design)
        : d(design),
          top(design.center.y + design.size.y * 0.5f),
          front(design.center.z + design.size.z * 0.5f),
          rear(design.center.z - design.size.z * 0.5f),
          ground(design.wheelCenterY - design.wheelRadius),
          underside(std::max(design.center.y - design.size.y * 0.5f, ground + kClearance)),
          archTop(design.wheelCenterY + design.wheelRadius + kArchGap),
          // The tyres stand a little out of the sides.
          halfWidth(
              std::min(design.size.x * 0.5f - 0.03f, (design.track + design.wheelWidth) * 0.5f - 0.07f)) {
        axles.push_back(design.frontAxle);
        // A count of zero or less still gives one rear axle. Further axles go rearward: a rearAxle
        // of -2 with two axles gives -2 and -3.1.
        for (int axle = 0; axle < std::max(design.rearAxles, 1); ++axle)
            axles.push_back(design.rearAxle - static_cast<float>(axle) * kTandemSpacing);
    }

    // Turns a share of the length into a z: with the rear at -2.2 and a length of 4.4, a share of
    // 0.3 is -0.88.
    float Along(float share) const { return rear + share * d.size.z; }

    // A painted block from the underside up to `belt`, between `back` and `ahead`, open below the
    // arch line where a wheel stands; dark chassis shows through the arches.
    void LowerBody(Mesh& mesh, float belt, float back, float ahead) const {
        // This upper band runs the whole length without openings, so the belt has to lie above the
        // arch line; the callers keep it at least 0.1 above.
        Slab(mesh, MeshShape::Box, {-halfWidth, archTop, back}, {halfWidth, belt, ahead}, kPaint);
        // With the default design and the whole length, the openings are -1.7 to -0.9 and 0.9 to
        // 1.7. That leaves a raised block at each end and one at the underside from -0.9 to 0.9.
        std::vector<std::pair<float, float>> openings;
        for (const float axle : axles) {
            const float reach = d.wheelRadius + kArchGap;
            // An arch that just crosses an end of the section still counts, and is stored
            // unclipped; a truck's rear wheels fall outside its cab and cut nothing.
            if (axle + reach > back && axle - reach < ahead)
                openings.emplace_back(axle - reach, axle + reach);
        }
        // The axles were listed front to back, while the walk below goes from back to front and
        // relies on the first and last openings being the outermost.
        std::sort(openings.begin(), openings.end());
        // Ahead of the first arch and behind the last, the body sits higher (the tyres show below it).
        const auto block = [&](float from, float to) {
            // The exact float comparison works because the callers pass the frame's own rear and
            // front values on unchanged. An end that was recomputed could miss the match and lose
            // its raised bottom.
            const float bottom = from == rear || to == front ? overhangBottom() : underside;
            Slab(mesh, MeshShape::Box, {-halfWidth, bottom, from}, {halfWidth, archTop, to}, kPaint);
        };
        float from = back;
        for (const auto& [start, end] : openings) {
            if (start > from) block(from, start);
            // Arches of a tandem can overlap: at a wheel radius of 0.5 each reaches 0.56 both
            // ways, and the axles are 1.1 apart. Taking the larger end keeps a block from being
            // placed between them.
            from = std::max(from, end);
        }
        if (ahead > from) block(from, ahead);
        // The dark inside of the arches.
        if (!openings.empty()) {
            // Stays 0.03 inside the inner faces of the tyres, so the dark box does not cut into
            // them; the default design gives 0.775 - 0.12 - 0.03 = 0.625.
            const float inner = std::max(d.track * 0.5f - d.wheelWidth * 0.5f - 0.03f, 0.1f);
            Slab(mesh, MeshShape::Box, {-inner, underside, std::max(openings.front().first, back)},
                 {inner, archTop, std::min(openings.back().second, ahead)}, kTrim);
        }
    }

    float overhangBottom() const { return underside + kOverhangLift; }

    // Where the cosmetic parts go: the roof between `roof` (back, front) at the top, `roofHalfWidth`
    // wide each way, and the hood at `hoodY` from `hoodBack` to the front.
    void Places(CarBody& out, Vec3 bootLid, float roofHalfWidth, Vec2 roof, float hoodY,
                float hoodBack) const {
        out.bootLid = bootLid;
        out.roof = {0.0f, top, (roof.x + roof.y) * 0.5f};
        out.roofSize = {roofHalfWidth * 2.0f, kRoofThickness, roof.y - roof.x};
        out.hood = {0.0f, hoodY, (hoodBack + front) * 0.5f};
        out.hoodSize = {halfWidth * 1.8f, front - hoodBack};
    }

    void Bumpers(Mesh& mesh, float height) const {
        // Slightly narrower than the body, so the sides of the bumper do not share a plane with
        // the painted sides.
        const float x = halfWidth - 0.01f;
        const float bottom = overhangBottom();
        Slab(mesh, MeshShape::Box, {-x, bottom, front - 0.08f}, {x, bottom + height, front + 0.03f}, kTrim);
        Slab(mesh, MeshShape::Box, {-x, bottom, rear - 0.03f}, {x, bottom + height, rear + 0.08f}, kTrim);
    }

    // A pair of lamps on the front (z > 0 side) or rear face.
    static void LampPair(Mesh& mesh, float x, float y, float z, Vec2 size, int slot) {
        // The lamp is centred on z and 0.03 deep, so a z just outside the face leaves part of it
        // sunk in the body and the rest showing.
        for (const float side : {-1.0f, 1.0f}) {
            const Vec3 middle{side * x, y, z};
            mesh.Add(MeshShape::Box, Bounds(middle, {size.x, size.y, 0.03f}), slot);
        }
    }

    const CarBodyDesign& d;
    float top;
    float front;
    float rear;
    // Members are initialised in the order declared here, and underside is computed from ground,
    // so ground has to stay above it.
    float ground;
    float underside;
    float archTop;
    float halfWidth;
    std::vector<float> axles;
};

// Where the cabin stands along the car (shares of the length from the rear) and the belt line (share of
// the height above the road).
struct CabinLine {
    float rearBase;
    float rearRoof;
    float frontRoof;
    float frontBase;
    float belt;
};

CabinLine LineOf(CarStyle style) {
    switch (style) {
        case CarStyle::Coupe:
            return {0.20f, 0.36f, 0.58f, 0.74f, 0.64f};
        case CarStyle::Hatchback:
            return {0.02f, 0.08f, 0.60f, 0.76f, 0.62f};
        case CarStyle::Sports:
            return {0.24f, 0.42f, 0.60f, 0.79f, 0.60f};
        // Sedans land here; vans and trucks have builders of their own and do not use a cabin
        // line.
        default:
            return {0.16f, 0.30f, 0.62f, 0.76f, 0.64f};
    }
}

void MakeCar(const Frame& f, Mesh& body, Mesh& glass, Mesh& lamps, CarBody& out) {
    const CabinLine line = LineOf(f.d.style);
    // The default sedan asks for -0.69 + 1.29 * 0.64 = 0.136, which is less than 0.1 above the
    // arch line at 0.05, so the belt becomes 0.15. std::clamp needs its bounds in order, so the
    // roof has to be at least 0.3 above the arch line.
    const float belt = std::clamp(f.ground + (f.top - f.ground) * line.belt, f.archTop + 0.1f, f.top - 0.2f);
    f.LowerBody(body, belt, f.rear, f.front);
    f.Bumpers(body, 0.15f);
    const float lampY = belt - 0.07f;
    // The lamps reach inward to 0.35 from the side, so a grille ending at 0.4 leaves a gap of 0.05
    // next to each.
    const float grille = f.halfWidth - 0.4f;
    Slab(body, MeshShape::Box, {-grille, lampY - 0.1f, f.front}, {grille, lampY + 0.03f, f.front + kSkin},
         kTrim);

    const float cabin = f.halfWidth - (f.d.style == CarStyle::Sports ? 0.13f : 0.1f);
    const float roofBase = f.top - kRoofThickness;
    const float rearBase = f.Along(line.rearBase);
    const float rearRoof = f.Along(line.rearRoof);
    const float frontRoof = f.Along(line.frontRoof);
    const float frontBase = f.Along(line.frontBase);
    // The cabin glass is three pieces that meet at the roof's ends: a box under the roof, a wedge
    // falling to the hood, and one turned round that falls to the boot.
    Slab(glass, MeshShape::Box, {-cabin, belt, rearRoof}, {cabin, roofBase, frontRoof}, 0);
    Slab(glass, MeshShape::Wedge, {-cabin, belt, frontRoof}, {cabin, roofBase, frontBase}, 0);
    Slab(glass, MeshShape::Wedge, {-cabin, belt, rearBase}, {cabin, roofBase, rearRoof}, 0, Backward());
    Slab(body, MeshShape::Box, {-cabin, roofBase, rearRoof - 0.03f}, {cabin, f.top, frontRoof + 0.03f},
         kPaint);
    // One box through the whole cabin makes both middle pillars; it shows because it is 0.006
    // wider than the glass on each side.
    const float pillar = (rearRoof + frontRoof) * 0.5f;
    Slab(body, MeshShape::Box, {-cabin - 0.006f, belt, pillar - 0.045f},
         {cabin + 0.006f, roofBase, pillar + 0.045f}, kPaint);

    Frame::LampPair(lamps, f.halfWidth - 0.2f, lampY, f.front + 0.005f, {0.3f, 0.09f}, 0);
    Frame::LampPair(lamps, f.halfWidth - 0.18f, lampY, f.rear - 0.005f, {0.34f, 0.09f}, 1);

    const bool hatch = f.d.style == CarStyle::Hatchback;
    // A hatch opens at the rear edge of the roof, the other styles at belt height a little ahead
    // of the tail.
    f.Places(out, hatch ? Vec3{0.0f, f.top, rearRoof} : Vec3{0.0f, belt, f.rear + 0.22f}, cabin,
             {rearRoof, frontRoof}, belt, frontBase);
}

void MakeVan(const Frame& f, Mesh& body, Mesh& glass, Mesh& lamps, CarBody& out) {
    const float belt = std::max(f.ground + (f.top - f.ground) * 0.45f, f.archTop + 0.1f);
    // The windscreen's base line also ends the tall box and the roof, and starts the hood, so
    // moving it shifts all of them together.
    const float windscreen = f.front - 1.1f;
    f.LowerBody(body, belt, f.rear, f.front);
    f.Bumpers(body, 0.18f);
    Slab(body, MeshShape::Box, {-f.halfWidth, belt, f.rear}, {f.halfWidth, f.top, windscreen}, kPaint);
    const float inset = f.halfWidth - 0.06f;
    Slab(glass, MeshShape::Wedge, {-inset, belt, windscreen}, {inset, f.top - 0.1f, f.front - 0.35f}, 0);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (f.halfWidth + kSkin * 0.5f);
        Slab(glass, MeshShape::Box, {x - kSkin * 0.5f, belt + 0.08f, windscreen - 1.0f},
             {x + kSkin * 0.5f, f.top - 0.22f, windscreen - 0.08f}, 0);
        const float inner = side * 0.08f;
        const float outer = side * (f.halfWidth - 0.12f);
        // On the left side both x values are negative and outer is the smaller one, so they are
        // sorted to keep the corners in order. Starting 0.08 from the middle leaves a post of 0.16
        // between the panes.
        Slab(glass, MeshShape::Box, {std::min(inner, outer), belt + 0.25f, f.rear - kSkin},
             {std::max(inner, outer), f.top - 0.25f, f.rear}, 0);
    }
    Frame::LampPair(lamps, f.halfWidth - 0.22f, belt - 0.12f, f.front + 0.005f, {0.3f, 0.12f}, 0);
    Frame::LampPair(lamps, f.halfWidth - 0.1f, belt + 0.1f, f.rear - 0.005f, {0.14f, 0.32f}, 1);

    f.Places(out, {0.0f, f.top, f.rear + 0.1f}, f.halfWidth, {f.rear, windscreen}, belt, windscreen);
}

void MakeTruck(const Frame& f, Mesh& body, Mesh& glass, Mesh& lamps, CarBody& out) {
    const float cabBack = f.front - 2.1f;
    const float cabBelt = f.archTop + 0.65f;
    // Keeps the cab at least 0.5 below the top of the cargo box, which leaves room for the sloped
    // deflector on the cab's roof.
    const float cabTop = std::min(f.top - 0.5f, cabBelt + 1.25f);
    const float bed = f.archTop + 0.05f;
    const float chassis = f.halfWidth - 0.35f;
    Slab(body, MeshShape::Box, {-chassis, f.underside, f.rear + 0.1f}, {chassis, bed, f.front - 0.3f}, kTrim);
    // Just the cab gets a lower body with arches; behind it the rear wheels stand beside the
    // narrow chassis, under the cargo box.
    f.LowerBody(body, cabBelt, cabBack, f.front);
    Slab(body, MeshShape::Box, {-f.halfWidth, cabBelt, cabBack}, {f.halfWidth, cabTop, f.front}, kPaint);
    Slab(body, MeshShape::Wedge, {-f.halfWidth + 0.05f, cabTop, cabBack},
         {f.halfWidth - 0.05f, f.top - 0.1f, cabBack + 0.9f}, kPaint);
    // Ends 0.15 behind the cab, so a gap shows between the two.
    Slab(body, MeshShape::Box, {-f.halfWidth, bed, f.rear}, {f.halfWidth, f.top, cabBack - 0.15f}, kPaint);
    const float bumper = f.halfWidth + 0.02f;
    Slab(body, MeshShape::Box, {-bumper, f.underside - 0.1f, f.front - 0.05f},
         {bumper, f.underside + 0.25f, f.front + 0.08f}, kTrim);
    Slab(body, MeshShape::Box, {-chassis, f.underside, f.rear - 0.02f},
         {chassis, f.underside + 0.15f, f.rear + 0.15f}, kTrim);

    Slab(glass, MeshShape::Box, {-f.halfWidth + 0.12f, cabBelt + 0.15f, f.front},
         {f.halfWidth - 0.12f, cabTop - 0.15f, f.front + kSkin}, 0);
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (f.halfWidth + kSkin * 0.5f);
        Slab(glass, MeshShape::Box, {x - kSkin * 0.5f, cabBelt + 0.15f, f.front - 1.0f},
             {x + kSkin * 0.5f, cabTop - 0.2f, f.front - 0.15f}, 0);
    }
    Frame::LampPair(lamps, f.halfWidth - 0.3f, f.archTop - 0.2f, f.front + 0.01f, {0.35f, 0.16f}, 0);
    Frame::LampPair(lamps, f.halfWidth - 0.2f, bed + 0.15f, f.rear - 0.005f, {0.25f, 0.14f}, 1);

    // The cab's roof is passed as the hood, which also makes the door as tall as the cab, since
    // Make reads the door's top from the hood.
    f.Places(out, {0.0f, f.top, f.rear + 0.1f}, f.halfWidth, {f.rear, cabBack}, cabTop, cabBack);
}

}  // namespace

CarBody CarBodyBuilder::Make(const CarBodyDesign& design) {
    const Frame frame(design);
    auto body = std::make_shared<Mesh>();
    auto glass = std::make_shared<Mesh>();
    auto lamps = std::make_shared<Mesh>();
    CarBody out;
    switch (design.style) {
        case CarStyle::Van:
            MakeVan(frame, *body, *glass, *lamps, out);
            break;
        case CarStyle::Truck:
            MakeTruck(frame, *body, *glass, *lamps, out);
            break;
        default:
            MakeCar(frame, *body, *glass, *lamps, out);
            break;
    }
    // The door: the side between the arches, from the underside to the belt (the hood's height).
    const float reach = design.wheelRadius + kArchGap;
    // Has to come after the switch: until a builder has called Places, the hood's height is not
    // set.
    const float doorTop = out.hood.y;
    out.rightDoor = {frame.halfWidth, (frame.underside + doorTop) * 0.5f,
                     (design.frontAxle + design.rearAxle) * 0.5f};
    // The length is what remains between the arches less a margin: 2.6 - 0.8 - 0.1 = 1.7 by
    // default. The floor of 0.2 covers axles too close together to leave room.
    out.doorSize = {doorTop - frame.underside - 0.06f,
                    std::max(design.frontAxle - design.rearAxle - 2.0f * reach - 0.1f, 0.2f)};
    out.ground = frame.ground;
    out.width = frame.halfWidth * 2.0f;
    out.length = design.size.z;
    out.body = std::move(body);
    out.glass = std::move(glass);
    out.lamps = std::move(lamps);
    return out;
}

std::shared_ptr<const Mesh> CarBodyBuilder::Wheel(float radius, float width, int spokes) {
    auto wheel = std::make_shared<Mesh>();
    const float face = width * 0.5f;
    wheel->Add(MeshShape::Cylinder, Bounds({}, {width, radius * 2.0f, radius * 2.0f}), kTyre);
    if (spokes <= 0) {
        wheel->Add(MeshShape::Cylinder,
                   Bounds({face + 0.005f, 0.0f, 0.0f}, {0.01f, radius * 1.3f, radius * 1.3f}), kRim);
        return wheel;
    }
    // A bright rim ring, the dark behind the spokes, the spokes and the hub, each a little further out.
    wheel->Add(MeshShape::Cylinder,
               Bounds({face + 0.005f, 0.0f, 0.0f}, {0.01f, radius * 1.44f, radius * 1.44f}), kRim);
    // The outer faces of the layers lie 0.01, 0.017, 0.026 and 0.035 beyond the tyre, so each
    // covers the one before. The dark disc is smaller than the ring, which leaves a bright edge.
    wheel->Add(MeshShape::Cylinder,
               Bounds({face + 0.012f, 0.0f, 0.0f}, {0.01f, radius * 1.2f, radius * 1.2f}), kTyre);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        const float degrees = 360.0f * static_cast<float>(spoke) / static_cast<float>(spokes);
        const Quat turn = math::AngleAxis(degrees, math::Right());
        // The box's middle has to be swung round the axle as well as the box itself. Each spoke
        // runs from 0.075 to 0.625 of the radius, so the hub hides its inner end and its outer end
        // overlaps the bright ring.
        const Vec3 middle = turn * Vec3{face + 0.02f, radius * 0.35f, 0.0f};
        wheel->Add(MeshShape::Box,
                   Bounds(middle, {0.012f, radius * 0.55f, radius * 0.9f / static_cast<float>(spokes)}), kRim,
                   turn);
    }
    wheel->Add(MeshShape::Cylinder,
               Bounds({face + 0.025f, 0.0f, 0.0f}, {0.02f, radius * 0.32f, radius * 0.32f}), kRim);
    return wheel;
}

std::shared_ptr<const Mesh> CarBodyBuilder::WheelSet(const CarBodyDesign& design) {
    auto wheels = std::make_shared<Mesh>();
    const Frame frame(design);
    const float r = design.wheelRadius;
    for (const float z : frame.axles) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * design.track * 0.5f;
            wheels->Add(MeshShape::Cylinder,
                        Bounds({x, design.wheelCenterY, z}, {design.wheelWidth, r * 2.0f, r * 2.0f}), kTyre);
            // The side's sign pushes the rim disc outward on both sides, so left wheels need no
            // half turn here.
            const float face = x + side * (design.wheelWidth * 0.5f + 0.005f);
            wheels->Add(MeshShape::Cylinder,
                        Bounds({face, design.wheelCenterY, z}, {0.01f, r * 1.3f, r * 1.3f}), kRim);
        }
    }
    return wheels;
}

}  // namespace platform
