#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Math.h"
#include "platform/window/Gl.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlyphAtlas.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class GameObject;
class Graphic;
class Selectable;
class Text;

// Draws the screen-space canvases over the 3D view, in the order the UI event system sends pointer
// rays through them (ascending sort order, then hierarchy order): images as rectangles in their
// colour (filled from the left by their fill amount, turned about their pivot by their object's
// rotation), labels through the glyph atlas at their font size times the canvas scale, sliders with
// their value filled in, toggles with a mark while on. Controls look pressed while the pointer that went down on them is held and
// greyed while they are not interactable. Alphas are the graphics' visible alphas (canvas groups and
// fades included).
//
// A label is laid out again only when its text or size changes. Needs a current OpenGL 3.3 core context.
class CanvasRenderer {
  public:
    explicit CanvasRenderer(std::filesystem::path fontFile);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // `pressed`: the object the held pointer went down on (null when none is held).
    void Draw(Vec2 viewport, const GameObject* pressed);

    int drawnQuads() const { return static_cast<int>(vertices_.size() / 6); }

  private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;  // x < 0: a plain colour
        Vec4 color;
    };
    struct Item {
        int sortingOrder;
        std::size_t sequence;
        const Graphic* graphic;
    };
    struct CachedLabel {
        std::string text;
        int pixelSize = 0;
        std::uint64_t generation = 0;
        std::uint64_t frame = 0;
        TextLayout layout;
    };

    void Collect(const GameObject& object, const GameObject* pressed, std::vector<Item>& items);
    void Emit(const Graphic& graphic, Color color);
    void EmitText(const Text& label, Color color);
    void AddQuad(const std::array<Vec2, 4>& corners, Vec2 uvMin, Vec2 uvMax, Color color);

    GlyphAtlas atlas_;
    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Graphic*, float> tints_;  // colour factor of controls' graphics; < 0: greyed
    std::unordered_map<const Graphic*, const Selectable*> controls_;  // by their target graphics
    std::unordered_map<const Text*, CachedLabel> labels_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
