/*
 * Checks that a material's shader name decides which colour properties it has and which of them is
 * its main colour. Writes reach declared properties only, and a property can be declared later on
 * one material. Copies hold their own colours.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(MaterialTest, ShadersDeclareTheirColourProperties) {
    struct Case {
        std::string shader;
        std::vector<std::string> present;
        std::string mainColor;
    };
    // The last shader declares none of the listed properties, yet its main colour name still falls
    // back to "_Color"; having a main colour name therefore does not mean that the property
    // exists.
    const std::vector<Case> cases{
        {"Lit", {"_BaseColor", "_EmissionColor"}, "_BaseColor"},
        {"Unlit", {"_BaseColor"}, "_BaseColor"},
        {"Legacy/Diffuse", {"_Color"}, "_Color"},
        {"Paint", {"_DiffuseColor", "_EmissionColor"}, "_DiffuseColor"},
        {"Custom/Glass", {}, "_Color"},
    };
    // Holds every name used in the cases, so each shader is also checked for the properties it
    // must not have.
    const std::vector<std::string> all{"_BaseColor", "_EmissionColor", "_Color", "_DiffuseColor"};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.shader);
        const Material material("m", test.shader);
        EXPECT_EQ(material.mainColorProperty(), test.mainColor);
        for (const std::string& property : all) {
            const bool expected =
                std::find(test.present.begin(), test.present.end(), property) != test.present.end();
            EXPECT_EQ(material.HasProperty(property), expected) << property;
        }
    }
}

TEST(MaterialTest, SetColorChangesOnlyDeclaredProperties) {
    Material material("Body", "Paint");
    const Color red{1, 0, 0, 1};
    material.SetColor("_DiffuseColor", red);
    // Writing an undeclared property neither throws nor adds it, and reading it back gives the
    // clear colour rather than red.
    material.SetColor("_BaseColor", red);
    EXPECT_EQ(material.GetColor("_DiffuseColor"), red);
    EXPECT_FALSE(material.HasProperty("_BaseColor"));
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::Clear());

    material.DeclareColor("_RimColor", Color::Black());
    material.SetColor("_RimColor", red);
    EXPECT_EQ(material.GetColor("_RimColor"), red);
}

TEST(MaterialTest, CopyIsIndependent) {
    Material original("Paint", "Lit");
    Material copy(original);
    // Without a property name, the colour set and read is the material's main one.
    copy.SetColor(Color{0, 1, 0, 1});
    EXPECT_EQ(copy.color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(original.color(), Color::White());
}

}  // namespace
}  // namespace platform
