/*
 * Looks a shader name up in a fixed table to fill a new material's colour map, then reads and
 * writes that map by property name. A write that lands raises the material's own count and notes a
 * change in LookChanges. Filling the map at construction does neither.
 */
#include "platform/render/Material.h"

#include "platform/render/LookChanges.h"

#include <array>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct ShaderInputs {
    std::string_view shader;
    std::string_view mainColor;
    std::vector<std::pair<std::string_view, Color>> colors;
};

// Matches the whole name, case included. The result points into a static table, so it stays valid
// after the call.
const ShaderInputs* FindShader(std::string_view shader) {
    static const std::array<ShaderInputs, 5> kShaders{{
        {"Lit", "_BaseColor", {{"_BaseColor", Color::White()}, {"_EmissionColor", Color::Black()}}},
        {"Unlit", "_BaseColor", {{"_BaseColor", Color::White()}}},
        {"Legacy/Diffuse", "_Color", {{"_Color", Color::White()}}},
        {"Paint", "_DiffuseColor", {{"_DiffuseColor", Color::White()}, {"_EmissionColor", Color::Black()}}},
        {"Glow", "_BaseColor", {{"_BaseColor", Color::White()}}},
    }};
    for (const ShaderInputs& inputs : kShaders) {
        if (inputs.shader == shader) return &inputs;
    }
    return nullptr;
}

}  // namespace

Material::Material(std::string name, std::string shaderName)
    : name_(std::move(name)), shaderName_(std::move(shaderName)), mainColorProperty_("_Color") {
    // Reads the member, since the parameter has been moved from by now.
    if (const ShaderInputs* inputs = FindShader(shaderName_)) {
        mainColorProperty_ = inputs->mainColor;
        for (const auto& [property, initial] : inputs->colors) colors_.emplace(property, initial);
    }
}

bool Material::HasProperty(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

Color Material::GetColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found == colors_.end() ? Color::Clear() : found->second;
}

// Writing the value already held still counts as a write; a property the material lacks leaves the
// count alone.
void Material::SetColor(std::string_view property, Color value) {
    if (const auto found = colors_.find(property); found != colors_.end()) {
        found->second = value;
        ++colorWrites_;
        LookChanges().Note();
    }
}

void Material::DeclareColor(std::string property, Color initial) {
    // Assigns rather than emplaces, so declaring a property again resets its colour.
    colors_[std::move(property)] = initial;
    ++colorWrites_;
    LookChanges().Note();
}

}  // namespace platform
