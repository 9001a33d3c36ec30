/*
 * Draws the engine's overlay canvases, and a few notices of the window's own, as batches of
 * textured triangles. Draw walks the object tree with Collect, which flattens it into a list of
 * items and notes tints and control marks; it then sorts the list, and EmitAll turns it into
 * vertices that Submit uploads. Glyphs, sprites and plain colours share one atlas texture, so a
 * batch needs a single draw call. The atlas can start over while vertices are being built, so Draw
 * and DrawAlone compare its generation and build them again. Construction and drawing need a
 * current OpenGL context.
 */
#include "platform/window/CanvasRenderer.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace platform {
namespace {

// Positions arrive in pixels, with y growing upward from the bottom left, and are mapped to -1..1:
// in a viewport 1280 wide, x = 960 becomes 0.75 * 2 - 1 = 0.5.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEdge;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out vec4 vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aEdge;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One texture sample a fragment, whatever the quad (plain colours sample the atlas's white cell,
// glyphs their white coverage, sprites their premultiplied texels): tinted by the colour, premultiplied,
// and faded out over the last pixel to each side (vEdge: pixels from the left and bottom sides, and the
// quad's width and height).
const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vEdge;
out vec4 fragColor;
void main() {
    vec2 inside = min(vEdge.xy, vEdge.zw - vEdge.xy);
    float edge = clamp(min(inside.x, inside.y), 0.0, 1.0);
    fragColor = vec4(vColor.rgb * vColor.a, vColor.a) * (edge * texture(uAtlas, vUv));
}
)";

constexpr float kPressedTint = 0.78f;
// A marker, not a factor: EmitAll compares tints with it exactly and then uses a formula of its
// own instead of multiplying.
constexpr float kGreyed = -1.0f;
constexpr int kSpriteSizeStep = 8;
constexpr int kAtlasSize = 2048;  // texels a side: the glyphs and sprites of several screens
constexpr int kAtlasPadding = 2;
constexpr float kUpright = 1e4f;  // edge coordinates of quads that are not smoothed: never near a side
                                  // pixels: sprites are painted at sizes rounded up to a step

bool AtOrBelow(const GameObject* object, const GameObject& ancestor) {
    // The climb starts at the object itself, so an object counts as below itself. A null object,
    // as when nothing is pressed, gives false.
    for (const Transform* node = object != nullptr ? &object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        if (&node->gameObject() == &ancestor) return true;
    }
    return false;
}

// Alpha is left alone, so a pressed control darkens without becoming more transparent.
Color Scaled(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// Rounding up to a step lets nearby sizes ask for the same painted sprite: 33 to 40 pixels all
// give 40. The smallest result is 8, and large ones stop at the sprite atlas's maximum.
int SpriteSize(float pixels) {
    const int size = static_cast<int>(std::ceil(std::max(pixels, 1.0f) / kSpriteSizeStep)) * kSpriteSizeStep;
    return std::min(size, SpriteAtlas::kMaximumPixelSize);
}

}  // namespace

// Members are initialised in the order of their declaration, which has to agree with this list:
// font_ reads the path before atlas_ moves it away, and atlas_ and sprites_ are handed a finished
// texture_.
CanvasRenderer::CanvasRenderer(std::filesystem::path fontFile)
    : texture_(kAtlasSize, kAtlasPadding),
      font_(fontFile),
      atlas_(std::move(fontFile), texture_),
      sprites_(texture_),
      program_("canvas", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The buffer must be bound before the attribute calls below, because each of them records the
    // currently bound buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Position, uv, colour, edge coordinates.
    const std::array<std::pair<GLint, std::size_t>, 4> attributes{{{2, offsetof(Vertex, position)},
                                                                   {2, offsetof(Vertex, uv)},
                                                                   {4, offsetof(Vertex, color)},
                                                                   {4, offsetof(Vertex, edge)}}};
    // The index doubles as the shader location, so the order of the array has to follow the layout
    // numbers in the vertex shader.
    for (GLuint index = 0; index < attributes.size(); ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, attributes[index].first, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(attributes[index].second));
    }
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Walks the tree depth first. What children inherit is passed down as a copy in `here`, so
// siblings do not affect each other. An object's graphics are queued before those of its children,
// which puts the children on top when drawn. An inactive object ends the walk for its whole
// subtree.
void CanvasRenderer::Collect(const GameObject& object, const GameObject* pressed, const Inherited& above,
                             std::vector<Item>& items) {
    if (!object.activeInHierarchy()) return;
    const RectTransform* rect = nullptr;
    const Canvas* canvas = nullptr;
    bool grouped = false;
    for (const auto& component : object.components()) {
        if (const auto* layout = dynamic_cast<const RectTransform*>(component.get())) rect = layout;
        if (const auto* own = dynamic_cast<const Canvas*>(component.get());
            own != nullptr && canvas == nullptr)
            canvas = own;
        grouped = grouped || dynamic_cast<const CanvasGroup*>(component.get()) != nullptr;
    }
    Inherited here = above;
    if (grouped) here.groups = CanvasGroup::Apply(object, above.groups);
    // Only the outermost canvas sets the overlay mode, scale and area. A nested one takes over the
    // sorting order and the enabled test, but is laid out like any other rectangle within its
    // parent.
    const bool rootCanvas = canvas != nullptr && above.canvas == nullptr;
    if (canvas != nullptr) here.canvas = canvas;
    if (here.canvas == nullptr) {
        // Not on a canvas: nothing to draw here, but canvases may lie below.
        for (const Transform* child : object.transform().children())
            Collect(child->gameObject(), pressed, here, items);
        return;
    }
    if (rootCanvas) {
        here.overlay = canvas->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
        here.scale = canvas->scaleFactor();
        here.area = {Vec2{}, canvas->size()};
        here.placement = {};  // the canvas covers the screen wherever its own object stands
    } else if (rect != nullptr) {
        here.area = rect->LayoutIn(above.area);
    }
    // Layout stays in canvas units; the pivot and the drawn area are scaled to pixels. A rectangle
    // from 100 to 300 with pivot 0.5 and scale 1.5 has its pivot at pixel 300. An object without a
    // rectangle keeps its parent's area and pivot.
    if (rect != nullptr) here.pivot = (here.area.min + rect->pivot() * here.area.size()) * here.scale;
    const Transform& transform = object.transform();
    // An object with a default transform keeps its parent's placement as it is, without a
    // multiplication. Labels that nothing has moved thus keep an identity placement, which
    // EmitText tests before it snaps glyphs to pixels.
    if (!rootCanvas &&
        (transform.localPosition() != Vec3{} || transform.localScale() != Vec3{1.0f, 1.0f, 1.0f} ||
         transform.localRotation() != math::Identity()))
        here.placement = above.placement * RectTransform::LocalPlacement(transform, here.pivot, here.scale);

    // When the nearest canvas is disabled, its graphics and control tints are left out, but the
    // children are still visited, as an enabled canvas may be nested below.
    if (here.overlay && here.canvas->isActiveAndEnabled()) {
        const Rect area{here.area.min * here.scale, here.area.max * here.scale};
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (const auto* control = dynamic_cast<const Selectable*>(component.get())) {
                if (const Graphic* target = control->targetGraphic()) {
                    // Where several controls share a graphic (a button that presses a toggle), one that
                    // takes presses sets its look, and the toggle or slider among them shows its state.
                    const float tint = !(control->interactable() && here.groups.interactable) ? kGreyed
                                       : AtOrBelow(pressed, object)                           ? kPressedTint
                                                                                              : 1.0f;
                    // The first control to name a graphic sets its tint, and later ones replace it
                    // unless they are greyed. Greyed followed by 0.78 shows as pressed; 0.78
                    // followed by greyed stays pressed.
                    if (const auto [shown, first] = tints_.emplace(target, tint); !first && tint != kGreyed)
                        shown->second = tint;
                    if (dynamic_cast<const Toggle*>(control) != nullptr ||
                        dynamic_cast<const Slider*>(control) != nullptr)
                        controls_[target] = control;
                }
            }
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (graphic != nullptr && rect != nullptr)
                items.push_back(
                    {here.canvas->sortingOrder(), graphic, area, here.placement, here.groups.alpha});
        }
    }
    for (const Transform* child : transform.children()) Collect(child->gameObject(), pressed, here, items);
}

void CanvasRenderer::AddQuad(const Affine2& placement, Rect area, Vec2 uvMin, Vec2 uvMax, Color color,
                             bool smoothEdges) {
    // A turned quad has its edges smoothed in the fragment shader (the edge coordinates are pixels from
    // its sides): grown by a pixel on each side, it fades out over that pixel. Upright quads and glyphs
    // (whose cells fade out themselves) are drawn as they are.
    const float alongX = glm::length(placement.x);
    // The length of each placement axis is the number of pixels that one layout unit covers along
    // it. Axes close to zero are left out of the smoothing below, which divides by them.
    const float alongY = glm::length(placement.y);
    const bool turned = (std::abs(placement.x.y) > 1e-4f || std::abs(placement.y.x) > 1e-4f) && smoothEdges &&
                        alongX > 1e-3f && alongY > 1e-3f;
    // These defaults switch the fade off: the shader finds 10000 pixels to each side, which clamps
    // to full strength.
    Vec2 edgeMin{kUpright, kUpright};
    Vec2 edgeMax{kUpright, kUpright};
    Vec4 extent{0.0f, 0.0f, 2.0f * kUpright, 2.0f * kUpright};
    if (turned) {
        const Vec2 grow{1.0f / alongX, 1.0f / alongY};  // a screen pixel, in the layout's units
        // The texture range widens in the same proportion as the quad, so the picture keeps its
        // scale. A quad 100 units wide that spans 0.1 of the atlas and grows by 1 unit gains 0.001
        // on each side. This must come before the area itself is grown. For plain colours the
        // range is empty and stays on the white point.
        const Vec2 uvGrow = (uvMax - uvMin) / glm::max(area.size(), Vec2(1e-3f)) * grow;
        area = {area.min - grow, area.max + grow};
        uvMin -= uvGrow;
        uvMax += uvGrow;
        // Measured after growing, in pixels, so the edge coordinates start at 0 on the new outer
        // side and reach 1 where the original rectangle begins. Only the added pixel fades.
        const Vec2 size{area.size().x * alongX, area.size().y * alongY};
        edgeMin = {0.0f, 0.0f};
        edgeMax = size;
        extent = {0.0f, 0.0f, size.x, size.y};
    }
    const Vec4 rgba{color.r, color.g, color.b, color.a};
    const std::array<Vec2, 4> corners{placement(area.min), placement({area.max.x, area.min.y}),
                                      placement(area.max), placement({area.min.x, area.max.y})};
    // Texture rows run from the top of the cell.
    const std::array<Vec2, 4> uvs{Vec2{uvMin.x, uvMax.y}, uvMax, Vec2{uvMax.x, uvMin.y}, uvMin};
    const std::array<Vec2, 4> edges{edgeMin, Vec2{edgeMax.x, edgeMin.y}, edgeMax, Vec2{edgeMin.x, edgeMax.y}};
    // Two triangles share the diagonal from corner 0 to corner 2. Their corners are written out in
    // full because Submit draws without an index buffer.
    for (const std::size_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
        vertices_.push_back({corners[corner], uvs[corner], rgba, Vec4{edges[corner], extent.z, extent.w}});
}

void CanvasRenderer::AddPlain(const Affine2& placement, Rect area, Color color) {
    AddQuad(placement, area, texture_.white(), texture_.white(), color, true);
}

// Fitting and layout are kept per label and redone only when something they depend on changes. The
// atlas generation counts among those, because laid-out glyphs hold atlas coordinates. A frame of
// 0 marks an entry that was just created.
void CanvasRenderer::EmitText(const Text& label, Rect area, const Affine2& placement, Color color) {
    if (label.text().empty()) return;
    CachedLabel& cached = labels_[&label];
    // The fit depends on the text, the sizes and the box, which holds the canvas scale too.
    if (cached.frame == 0 || cached.text != label.text() || cached.box != area.size() ||
        cached.fontSize != label.fontSize() || cached.minFontSize != label.minFontSize() ||
        cached.wrap != label.wrap() || cached.generation != texture_.generation()) {
        cached.fitted = FitLabel(font_, label);
        cached.layout = atlas_.Layout(cached.fitted.text, cached.fitted.pixelSize);
        cached.text = label.text();
        cached.box = area.size();
        cached.fontSize = label.fontSize();
        cached.minFontSize = label.minFontSize();
        cached.wrap = label.wrap();
        cached.generation = texture_.generation();
    }
    // Marks the label as used in this frame. Draw drops the entries that carry an older number.
    cached.frame = frame_;
    const TextLayout& layout = cached.layout;
    const Rect block = PlaceText(area, cached.fitted.size, label.alignment());
    // This relies on the alignment values running in rows of left, centre and right: value 5 gives
    // column 2, the right.
    const int column = static_cast<int>(label.alignment()) % 3;  // left, centre, right
    // Glyphs sit on whole pixels where the label is not moved, so that they stay sharp.
    const bool snap = placement.isIdentity();
    const auto pixel = [snap](float value) { return snap ? std::round(value) : value; };
    // One top serves the whole block. Only the left edge changes from line to line, while the
    // glyphs' own offsets carry them down to their line.
    const float top = pixel(block.max.y);
    for (std::size_t line = 0; line < layout.lineStarts.size(); ++line) {
        const float width = layout.lineWidths[line];
        const float left = pixel(column == 0   ? block.min.x
                                 : column == 1 ? block.center().x - width * 0.5f
                                               : block.max.x - width);
        // A line's glyphs end where the next line starts, and the last line takes the rest: starts
        // 0 and 12 with 20 glyphs give lines of 12 and 8.
        const std::size_t end =
            line + 1 < layout.lineStarts.size() ? layout.lineStarts[line + 1] : layout.glyphs.size();
        AddGlyphs(placement,
                  std::span(layout.glyphs).subspan(layout.lineStarts[line], end - layout.lineStarts[line]),
                  {left, top}, color);
    }
}

// False asks Emit to draw a plain rectangle instead. True means that the image is dealt with, even
// when its area was too thin to show anything.
bool CanvasRenderer::EmitSprite(const Image& image, Rect area, Color color, const Affine2& placement) {
    const std::string& name = image.spriteName();
    if (name.empty()) return false;
    const SpriteLibrary& library = SpriteLibrary::Current();
    if (!library.Contains(name)) {
        // The insertion succeeds once per name, so the warning is not repeated in each frame.
        if (missingSprites_.emplace(name, true).second)
            Log::Warning("UI image '{}': no sprite named '{}'; it shows as a plain rectangle",
                         image.gameObject().name(), name);
        return false;
    }
    // In its own proportions, centred in the rectangle.
    const float aspect = library.Aspect(name);
    const Vec2 size = area.size();
    // The tighter side decides. In an area of 200 by 100, an aspect of 1 gives 100 by 100 and an
    // aspect of 4 gives 200 by 50.
    const Vec2 fitted =
        size.x > size.y * aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
    if (fitted.x <= 0.0f || fitted.y <= 0.0f) return true;
    const Vec2 min = area.center() - fitted * 0.5f;
    const SpriteAtlas::Cell* cell = sprites_.Find(library, name, SpriteSize(fitted.x), SpriteSize(fitted.y));
    if (cell == nullptr) return false;
    const float filled = image.fillAmount();
    Vec2 uvMax = cell->uvMax;
    // The texture range and the quad are cut by the same share, so a partly filled sprite is
    // cropped, not squeezed: a fill of 0.25 shows its left quarter.
    uvMax.x = cell->uvMin.x + (cell->uvMax.x - cell->uvMin.x) * filled;
    AddQuad(placement, {min, {min.x + fitted.x * filled, min.y + fitted.y}}, cell->uvMin, uvMax, color, true);
    return true;
}

// Text returns early and so never gets a control mark. For other graphics the mark is added after
// the sprite or rectangle, because later vertices are blended over earlier ones.
void CanvasRenderer::Emit(const Item& item, Color color) {
    const Graphic& graphic = *item.graphic;
    const Affine2& placement = item.placement;
    if (const auto* label = dynamic_cast<const Text*>(&graphic)) {
        EmitText(*label, item.area, item.placement, color);
        return;
    }
    const Rect full = item.area;
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (image == nullptr || !EmitSprite(*image, full, color, placement)) {
        Rect area = full;
        if (image != nullptr) area.max.x = area.min.x + area.size().x * image->fillAmount();
        AddPlain(placement, area, color);
    }
    const auto control = controls_.find(&graphic);
    if (control == controls_.end()) return;
    // A slider fills its track up to its value; a toggle that is on shows a mark in its middle.
    const Color mark{0.5f + color.r * 0.5f, 0.5f + color.g * 0.5f, 0.5f + color.b * 0.5f, color.a};
    if (const auto* slider = dynamic_cast<const Slider*>(control->second)) {
        Rect filled = full;
        filled.max.x = filled.min.x + filled.size().x * slider->normalizedValue();
        AddPlain(placement, filled, mark);
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(control->second); toggle && toggle->isOn()) {
        // A quarter off each side leaves a mark of half the size: a toggle 40 pixels square shows
        // one of 20.
        const Vec2 inset = full.size() * 0.25f;
        AddPlain(placement, {full.min + inset, full.max - inset}, mark);
    }
}

// The vertices are cleared first, so Draw can run this twice on the same items without doubling
// them.
void CanvasRenderer::EmitAll(const std::vector<Item>& items) {
    vertices_.clear();
    for (const Item& item : items) {
        Color color = item.graphic->color();
        color.a *= item.alpha;  // the graphic's visible alpha
        if (const auto tint = tints_.find(item.graphic); tint != tints_.end()) {
            // Greyed colours are drawn toward the middle and lose half their alpha: a channel of 1
            // becomes 0.8, and one of 0 becomes 0.2. Other tints multiply the colour.
            color = tint->second == kGreyed ? Color{color.r * 0.6f + 0.2f, color.g * 0.6f + 0.2f,
                                                    color.b * 0.6f + 0.2f, color.a * 0.5f}
                                            : Scaled(color, tint->second);
        }
        // Skipping here also skips the control mark and leaves a label's cache entry unmarked, so
        // a label that has faded out is laid out anew when it returns.
        if (color.a <= 0.0f) continue;
        Emit(item, color);
    }
}

void CanvasRenderer::Draw(Vec2 viewport, const GameObject* pressed) {
    ++frame_;
    tints_.clear();
    controls_.clear();
    std::vector<Item> items;
    // Only objects without a parent start a walk; Collect reaches the others through their
    // children.
    for (const auto& object : Engine::Current().Objects()) {
        if (object != nullptr && object->transform().parent() == nullptr)
            Collect(*object, pressed, {}, items);
    }
    // The sort has to be stable: items with equal sorting order must keep the order of the tree
    // walk, or parents could cover their children.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    const std::uint64_t generation = texture_.generation();
    EmitAll(items);
    // An atlas that started over mid-way dropped cells that earlier quads of this frame point at.
    if (texture_.generation() != generation) EmitAll(items);
    // This waits until the vertices are final, when each label drawn in this frame carries the
    // current number.
    std::erase_if(labels_, [this](const auto& entry) { return entry.second.frame != frame_; });
    Submit(viewport);
}

// Centres one line of text on a point. Both edges are rounded to whole pixels to keep the glyphs
// sharp. As y grows upward, the top is the centre plus half the height.
void CanvasRenderer::AddLine(std::string_view text, int pixelSize, Vec2 centre, Color color) {
    const TextLayout layout = atlas_.Layout(text, pixelSize);
    const float left = std::round(centre.x - layout.size.x * 0.5f);
    const float top = std::round(centre.y + layout.size.y * 0.5f);
    AddGlyphs({}, layout.glyphs, {left, top}, color);
}

// Glyph offsets are measured downward from the top while y grows upward, so minimum and maximum
// change places: a glyph 4 to 20 below a top of 100 covers 80 to 96.
void CanvasRenderer::AddGlyphs(const Affine2& placement, std::span<const PlacedGlyph> glyphs, Vec2 topLeft,
                               Color color) {
    for (const PlacedGlyph& glyph : glyphs) {
        AddQuad(placement,
                {{topLeft.x + glyph.min.x, topLeft.y - glyph.max.y},
                 {topLeft.x + glyph.max.x, topLeft.y - glyph.min.y}},
                glyph.uvMin, glyph.uvMax, color, false);
    }
}

namespace {

// The size of a window's own lines, as the canvases scale from 1280 x 720.
float LineUnit(Vec2 viewport) {
    // The smaller ratio wins, so that the lines fit both ways: 1920 by 720 gives 1, not 1.5.
    return std::min(viewport.x / 1280.0f, viewport.y / 720.0f);
}

constexpr Color kWindowInk{0.93f, 0.95f, 0.98f, 1.0f};

}  // namespace

// Runs the callback that fills vertices_, at most twice, and submits the result. The callback must
// be repeatable, since a first attempt may be thrown away.
template <typename Lay>
void CanvasRenderer::DrawAlone(Vec2 viewport, const Lay& lay) {
    // Lines laid out before the atlas started over point at cells that are gone: lay them out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::uint64_t generation = texture_.generation();
        vertices_.clear();
        lay();
        if (texture_.generation() == generation) break;
    }
    Submit(viewport);
}

// The background is opaque and as large as the viewport, so it hides whatever was drawn before. In
// a window of 1280 by 720 the two lines are 120 and 32 pixels in size.
void CanvasRenderer::DrawAdStandIn(Vec2 viewport) {
    const float unit = LineUnit(viewport);
    const Vec2 centre = viewport * 0.5f;
    DrawAlone(viewport, [&] {
        AddPlain({}, {{0.0f, 0.0f}, viewport}, Color{0.06f, 0.07f, 0.10f, 1.0f});
        AddLine("AD", static_cast<int>(std::round(120.0f * unit)), centre + Vec2{0.0f, 50.0f * unit},
                kWindowInk);
        AddLine("The game goes on when the ad closes", static_cast<int>(std::round(32.0f * unit)),
                centre - Vec2{0.0f, 60.0f * unit}, kWindowInk);
    });
}

void CanvasRenderer::DrawSaveNotice(Vec2 viewport) {
    constexpr std::string_view kNotice = "PROGRESS NOT SAVED";
    const float unit = LineUnit(viewport);
    const int pixelSize = static_cast<int>(std::round(18.0f * unit));
    // The text is measured inside the callback, so that the measuring is repeated along with the
    // drawing when the atlas starts over.
    DrawAlone(viewport, [&] {
        // At the foot of the screen, below the menus' bottom row of buttons.
        const Vec2 plate = atlas_.Layout(kNotice, pixelSize).size + Vec2{24.0f, 8.0f} * unit;
        // Half the plate's height above 0 rests the plate on the bottom edge: a plate 30 high is
        // centred at 15.
        const Vec2 centre{viewport.x * 0.5f, plate.y * 0.5f};
        AddPlain({}, {centre - plate * 0.5f, centre + plate * 0.5f}, kSaveNoticePlate);
        AddLine(kNotice, pixelSize, centre, kWindowInk);
    });
}

// Uploads the collected vertices and draws them in one call. With none, it returns before touching
// any OpenGL state.
void CanvasRenderer::Submit(Vec2 viewport) {
    if (vertices_.empty()) return;

    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    // Without a depth test, the order of the vertices alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The fragment shader's output is already multiplied by alpha, so the source factor is one;
    // multiplying by alpha again would darken translucent edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uViewport"), viewport.x, viewport.y);
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.texture());
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Blending is switched off again, but the depth test stays off and the viewport and program
    // stay set, so whatever draws next has to set up what it needs.
    glDisable(GL_BLEND);
}

}  // namespace platform
