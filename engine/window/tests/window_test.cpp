/*
 * Draws command lists through the GL device and compares what is read back with values worked out
 * by hand, pushes SDL events to see what input and platform events they become, and runs a whole
 * host on the same window. Lists reach the device through Frame or Execute; pushed events wait in
 * SDL's queue until TakeInput or a host step takes them. That queue, the modifier keys and the GL
 * state outlive a single call, so the order of steps in a test matters. Pixels count from the
 * bottom left, mouse and finger events from the top left.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/render/command_list.h"
#include "engine/render/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/tests/support/pointer_stage.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/window/gl_device.h"
#include "engine/window/tests/support/window_fixture.h"
#include "engine/window/window_platform.h"

namespace engine::window {
namespace {

using platform::RawInput;

// The fixture's default width and height, repeated as constants; no test here sets other sizes
// before SetUp, so the two pairs have to stay equal.
constexpr int kWidth = 64, kHeight = 48;

using testing::ExpectNear;
using testing::LeftQuad;
using testing::TexturedMaterial;

class WindowTest : public testing::WindowFixture {};

TEST_F(WindowTest, ClearsColourDepthAndStencilAndAnUnlitQuadMultipliesTextureColourAndVertexColour) {
    const TexturedMaterial textured({200, 100, 255, 255}, {1, 0.5f, 1, 1});
    const render::Material& material = textured.material;
    const render::Mesh quad = LeftQuad({255, 255, 128, 255});

    render::CommandList list("frame");
    list.Clear(true, true, true, {0.2f, 0.4f, 0.6f, 1}, 1, 4);
    list.DrawMesh(quad, math::Matrix4x4::Identity(), material);
    Frame(list);

    // texture (200, 100, 255) × _Color (1, .5, 1) × vertex (1, 1, .5)
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {200, 50, 128, 255}, "the quad");
    // Column 48 is right of the quad, which ends at column 31. 0.2, 0.4 and 0.6 × 255 give 51, 102
    // and 153; ExpectNear allows a difference of 2 in red, green and blue and does not look at
    // alpha.
    ExpectNear(Pixel(3 * kWidth / 4, kHeight / 2), {51, 102, 153, 255}, "the clear colour");
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {kWidth / 4, kHeight / 2}}) {
        EXPECT_EQ(device->ReadStencil(x, y), 4) << x << "," << y;
    }
    EXPECT_FLOAT_EQ(device->ReadDepth(kWidth - 1, 0), 1.0f);

    // A later clear of depth and stencil only keeps the colour.
    render::CommandList second("aux");
    // The first flag is the colour's, so the red given here must not show. The list is executed
    // outside BeginFrame and EndFrame, on top of the picture the first frame left.
    second.Clear(false, true, true, {1, 0, 0, 1}, 1, 0);
    device->Execute(second, nullptr);
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {200, 50, 128, 255}, "kept after the depth clear");
    EXPECT_EQ(device->ReadStencil(0, 0), 0);
}

TEST_F(WindowTest, AMissingTextureIsWhiteAndBlinkingChangesThePixelsOverTime) {
    render::Material material(nullptr, "blink");
    material.SetColor("_Color", {0, 0, 1, 1});
    material.SetColor("_BlinkColor", {1, 0, 0, 1});
    // The frequency is in radians a second: 2π makes one full blink a second, which puts the high
    // at 0.25 s and the low at 0.75 s.
    material.SetFloat("_BlinkFrequency", 1.0f * 6.2831855f);
    material.EnableKeyword("HAS_BLINK_ON");
    const render::Mesh quad = LeftQuad({255, 255, 255, 255});
    render::CommandList list("frame");
    list.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
    list.DrawMesh(quad, math::Matrix4x4::Identity(), material);

    device->SetTime(0.75);  // sin(1.5π) = −1: no blink colour
    Frame(list);
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {0, 0, 255, 255}, "blink at its low");
    device->SetTime(0.25);  // sin(π/2) = 1: all blink colour
    Frame(list);
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {255, 0, 0, 255}, "blink at its high");
}

TEST_F(WindowTest, TheOutlineDrawsAroundTheObjectAndNotOverIt) {
    render::Mesh square("square");
    // Half of clip space each way: columns 16 to 47 and rows 12 to 35 of the window.
    square.SetPositions({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    square.SetNormals({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    // Facing away (clockwise on screen), as the far side of a closed mesh: the outline keeps it.
    square.SetIndices(0, {0, 2, 1, 0, 3, 2});
    render::Material body(nullptr, "body");
    body.SetColor("_Color", {0, 1, 0, 1});
    render::Shader outlineShader;
    outlineShader.name = "Effects/Outline";
    outlineShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
    render::Material outline(&outlineShader, "outline");
    outline.SetColor("_OutlineColor", {1, 1, 0, 1});
    outline.SetFloat("_Outline", 0.2f);
    render::CommandList list("frame");
    list.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
    list.DrawMesh(square, math::Matrix4x4::Identity(), body);
    // The outline is set 0.01 farther away than the body, so the depth test keeps the body's
    // colour where the two overlap, though the outline is drawn last.
    list.DrawMesh(square, math::Matrix4x4::Compose({0, 0, 0.01f}, math::Quaternion::Identity(), {1, 1, 1}), outline);
    Frame(list);
    ExpectNear(Pixel(kWidth / 2, kHeight / 2), {0, 255, 0, 255}, "the body");
    // 0.3 × 48 is cut to 14, so the pixel is in row 38: above the body, whose top row is 35, and
    // inside the ring that an _Outline of 0.2 adds.
    ExpectNear(Pixel(kWidth / 2, kHeight / 2 + static_cast<int>(kHeight * 0.3f)), {255, 255, 0, 255}, "its outline");
    ExpectNear(Pixel(2, 2), {0, 0, 0, 255}, "beyond the outline");
}

// A terrain shader places its splat map by the mesh's local position (texel 4 × (x, y + z)): over
// a ground quad of local (0, 0) to (2, 2), spread over the window, the map's 8 × 8 texels hold plain
// ground (bottom left), a full ground layer (top left), full grass (bottom right) and full shadow
// (top right). The layer shows only while the layer count reaches it; without a control texture
// there is neither grass nor shadow.
TEST_F(WindowTest, ATerrainShaderColoursTheGroundByItsSplatMapsLayersGrassAndShadow) {
    // RG16 keeps two bytes a texel, red for shadow and green for grass, hence the × 2 below; R8
    // keeps one.
    render::Texture control("control", 8, 8, render::TextureFormat::RG16);
    render::Texture splat("splat", 8, 8, render::TextureFormat::R8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::size_t at = static_cast<std::size_t>(x + y * 8);
            control.RawData()[at * 2] = x >= 4 && y >= 4 ? 255 : 0;  // shadow
            control.RawData()[at * 2 + 1] = x >= 4 && y < 4 ? 255 : 0;  // grass
            splat.RawData()[at] = x < 4 && y >= 4 ? 255 : 0;  // layer 0
        }
    }
    control.Apply(false);
    splat.Apply(false);
    // Each texture is one flat colour, so the result does not hang on where it is sampled; only
    // the textures of these two are used, not their materials.
    const TexturedMaterial grass({0, 255, 0, 255}, {1, 1, 1, 1}), layer({0, 0, 255, 255}, {1, 1, 1, 1});
    render::Shader terrainShader;
    terrainShader.name = "Ground/Terrain";
    terrainShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
    render::Mesh ground("ground");
    ground.SetPositions({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
    const math::Color32 vertex{200, 100, 50, 255};
    ground.SetColors({vertex, vertex, vertex, vertex});
    ground.SetIndices(0, {0, 1, 2, 0, 2, 3});
    // Shifts local (0, 0) to (2, 2) onto clip space (−1, −1) to (1, 1): the quad fills the window
    // while the splat lookup still goes by the unshifted position.
    const math::Matrix4x4 model = math::Matrix4x4::Compose({-1, -1, 0}, math::Quaternion::Identity(), {1, 1, 1});

    // The first is the vertex colour (200, 100, 50) × _Color (1, .5, 1); full shadow halves it.
    const math::Color32 plain{200, 50, 50, 255}, shaded{100, 25, 25, 255};
    struct Case {
        const char* what;
        float layers;
        bool withControl;
        math::Color32 bottomLeft, topLeft, bottomRight, topRight;
    };
    // Grass and the layer are at full weight and replace the ground altogether, so neither the
    // vertex colour nor _Color shows in their expected values.
    const Case cases[] = {
        {"one layer", 1, true, plain, {0, 0, 255, 255}, {0, 255, 0, 255}, shaded},
        {"no layers", 0, true, plain, plain, {0, 255, 0, 255}, shaded},
        {"no control texture", 1, false, plain, {0, 0, 255, 255}, plain, plain},
    };
    for (const Case& c : cases) {
        render::Material material(&terrainShader, "terrain");
        material.SetColor("_Color", {1, 0.5f, 1, 1});
        // With a count of 0 the weights in _Splat are still bound, but layer 0 is not applied and
        // the top left stays plain.
        material.SetFloat("_SplatCount", c.layers);
        material.SetTexture("_Grass", &grass.texture);
        material.SetTexture("_Splat0", &layer.texture);
        render::PropertyBlock block;
        // The maps go in the draw's property block, the textures they mix in the material. Leaving
        // _MainTex out takes away grass and shadow together, while the layer, weighted by _Splat,
        // stays.
        if (c.withControl) block.SetTexture("_MainTex", &control);
        block.SetTexture("_Splat", &splat);
        render::CommandList list("frame");
        list.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
        list.DrawMesh(ground, model, material, 0, 0, &block);
        Frame(list);
        // Pixel (16, 12) is local (0.5, 0.5), texel (2, 2); pixel (48, 36) is texel (6, 6).
        ExpectNear(Pixel(16, 12), c.bottomLeft, std::string(c.what) + ": plain ground");
        ExpectNear(Pixel(16, 36), c.topLeft, std::string(c.what) + ": the layer's texel");
        ExpectNear(Pixel(48, 12), c.bottomRight, std::string(c.what) + ": the grass's texel");
        ExpectNear(Pixel(48, 36), c.topRight, std::string(c.what) + ": the shadow's texel");
    }
}

// A depth-only draw leaves the colour as it was but hides a farther quad drawn after it; a quad
// in front of it still shows.
TEST_F(WindowTest, ADepthOnlyDrawWritesNoColourButHidesWhatLiesBehindIt) {
    const TexturedMaterial red({255, 0, 0, 255}, {1, 1, 1, 1});
    const render::Mesh quad = LeftQuad({255, 255, 255, 255});
    const auto at = [](float z) { return math::Matrix4x4::Compose({0, 0, z}, math::Quaternion::Identity(), {1, 1, 1}); };
    struct Case {
        const char* what;
        float occluderZ, drawnZ;
        math::Color32 seen;
    };
    // Blue is the clear colour: in the first case the red quad at 0.5 fails the depth test against
    // the occluder at 0, in the second it passes in front of one at 0.5.
    const Case cases[] = {
        {"behind the occluder", 0, 0.5f, {0, 0, 255, 255}},
        {"in front of the occluder", 0.5f, 0, {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        render::CommandList list("frame");
        list.Clear(true, true, true, {0, 0, 1, 1}, 1, 4);
        list.DrawMesh(quad, at(c.occluderZ), render::Material::DepthOnly());
        list.DrawMesh(quad, at(c.drawnZ), red.material);
        Frame(list);
        ExpectNear(Pixel(kWidth / 4, kHeight / 2), c.seen, c.what);
    }
    render::CommandList alone("frame");
    alone.Clear(true, true, true, {0, 0, 1, 1}, 1, 4);
    alone.DrawMesh(quad, at(0), render::Material::DepthOnly());
    Frame(alone);
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {0, 0, 255, 255}, "the occluder alone is not seen");
    // Nothing else is drawn in this frame, so a depth below the cleared 1 can only come from the
    // occluder.
    EXPECT_LT(device->ReadDepth(kWidth / 4, kHeight / 2), 1.0f) << "but it wrote its depth";
    // The other draws write colour again.
    render::CommandList after("frame");
    // This frame has no depth-only draw of its own but follows one that ended with it, so it would
    // stay blue if colour writing were left switched off.
    after.Clear(true, true, true, {0, 0, 1, 1}, 1, 4);
    after.DrawMesh(quad, at(0), red.material);
    Frame(after);
    ExpectNear(Pixel(kWidth / 4, kHeight / 2), {255, 0, 0, 255}, "a later plain draw");
}

// The water shader reads its depth map at the texel its uv names and blends the shallow colour
// into the deep one by it.
TEST_F(WindowTest, TheWaterShaderBlendsShallowIntoDeepByItsDepthTexel) {
    render::Texture depth("depth", 4, 1, render::TextureFormat::R8);
    for (int x = 0; x < 4; ++x) depth.RawData()[static_cast<std::size_t>(x)] = x < 2 ? 0 : 255;
    // Depth maps are clamped, as the water surface makes them.
    depth.wrap = render::TextureWrap::Clamp;
    depth.Apply(false);
    render::Shader waterShader;
    waterShader.name = "Ground/Water";
    waterShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
    render::Material material(&waterShader, "water");
    // _Color is the deep colour, shown in full at a depth of 255; _ShallowColor is shown in full
    // at 0.
    material.SetColor("_Color", {0, 0, 1, 1});
    material.SetColor("_ShallowColor", {0, 1, 0, 1});
    render::PropertyBlock block;
    block.SetTexture("_MainTex", &depth);
    render::Mesh water("water");
    water.SetPositions({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    // The uv in texels: 0 to 4 across, the one row; pixels an eighth in from each side read the
    // middle of the first and the last texel.
    water.SetUv(0, std::vector<math::Vector2>{{0, 0}, {4, 0}, {4, 1}, {0, 1}});
    water.SetIndices(0, {0, 1, 2, 0, 2, 3});
    render::CommandList list("frame");
    list.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
    list.DrawMesh(water, math::Matrix4x4::Identity(), material, 0, 0, &block);
    Frame(list);
    // Column 8 has u = 8.5 / 64 × 4 ≈ 0.53, texel 0; column 56 has u ≈ 3.53, texel 3.
    ExpectNear(Pixel(kWidth / 8, kHeight / 2), {0, 255, 0, 255}, "the dry texel's shallow colour");
    ExpectNear(Pixel(7 * kWidth / 8, kHeight / 2), {0, 0, 255, 255}, "the deep texel's colour");
}

TEST_F(WindowTest, ScreenshotsAreTopDownPngsOfTheWindowAndAnUnwritablePathIsNamed) {
    const render::Mesh quad = LeftQuad({255, 0, 0, 255});
    render::Material material(nullptr, "m");
    render::CommandList list("frame");
    // Cleared to a transparent blue: the window shows it opaque, and so does its picture.
    list.Clear(true, true, true, {0, 0, 1, 0}, 1, 4);
    list.DrawMesh(quad, math::Matrix4x4::Identity(), material);
    Frame(list);
    const auto decoded = Screenshot();
    ASSERT_EQ(decoded.width, kWidth);
    ASSERT_EQ(decoded.height, kHeight);
    // Decoded rows count from the bottom again: left red, right blue.
    EXPECT_EQ(decoded.rgba[0], 255);
    // (64 − 1) × 4 is where the last pixel of the bottom row starts; + 2 is its blue and + 3 its
    // alpha, 255 although the clear gave 0.
    EXPECT_EQ(decoded.rgba[(kWidth - 1) * 4 + 2], 255);
    EXPECT_EQ(decoded.rgba[(kWidth - 1) * 4 + 3], 255);
    try {
        // The folder does not exist, so the write must throw a WindowError that names the path;
        // returning normally reaches ADD_FAILURE.
        device->Screenshot("/nonexistent-folder/shot.png");
        ADD_FAILURE() << "no error";
    } catch (const WindowError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
}

TEST_F(WindowTest, GraphicsDeviceNameIsTheRenderer) {
    const std::string name = device->GraphicsDeviceName();
    EXPECT_FALSE(name.empty());
    // Only with the variable set to exactly 1 is the renderer known beforehand: Mesa then draws in
    // software, by llvmpipe. Otherwise the name depends on the machine and just has to be
    // non-empty.
    if (const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE"); software != nullptr && std::string(software) == "1") {
        EXPECT_NE(name.find("llvmpipe"), std::string::npos) << name;
    }
}

// A program that does not compile (in either stage) or does not link fails with GL's info log and
// the program's name; sources that build pass.
TEST_F(WindowTest, AProgramThatDoesNotBuildFailsWithItsInfoLog) {
    const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    const char* fragment = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    const char* broken = "#version 330 core\nvoid main() { this is not glsl; }\n";
    // A stage without main compiles but does not link.
    const char* noMain = "#version 330 core\nout vec4 c;\nvoid helper() { c = vec4(1.0); }\n";
    EXPECT_NO_THROW(GlDevice::CheckProgram(vertex, fragment, "plain"));
    struct Case {
        const char* vertex;
        const char* fragment;
        std::string said;
    };
    for (const Case& c : std::vector<Case>{{broken, fragment, "[Window] The test program does not compile: "},
                                           {vertex, broken, "[Window] The test program does not compile: "},
                                           {vertex, noMain, "[Window] The test program does not link: "}}) {
        try {
            GlDevice::CheckProgram(c.vertex, c.fragment, "test");
            ADD_FAILURE() << "built: " << c.fragment;
        } catch (const WindowError& error) {
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The log's own words differ between drivers, so only its presence is checked,
            // by the length.
            EXPECT_EQ(what.rfind(c.said, 0), 0u) << what;
            EXPECT_GT(what.size(), c.said.size()) << "the info log follows";
        }
    }
}

// An event of `type`, zeroed, with `fill` applied.
template <class Fill>
SDL_Event Event(Uint32 type, Fill fill) {
    // SDL_Event is a union whose members all begin with the type, so the type is set once here and
    // fill adds the fields of one member.
    SDL_Event e{};
    e.type = type;
    fill(e);
    return e;
}
SDL_Event Button(bool down, int x, int y) {
    return Event(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, [&](SDL_Event& e) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    });
}
SDL_Event Motion(int x, int y, Uint32 which = 0) {
    // Assigning the whole member overwrites the type too, so the initialiser repeats it. The order
    // is type, timestamp, window, which, state, x, y and the two relative moves; SDL_TOUCH_MOUSEID
    // as which marks a mouse event made from a touch.
    return Event(SDL_MOUSEMOTION, [&](SDL_Event& e) { e.motion = {SDL_MOUSEMOTION, 0, 0, which, 0, x, y, 0, 0}; });
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    // x and y are fractions of the window's size, not pixels.
    return Event(type, [&](SDL_Event& e) { e.tfinger = {type, 0, 0, id, x, y, 0, 0, 0, 0}; });
}
SDL_Event Window(Uint8 event) {
    return Event(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = event; });
}

TEST_F(WindowTest, EventsBecomeInputInBottomUpPixels) {
    using Kind = RawInput::Kind;
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    // SDL_PushEvent takes a non-const pointer and copies the event into the queue, so pushing a
    // loop variable is enough.
    for (SDL_Event e : {Motion(10, 8), Button(true, 10, 8), Motion(20, 8, SDL_TOUCH_MOUSEID), Button(false, 12, 8), escape,
                        wheel, Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), Finger(SDL_FINGERUP, 7, 0.5f, 0.25f)})
        SDL_PushEvent(&e);
    const auto input = TakeInput();
    struct Expected {
        Kind kind;
        int id;
        float x, y;
    };
    // Eight events give nine inputs: the press and the release are each preceded by a move to
    // their own position, and the motion marked SDL_TOUCH_MOUSEID is dropped. y is turned over, 48
    // − 8 = 40; the finger at (0.5, 0.25) becomes 0.5 × 64 = 32 and 48 − 0.25 × 48 = 36.
    const std::vector<Expected> expected{
        {Kind::MouseMove, 0, 10, kHeight - 8}, {Kind::MouseMove, 0, 10, kHeight - 8}, {Kind::MouseDown, 0, 10, kHeight - 8},
        {Kind::MouseMove, 0, 12, kHeight - 8}, {Kind::MouseUp, 0, 12, kHeight - 8},   {Kind::KeyDown, 0, 0, 0},
        {Kind::Wheel, 0, 0, 0},                {Kind::TouchBegin, 7, 32, 36},          {Kind::TouchEnd, 7, 32, 36}};
    ASSERT_EQ(input.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(input[i].kind, expected[i].kind) << i;
        EXPECT_EQ(input[i].id, expected[i].id) << i;
        EXPECT_FLOAT_EQ(input[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(input[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(input[5].key, platform::Key::Escape);
    EXPECT_FLOAT_EQ(input[6].wheel, 2);
}

TEST_F(WindowTest, ControlDragMakesTwoTouchesMirroredAboutThePress) {
    SDL_SetModState(KMOD_LCTRL);
    for (SDL_Event e : {Button(true, 30, 20), Motion(40, 20), Button(false, 40, 20)}) SDL_PushEvent(&e);
    const auto input = TakeInput();
    // Reset before the first ASSERT, which on failure leaves the test at once and would keep
    // Control held for later tests in the process.
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(input.size(), 6u);
    EXPECT_EQ(input[0].kind, RawInput::Kind::TouchBegin);
    EXPECT_EQ(input[1].kind, RawInput::Kind::TouchBegin);
    EXPECT_EQ(input[2].kind, RawInput::Kind::TouchMove);
    // The press at x = 30 is the centre, so a pointer at 40 has its mirror at 2 × 30 − 40 = 20.
    // Each mouse event gives a pair of touches; in the move the pointer's own comes first and the
    // mirror, id 1, second.
    EXPECT_FLOAT_EQ(input[2].x, 40);
    EXPECT_FLOAT_EQ(input[3].x, 20);  // mirrored about x = 30
    EXPECT_EQ(input[3].id, 1);
    EXPECT_EQ(input[4].kind, RawInput::Kind::TouchEnd);
    EXPECT_EQ(input[5].kind, RawInput::Kind::TouchEnd);
}

TEST_F(WindowTest, WindowEventsBecomePlatformEventsAndMinimisedDrawsNothing) {
    using PK = loop::PlatformEvent::Kind;
    // Minimised is sent twice and must give a single Pause: repeating a state already reached adds
    // no event.
    for (SDL_Event e : {Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_MINIMIZED)})
        SDL_PushEvent(&e);
    std::vector<loop::PlatformEvent> events;
    TakeInput(&events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PK::FocusLost);
    EXPECT_EQ(events[1].kind, PK::Pause);
    // A minimised window reports width 0. The frame drawn then is not counted, and as SetUp draws
    // none the count is still 0.
    EXPECT_EQ(window->Display().width, 0);
    render::CommandList list("frame");
    list.Clear(true, true, true, {1, 0, 0, 1}, 1, 4);
    Frame(list);
    EXPECT_EQ(device->FramesDrawn(), 0u);

    for (SDL_Event e : {Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)}) SDL_PushEvent(&e);
    TakeInput(&events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PK::Resume);
    EXPECT_EQ(events[1].kind, PK::FocusGained);
    EXPECT_EQ(window->Display().width, kWidth);
}

// A host frame on the window: the camera's clear colour, a textured unlit display and a camera
// canvas's image, read back from the screenshot.
TEST_F(WindowTest, AHostFramesScreenshotShowsTheClearColourADisplayAndACameraCanvasImage) {
    // The host works through plain pointers to the fixture's window and device; as a local of the
    // test body, world is gone before the fixture destroys them.
    host::testing::World world(HostOptions());
    host::Host& host = world.host();

    view::Camera& camera = MainCamera(host, {0.2f, 0.4f, 0.6f, 1});  // 48 pixels show 10 units

    render::Mesh quad("quad");
    quad.SetPositions({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    quad.SetColors(std::vector<math::Color32>(4, math::Color32{255, 128, 255, 255}));
    quad.SetIndices(0, {0, 1, 2, 2, 3, 0});
    quad.Upload(true);
    const TexturedMaterial textured({255, 255, 0, 255}, {1, 1, 0.5f, 1});
    core::SceneObject& rock = host.Table().Create("Rock");
    // At 4.8 pixels a unit, −10/3 is −16 pixels, so the centre is at column 32 − 16 = 16; with a
    // scale of 2 the quad is 9.6 pixels wide, columns 11 to 20.
    rock.localPosition = {-10.0f / 3, 0, 0};  // 16 pixels from the left edge
    rock.localScale = {2, 2, 1};
    render::MeshDisplay& display = rock.Add<render::MeshDisplay>();
    display.mesh = &quad;
    display.materials = {&textured.material};

    core::SceneObject& canvasObject = host.Table().Create("Canvas");
    canvasObject.Add<ui::UiRect>();
    ui::Canvas& canvas = canvasObject.Add<ui::Canvas>();
    canvas.mode = ui::CanvasMode::Camera;
    canvas.camera = &camera;
    canvas.distance = 5;
    core::SceneObject& imageObject = host.Table().Create("Image", &canvasObject);
    ui::UiRect& imageRect = imageObject.Add<ui::UiRect>();
    imageRect.sizeDelta = {12, 12};
    imageRect.anchoredPosition = {16, 0};  // 48 pixels from the left edge
    imageObject.Add<ui::UiGraphic>().color = {0, 1, 0, 1};

    host.Step(2);
    const auto picture = Screenshot();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    // Rows count from the bottom here, so y = 40 below lies above both the display and the image,
    // where only the clear colour is left.
    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return math::Color32{picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]};
    };
    ExpectNear(at(32, 40), {51, 102, 153, 255}, "the clear colour");
    // texture (255, 255, 0) × _Color (1, 1, .5) × vertex (1, .5, 1)
    ExpectNear(at(16, 24), {255, 128, 0, 255}, "the display");
    ExpectNear(at(48, 24), {0, 255, 0, 255}, "the canvas image");
}

// Window events through the host reach the UI as pointer events: the mouse, fingers and Escape.
TEST_F(WindowTest, PushedEventsGivePointerSequencesAndTheBackKey) {
    host::testing::World world(HostOptions());
    host::Host& host = world.host();
    ui::testing::Log_ log;
    core::SceneObject& screen = host.Table().Create("Screen");
    screen.Add<ui::UiRect>();
    screen.Add<ui::Canvas>();
    screen.Add<ui::GraphicHitTester>();
    core::SceneObject& a = host.Table().Create("A", &screen);
    // A is 40 × 30 about the centre (32, 24): columns 12 to 51 and rows 9 to 38. The points
    // pressed, dragged to and released at below are inside it.
    a.Add<ui::UiRect>().sizeDelta = {40, 30};
    a.Add<ui::UiGraphic>();
    a.Add<ui::testing::Recorder>(log);
    core::SceneObject& events = host.Table().Create("Events");
    events.Add<ui::PointerEvents>();
    events.Add<ui::DefaultPointerModule>();
    host.Step();
    // One frame per group of events, in window pixels from the top.
    const auto frames = [&](const std::vector<std::vector<SDL_Event>>& groups) {
        log.clear();
        for (std::vector<SDL_Event> group : groups) {
            for (SDL_Event& e : group) SDL_PushEvent(&e);
            host.Step();
        }
        // Enter and exit lines depend on where the pointer stood before, which carries over from
        // one call to the next, so they are taken out before comparing.
        std::erase_if(log, [](const std::string& line) { return line.ends_with(" enter") || line.ends_with(" exit"); });
        return log;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(frames({{Motion(30, 24)}, {Button(true, 30, 24)}, {Button(false, 30, 24)}}),
              (Lines{"A down", "A potential drag", "A up", "A click 1"}));
    // A finger (with the mouse copies the system makes of it dropped) presses as a touch.
    EXPECT_EQ(frames({{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), Motion(5, 5, SDL_TOUCH_MOUSEID)}, {Finger(SDL_FINGERUP, 3, 0.5f, 0.5f)}}),
              (Lines{"A down", "A potential drag", "A up", "A click 1"}));
    // Both moves stay on A, so the drop lands on A as well; a press that became a drag ends in
    // drop and end drag, with no click.
    EXPECT_EQ(frames({{Motion(32, 24)}, {Button(true, 32, 24)}, {Motion(40, 24)}, {Motion(48, 24)}, {Button(false, 48, 24)}}),
              (Lines{"A down", "A potential drag", "A begin drag", "A drag", "A up", "A drop", "A end drag"}));
    SDL_Event escape = Event(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
    SDL_PushEvent(&escape);
    host.Step();
    EXPECT_TRUE(host.Input().KeyDown(platform::Key::Escape));
}

// The host on the window: resizing, focus and closing reach the application.
TEST_F(WindowTest, TheHostSeesResizeFocusPauseAndQuitsInOrder) {
    host::testing::World world(HostOptions());
    host::Host& host = world.host();
    EXPECT_EQ(host.Device().graphicsDeviceName, device->GraphicsDeviceName());
    int changes = 0;
    const auto changed = host.DisplayChanged().Subscribe([&](const platform::DisplayFacts&) { ++changes; });
    std::vector<std::string> order;
    const auto paused = host.Loop().app.paused.Subscribe([&](bool p) { order.push_back(p ? "pause" : "resume"); });
    const auto quitting = host.Loop().app.quitting.Subscribe([&] { order.push_back("quit"); });
    view::Camera& camera = host.Table().Create("Camera").Add<view::Camera>();
    // A perspective projection's aspect: how much wider than high its view is.
    const auto aspect = [&] {
        // A perspective matrix holds f / aspect at (0, 0) and f at (1, 1), so the quotient is the
        // aspect: 64 / 48 ≈ 1.333 at first, 80 / 40 = 2 after the resize.
        const math::Matrix4x4 projection = camera.Projection();
        return projection(1, 1) / projection(0, 0);
    };
    host.Step();
    EXPECT_NEAR(aspect(), static_cast<float>(kWidth) / kHeight, 1e-4);

    SDL_SetWindowSize(window->Handle(), 80, 40);
    // The window system may answer a resize later, so the host is stepped until the new width
    // shows, at most 50 times with 5 ms before each step.
    for (int i = 0; i < 50 && host.Display().width != 80; ++i) {
        SDL_Delay(5);
        host.Step();
    }
    EXPECT_EQ(host.Display().width, 80);
    EXPECT_EQ(host.Display().height, 40);
    // However many steps the wait took, one resize is announced once, and the first step at the
    // old size counts nothing.
    EXPECT_EQ(changes, 1);
    EXPECT_NEAR(aspect(), 2.0f, 1e-4) << "the camera draws the resized window with its new aspect";

    SDL_Event lost = Window(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    host.Step();
    // Losing the focus is not a pause: the order compared at the end starts with the pause that
    // minimising brings.
    EXPECT_FALSE(host.Loop().app.focused());

    for (SDL_Event e : {Window(SDL_WINDOWEVENT_MINIMIZED)}) SDL_PushEvent(&e);
    host.Step();
    for (SDL_Event e : {Window(SDL_WINDOWEVENT_RESTORED)}) SDL_PushEvent(&e);
    host.Step();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is already queued, so Run ends after one frame; the frames in its result
    // leave out the earlier steps.
    const host::RunResult result = host.Run();
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(result.ExitCode(), 0);
    // The second pause belongs to the quit: the application is paused first and told that it is
    // quitting afterwards.
    EXPECT_EQ(order, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
    EXPECT_EQ(result.frames, 1u);
}

// The check's display connection stays open through the windows after it: a virtual display
// server that resets when its last client leaves cannot drop a window's connection made after it.
TEST(DisplayCheckTest, AFoundDisplayStaysConnectedThroughTheWindowsOpenedAfterIt) {
    // A plain TEST, because the fixture's SetUp takes its own hold on SDL's video, which would
    // keep it up whatever the check did.
    std::string why;
    if (!WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the check left the display";
    WindowOptions options;
    options.width = 32;
    options.height = 24;
    options.vsync = false;
    // Two rounds, so that the second window opens after the first has closed, when the display
    // must still be connected. The inner braces destroy each window before video is looked at.
    for (int i = 0; i < 2; ++i) {
        { const WindowPlatform window(options); }
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "closing window " << i << " left the display";
        EXPECT_TRUE(WindowPlatform::DisplayAvailable(&why)) << why;
    }
}

}  // namespace
}  // namespace engine::window
