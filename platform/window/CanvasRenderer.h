#pragma once

#include "platform/core/Color.h"
#include "platform/engine/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextFit.h"
#include "platform/window/AtlasTexture.h"
#include "platform/window/Gl.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlyphAtlas.h"
#include "platform/window/SpriteAtlas.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class Image;
class Selectable;
class Text;

// Draws the screen-space canvases over the 3D view, in the order the UI event system sends pointer
// rays through them (ascending sort order, then hierarchy order): images as their sprites (painted at
// the size shown, tinted by the colour, in their own proportions) or as rectangles in their colour,
// filled from the left by their fill amount; labels through the glyph atlas, fitted into their
// rectangles as FitLabel lays them (wrapped, shrunk, cut short); sliders with their value filled in,
// toggles with a mark while on. Every element shows where its RectTransform places it (moved, turned
// and scaled with the Transforms above it). Controls look pressed while the pointer that went down on
// them is held and greyed while they are not interactable. Alphas are the graphics' visible alphas
// (canvas groups and fades included).
//
// One batch: all quads in one vertex buffer and one draw call from one texture that holds the glyphs,
// the sprites and a white cell for plain colours; colours are blended premultiplied. A label is fitted and
// laid out again only when its text, rectangle or sizes change. Needs a current OpenGL 3.3 core context.
class CanvasRenderer {
  public:
    explicit CanvasRenderer(std::filesystem::path fontFile);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // `pressed`: the object the held pointer went down on (null when none is held).
    void Draw(Vec2 viewport, const GameObject* pressed);
    // What the window shows in place of the game while a full-screen ad has the screen: the sandbox
    // network draws no ad of its own, so an opaque stand-in says what the player waits for.
    void DrawAdStandIn(Vec2 viewport);
    // Over the frame drawn: a notice at the foot of the screen that the player's progress is not being
    // kept (the store's file cannot be written), which only the log would tell otherwise.
    void DrawSaveNotice(Vec2 viewport);
    static constexpr Color kSaveNoticePlate{0.72f, 0.1f, 0.1f, 1.0f};

    int drawnQuads() const { return static_cast<int>(vertices_.size() / 6); }

  private:
    // Lays out quads of their own with `lay` (called with no arguments) and draws them.
    template <typename Lay>
    void DrawAlone(Vec2 viewport, const Lay& lay);

    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        Vec4 edge;  // pixels from the quad's left and bottom sides, and its width and height
    };
    struct Item {
        int sortingOrder;
        const Graphic* graphic;
        Rect area;          // the layout, screen pixels
        Affine2 placement;  // where it shows
        float alpha;        // of the canvas groups above
    };
    // What an object's UI elements inherit from the objects above them, worked out from the root down
    // (as RectTransform and CanvasGroup define it reading upwards).
    struct Inherited {
        const Canvas* canvas = nullptr;  // the nearest one at or above
        bool overlay = false;            // the root canvas draws over the screen
        float scale = 1.0f;              // screen pixels per canvas unit
        Rect area{};                     // the nearest rectangle's layout, canvas units
        Vec2 pivot{};                    // its pivot, screen pixels
        Affine2 placement;
        CanvasGroupState groups;
    };
    // A label as last fitted into its rectangle and laid out in glyphs, with what the fit was made of.
    struct CachedLabel {
        std::string text;
        Vec2 box{};
        int fontSize = 0;
        int minFontSize = 0;
        bool wrap = true;
        std::uint64_t generation = 0;
        std::uint64_t frame = 0;
        FittedText fitted;
        TextLayout layout;
    };

    void Collect(const GameObject& object, const GameObject* pressed, const Inherited& above,
                 std::vector<Item>& items);
    void EmitAll(const std::vector<Item>& items);
    void Emit(const Item& item, Color color);
    void EmitText(const Text& label, Rect area, const Affine2& placement, Color color);
    // The image's sprite fitted into `area`, or false when it has none to show.
    bool EmitSprite(const Image& image, Rect area, Color color, const Affine2& placement);
    // A rectangle of the layout (screen pixels), carried to where it shows.
    // `smoothEdges`: fade turned quads out at their sides (glyph cells fade out by themselves).
    void AddQuad(const Affine2& placement, Rect area, Vec2 uvMin, Vec2 uvMax, Color color, bool smoothEdges);
    void AddPlain(const Affine2& placement, Rect area, Color color);
    // Laid-out glyphs from the top-left of their line, carried to where they show.
    void AddGlyphs(const Affine2& placement, std::span<const PlacedGlyph> glyphs, Vec2 topLeft, Color color);
    // One line of glyphs centred on `centre`, upright.
    void AddLine(std::string_view text, int pixelSize, Vec2 centre, Color color);
    // Draws the quads gathered in vertices_ over the frame.
    void Submit(Vec2 viewport);

    AtlasTexture texture_;  // the glyphs' and sprites' (one texture: one sample a fragment)
    Font font_;             // the glyph atlas's font, measured as the layout checks measure it
    GlyphAtlas atlas_;
    SpriteAtlas sprites_;
    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    std::unordered_map<const Graphic*, float> tints_;  // colour factor of controls' graphics; < 0: greyed
    std::unordered_map<const Graphic*, const Selectable*> controls_;  // toggles and sliders by their graphics
    std::unordered_map<const Text*, CachedLabel> labels_;
    std::unordered_map<std::string, bool> missingSprites_;  // names warned about
    std::uint64_t frame_ = 0;
};

}  // namespace platform
