#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A shader name with named colour properties. The shader decides which properties exist:
//   "Lit"             _BaseColor (white), _EmissionColor (black); main colour _BaseColor
//   "Unlit"           _BaseColor (white); main colour _BaseColor
//   "Legacy/Diffuse"  _Color (white); main colour _Color
//   "Paint"           _DiffuseColor (white), _EmissionColor (black); main colour _DiffuseColor
//   "Glow"            _BaseColor (white); main colour _BaseColor; light added to what lies behind
// Any other shader starts without properties and its main colour is "_Color"; DeclareColor adds the
// properties such a shader has. Setting a property the material lacks does nothing, reading one gives
// clear black, as a shader without that input would.
//
// Materials are shared through std::shared_ptr; copying a Material makes an independent instance.
class Material {
  public:
    Material(std::string name, std::string shaderName);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& shaderName() const { return shaderName_; }

    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    void DeclareColor(std::string property, Color initial);

    // The property that "the colour" of the material means for its shader.
    const std::string& mainColorProperty() const { return mainColorProperty_; }
    Color color() const { return GetColor(mainColorProperty_); }
    void SetColor(Color value) { SetColor(mainColorProperty_, value); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    // How many times a colour was written: a writer that remembers the count after its own writes
    // knows whether anyone wrote since. Each write is a change of the look (LookChanges).
    std::uint64_t colorWrites() const { return colorWrites_; }

  private:
    std::string name_;
    std::string shaderName_;
    std::string mainColorProperty_;
    std::map<std::string, Color, std::less<>> colors_;
    std::uint64_t colorWrites_ = 0;
};

}  // namespace platform
