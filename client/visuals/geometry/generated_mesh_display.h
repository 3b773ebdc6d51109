#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/math/color.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace tamrows::client {

// A float property of an authored material.
struct MaterialFloat {
    std::string name;
    float value = 0;
};
BOOST_DESCRIBE_STRUCT(MaterialFloat, (), (name, value))

// A colour property of an authored material.
struct MaterialColor {
    std::string name;
    engine::math::Color value{1, 1, 1, 1};
};
BOOST_DESCRIBE_STRUCT(MaterialColor, (), (name, value))

// A texture property of an authored material: a placeholder texture of one colour, its object
// name (which may carry a ground material's tag after "@") and size.
struct MaterialTexture {
    std::string property;
    std::string name;
    int width = 1;
    int height = 1;
    engine::math::Color color{1, 1, 1, 1};
};
BOOST_DESCRIBE_STRUCT(MaterialTexture, (), (property, name, width, height, color))

// The shader a content file names: one of the global content's own shaders, else the built-in
// sprite or UI shader of that name; null for an empty or unknown name.
const engine::render::Shader* FindAuthoredShader(const std::string& name);

// A material as scene files describe it: its name, the shader named among the global content's
// shaders or the built-in ones (none: the fallback), its floats and colours and its placeholder
// textures (each side clamped to 1 to 1,024 texels).
struct MaterialDescription {
    std::string materialName = "material";
    std::string shader;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialTexture> textures;

    // The material; the textures it made go into `made` (they must outlive it).
    engine::render::Material Build(std::vector<std::unique_ptr<engine::render::Texture>>& made) const;
    // The material sharing one lifetime with the textures it made.
    std::shared_ptr<const engine::render::Material> BuildShared() const;
};
BOOST_DESCRIBE_STRUCT(MaterialDescription, (), (materialName, shader, floats, colors, textures))

// The display of a generated mesh as scene files author it: one material built from its
// description (the shader named among the global content's shaders or the built-in ones, none:
// the fallback; its floats and colours; its placeholder textures, each side 1 to 1,024 texels) when the
// component is read. The generated mesh itself is set by its generator. Main thread.
class GeneratedMeshDisplay : public engine::render::MeshDisplay {
public:
    // Authored.
    std::string materialName = "material";
    std::string shader;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialTexture> textures;

    GeneratedMeshDisplay() = default;
    // A copy shares the built material.
    GeneratedMeshDisplay(const GeneratedMeshDisplay& other) = default;

    // Builds the material and makes it the display's only one.
    void OnAfterRead() override;

    BOOST_DESCRIBE_CLASS(GeneratedMeshDisplay, (), (materialName, shader, floats, colors, textures), (), ())

private:
    struct Built {
        engine::render::Material material;
        std::vector<std::unique_ptr<engine::render::Texture>> textures;
    };
    std::shared_ptr<Built> built_;
};

}  // namespace tamrows::client
