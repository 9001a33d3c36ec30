/*
 * Draws the overlay canvases in one batch per frame. Draw walks the object tree from its roots
 * through Collect, which gathers the graphics and notes which of them belong to controls, then
 * sorts them, settles each colour and has Emit turn them into triangles in a shared vertex list,
 * uploaded and drawn with a single call. Plain shapes and glyphs share one shader and one atlas
 * texture, which is what makes the single call possible. Label layouts outlive the frame in a
 * cache that Draw prunes by frame number.
 */
#include "platform/window/CanvasRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// Positions arrive in pixels with the origin at the bottom-left. On a viewport 1920 wide, x = 960
// becomes 960 / 1920 * 2 - 1 = 0, the middle of clip space.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A negative u selects full coverage without using the atlas sample, so rectangles and glyphs can
// be mixed in one draw call. For glyphs the red channel scales the alpha.
const char* const kFragmentShader = R"(#version 330 core
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float coverage = vUv.x < 0.0 ? 1.0 : texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

constexpr float kPressedTint = 0.78f;
// A marker, not a factor: it is stored unchanged in tints_ and compared exactly in Draw, so it
// must stay outside the range of real factors.
constexpr float kGreyed = -1.0f;

bool OnOverlayCanvas(const GameObject& object) {
    const Canvas* canvas = Canvas::Of(object);
    return canvas != nullptr && canvas->isActiveAndEnabled() &&
           canvas->rootCanvas().renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
}

// Walks up the parents from `object`, so a press on a child of a control, such as its label,
// counts as a press on the control. A null object gives false.
bool AtOrBelow(const GameObject* object, const GameObject& ancestor) {
    for (const Transform* node = object != nullptr ? &object->transform() : nullptr; node != nullptr;
         node = node->parent()) {
        if (&node->gameObject() == &ancestor) return true;
    }
    return false;
}

// The rectangle's corners (counter-clockwise from the bottom-left), turned about the pivot by the
// object's rotation about the screen's normal.
std::array<Vec2, 4> Corners(const RectTransform& rect, Rect area) {
    std::array<Vec2, 4> corners{area.min, {area.max.x, area.min.y}, area.max, {area.min.x, area.max.y}};
    const float degrees = math::EulerAngles(rect.transform().rotation()).z;
    // DeltaAngle wraps, so a rotation near 360 degrees also takes this shortcut.
    if (std::abs(math::DeltaAngle(0.0f, degrees)) < 1e-3f) return corners;
    // The pivot comes from the whole rectangle, not from `area`: a partly filled image must turn
    // about the same point as a full one.
    const Rect full = rect.screenRect();
    const Vec2 pivot = full.min + rect.pivot() * full.size();
    const float radians = degrees * math::kDegToRad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    for (Vec2& corner : corners) {
        const Vec2 d = corner - pivot;
        // At 90 degrees c = 0 and s = 1, so a corner 10 to the right of the pivot, d = (10, 0),
        // moves to 10 above it.
        corner = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return corners;
}

Color Scaled(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

}  // namespace

CanvasRenderer::CanvasRenderer(std::filesystem::path fontFile)
    : atlas_(std::move(fontFile)), program_("canvas", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    // The buffer must be bound before the attribute pointers are set, because each pointer call
    // records the current buffer in the vertex array. The locations 0, 1 and 2 match the vertex
    // shader's layout.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Visits an object before its children, which gives the hierarchy order that Draw's sort
// preserves. An inactive object ends the walk for its whole subtree. A control's target may be
// visited before the control itself, so tints are looked up only after the full walk.
void CanvasRenderer::Collect(const GameObject& object, const GameObject* pressed, std::vector<Item>& items) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* control = dynamic_cast<const Selectable*>(component.get())) {
            if (const Graphic* target = control->targetGraphic()) {
                // Greyed takes precedence over pressed. If two controls share a target graphic,
                // the one visited last decides both its tint and its mark.
                tints_[target] = !control->IsInteractable() ? kGreyed : AtOrBelow(pressed, object) ? kPressedTint : 1.0f;
                controls_[target] = control;
            }
        }
        if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
            if (OnOverlayCanvas(object)) items.push_back({Canvas::Of(object)->sortingOrder(), items.size(), graphic});
        }
    }
    for (const Transform* child : object.transform().children()) Collect(child->gameObject(), pressed, items);
}

// Expects corners counter-clockwise from the bottom-left. The bottom corners take uvMax.y, so
// uvMin belongs to the top-left of the quad. Each quad becomes two triangles, 0-1-2 and 0-2-3, and
// drawnQuads relies on these six vertices.
void CanvasRenderer::AddQuad(const std::array<Vec2, 4>& corners, Vec2 uvMin, Vec2 uvMax, Color color) {
    const Vec4 rgba{color.r, color.g, color.b, color.a};
    const std::array<Vec2, 4> uvs{Vec2{uvMin.x, uvMax.y}, uvMax, Vec2{uvMax.x, uvMin.y}, uvMin};
    for (const std::size_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) vertices_.push_back({corners[corner], uvs[corner], rgba});
}

void CanvasRenderer::EmitText(const Text& label, Color color) {
    const RectTransform* rect = label.GetComponent<RectTransform>();
    if (rect == nullptr || label.text().empty()) return;
    const Canvas* canvas = Canvas::Of(label.gameObject());
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    // Font size 14 at a canvas scale of 1.5 gives 21 pixels. Clamping keeps the result between 1
    // and the atlas's maximum.
    const int pixelSize = static_cast<int>(std::lround(std::clamp(static_cast<float>(label.fontSize()) * scale, 1.0f,
                                                                  static_cast<float>(GlyphAtlas::kMaximumPixelSize))));
    CachedLabel& cached = labels_[&label];
    // Frame 0 marks an entry just created by the lookup above, since Draw raises frame_ before
    // emitting anything. A changed atlas generation also forces a new layout, because the cached
    // glyphs carry atlas coordinates.
    if (cached.frame == 0 || cached.text != label.text() || cached.pixelSize != pixelSize ||
        cached.generation != atlas_.generation()) {
        cached.layout = atlas_.Layout(label.text(), pixelSize);
        cached.text = label.text();
        cached.pixelSize = pixelSize;
        cached.generation = atlas_.generation();
    }
    // Without this stamp Draw would drop the entry at the end of the frame.
    cached.frame = frame_;
    const TextLayout& layout = cached.layout;
    const Rect area = rect->screenRect();
    const auto alignment = static_cast<int>(label.alignment());
    // Depends on the alignment values running row by row: 5 gives column 2 and row 1, the right
    // edge at middle height.
    const int column = alignment % 3;  // left, centre, right
    const int row = alignment / 3;     // upper, middle, lower
    // Screen y grows upwards and lines hang down from blockTop. With the centre at 300 and a text
    // height of 40, the middle row starts at 320.
    const float blockTop = row == 0   ? area.max.y
                           : row == 1 ? area.center().y + layout.size.y * 0.5f
                                      : area.min.y + layout.size.y;
    for (std::size_t line = 0; line < layout.lineStarts.size(); ++line) {
        const float width = layout.lineWidths[line];
        // Starting on whole pixels keeps glyph texels aligned with screen pixels, so the text
        // stays sharp.
        const float left = std::round(column == 0   ? area.min.x
                                      : column == 1 ? area.center().x - width * 0.5f
                                                    : area.max.x - width);
        const float top = std::round(blockTop);
        const std::size_t end = line + 1 < layout.lineStarts.size() ? layout.lineStarts[line + 1] : layout.glyphs.size();
        for (std::size_t index = layout.lineStarts[line]; index < end; ++index) {
            const PlacedGlyph& glyph = layout.glyphs[index];
            // Glyph offsets grow downwards from the top of the block, so glyph.max.y yields the
            // lower edge on screen.
            const Vec2 min{left + glyph.min.x, top - glyph.max.y};
            const Vec2 max{left + glyph.max.x, top - glyph.min.y};
            AddQuad({min, Vec2{max.x, min.y}, max, Vec2{min.x, max.y}}, glyph.uvMin, glyph.uvMax, color);
        }
    }
}

void CanvasRenderer::Emit(const Graphic& graphic, Color color) {
    if (const auto* label = dynamic_cast<const Text*>(&graphic)) {
        EmitText(*label, color);
        return;
    }
    const RectTransform* rect = graphic.GetComponent<RectTransform>();
    if (rect == nullptr) return;
    Rect area = rect->screenRect();
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        // The fill cuts the rectangle before it is turned: an amount of 0.25 on a width of 200
        // leaves the left 50.
        area.max.x = area.min.x + area.size().x * image->fillAmount();
    }
    AddQuad(Corners(*rect, area), {-1.0f, -1.0f}, {-1.0f, -1.0f}, color);
    const auto control = controls_.find(&graphic);
    if (control == controls_.end()) return;
    // A slider fills its track up to its value; a toggle that is on shows a mark in its middle.
    const Color mark{0.5f + color.r * 0.5f, 0.5f + color.g * 0.5f, 0.5f + color.b * 0.5f, color.a};
    // The mark lies halfway between the control's tinted colour and white, so a channel of 0.2
    // becomes 0.6, and it greys or darkens along with the control.
    if (const auto* slider = dynamic_cast<const Slider*>(control->second)) {
        Rect filled = rect->screenRect();
        filled.max.x = filled.min.x + filled.size().x * slider->normalizedValue();
        AddQuad(Corners(*rect, filled), {-1.0f, -1.0f}, {-1.0f, -1.0f}, mark);
    } else if (const auto* toggle = dynamic_cast<const Toggle*>(control->second); toggle && toggle->isOn()) {
        const Rect full = rect->screenRect();
        // A quarter comes off every side: a 100 by 40 toggle gets a 50 by 20 mark.
        const Vec2 inset = full.size() * 0.25f;
        AddQuad(Corners(*rect, {full.min + inset, full.max - inset}), {-1.0f, -1.0f}, {-1.0f, -1.0f}, mark);
    }
}

void CanvasRenderer::Draw(Vec2 viewport, const GameObject* pressed) {
    ++frame_;
    vertices_.clear();
    tints_.clear();
    controls_.clear();
    std::vector<Item> items;
    for (const auto& object : Engine::Current().Objects()) {
        // Starts only at roots, since Collect descends by itself; starting at children too would
        // draw them more than once.
        if (object != nullptr && object->transform().parent() == nullptr) Collect(*object, pressed, items);
    }
    // The sort must be stable: graphics of equal order keep their hierarchy order, and with depth
    // testing off the later one covers the earlier.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.sortingOrder < b.sortingOrder; });
    for (const Item& item : items) {
        Color color = item.graphic->color();
        color.a = item.graphic->visibleAlpha();
        if (const auto tint = tints_.find(item.graphic); tint != tints_.end()) {
            // Greying squeezes each channel from 0..1 into 0.2..0.8 and halves the alpha.
            color = tint->second == kGreyed ? Color{color.r * 0.6f + 0.2f, color.g * 0.6f + 0.2f, color.b * 0.6f + 0.2f,
                                                    color.a * 0.5f}
                                            : Scaled(color, tint->second);
        }
        if (color.a <= 0.0f) continue;
        Emit(*item.graphic, color);
    }
    // Drops labels not emitted this frame, so the cache does not keep keys of destroyed labels. It
    // runs before the early return so that an empty frame prunes too. A label that was fully
    // transparent is laid out again when it reappears.
    std::erase_if(labels_, [this](const auto& entry) { return entry.second.frame != frame_; });
    if (vertices_.empty()) return;

    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target keeps it opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uViewport"), viewport.x, viewport.y);
    glUniform1i(program_.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vertexArray_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the upload needs this
    // bind.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace platform
