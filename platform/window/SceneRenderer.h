#pragma once

#include "platform/engine/Math.h"
#include "platform/render/MeshShape.h"
#include "platform/window/Gl.h"
#include "platform/window/GlProgram.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class BodyPoses;
class GameObject;
class MeshRenderer;

// Draws the 3D view the models hold, as the main camera sees it: every enabled mesh renderer on an
// active object, each part of its mesh (or its local box) coloured by its material with the
// material's emission (a fully clear material hides the part; "Glow" materials add their light to
// what lies behind), drawn instanced per shape; lit by the strongest directional light (sun or
// moon) and the point and spot lights nearest the camera, as many as the quality level allows;
// fogged toward the sky colour up to the camera's far plane. Interpolated rigid bodies and
// everything below them are drawn at their pose between physics steps. Without a main camera the
// picture is the night sky.
//
// The quality level sets the lights shaded besides the sun: a frame shades the lights of its scene up
// to that budget, through a program whose light loop has exactly that many turns.
//
// Reads the models each frame and keeps no game state. Needs a current OpenGL 3.3 core context.
class SceneRenderer {
  public:
    // The lights the quality levels Low, Medium and High shade with, besides the sun.
    static constexpr int kMaxLights = 8;
    static int LightBudget(int qualityLevel);

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // `viewport` in pixels; `stepFraction` is how far the frame is between the last two physics steps.
    void Draw(Vec2 viewport, const BodyPoses* poses, float stepFraction);

    // What the last Draw drew, for tests and benchmarks.
    int drawnParts() const;
    int shadedLights() const { return shadedLights_; }

  private:
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 emission;  // rgb emission; a: 1 lit, 0 unlit
    };
    // One shape's buffers and the frame's instances of it.
    struct Batch {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint instances = 0;
        GLsizei indexCount = 0;
        std::vector<Instance> solid;
        std::vector<Instance> glowing;
    };
    struct View;
    struct Lighting;

    void Collect(const View& view, const BodyPoses* poses, float stepFraction, Lighting& lighting);
    void AddParts(const View& view, const MeshRenderer& renderer, const Mat4& drawn);
    Mat4 DrawnMatrix(const GameObject& object, const BodyPoses* poses, float stepFraction);
    const GlProgram& LitProgram(int lightCount);
    void DrawBatches(bool glowing);

    std::array<std::unique_ptr<GlProgram>, kMaxLights + 1>
        litPrograms_;  // by light count, made when first used
    GlProgram glowProgram_;
    std::array<Batch, kMeshShapes.size()> batches_;
    // Per frame: the correction that carries a body's transform to its drawn pose (identity: none).
    std::unordered_map<const GameObject*, Mat4> bodyCorrections_;
    int shadedLights_ = 0;
};

}  // namespace platform
