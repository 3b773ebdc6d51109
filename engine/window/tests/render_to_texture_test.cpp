#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_graph.h"
#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/host/test_world.h"
#include "engine/math/quaternion.h"
#include "engine/particles/particle_display.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/display.h"
#include "engine/view/camera.h"
#include "engine/render/command_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline.h"
#include "engine/render/projection.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/tests/support/skinned_cylinder.h"
#include "engine/window/gl_device.h"
#include "engine/window/surfaceless_context.h"
#include "engine/window/window_platform.h"

namespace engine::window {
namespace {

using math::Color32;

enum class Where { Surfaceless, Window };

// A host drawing through a GL device, on a surfaceless context or in a small window; skipped
// where neither can be made.
class PixelTest : public ::testing::TestWithParam<Where> {
protected:
    void SetUp() override {
        std::string why;
        if (GetParam() == Where::Surfaceless) {
            why = SurfacelessContext::Unavailable();
            if (!why.empty()) GTEST_SKIP() << "no surfaceless GL: " << why;
            context = std::make_unique<SurfacelessContext>();
            device = std::make_unique<GlDevice>(*context);
        } else {
            // Video first, so the display checked is the one the window opens on.
            static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
            (void)kept;
            if (!WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
            WindowOptions options;
            options.width = 64;
            options.height = 48;
            options.vsync = false;
            window = std::make_unique<WindowPlatform>(options);
            device = std::make_unique<GlDevice>(*window);
        }
        host::HostOptions options;
        options.device = device.get();
        options.platform = window.get();
        world = std::make_unique<host::testing::World>(options);
        world->host().Step();
    }

    // The texel (x, y) from the bottom-left corner of RGBA rows `rgba` of `width` texels.
    static Color32 At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
    // Writes a picture to look at when PIXEL_TEST_DUMP names a folder.
    static void Dump(const render::Texture& texture, const std::string& name) {
        const char* folder = std::getenv("PIXEL_TEST_DUMP");
        if (folder == nullptr) return;
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << texture.EncodePng();
    }

    std::unique_ptr<SurfacelessContext> context;
    std::unique_ptr<WindowPlatform> window;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<host::testing::World> world;
};

void ExpectNear(Color32 actual, Color32 expected, const std::string& where, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

// A shader of one pass blending as `blend`, drawn unlit by the device.
render::Shader OnePass(std::string name, render::BlendMode blend) {
    render::Shader shader;
    shader.name = std::move(name);
    shader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, blend});
    return shader;
}

TEST_P(PixelTest, AHalfTransparentTextureDrawnIntoATemporaryTargetReadsBackWithItsMipmaps) {
    render::Texture red("red", 4, 4);
    red.SetColors(std::vector<Color32>(16, Color32{255, 0, 0, 255}));
    red.Apply(false);
    const render::Shader blendShader = OnePass("Game/TextureBlend", render::BlendMode::Alpha);
    const render::Material textureBlend(&blendShader, "textureBlend");

    render::RenderTarget& target = render::RenderTarget::Temporary(64, 32, 0, render::TargetFormat::RGBA32);
    render::RenderTarget::SetCurrent(&target);
    render::CommandList clear("clear");
    clear.SetTarget(&target);
    clear.Clear(true, true, false, {0, 0, 0, 0});
    render::Graphics::Execute(clear);
    render::Projection::Push();
    render::Projection::LoadPixel(64, 32);
    render::Draw::TexturePixels({0, 0, 32, 16}, red, {0, 0, 1, 1}, {}, {1, 1, 1, 0.5f}, &textureBlend);
    render::Texture body("body builder texture", 64, 32, render::TextureFormat::RGB24, true);
    body.ReadBack({0, 0, 64, 32}, 0, 0);
    body.Apply(true);
    render::RenderTarget::SetCurrent(nullptr);
    render::RenderTarget::Release(target);
    render::Projection::Pop();
    Dump(body, GetParam() == Where::Surfaceless ? "body_surfaceless" : "body_window");

    // The top-left quarter (rows 16 to 31 from the bottom, columns 0 to 31) is half red.
    const std::vector<Color32> texels = body.Colors();
    for (const auto& [x, y, expected] : std::vector<std::tuple<int, int, Color32>>{
             {0, 31, {128, 0, 0, 255}}, {31, 16, {128, 0, 0, 255}}, {32, 31, {0, 0, 0, 255}},
             {0, 15, {0, 0, 0, 255}}, {63, 0, {0, 0, 0, 255}}, {10, 20, {128, 0, 0, 255}}}) {
        ExpectNear(texels[static_cast<std::size_t>(y * 64 + x)], expected, "texel " + std::to_string(x) + ", " + std::to_string(y));
    }
    // Mip 1 is the average: the card's level made from the applied texels and the processor's agree.
    const std::vector<Color32> mip = body.MipColors(1);
    const std::vector<std::uint8_t> card = device->ReadTexture(body, 1);
    ASSERT_EQ(card.size(), 32u * 16u * 4u);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 15}, {15, 8}, {16, 15}, {5, 3}, {31, 0}}) {
        const Color32 expected = x < 16 && y >= 8 ? Color32{128, 0, 0, 255} : Color32{0, 0, 0, 255};
        const std::string where = "mip texel " + std::to_string(x) + ", " + std::to_string(y);
        ExpectNear(mip[static_cast<std::size_t>(y * 32 + x)], expected, where);
        ExpectNear(At(card, 32, x, y), expected, where + " on the card");
    }
}

TEST_P(PixelTest, APortraitTargetWithDepthDrawsTheNearerQuadOverTheFartherAndItsPngDecodesToTheSamePixels) {
    render::RenderTarget portrait("drawRenderTexture", 128, 128, 16, render::TargetFormat::RGBA32);
    portrait.mipmaps = true;
    portrait.autoGenerateMips = false;
    const render::Shader opaque = OnePass("Game/Character", render::BlendMode::Opaque);
    const render::Material material(&opaque, "CharacterMaterial");
    // Two squares in view space: the near one (z 1.5) right of and above the far one (z 2.5).
    const auto square = [](std::string name, float x0, float y0, float z, Color32 color) {
        render::Mesh mesh(std::move(name));
        mesh.SetPositions({{x0, y0, z}, {x0, y0 + 0.3f, z}, {x0 + 0.3f, y0 + 0.3f, z}, {x0 + 0.3f, y0, z}});
        mesh.SetColors(std::vector<Color32>(4, color));
        mesh.SetIndices(0, {0, 1, 2, 2, 3, 0});
        return mesh;
    };
    const render::Mesh near = square("near", -0.1f, -0.1f, 1.5f, {0, 0, 255, 255});
    const render::Mesh far = square("far", -0.2f, -0.2f, 2.5f, {0, 255, 0, 255});
    math::Matrix4x4 projection = math::Matrix4x4::Ortho(-0.25f, 0.25f, -0.25f, 0.25f, 1, 3);
    // The camera looks along +z: the third column negated.
    for (int row = 0; row < 4; ++row) projection(row, 2) = -projection(row, 2);
    render::CommandList list("portrait");
    list.SetTarget(&portrait);
    list.Clear(true, true, false, {0.97f, 0.88f, 0.75f, 0});
    list.SetViewProjection(math::Matrix4x4::Identity(), projection);
    // The near one first: only the depth test keeps it in front.
    list.DrawMesh(near, math::Matrix4x4::Identity(), material);
    list.DrawMesh(far, math::Matrix4x4::Identity(), material);
    render::Graphics::Execute(list);

    render::RenderTarget::SetCurrent(&portrait);
    render::Texture picture("player avatar texture", 128, 128, render::TextureFormat::RGBA32, true);
    picture.ReadBack({0, 0, 128, 128}, 0, 0);
    picture.Apply(true);
    render::RenderTarget::SetCurrent(nullptr);
    Dump(picture, GetParam() == Where::Surfaceless ? "portrait_surfaceless" : "portrait_window");
    const std::vector<Color32> texels = picture.Colors();
    // Pixel centres: x from −0.25 at 0 to 0.25 at 128, likewise y from the bottom.
    const auto at = [&](float x, float y) {
        return texels[static_cast<std::size_t>(static_cast<int>((y + 0.25f) * 256) * 128 + static_cast<int>((x + 0.25f) * 256))];
    };
    ExpectNear(at(0, 0), {0, 0, 255, 255}, "where both cover");
    ExpectNear(at(-0.15f, -0.15f), {0, 255, 0, 255}, "the far one alone");
    ExpectNear(at(0.15f, 0.15f), {0, 0, 255, 255}, "the near one alone");
    ExpectNear(at(-0.24f, 0.24f), {247, 224, 191, 0}, "the cleared background");

    const std::string png = picture.EncodePng();
    const render::Texture::Decoded decoded = render::Texture::DecodePng(png, "portrait file");
    EXPECT_EQ(decoded.width, 128);
    EXPECT_EQ(decoded.height, 128);
    const auto raw = picture.RawData();
    EXPECT_TRUE(std::equal(decoded.rgba.begin(), decoded.rgba.end(), raw.begin(), raw.end()));
}

TEST_P(PixelTest, APlaceholderCopiesTheSpritesSquareInsideTheScissorAndEveryLevelReachesThePortrait) {
    // A 128 × 64 sheet whose texels tell their column (red = 2x) and row (green = 4y); the sprite is
    // its 32 × 64 rect at x 48, so m = 64 and the copy reads columns 32 to 96.
    render::Texture sheet("base sprite sheet", 128, 64);
    std::vector<Color32> texels;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) texels.push_back({static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(4 * y), 0, 255});
    }
    sheet.SetColors(texels);
    sheet.Apply(false);
    const float w = 32, h = 64, m = 64, sx = 48, sy = 0;
    render::RenderTarget portrait("drawRenderTexture", 128, 128, 16, render::TargetFormat::RGBA32);
    portrait.mipmaps = true;
    portrait.autoGenerateMips = false;
    render::Texture icon("avatar-icon", 128, 128, render::TextureFormat::RGBA32, true);
    render::CommandList list("placeholder");
    list.SetTarget(&portrait);
    list.Clear(true, true, false, {0.97f, 0.88f, 0.75f, 0});
    list.SetScissor(math::Rect{(m - w) / 2 * 128 / m, (m - h) / 2 * 128 / m, w * 128 / m, h * 128 / m});
    list.Blit(sheet, &portrait, {m / 128, m / 64}, {(sx - (m - w) / 2) / 128, (sy - (m - h) / 2) / 64});
    list.GenerateMips(portrait);
    list.CopyAllLevels(portrait, icon);
    render::Graphics::Execute(list);

    const std::vector<std::uint8_t> level0 = device->ReadTargetLevel(portrait, 0);
    ASSERT_EQ(level0.size(), 128u * 128u * 4u);
    render::Texture shown("placeholder", 128, 128);
    std::copy(level0.begin(), level0.end(), shown.RawData().begin());
    Dump(shown, GetParam() == Where::Surfaceless ? "placeholder_surfaceless" : "placeholder_window");
    // Inside the scissor (columns 32 to 95) the sprite's columns 48 to 80; outside, the clear colour.
    for (const int x : {32, 40, 64, 95}) {
        const Color32 c = At(level0, 128, x, 64);
        EXPECT_NEAR(c.r, 2 * (32 + (x + 0.5) / 2 - 0.5), 3) << "column " << x;
        EXPECT_NEAR(c.g, 4 * (64 * (64 + 0.5) / 128 - 0.5), 3) << "column " << x;
    }
    for (const int x : {0, 31, 96, 127}) ExpectNear(At(level0, 128, x, 64), {247, 224, 191, 0}, "column " + std::to_string(x));
    // Every level of the portrait texture is the target's, and level 1 averages level 0.
    for (int level = 0; level < icon.MipmapCount(); ++level) {
        EXPECT_EQ(device->ReadTexture(icon, level), device->ReadTargetLevel(portrait, level)) << "level " << level;
    }
    const std::vector<std::uint8_t> level1 = device->ReadTexture(icon, 1);
    ASSERT_EQ(level1.size(), 64u * 64u * 4u);
    ExpectNear(At(level1, 64, 0, 10), {247, 224, 191, 0}, "level 1 outside the scissor");
    const Color32 a = At(level0, 128, 80, 40), b = At(level0, 128, 81, 41), got = At(level1, 64, 40, 20);
    EXPECT_NEAR(got.r, (a.r + b.r) / 2, 2);
    EXPECT_NEAR(got.g, (a.g + b.g) / 2, 2);
}

TEST_P(PixelTest, ACameraDrawsParticlesAsQuadsFacingItAndACombinedMeshWithAMaterialPerSubmesh) {
    host::Host& host = world->host();
    render::RenderTarget view("effects view", 64, 64, 24);
    core::SceneObject& eye = host.Table().Create("Camera");
    eye.localPosition = {0, 7.0710678f, -7.0710678f};
    eye.localRotation = math::Quaternion::FromEuler(45, 0, 0);
    auto& camera = eye.Add<view::Camera>();
    camera.target = &view;
    camera.orthographic = true;
    camera.orthographicSize = 4;
    camera.clearColor = {0, 0, 0, 1};
    const render::Shader opaque = OnePass("Game/Effect", render::BlendMode::Opaque);
    const render::Material white(&opaque, "effect");
    // One particle, tinted yellow, at the origin: a quad of 2 units seen straight on through the
    // camera looking down at 45 degrees (a quad lying in the xy plane would look 0.7 times as tall).
    core::SceneObject& effect = host.Table().Create("Sparkle");
    auto& emitter = effect.Add<particles::ParticleEmitter>();
    emitter.playOnAwake = false;
    emitter.start.speed = 0;
    emitter.start.size = 2;
    emitter.start.lifetime = 100;
    emitter.start.color = math::Color{1, 1, 0, 1};
    auto& sparkle = effect.Add<particles::ParticleDisplay>();
    sparkle.materials = {&white};
    emitter.Emit(1);
    // A combined body and hat right of it, each submesh in its own colour.
    const auto piece = [](std::string name, float x0, float y0) {
        render::Mesh mesh(std::move(name));
        mesh.SetPositions({{x0, y0, 0}, {x0, y0 + 1, 0}, {x0 + 1, y0 + 1, 0}, {x0 + 1, y0, 0}});
        mesh.SetIndices(0, {0, 1, 2, 2, 3, 0});
        return mesh;
    };
    const render::Mesh body = piece("body", 2, -1), hat = piece("hat", 2, 0.5f);
    render::Mesh avatar("avatar");
    const render::CombineEntry entries[] = {{&body, 0, {}}, {&hat, 0, {}}};
    avatar.Combine(entries, false, false);
    avatar.Upload(false);
    render::Material red(&opaque, "red"), blue(&opaque, "blue");
    red.SetColor("_Color", {1, 0, 0, 1});
    blue.SetColor("_Color", {0, 0, 1, 1});
    core::SceneObject& player = host.Table().Create("Avatar");
    auto& skinned = player.Add<render::SkinnedMeshDisplay>();
    skinned.sharedMesh = &avatar;
    skinned.materials = {&red, &blue};
    skinned.localBounds = avatar.Bounds();
    host.Step();

    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(device->ReadPixels(view, {0, 0, 64, 64}, pixels));
    render::Texture shown("effects view", 64, 64);
    std::copy(pixels.begin(), pixels.end(), shown.RawData().begin());
    Dump(shown, GetParam() == Where::Surfaceless ? "effects_surfaceless" : "effects_window");
    // The quad faces the camera: as tall as wide on the target (8 pixels a unit, so 16 × 16).
    int wide = 0, tall = 0;
    for (int x = 0; x < 64; ++x) wide += At(pixels, 64, x, 32) == Color32{255, 255, 0, 255};
    for (int y = 0; y < 64; ++y) tall += At(pixels, 64, 32, y) == Color32{255, 255, 0, 255};
    EXPECT_NEAR(wide, 16, 1);
    EXPECT_NEAR(tall, 16, 1);
    // The body's submesh in red under the hat's in blue.
    int reds = 0, blues = 0;
    for (int y = 0; y < 64; ++y) {
        reds += At(pixels, 64, 52, y) == Color32{255, 0, 0, 255};
        blues += At(pixels, 64, 52, y) == Color32{0, 0, 255, 255};
    }
    EXPECT_GT(reds, 3);
    EXPECT_GT(blues, 3);
}

TEST_P(PixelTest, TheSampleCharacterBentByItsClipDrawsItsUpperHalfSidewaysFromOneReusedBuffer) {
    host::Host& host = world->host();
    const auto rig = std::make_shared<const render::Rig>(
        render::Rig::FromJson(render::testing::ReadSampleAsset(render::testing::kCylinderRigFile), "cylinder.rig"));
    const auto bend = std::make_shared<const anim::Clip>(
        anim::Clip::FromJson(render::testing::ReadSampleAsset(render::testing::kBendClipFile), "bend.anim"));
    const render::Mesh cylinder = render::testing::SkinnedCylinder(*rig);
    const render::Shader opaque = OnePass("Game/Skin", render::BlendMode::Opaque);
    render::Material red(&opaque, "skin");
    red.SetColor("_Color", {1, 0, 0, 1});
    render::SkinnedMeshDisplay& display = render::testing::BuildCharacter(host.Table(), cylinder, rig, red);
    auto& player = display.Owner().Add<anim::AnimationPlayer>();
    anim::AnimationGraph graph = anim::AnimationGraph::Create("character", anim::TimeMode::Manual);
    const anim::ClipPlayer clip = anim::ClipPlayer::Create(graph, bend);
    anim::GraphOutput::Create(graph, "out", player).SetSource(clip);

    // 16 pixels a unit: x from -2 to 2, y from -0.5 to 2.5. The surfaceless device draws into a
    // target; the window's camera draws the window, read through its screenshot.
    render::RenderTarget view("character view", 64, 48, 24);
    core::SceneObject& eye = host.Table().Create("Camera");
    eye.localPosition = {0, 1, -10};
    auto& camera = eye.Add<view::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 1.5f;
    camera.clearColor = {0, 0, 0, 1};
    if (GetParam() == Where::Surfaceless) camera.target = &view;
    const auto shot = [&](float time, const char* name) {
        clip.SetTime(time);
        graph.Evaluate();
        host.Step();
        std::vector<std::uint8_t> pixels;
        if (GetParam() == Where::Surfaceless) {
            EXPECT_TRUE(device->ReadPixels(view, {0, 0, 64, 48}, pixels));
        } else {
            const auto path = std::filesystem::temp_directory_path() / ("skin_shot_" + std::to_string(::getpid()) + ".png");
            device->Screenshot(path.string());
            std::ifstream in(path, std::ios::binary);
            pixels = render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}}).rgba;
            std::filesystem::remove(path);
        }
        pixels.resize(64 * 48 * 4);
        render::Texture shown(name, 64, 48);
        std::copy(pixels.begin(), pixels.end(), shown.RawData().begin());
        Dump(shown, std::string(name) + (GetParam() == Where::Surfaceless ? "_surfaceless" : "_window"));
        return pixels;
    };
    const Color32 skin{255, 0, 0, 255}, none{0, 0, 0, 255};
    const auto upright = shot(0, "skin_bind");
    const std::uint64_t uploads = device->SkinUploads();
    const auto bent = shot(0.5f, "skin_bent");
    EXPECT_EQ(device->SkinUploads(), uploads + 1);
    // The upper half: standing above the joint in bind pose, lying left of it at 0.5 s; the lower
    // half stays.
    const struct {
        int x, y;
        Color32 upright, bent;
        const char* what;
    } probes[] = {
        {32, 37, skin, none, "above the joint (0, 1.8)"},
        {20, 24, none, skin, "left of the joint (-0.75, 1)"},
        {32, 12, skin, skin, "the lower half (0, 0.25)"},
        {50, 24, none, none, "right of it all"},
    };
    for (const auto& p : probes) {
        ExpectNear(At(upright, 64, p.x, p.y), p.upright, std::string("bind pose: ") + p.what);
        ExpectNear(At(bent, 64, p.x, p.y), p.bent, std::string("bent: ") + p.what);
    }
    // A frame in which no bone moved sends nothing.
    host.Step();
    EXPECT_EQ(device->SkinUploads(), uploads + 1);
}

// Like draws one after another go to the card as one run; what shows is still each draw with the
// look it had when it was drawn, in the order drawn: a colour changed between two draws of one
// material shows on the later one only, a draw of another material between two like ones lies
// between them, and a read-back right after the draws sees them all.
TEST_P(PixelTest, LikeDrawsSentAsOneRunShowEachWithItsOwnLookInTheOrderDrawn) {
    render::RenderTarget target("sprites", 40, 8, 0, render::TargetFormat::RGBA32);
    const render::Shader sprite = OnePass("Sprites/Default", render::BlendMode::Opaque);
    render::Material red(&sprite, "red");
    red.SetColor("_Color", {1, 0, 0, 1});
    render::Material green(&sprite, "green");
    green.SetColor("_Color", {0, 1, 0, 1});
    render::Mesh quad("quad");
    quad.SetPositions({{-0.2f, -1, 0}, {0.2f, -1, 0}, {0.2f, 1, 0}, {-0.2f, 1, 0}});
    quad.SetIndices(0, {0, 1, 2, 0, 2, 3});
    render::CommandList setup("setup");
    setup.SetTarget(&target);
    setup.Clear(true, false, false, {0, 0, 0, 1});
    setup.SetViewProjection(math::Matrix4x4::Identity(), math::Matrix4x4::Identity());
    device->BeginFrame(1000);
    device->Execute(setup, nullptr);
    const auto draw = [&](const render::Material& material, float x) {
        render::DrawCall call;
        call.target = &target;
        call.mesh = &quad;
        call.material = &material;
        call.passState = &sprite.passes.front();
        call.matrix = math::Matrix4x4::Compose({x, 0, 0}, math::Quaternion::Identity(), {1, 1, 1});
        device->Draw(call);
    };
    // x from -1 to 1 over 40 texels: a quad centred at x covers texels 20 (x + 1) - 4 to + 4.
    draw(red, -0.8f);    // texels 0-8, red
    draw(red, -0.6f);    // texels 4-12, red (one run with the first)
    draw(green, -0.4f);  // texels 8-16, over the second red
    draw(red, -0.2f);    // texels 12-20, over the green
    red.SetColor("_Color", {0, 0, 1, 1});
    draw(red, 0.4f);     // texels 24-32, blue: the colour it has now
    const std::vector<std::uint8_t> texels = device->ReadTarget(target);
    ASSERT_EQ(texels.size(), 40u * 8u * 4u);
    const struct {
        int x;
        Color32 color;
        const char* what;
    } probes[] = {
        {2, {255, 0, 0, 255}, "the first red alone"},
        {10, {0, 255, 0, 255}, "the green over the second red"},
        {14, {255, 0, 0, 255}, "the last red over the green"},
        {22, {0, 0, 0, 255}, "between them, cleared"},
        {28, {0, 0, 255, 255}, "the draw after the colour changed"},
    };
    for (const auto& p : probes) ExpectNear(At(texels, 40, p.x, 4), p.color, p.what);
    device->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(SurfacelessAndWindow, PixelTest, ::testing::Values(Where::Surfaceless, Where::Window),
                         [](const ::testing::TestParamInfo<Where>& info) {
                             return info.param == Where::Surfaceless ? std::string("Surfaceless") : std::string("Window");
                         });

}  // namespace
}  // namespace engine::window
