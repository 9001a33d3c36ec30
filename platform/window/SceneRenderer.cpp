/*
 * Draws one frame of the 3D scene with instanced OpenGL calls. Draw empties the per-shape lists,
 * then walks the engine's objects once, turning visible mesh parts into instances and gathering
 * the lights. The sun found on that walk sets the sky, fog and ambient colours, so collecting has
 * to come before the clear. Solid parts are drawn first with a program made for the number of
 * lights in use, glowing parts afterwards without writing depth. The lists, the body corrections
 * and the light count last until the next Draw, which is why the counters can be read after it.
 */
#include "platform/window/SceneRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/BodyPoses.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {
namespace {

// Shared by the lit and the glow programs. The locations must match the attribute setup in the
// constructor; aModel takes four of them, 2 to 5. On an axis scaled by 2 the normal is divided by
// 4 and multiplied by 2, which leaves the half that the inverse transpose asks for. The 1e-12
// floor keeps an axis scaled to zero from dividing by zero.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
out vec3 vLocal;
void main() {
    vLocal = aPosition;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of rotation times scale: divide by the squared scale of each axis.
    mat3 axes = mat3(aModel);
    vec3 scale2 = max(vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2])), vec3(1e-12));
    vNormal = axes * (aNormal / scale2);
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

// Lit shapes. The light count is fixed when the program is made (kLightCount is defined in front):
// a loop over a uniform count costs the software renderer every iteration of its longest case.
const char* const kFragmentShader = R"(
// Lamps and headlights light what they reach as brightly as a low sun.
const float kLocalGain = 2.5;
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[kLightCount + 1];
uniform vec3 uLightColor[kLightCount + 1];
uniform vec4 uLightDirection[kLightCount + 1];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
in vec3 vLocal;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(normal, uSunDirection), 0.0);
    for (int i = 0; i < kLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float distance = length(toLight);
        vec3 direction = toLight / max(distance, 1e-4);
        float reach = clamp(1.0 - (distance * distance) / (uLightPosition[i].w * uLightPosition[i].w), 0.0, 1.0);
        float cone = 1.0;
        if (uLightDirection[i].w > -1.5) {
            float along = dot(-direction, uLightDirection[i].xyz);
            cone = smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), along);
        }
        light += uLightColor[i] * (kLocalGain * reach * reach * cone * max(dot(normal, direction), 0.0));
    }
    vec3 color = mix(vColor.rgb, vColor.rgb * light, vEmission.a) + vEmission.rgb;
    float fog = clamp((length(vWorld - uCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// Glowing shapes, added to what lies behind them: strongest over the middle of the shape, fading to
// nothing toward its edges across x and z (a pool of light on the ground).
const char* const kGlowFragmentShader = R"(#version 330 core
uniform vec3 uCamera;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec4 vColor;
in vec3 vLocal;
out vec4 fragColor;
void main() {
    float glow = 1.25 * (1.0 - smoothstep(0.3, 1.0, length(vLocal.xz) * 2.0));
    float fog = clamp((length(vWorld - uCamera) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(vColor.rgb * (glow * (1.0 - fog)), 1.0);
}
)";

// Drops the alpha. With a light's intensity as the scale, the result may exceed 1.
Vec3 Rgb(Color color, float scale = 1.0f) {
    return Vec3{color.r, color.g, color.b} * scale;
}

// Sky and fog by the strength of the sun: a pale blue day, a deep blue night.
Vec3 SkyColor(Vec3 sun) {
    // The brightest channel counts, and squaring it keeps weak suns close to night: a strength of
    // 0.5 goes only 0.25 of the way to the day colour, a red of 0.16. A black sun colour gives the
    // night colour itself.
    const float strength = std::clamp(std::max({sun.r, sun.g, sun.b}), 0.0f, 1.0f);
    return glm::mix(Vec3{0.02f, 0.03f, 0.07f}, Vec3{0.58f, 0.74f, 0.92f}, strength * strength);
}

// A sphere against the six planes of the view frustum (rows of the view-projection matrix).
bool InFrustum(const Mat4& viewProjection, Vec3 center, float radius) {
    // glm indexes matrices by column, so after the transpose m[0] to m[3] are the rows.
    const Mat4 m = glm::transpose(viewProjection);
    // A point is inside when each of x, y and z lies between -w and w; w + x >= 0 is therefore row
    // 3 plus row 0, and so on. The z pair relies on the -1 to 1 depth range of the projection made
    // in Draw.
    const std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vec4& plane : planes) {
        // The planes are not normalised, so the radius is stretched by the length of the normal
        // instead: with a length of 2 and a radius of 1, the sphere is out below -2.
        const float length = glm::length(Vec3(plane));
        if (glm::dot(Vec3(plane), center) + plane.w < -radius * length) return false;
    }
    // Not behind any single plane. A sphere just past a corner of the frustum can still pass,
    // which costs a wasted draw but loses nothing visible.
    return true;
}

// A point or spot light as Collect found it. The vectors are packed the way the fragment shader's
// light uniforms expect them, so Draw copies them unchanged.
struct SceneLight {
    Vec4 position;   // xyz, range
    Vec3 color;      // colour times intensity
    Vec4 direction;  // xyz, cosine of the half cone; -2 for a point light
    float distance;  // from the camera, less the range: the nearest reach matters most
};

}  // namespace

// What the camera sees.
struct SceneRenderer::View {
    Mat4 viewProjection;
    Vec3 eye;

    // The sphere around the unit box carried by `box` (a renderer's bounds) meets the frustum.
    bool Shows(const Mat4& box) const {
        // Half the diagonal of the box when its axes are perpendicular: sides of 3, 4 and 12 give
        // 0.5 * sqrt(169) = 6.5.
        const float radius =
            0.5f * std::sqrt(glm::dot(Vec3(box[0]), Vec3(box[0])) + glm::dot(Vec3(box[1]), Vec3(box[1])) +
                             glm::dot(Vec3(box[2]), Vec3(box[2])));
        return InFrustum(viewProjection, Vec3(box[3]), radius);
    }
};

// Filled by Collect and read by Draw. With no directional light the sun colour stays black, which
// gives the night sky and no sun term in the shading.
struct SceneRenderer::Lighting {
    Vec3 sunDirection{0.0f, 1.0f, 0.0f};  // toward the light
    Vec3 sunColor{};
    // Below any intensity Collect lets through, so the first directional light is taken.
    float sunStrength = -1.0f;
    std::vector<SceneLight> lights;
};

// No result may exceed kMaxLights: Draw's uniform arrays and the table of lit programs are sized
// by it. Levels below 0 count as 0, and levels above 1 get the full number.
int SceneRenderer::LightBudget(int qualityLevel) {
    return qualityLevel <= 0 ? 2 : qualityLevel == 1 ? 4 : kMaxLights;
}

// Builds one vertex array per shape, holding its fixed geometry and the layout of its instance
// buffer. The shape's enum value is the index into batches_, here and in AddParts.
SceneRenderer::SceneRenderer() : glowProgram_("scene glow", kVertexShader, kGlowFragmentShader) {
    for (const MeshShape shape : kMeshShapes) {
        Batch& batch = batches_[static_cast<std::size_t>(shape)];
        const ShapeGeometry& geometry = UnitGeometry(shape);
        glGenVertexArrays(1, &batch.vertexArray);
        glBindVertexArray(batch.vertexArray);

        glGenBuffers(1, &batch.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(ShapeVertex)),
                     geometry.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));

        // The vertex array remembers its index buffer, so this binding has to happen while that
        // array is bound.
        glGenBuffers(1, &batch.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
        // 16-bit indices, matching the GL_UNSIGNED_SHORT in DrawBatches; a change of type has to
        // be made in both places.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                     geometry.indices.data(), GL_STATIC_DRAW);
        batch.indexCount = static_cast<GLsizei>(geometry.indices.size());

        // Only the layout is set here; DrawBatches gives the buffer its storage. Attribute
        // pointers keep the buffer bound when they are set, so the instance buffer must be bound
        // before the calls below.
        glGenBuffers(1, &batch.instances);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        // A mat4 attribute is fed as four vec4 columns, 16 bytes apart, at locations 2 to 5. The
        // divisor of 1 moves on once per instance instead of once per vertex.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(2 + column);
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(Vec4)));
            glVertexAttribDivisor(2 + column, 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, emission)));
        glVertexAttribDivisor(7, 1);
    }
    // Unbound so that a later index buffer binding does not change the last shape's array.
    glBindVertexArray(0);
}

// The context that made these objects must still be current, so the owner destroys the renderer
// before the context.
SceneRenderer::~SceneRenderer() {
    for (Batch& batch : batches_) {
        glDeleteBuffers(1, &batch.instances);
        glDeleteBuffers(1, &batch.indices);
        glDeleteBuffers(1, &batch.vertices);
        glDeleteVertexArrays(1, &batch.vertexArray);
    }
}

// Counts the instances left after culling, solid and glowing. It is 0 after a Draw without a main
// camera, as the lists are emptied first.
int SceneRenderer::drawnParts() const {
    std::size_t count = 0;
    for (const Batch& batch : batches_) count += batch.solid.size() + batch.glowing.size();
    return static_cast<int>(count);
}

// Compiles a program the first time its light count comes up and keeps it. A count outside 0 to
// kMaxLights throws from at().
const GlProgram& SceneRenderer::LitProgram(int lightCount) {
    std::unique_ptr<GlProgram>& program = litPrograms_.at(static_cast<std::size_t>(lightCount));
    if (!program) {
        // GLSL wants the version directive first, which is why the fragment source carries none of
        // its own and the constant is put between the two. The shader's arrays have kLightCount +
        // 1 entries because a size of zero is not allowed.
        const std::string source =
            "#version 330 core\nconst int kLightCount = " + std::to_string(lightCount) + ";\n" +
            kFragmentShader;
        program = std::make_unique<GlProgram>("scene with " + std::to_string(lightCount) + " lights",
                                              kVertexShader, source.c_str());
    }
    return *program;
}

// Climbs from the object to the nearest holder whose drawn pose differs from its transform and
// applies that correction to the object's world matrix. A body at x = 5 drawn at x = 4.8 gives a
// shift of -0.2, so its child at x = 6 is drawn at 5.8. Without poses, the transform is used as it
// is.
Mat4 SceneRenderer::DrawnMatrix(const GameObject& object, const BodyPoses* poses, float stepFraction) {
    const Mat4 world = object.transform().localToWorldMatrix();
    if (poses == nullptr) return world;
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        const GameObject& holder = node->gameObject();
        auto known = bodyCorrections_.find(&holder);
        // Each holder is worked out once per frame and shared by everything below it. Holders
        // without an interpolated pose are stored too, as identity, so they are not looked up
        // again.
        if (known == bodyCorrections_.end()) {
            const std::optional<Mat4> drawn = poses->InterpolatedMatrix(holder, stepFraction);
            const Mat4 correction = drawn ? *drawn * glm::inverse(node->localToWorldMatrix()) : Mat4(1.0f);
            known = bodyCorrections_.emplace(&holder, correction).first;
        }
        // The first correction found ends the climb, so corrections of bodies further up are not
        // added on top. An identity lets the climb go on to the parent.
        if (known->second != Mat4(1.0f)) return known->second * world;
    }
    return world;
}

// Culls the renderer as a whole by its bounds, then queues one instance for each part that is not
// fully clear.
void SceneRenderer::AddParts(const View& view, const MeshRenderer& renderer, const Mat4& drawn) {
    const auto& materials = renderer.sharedMaterials();
    const Mesh* mesh = renderer.mesh().get();
    const Bounds& box = mesh != nullptr ? mesh->bounds() : renderer.localBounds();
    // Carries the unit box onto the bounds: with centre (0, 1, 0) and size (2, 2, 4), the corner
    // (0.5, 0.5, 0.5) lands on (1, 2, 2) before `drawn` is applied.
    const Mat4 around = glm::scale(glm::translate(drawn, box.center), box.size());
    if (!view.Shows(around)) return;
    // A renderer without a mesh is its box, in its last material.
    const MeshPart wholeBox{MeshShape::Box, Mat4(1.0f), static_cast<int>(materials.size())};
    // The span may point at the local wholeBox, so it must not outlive this call.
    const std::span<const MeshPart> parts =
        mesh != nullptr ? std::span<const MeshPart>(mesh->parts()) : std::span<const MeshPart>(&wholeBox, 1);
    for (const MeshPart& part : parts) {
        Instance instance{(mesh != nullptr ? drawn : around) * part.placement, Vec4{0.6f, 0.6f, 0.6f, 1.0f},
                          Vec4{0.0f, 0.0f, 0.0f, 1.0f}};
        // Slots are clamped to the materials there are: -1 becomes 0, and slot 3 of three
        // materials becomes 2, the last. wholeBox counts on this, as its slot is the number of
        // materials.
        const std::size_t slot = static_cast<std::size_t>(std::max(part.materialSlot, 0));
        const Material* material =
            materials.empty() ? nullptr : materials[std::min(slot, materials.size() - 1)].get();
        bool glowing = false;
        if (material != nullptr) {
            const Color color = material->color();
            if (color.a <= 0.0f) continue;  // a clear material: an empty decal slot
            instance.color = {color.r, color.g, color.b, color.a};
            if (material->HasProperty("_EmissionColor")) {
                instance.emission = Vec4(Rgb(material->GetColor("_EmissionColor")), 1.0f);
            }
            // Has to follow the emission above, which sets the alpha back to 1. With 0 the shader
            // keeps the plain colour and leaves the light out.
            if (material->shaderName() == "Unlit") instance.emission.a = 0.0f;
            glowing = material->shaderName() == "Glow";
        }
        Batch& batch = batches_[static_cast<std::size_t>(part.shape)];
        (glowing ? batch.glowing : batch.solid).push_back(instance);
    }
}

// One walk over the objects fills both the batches and `lighting`. Lights are not culled by the
// frustum, since one outside the view can still light what is in it.
void SceneRenderer::Collect(const View& view, const BodyPoses* poses, float stepFraction,
                            Lighting& lighting) {
    for (const auto& object : Engine::Current().Objects()) {
        if (object == nullptr || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
                AddParts(view, *renderer, DrawnMatrix(*object, poses, stepFraction));
            } else if (const auto* light = dynamic_cast<const Light*>(component.get())) {
                if (light->intensity() <= 0.0f) continue;
                const Transform& place = object->transform();
                const Vec3 color = Rgb(light->color(), light->intensity());
                if (light->type == LightType::Directional) {
                    // On equal intensity the light found first stays the sun.
                    if (light->intensity() > lighting.sunStrength) {
                        lighting.sunStrength = light->intensity();
                        lighting.sunColor = color;
                        // The light shines along its forward axis, while the shader wants the
                        // direction toward it.
                        lighting.sunDirection = -place.forward();
                    }
                    // Directional lights stay out of the list, so they use up none of the light
                    // budget.
                    continue;
                }
                // The shader divides by the squared range, so a range of zero must not get there.
                if (light->range <= 0.0f) continue;
                const Vec3 position = place.position();
                // Half the spot angle as a cosine: 60 degrees gives cos 30, about 0.87. No cosine
                // is below -1, so the -2 of a point light falls under the shader's -1.5 test and
                // skips the cone.
                const float cone =
                    light->type == LightType::Spot
                        ? std::cos(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad)
                        : -2.0f;
                // The sort key is the distance to the edge of the light's reach: a light 30 away
                // with range 25 scores 5 and comes before one 10 away with range 2, which scores
                // 8. It is negative when the camera is within range.
                lighting.lights.push_back({Vec4(position, light->range), color, Vec4(place.forward(), cone),
                                           math::Distance(position, view.eye) - light->range});
            }
        }
    }
}

// Draws one of the two lists of each shape. The caller must have set the program, its uniforms and
// the blend and depth state.
void SceneRenderer::DrawBatches(bool glowing) {
    for (Batch& batch : batches_) {
        const std::vector<Instance>& instances = glowing ? batch.glowing : batch.solid;
        if (instances.empty()) continue;
        glBindVertexArray(batch.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, batch.instances);
        // The solid and the glow pass fill the same buffer in one frame. Giving it new storage
        // each time leaves the data of the earlier draw to the driver until that draw is done.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }
    glBindVertexArray(0);
}

// A null `poses` draws everything at its transform. The size may be zero; the aspect ratio below
// guards against that.
void SceneRenderer::Draw(Vec2 viewport, const BodyPoses* poses, float stepFraction) {
    for (Batch& batch : batches_) {
        batch.solid.clear();
        batch.glowing.clear();
    }
    bodyCorrections_.clear();
    // Reset before the early return, so a frame without a camera reports no lights.
    shadedLights_ = 0;
    glViewport(0, 0, static_cast<GLsizei>(viewport.x), static_cast<GLsizei>(viewport.y));
    const Camera* camera = Camera::Main();
    if (camera == nullptr) {
        const Vec3 night = SkyColor({});
        glClearColor(night.r, night.g, night.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    const Transform& eye = camera->transform();
    // The view is the inverse of the camera's position and rotation alone; a scale on the camera
    // or its parents does not distort the picture.
    const Mat4 view =
        glm::inverse(glm::translate(Mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation()));
    // The clamps keep the projection valid whatever the camera holds: near is at least 0.01, far
    // at least twice near, and the angle stays between 1 and 179 degrees.
    const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2.0f);
    const float fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f) * math::kDegToRad;
    const float aspect = viewport.x / std::max(viewport.y, 1.0f);
    const Mat4 viewProjection = glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane) * view;

    const View seen{viewProjection, eye.position()};
    Lighting lighting;
    Collect(seen, poses, stepFraction, lighting);
    // Three lights at the highest level give 3, twelve at the lowest give 2.
    const int budget =
        std::min<int>(LightBudget(QualitySettings::QualityLevel()), static_cast<int>(lighting.lights.size()));
    // Only the first `budget` lights are put in order; the rest are not read again.
    std::partial_sort(lighting.lights.begin(), lighting.lights.begin() + budget, lighting.lights.end(),
                      [](const SceneLight& a, const SceneLight& b) { return a.distance < b.distance; });
    shadedLights_ = budget;

    const Vec3 sky = SkyColor(lighting.sunColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const GlProgram& lit = LitProgram(budget);
    lit.Use();
    glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(lit.Uniform("uCamera"), 1, glm::value_ptr(eye.position()));
    glUniform3fv(lit.Uniform("uSunDirection"), 1, glm::value_ptr(lighting.sunDirection));
    glUniform3fv(lit.Uniform("uSunColor"), 1, glm::value_ptr(lighting.sunColor));
    // The constant keeps unlit sides from going black: without a sun, the ambient red is 0.02 *
    // 0.35 + 0.03 = 0.037.
    const Vec3 ambient = sky * 0.35f + lighting.sunColor * 0.15f + Vec3(0.03f);
    glUniform3fv(lit.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
    // glUniform reads tightly packed arrays, so the fields of the lights are split into one array
    // each.
    std::array<Vec4, kMaxLights> positions{};
    std::array<Vec3, kMaxLights> colors{};
    std::array<Vec4, kMaxLights> directions{};
    for (int index = 0; index < budget; ++index) {
        const SceneLight& light = lighting.lights[static_cast<std::size_t>(index)];
        positions[static_cast<std::size_t>(index)] = light.position;
        colors[static_cast<std::size_t>(index)] = light.color;
        directions[static_cast<std::size_t>(index)] = light.direction;
    }
    if (budget > 0) {
        glUniform4fv(lit.Uniform("uLightPosition"), budget, glm::value_ptr(positions[0]));
        glUniform3fv(lit.Uniform("uLightColor"), budget, glm::value_ptr(colors[0]));
        glUniform4fv(lit.Uniform("uLightDirection"), budget, glm::value_ptr(directions[0]));
    }
    glUniform3fv(lit.Uniform("uFogColor"), 1, glm::value_ptr(sky));
    // Fog starts at 45 percent of the far distance and is complete at its end, so parts fade into
    // the sky before the far plane cuts them. With far at 1000 it starts at 450 and is half at
    // 725.
    const Vec2 fogRange{farPlane * 0.45f, farPlane};
    glUniform2fv(lit.Uniform("uFogRange"), 1, glm::value_ptr(fogRange));

    // Near parts first: the depth test then spares the shading of what they hide.
    const auto depth = [&](const Instance& instance) {
        // Measured at the origin of the instance, not its nearest point. That is enough here, as
        // the order affects only the cost and the depth test settles the picture.
        return glm::dot(Vec3(instance.model[3]) - eye.position(), eye.forward());
    };
    for (Batch& batch : batches_) {
        std::sort(batch.solid.begin(), batch.solid.end(),
                  [&](const Instance& a, const Instance& b) { return depth(a) < depth(b); });
    }
    // The shapes wind counter-clockwise seen from outside in right-handed terms; the engine's
    // left-handed view mirrors that to clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawBatches(false);

    // Glow adds light over the solid picture, behind what stands in front of it, and hides nothing.
    glowProgram_.Use();
    // Uniforms belong to their program, so those set on the lit one do not carry over.
    glUniformMatrix4fv(glowProgram_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(glowProgram_.Uniform("uCamera"), 1, glm::value_ptr(eye.position()));
    glUniform2fv(glowProgram_.Uniform("uFogRange"), 1, glm::value_ptr(fogRange));
    glEnable(GL_BLEND);
    // Plain addition gives the same sum in any order, so the glowing lists need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    DrawBatches(true);
    // glClear obeys the depth mask: left off, it would keep this frame's depths in the buffer at
    // the next Draw.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

}  // namespace platform
