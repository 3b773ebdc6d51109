// The terrain program: a ground mesh coloured by its vertex colours, its splat map's ground layers,
// grass and shadow.
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/window/detail/gl_common.h"
#include "engine/window/gl_device.h"

namespace engine::window {

namespace detail {

// A texel t of the map lies at 4 × (x, y + z); its centre reads at (t + 0.5) / size. Layer weights
// past the layer count read 0 (an R8 or RG16 texture's missing channels come up as 0 or, for alpha,
// 1). The layers' and the grass's own textures are read at the same place.
const char* const kTerrainFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vLocal;
uniform sampler2D uTex;
uniform sampler2D uSplat;
uniform sampler2D uGrass;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform vec4 uColor;
uniform int uSplatCount;
uniform int uControlOn;
out vec4 oColor;
vec2 At(sampler2D map, vec2 texel) { return (texel + 0.5) / vec2(textureSize(map, 0)); }
void main() {
    vec2 texel = 4.0 * vec2(vLocal.x, vLocal.y + vLocal.z);
    vec2 control = uControlOn != 0 ? texture(uTex, At(uTex, texel)).rg : vec2(0.0);
    vec4 weights = vec4(0.0);
    if (uSplatCount > 0) {
        weights = texture(uSplat, At(uSplat, texel)) * vec4(greaterThan(vec4(float(uSplatCount)), vec4(0.0, 1.0, 2.0, 3.0)));
    }
    float base = max(0.0, 1.0 - dot(weights, vec4(1.0)));
    vec3 ground = (vColor * uColor).rgb * base
                + texture(uLayer0, At(uLayer0, texel)).rgb * weights.x + texture(uLayer1, At(uLayer1, texel)).rgb * weights.y
                + texture(uLayer2, At(uLayer2, texel)).rgb * weights.z + texture(uLayer3, At(uLayer3, texel)).rgb * weights.w;
    vec3 c = mix(ground, texture(uGrass, At(uGrass, texel)).rgb, control.g);
    oColor = vec4(c * (1.0 - 0.5 * control.r), vColor.a * uColor.a);
}
)";

// Water: the depth map's red channel (0 dry, 1 deep) at the texel the uv names blends
// "_ShallowColor" into "_Color", both tinted by the vertex colour.
const char* const kWaterFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec4 uShallowColor;
out vec4 oColor;
void main() {
    float depth = texture(uTex, vUv / vec2(textureSize(uTex, 0))).r;
    oColor = mix(uShallowColor, uColor, depth) * vColor;
}
)";

}  // namespace detail

void GlDevice::SetTerrainInputs(const render::Material* material, const render::PropertyBlock* block) {
    static const std::array<int, kTerrainSamplers.size()> kProperties{
        render::PropertyId("_Splat"),  render::PropertyId("_Grass"),  render::PropertyId("_Splat0"),
        render::PropertyId("_Splat1"), render::PropertyId("_Splat2"), render::PropertyId("_Splat3")};
    static const int kSplatCount = render::PropertyId("_SplatCount");
    const render::Texture* splat = detail::TextureProperty(material, block, kProperties[0]);
    const float count = detail::FloatOf(material, block, kSplatCount, 0);
    const int layers = splat == nullptr || !std::isfinite(count) ? 0 : static_cast<int>(std::clamp(count, 0.0f, 4.0f));
    glUniform1i(terrain_.splatCount, layers);
    // Every texture is brought up to date on unit 0 (where TextureOf uploads) before any is bound
    // to its own unit.
    std::array<unsigned, kTerrainSamplers.size()> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = TextureOf(detail::TextureProperty(material, block, kProperties[i]));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, ids[i]);
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::window
