#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/test_world.h"
#include "engine/render/command_list.h"
#include "engine/render/display.h"
#include "engine/render/render_target.h"
#include "engine/view/camera.h"
#include "engine/window/tests/support/window_fixture.h"

namespace engine::window {
namespace {

using testing::ExpectNear;
using testing::LeftQuad;
using testing::TexturedMaterial;

class TargetTest : public testing::WindowFixture {
protected:
    // The texel (x, y) from the bottom-left corner of `target`'s read-back.
    math::Color32 TargetPixel(const render::RenderTarget& target, int x, int y) {
        const auto pixels = device->ReadTarget(target);
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(target.PixelWidth()) + static_cast<std::size_t>(x)) * 4;
        return {pixels.at(at), pixels.at(at + 1), pixels.at(at + 2), pixels.at(at + 3)};
    }
};

// A quad over the whole of clip space with uv over the whole texture.
render::Mesh FullQuad() {
    render::Mesh mesh("full");
    mesh.SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    const std::vector<math::Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.SetUv(0, uv);
    mesh.SetIndices(0, {0, 1, 2, 0, 2, 3});
    return mesh;
}

// A texture of one row of `texels`, not readable any more (as terrain splats are once applied).
render::Texture Row(const std::vector<math::Color32>& texels, const std::string& name) {
    render::Texture texture(name, static_cast<int>(texels.size()), 1);
    texture.wrap = render::TextureWrap::Clamp;
    texture.SetColors(texels);
    texture.Apply(false, true);
    return texture;
}

// Blending a splat toward another on the card: the list copies `from` into a target of its size,
// then draws the blit material (premultiplied: colour × amount over the copy × (1 − amount)) with
// "_Color" = amount and "_MainTex" = `to` through a property block; the read-back, bottom row first,
// is from + amount × (to − from).
TEST_F(TargetTest, BlendTerrainSplatReadsBackFromPlusAmountTimesToMinusFrom) {
    const std::vector<math::Color32> from{{0, 0, 0, 255}, {255, 255, 255, 255}, {200, 40, 100, 255}, {12, 250, 128, 255}};
    const std::vector<math::Color32> to{{255, 128, 64, 255}, {0, 0, 0, 255}, {100, 240, 100, 255}, {250, 10, 0, 255}};
    const render::Texture fromTexture = Row(from, "fromAndTo");
    const render::Texture toTexture = Row(to, "lerpTarget");
    render::Shader blitShader;
    blitShader.name = "Hidden/Blit";
    blitShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Premultiplied});
    const render::Material blit(&blitShader, "blit");
    const render::Mesh quad = FullQuad();
    for (const float amount : {0.25f, 0.5f, 1.0f}) {
        render::RenderTarget target("splat blend", 4, 1, 0);
        render::PropertyBlock block;
        block.SetColor("_Color", {amount, amount, amount, amount});
        block.SetTexture("_MainTex", &toTexture);
        render::CommandList list("Blend terrain splat");
        list.SetTarget(&target);
        list.Blit(fromTexture, &target);
        list.SetViewProjection(math::Matrix4x4::Identity(), math::Matrix4x4::Identity());
        list.DrawMesh(quad, math::Matrix4x4::Identity(), blit, 0, 0, &block);
        Frame(list);
        const auto pixels = device->ReadTarget(target);
        ASSERT_EQ(pixels.size(), 16u);
        for (std::size_t i = 0; i < from.size(); ++i) {
            const std::uint8_t f[3] = {from[i].r, from[i].g, from[i].b}, t[3] = {to[i].r, to[i].g, to[i].b};
            for (int c = 0; c < 3; ++c) {
                const double expected = f[c] + amount * (t[c] - f[c]);
                EXPECT_NEAR(pixels[i * 4 + static_cast<std::size_t>(c)], expected, 1.0)
                    << "amount " << amount << " texel " << i << " channel " << c;
            }
        }
    }
}

// Render targets keep their own pixels: a camera drawing into one leaves the window alone, and the
// read-back goes bottom row first.
TEST_F(TargetTest, ReadBacksGoBottomRowFirstAndTargetsLeaveTheWindowAlone) {
    render::RenderTarget target("halves", 8, 4);
    const TexturedMaterial red({255, 0, 0, 255}, {1, 1, 1, 1});
    render::Mesh bottom("bottom");
    bottom.SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 0, 0}, {-1, 0, 0}});
    bottom.SetIndices(0, {0, 1, 2, 0, 2, 3});
    render::CommandList list("halves");
    list.Clear(true, true, true, {0, 0, 1, 1});
    list.SetTarget(&target);
    list.Clear(true, true, true, {0, 1, 0, 1});
    list.DrawMesh(bottom, math::Matrix4x4::Identity(), red.material);
    Frame(list);
    ExpectNear(TargetPixel(target, 3, 0), {255, 0, 0, 255}, "the bottom row is first");
    ExpectNear(TargetPixel(target, 3, 3), {0, 255, 0, 255}, "the top row is last");
    ExpectNear(Pixel(width / 2, height / 2), {0, 0, 255, 255}, "the window keeps its own clear");
}

// A target larger than the card allows (the limit lowered here) is refused once, naming it, and
// draws nothing; a texture destroyed while a list holds it skips those draws with one warning
// naming the list.
TEST_F(TargetTest, ATooLargeTargetAndADestroyedTextureDrawNothingAndAreNamedOnce) {
    std::vector<std::string> lines;
    const auto listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) { lines.push_back(text); });
    const auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    device->SetLargestTarget(32);
    render::RenderTarget big("reflection", 64, 16);
    render::CommandList toBig("into the big one");
    toBig.SetTarget(&big);
    toBig.Clear(true, true, true, {1, 0, 0, 1});
    render::CommandList windowClear("window");
    windowClear.Clear(true, true, true, {0, 0, 1, 1});
    for (int i = 0; i < 2; ++i) {
        device->BeginFrame(frame++);
        device->Execute(windowClear, nullptr);
        device->Execute(toBig, nullptr);
        device->EndFrame();
    }
    EXPECT_EQ(count("\"reflection\" of 64 x 16 pixels is larger than the graphics card allows"), 1);
    EXPECT_TRUE(device->ReadTarget(big).empty());
    ExpectNear(Pixel(1, 1), {0, 0, 255, 255}, "the refused target's clear went nowhere");

    const render::Mesh quad = LeftQuad({255, 255, 255, 255});
    auto doomed = std::make_unique<TexturedMaterial>(math::Color32{255, 0, 0, 255}, math::Color{1, 1, 1, 1});
    render::CommandList held("Blend terrain splat");
    held.Clear(true, true, true, {0, 0, 1, 1});
    held.DrawMesh(quad, math::Matrix4x4::Identity(), doomed->material);
    Frame(held);
    ExpectNear(Pixel(width / 4, height / 2), {255, 0, 0, 255}, "drawn while the texture lives");
    render::Material kept = doomed->material;
    held.Reset();
    held.Clear(true, true, true, {0, 0, 1, 1});
    held.DrawMesh(quad, math::Matrix4x4::Identity(), kept);
    doomed.reset();
    Frame(held);
    Frame(held);
    ExpectNear(Pixel(width / 4, height / 2), {0, 0, 255, 255}, "skipped once the texture is gone");
    EXPECT_EQ(count("The command list \"Blend terrain splat\" draws with a destroyed texture"), 1);
}

// The stencil follows the passes: a mask writes its "_Stencil" (through its write mask) where it
// draws; a masked quad over the whole window passes where the stencil, through its read mask,
// equals its own "_Stencil"; where nothing wrote the stencil keeps the clear value 4.
TEST_F(TargetTest, AMaskedQuadShowsOnlyWhereTheMaskWroteItsStencil) {
    const render::Mesh mask = LeftQuad({255, 255, 255, 255});
    const render::Mesh cover = FullQuad();
    struct Case {
        int maskStencil, maskWriteMask, maskedStencil, maskedReadMask;
        int stencilOverMask;
    };
    for (const Case& c : {Case{1, 255, 1, 255, 1}, Case{2, 255, 2, 255, 2}, Case{1, 255, 2, 255, 1},
                          Case{4, 255, 4, 255, 4}, Case{3, 1, 5, 255, 5}, Case{3, 255, 1, 1, 3}}) {
        render::Shader maskShader, maskedShader;
        maskShader.name = "Sprites/Mask";
        maskShader.passes.push_back(render::ShaderPass{
            "SRPDefaultUnlit", {true, 0, render::CompareFunction::Always, render::StencilOp::Replace, 255, c.maskWriteMask},
            render::BlendMode::Opaque});
        maskedShader.name = "Sprites/Masked";
        maskedShader.passes.push_back(render::ShaderPass{
            "SRPDefaultUnlit", {true, 0, render::CompareFunction::Equal, render::StencilOp::Keep, c.maskedReadMask, 0},
            render::BlendMode::Opaque});
        render::Material maskMaterial(&maskShader, "mask");
        maskMaterial.SetColor("_Color", {1, 1, 0, 1});
        maskMaterial.SetFloat("_Stencil", static_cast<float>(c.maskStencil));
        render::Material masked(&maskedShader, "masked");
        masked.SetColor("_Color", {1, 0, 1, 1});
        masked.SetFloat("_Stencil", static_cast<float>(c.maskedStencil));
        render::CommandList list("mask");
        list.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
        list.DrawMesh(mask, math::Matrix4x4::Identity(), maskMaterial);
        list.DrawMesh(cover, math::Matrix4x4::Identity(), masked);
        Frame(list);
        const std::string where = "mask " + std::to_string(c.maskStencil) + "/" + std::to_string(c.maskWriteMask) +
                                  ", masked " + std::to_string(c.maskedStencil) + "/" + std::to_string(c.maskedReadMask);
        EXPECT_EQ(device->ReadStencil(width / 4, height / 2), c.stencilOverMask) << where;
        EXPECT_EQ(device->ReadStencil(3 * width / 4, height / 2), 4) << where << ": the clear value";
        const auto passes = [&](int stencil) { return (stencil & c.maskedReadMask) == (c.maskedStencil & c.maskedReadMask); };
        ExpectNear(Pixel(width / 4, height / 2), passes(c.stencilOverMask) ? math::Color32{255, 0, 255, 255} : math::Color32{255, 255, 0, 255},
                   where + ": over the mask");
        ExpectNear(Pixel(3 * width / 4, height / 2), passes(4) ? math::Color32{255, 0, 255, 255} : math::Color32{0, 0, 0, 255},
                   where + ": beside it");
    }
}

// A reflection camera: a 64 × 16 target, culling mask 1 (layer 0 only), cleared to the solid
// colour (0.2, 0.7, 0.2, 0). It draws only layer-0 objects on that colour, and only in frames in
// which it is enabled; the main camera keeps drawing the window.
TEST_F(TargetTest, AReflectionCameraDrawsOnlyItsLayerIntoItsTargetWhileEnabled) {
    host::testing::World world(HostOptions());
    host::Host& host = world.host();
    render::RenderTarget reflection("water reflection", 64, 16);
    core::SceneObject& eye = host.Table().Create("Reflection");
    eye.localPosition = {0, 0, -10};
    view::Camera& camera = eye.Add<view::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 2;  // 16 pixels show 4 units, 64 show 16
    camera.cullingMask = content::LayerSet{1};
    camera.clearColor = {0.2f, 0.7f, 0.2f, 0};
    camera.target = &reflection;
    camera.depth = -1;
    core::SceneObject& mainEye = host.Table().Create("Main");
    mainEye.localPosition = {0, 0, -10};
    view::Camera& main = mainEye.Add<view::Camera>();
    main.clearColor = {0, 0, 1, 1};

    render::Mesh quad("quad");
    quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad.Upload(true);
    TexturedMaterial red({255, 0, 0, 255}, {1, 1, 1, 1}), white({255, 255, 255, 255}, {1, 1, 1, 1});
    const auto place = [&](const char* name, float x, int layer, render::Material& material) -> core::SceneObject& {
        core::SceneObject& object = host.Table().Create(name);
        object.localPosition = {x, 0, 0};
        object.localScale = {2, 2, 1};
        object.SetLayer(layer);
        render::MeshDisplay& display = object.Add<render::MeshDisplay>();
        display.mesh = &quad;
        display.materials = {&material};
        return object;
    };
    place("Default", -4, 0, red.material);          // x 8 to 24 of the target
    core::SceneObject& water = place("Water", 4, 4, white.material);  // x 40 to 56
    (void)water;
    host.Step();
    struct Probe {
        int x, y;
        math::Color32 color;
        const char* what;
    };
    const std::vector<Probe> drawn{{16, 8, {255, 0, 0, 255}, "the layer-0 object"},
                                   {48, 8, {51, 178, 51, 0}, "a layer-4 object is not drawn"},
                                   {32, 8, {51, 178, 51, 0}, "the clear colour"}};
    for (const Probe& p : drawn) {
        const math::Color32 seen = TargetPixel(reflection, p.x, p.y);
        ExpectNear(seen, p.color, p.what);
        EXPECT_NEAR(seen.a, p.color.a, 2) << p.what;
    }
    ExpectNear(Pixel(2, 2), {0, 0, 255, 255}, "the main camera draws the window");

    camera.SetEnabled(false);
    red.material.SetColor("_Color", {0, 0, 0, 1});
    host.Step();
    ExpectNear(TargetPixel(reflection, 16, 8), {255, 0, 0, 255}, "a disabled camera leaves its target as it was");
    camera.SetEnabled(true);
    host.Step();
    ExpectNear(TargetPixel(reflection, 16, 8), {0, 0, 0, 255}, "enabled again, it draws");
}

}  // namespace
}  // namespace engine::window
