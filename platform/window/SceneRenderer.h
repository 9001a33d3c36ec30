#pragma once

#include "platform/engine/Math.h"
#include "platform/window/Gl.h"
#include "platform/window/GlProgram.h"

#include <unordered_map>
#include <vector>

namespace platform {

class BodyPoses;
class Camera;
class GameObject;

// Draws the 3D view the models hold, as the main camera sees it: every enabled mesh renderer on an
// active object as a box of its local bounds (our models are made of boxes), coloured by its material
// (the last slot, the outermost sub-mesh; a fully clear one hides the box) with the material's
// emission; lit by the strongest
// directional light (sun or moon) and the point and spot lights nearest the camera, as many as the
// quality level allows; fogged toward the sky colour up to the camera's far plane. Interpolated rigid
// bodies and everything below them are drawn at their pose between physics steps. Without a main
// camera the picture is the night sky.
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
    int drawnBoxes() const { return static_cast<int>(instances_.size()); }
    int shadedLights() const { return shadedLights_; }

  private:
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 emission;  // rgb emission; a: 1 lit, 0 unlit
    };
    struct Lighting;

    void Collect(const Camera& camera, const Mat4& viewProjection, const BodyPoses* poses, float stepFraction,
                 Lighting& lighting);
    Mat4 DrawnMatrix(const GameObject& object, const BodyPoses* poses, float stepFraction);

    GlProgram program_;
    GLuint vertexArray_ = 0;
    GLuint meshBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint instanceBuffer_ = 0;
    std::vector<Instance> instances_;
    // Per frame: the correction that carries a body's transform to its drawn pose (identity: none).
    std::unordered_map<const GameObject*, Mat4> bodyCorrections_;
    int shadedLights_ = 0;
};

}  // namespace platform
