/*
 * Draws the scene as lit, fogged boxes, one per visible mesh renderer, in a single instanced call.
 * Draw builds the camera matrices and has Collect walk the engine's objects, which fills
 * instances_ with boxes inside the view and a Lighting with the sun and local lights. Draw then
 * keeps the lights that matter most, uploads the uniforms, sorts the boxes and draws them.
 * DrawnMatrix moves objects to the interpolated pose of their physics body, with corrections
 * cached for one frame. The GL calls need a current context, from construction to destruction.
 */
#include "platform/window/SceneRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/BodyPoses.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// The attribute locations must match those set in the constructor. A mat4 takes four of them, so
// aModel covers 2 to 5 and the colour starts at 6. For the normal, an axis scaled by 2 is divided
// by 4 and multiplied by 2 again, which leaves the wanted factor of 1/2.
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
void main() {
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

// A local light fades with the square of reach: at half its range reach is 1 - 0.25 = 0.75 and the
// factor 0.5625. A cone of 60 degrees has the cosine 0.866 at its edge and full strength from
// 0.866 + 0.2 * 0.134 = 0.893; a w of -2 skips the cone. Emission alpha chooses between the plain
// colour (0) and the lit one (1), and emission rgb is added on top without lighting. uLightCount
// must not exceed kMaxLights.
const char* const kFragmentShader = R"(#version 330 core
const int kMaxLights = 8;
// Lamps and headlights light what they reach as brightly as a low sun.
const float kLocalGain = 2.5;
uniform vec3 uCamera;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform vec4 uLightDirection[kMaxLights];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(vNormal);
    vec3 light = uAmbient + uSunColor * max(dot(normal, uSunDirection), 0.0);
    for (int i = 0; i < uLightCount; ++i) {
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

// The layout is described to GL through sizeof and offsetof in the constructor, so a new field
// needs no change there unless a shader reads it.
struct Vertex {
    float position[3];
    float normal[3];
};

// A unit cube around the origin: four vertices per face so that each face keeps its own normal.
std::array<Vertex, 24> CubeVertices() {
    std::array<Vertex, 24> vertices{};
    const std::array<Vec3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (std::size_t face = 0; face < normals.size(); ++face) {
        const Vec3 n = normals[face];
        // u must not be parallel to the normal, or the cross product below would be zero; the top
        // and bottom faces therefore use the x axis.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        // This makes u x v equal to n, so the corners run counter-clockwise seen from outside in
        // right-handed terms. The culling in Draw relies on it.
        const Vec3 v = glm::cross(n, u);
        const std::array<Vec2, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
        for (std::size_t corner = 0; corner < corners.size(); ++corner) {
            // For the +x face, u is +y and v is +z, so the corner (-1, -1) lands at (0.5, -0.5,
            // -0.5).
            const Vec3 p = (n + u * corners[corner].x + v * corners[corner].y) * 0.5f;
            vertices[face * 4 + corner] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
        }
    }
    return vertices;
}

// Two triangles per face, both in the winding of the corners: face 1 gives 4, 5, 6 and 4, 6, 7.
std::array<GLushort, 36> CubeIndices() {
    std::array<GLushort, 36> indices{};
    for (GLushort face = 0; face < 6; ++face) {
        const GLushort base = static_cast<GLushort>(face * 4);
        const std::array<GLushort, 6> quad{base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                           base, static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 3)};
        std::copy(quad.begin(), quad.end(), indices.begin() + face * 6);
    }
    return indices;
}

Vec3 Rgb(Color color, float scale = 1.0f) {
    return Vec3{color.r, color.g, color.b} * scale;
}

// Sky and fog by the strength of the sun: a pale blue day, a deep blue night.
Vec3 SkyColor(Vec3 sun) {
    // The brightest channel counts, so a tinted sun still makes a day. Squaring keeps dusk dark: a
    // strength of 0.5 goes just a quarter of the way to the day colour.
    const float strength = std::clamp(std::max({sun.r, sun.g, sun.b}), 0.0f, 1.0f);
    return glm::mix(Vec3{0.02f, 0.03f, 0.07f}, Vec3{0.58f, 0.74f, 0.92f}, strength * strength);
}

// A sphere against the six planes of the view frustum (rows of the view-projection matrix).
bool InFrustum(const Mat4& viewProjection, Vec3 center, float radius) {
    // glm stores columns, so after transposing, m[0] to m[3] are the rows. A point is inside when
    // -w <= x <= w in clip space, and likewise for y and z, which gives the sums and differences
    // below.
    const Mat4 m = glm::transpose(viewProjection);
    const std::array<Vec4, 6> planes{m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                     m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const Vec4& plane : planes) {
        const float length = glm::length(Vec3(plane));
        // The planes are not normalised; scaling the radius by the normal's length does the same
        // without a division. A sphere that touches a plane is kept.
        if (glm::dot(Vec3(plane), center) + plane.w < -radius * length) return false;
    }
    return true;
}

// One spot or point light as Collect finds it. The first three fields go to the shader as they
// are; distance serves the sorting in Draw and is negative while the camera is within range.
struct SceneLight {
    Vec4 position;   // xyz, range
    Vec3 color;      // colour times intensity
    Vec4 direction;  // xyz, cosine of the half cone; -2 for a point light
    float distance;  // from the camera, less the range: the nearest reach matters most
};

}  // namespace

// What Collect gathers for one frame. sunStrength starts below any intensity that Collect accepts,
// so the first directional light is always taken. Without one, the sun colour stays black and
// SkyColor gives the night sky.
struct SceneRenderer::Lighting {
    Vec3 sunDirection{0.0f, 1.0f, 0.0f};  // toward the light
    Vec3 sunColor{};
    float sunStrength = -1.0f;
    std::vector<SceneLight> lights;
};

// Upper limit on the local lights shaded per frame; the sun is not counted.
int SceneRenderer::LightBudget(int qualityLevel) {
    return qualityLevel <= 0 ? 2 : qualityLevel == 1 ? 4 : kMaxLights;
}

SceneRenderer::SceneRenderer() : program_("scene", kVertexShader, kFragmentShader) {
    glGenVertexArrays(1, &vertexArray_);
    // The vertex array records the attribute setup and the index buffer binding that follow, so
    // Draw has to bind just this one object.
    glBindVertexArray(vertexArray_);

    const auto vertices = CubeVertices();
    glGenBuffers(1, &meshBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, meshBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment. The mesh
    // attributes must therefore be set before the instance buffer is bound.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));

    const auto indices = CubeIndices();
    glGenBuffers(1, &indexBuffer_);
    // This binding belongs to the vertex array and must stay in place until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix attribute is passed as four vec4 columns at consecutive locations, each
    // sizeof(Vec4) = 16 bytes after the last.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + column * sizeof(Vec4)));
        // A divisor of 1 advances the attribute once per instance, not per vertex, so the 24
        // vertices of a box share one matrix.
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &meshBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Walks from the object up to the root and applies the first correction that is not the identity,
// so children move rigidly with their body. If a body stands at x = 10 but is to be drawn at 9.5,
// the correction is a shift of -0.5, and a child at 11 is drawn at 10.5. Without poses the plain
// world matrix is used.
Mat4 SceneRenderer::DrawnMatrix(const GameObject& object, const BodyPoses* poses, float stepFraction) {
    const Mat4 world = object.transform().localToWorldMatrix();
    if (poses == nullptr) return world;
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        const GameObject& holder = node->gameObject();
        auto known = bodyCorrections_.find(&holder);
        if (known == bodyCorrections_.end()) {
            const std::optional<Mat4> drawn = poses->InterpolatedMatrix(holder, stepFraction);
            // Undoes the node's current world matrix, then applies the drawn one. A node without
            // an interpolated pose gets the identity, which is cached too, so siblings do not ask
            // again for the same parent.
            const Mat4 correction = drawn ? *drawn * glm::inverse(node->localToWorldMatrix()) : Mat4(1.0f);
            known = bodyCorrections_.emplace(&holder, correction).first;
        }
        if (known->second != Mat4(1.0f)) return known->second * world;
    }
    return world;
}

// Appends to instances_ and lighting without clearing them; Draw hands over both empty. Boxes
// outside the view are dropped, but lights are not tested against it, since a lamp out of view can
// still light what is visible.
void SceneRenderer::Collect(const Camera& camera, const Mat4& viewProjection, const BodyPoses* poses,
                            float stepFraction, Lighting& lighting) {
    const Vec3 eye = camera.transform().position();
    for (const auto& object : Engine::Current().Objects()) {
        if (object == nullptr || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
                const Bounds& box = renderer->localBounds();
                // Stretches the unit cube to the local bounds, so the box follows the object's
                // rotation and scale.
                const Mat4 model = glm::scale(glm::translate(DrawnMatrix(*object, poses, stepFraction), box.center),
                                              box.size());
                const Vec3 center(model[3]);
                // The first three columns are the edges of the box in world space, so this is half
                // its diagonal: edges of 2, 1 and 2 give 0.5 * sqrt(9) = 1.5.
                const float radius =
                    0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                                     glm::dot(Vec3(model[2]), Vec3(model[2])));
                if (!InFrustum(viewProjection, center, radius)) continue;
                const auto materials = renderer->sharedMaterials();
                // One colour has to stand for the whole box; the last material provides it.
                // Without one the box is a lit grey.
                const Material* material = materials.empty() ? nullptr : materials.back().get();
                Instance instance{model, Vec4{0.6f, 0.6f, 0.6f, 1.0f}, Vec4{0.0f, 0.0f, 0.0f, 1.0f}};
                if (material != nullptr) {
                    const Color color = material->color();
                    if (color.a <= 0.0f) continue;  // a clear material: an empty decal slot
                    instance.color = {color.r, color.g, color.b, color.a};
                    if (material->HasProperty("_EmissionColor")) {
                        instance.emission = Vec4(Rgb(material->GetColor("_EmissionColor")), 1.0f);
                    }
                    // Must come after the emission colour, which sets alpha back to 1.
                    if (material->shaderName() == "Unlit") instance.emission.a = 0.0f;
                }
                instances_.push_back(instance);
            } else if (const auto* light = dynamic_cast<const Light*>(component.get())) {
                if (light->intensity <= 0.0f) continue;
                const Transform& place = object->transform();
                const Vec3 color = Rgb(light->color, light->intensity);
                if (light->type == LightType::Directional) {
                    // The strongest directional light becomes the sun; of two equal ones the first
                    // found stays.
                    if (light->intensity > lighting.sunStrength) {
                        lighting.sunStrength = light->intensity;
                        lighting.sunColor = color;
                        // The light shines along forward, while the shader wants the direction
                        // toward it.
                        lighting.sunDirection = -place.forward();
                    }
                    continue;
                }
                if (light->range <= 0.0f) continue;
                const Vec3 position = place.position();
                // Half the angle, as the shader measures from the cone's axis: 60 degrees give
                // cos(30) = 0.866. No cosine can be -2, so that value marks a point light.
                const float cone = light->type == LightType::Spot
                                       ? std::cos(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDegToRad)
                                       : -2.0f;
                // A lamp 30 away with range 25 scores 5 and comes before one 12 away with range 4,
                // which scores 8.
                lighting.lights.push_back({Vec4(position, light->range), color, Vec4(place.forward(), cone),
                                           math::Distance(position, eye) - light->range});
            }
        }
    }
}

void SceneRenderer::Draw(Vec2 viewport, const BodyPoses* poses, float stepFraction) {
    // Per-frame state goes first, so the early return below leaves no boxes or light count of an
    // earlier frame. The corrections depend on poses and stepFraction and must not outlive the
    // frame.
    instances_.clear();
    bodyCorrections_.clear();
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
    // Built from position and rotation alone, so a scale on the camera's transform does not
    // distort the view.
    const Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation()));
    // The limits keep the projection finite: near stays above zero, far stays beyond near, and the
    // angle stays below 180 degrees.
    const float nearPlane = std::max(camera->nearClipPlane, 0.01f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2.0f);
    const float fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f) * math::kDegToRad;
    const float aspect = viewport.x / std::max(viewport.y, 1.0f);
    // Left-handed with depth from -w to w, which is the range InFrustum assumes.
    const Mat4 viewProjection = glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane) * view;

    Lighting lighting;
    Collect(*camera, viewProjection, poses, stepFraction, lighting);
    // Capped by the number of lights found, which also keeps the middle iterator of the sort
    // within the list.
    const int budget = std::min<int>(LightBudget(QualitySettings::QualityLevel()), static_cast<int>(lighting.lights.size()));
    // Orders just the first budget entries; the rest are never read.
    std::partial_sort(lighting.lights.begin(), lighting.lights.begin() + budget, lighting.lights.end(),
                      [](const SceneLight& a, const SceneLight& b) { return a.distance < b.distance; });
    shadedLights_ = budget;

    // The same colour clears the screen and tints the fog, so distant boxes fade into the
    // background.
    const Vec3 sky = SkyColor(lighting.sunColor);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);

    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program_.Uniform("uCamera"), 1, glm::value_ptr(eye.position()));
    glUniform3fv(program_.Uniform("uSunDirection"), 1, glm::value_ptr(lighting.sunDirection));
    glUniform3fv(program_.Uniform("uSunColor"), 1, glm::value_ptr(lighting.sunColor));
    // The constant keeps unlit sides visible at night: with no sun, red is 0.02 * 0.35 + 0.03 =
    // 0.037.
    const Vec3 ambient = sky * 0.35f + lighting.sunColor * 0.15f + Vec3(0.03f);
    glUniform3fv(program_.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
    std::array<Vec4, kMaxLights> positions{};
    std::array<Vec3, kMaxLights> colors{};
    std::array<Vec4, kMaxLights> directions{};
    // Entries past the budget stay zero; they are uploaded with the arrays, but the shader loop
    // stops at uLightCount.
    for (int index = 0; index < budget; ++index) {
        const SceneLight& light = lighting.lights[static_cast<std::size_t>(index)];
        positions[static_cast<std::size_t>(index)] = light.position;
        colors[static_cast<std::size_t>(index)] = light.color;
        directions[static_cast<std::size_t>(index)] = light.direction;
    }
    glUniform1i(program_.Uniform("uLightCount"), budget);
    glUniform4fv(program_.Uniform("uLightPosition"), kMaxLights, glm::value_ptr(positions[0]));
    glUniform3fv(program_.Uniform("uLightColor"), kMaxLights, glm::value_ptr(colors[0]));
    glUniform4fv(program_.Uniform("uLightDirection"), kMaxLights, glm::value_ptr(directions[0]));
    glUniform3fv(program_.Uniform("uFogColor"), 1, glm::value_ptr(sky));
    // With a far plane of 1000 the fog starts at 450 and is complete at 1000, which hides boxes
    // being cut off there.
    glUniform2f(program_.Uniform("uFogRange"), farPlane * 0.45f, farPlane);

    // The sky is already cleared at this point, so an empty view still shows it.
    if (instances_.empty()) return;
    // Near boxes first: the depth test then spares the shading of what they hide.
    const auto depth = [&](const Instance& instance) { return glm::dot(Vec3(instance.model[3]) - eye.position(), eye.forward()); };
    // Depth is measured along the view direction. The order affects cost, not the picture, because
    // the boxes are drawn opaque with the depth test on.
    std::sort(instances_.begin(), instances_.end(),
              [&](const Instance& a, const Instance& b) { return depth(a) < depth(b); });
    // The cube's faces wind counter-clockwise seen from outside in right-handed terms; the engine's
    // left-handed view mirrors that to clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindVertexArray(vertexArray_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, so the upload needs it set
    // here. The attributes refer to the buffer object itself and stay valid when its storage is
    // replaced.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    // Culling is switched off again so that later drawing does not lose faces with the other
    // winding.
    glDisable(GL_CULL_FACE);
}

}  // namespace platform
