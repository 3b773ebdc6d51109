#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/host/host.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/view/camera.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

namespace engine::window::testing {

using platform::RawInput;

// A small window and its device, or a skipped test where no window can be opened.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Video and the GL library stay loaded for the program's life, so the leak checker at exit
        // still knows the driver's frames (and its suppressions match them). Loaded first, so the
        // display checked below is the one the window opens on (a second connection to the display
        // could find what the first did not).
        static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)kept;
        std::string why;
        if (!WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        window = std::make_unique<WindowPlatform>(options);
        device = std::make_unique<GlDevice>(*window);
        // The window system's own events of a new window (shown, exposed, focus) go first.
        SDL_Delay(20);
        TakeInput();
    }

    // Draws one frame of `list` (clip-space coordinates: no camera, identity view and projection).
    void Frame(const render::CommandList& list) {
        device->BeginFrame(frame++);
        device->Execute(list, nullptr);
        device->EndFrame();
    }
    // The pixel at (x, y) from the bottom-left corner of what the last frame drew.
    math::Color32 Pixel(int x, int y) const {
        const auto pixels = device->ReadPixels();
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // The device's screenshot, written to a file and decoded again (rows from the bottom).
    render::Texture::Decoded Screenshot() const {
        const auto path = std::filesystem::temp_directory_path() / ("window_shot_" + std::to_string(::getpid()) + ".png");
        device->Screenshot(path.string());
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::filesystem::remove(path);
        return render::Texture::DecodePng(bytes);
    }
    // Host options running on the window and its device.
    host::HostOptions HostOptions() const {
        host::HostOptions options;
        options.platform = window.get();
        options.device = device.get();
        return options;
    }
    // An orthographic camera "Main" 10 units behind the origin, clearing to `clearColor`, whose
    // view is 10 units high (4.8 pixels a unit on the 48-pixel window).
    static view::Camera& MainCamera(host::Host& host, math::Color clearColor) {
        core::SceneObject& eye = host.Table().Create("Main");
        eye.localPosition = {0, 0, -10};
        view::Camera& camera = eye.Add<view::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5;
        camera.clearColor = clearColor;
        return camera;
    }
    // Takes the platform's events (pushed ones included) as a frame would.
    std::vector<RawInput> TakeInput(std::vector<loop::PlatformEvent>* events = nullptr) {
        std::vector<loop::PlatformEvent> platformEvents;
        std::vector<RawInput> input;
        window->BeginFrame(platformEvents, input);
        if (events != nullptr) *events = platformEvents;
        return input;
    }

    // The window's size, set before SetUp.
    int width = 64, height = 48;
    std::unique_ptr<WindowPlatform> window;
    std::unique_ptr<GlDevice> device;
    std::uint64_t frame = 0;
};

inline void ExpectNear(math::Color32 actual, math::Color32 expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 2) << where;
    EXPECT_NEAR(actual.g, expected.g, 2) << where;
    EXPECT_NEAR(actual.b, expected.b, 2) << where;
}

// A material of a shader the device does not know (so it draws unlit), with a texture of one
// colour made non-readable (the drawing side keeps its texels) and "_Color".
struct TexturedMaterial {
    render::Texture texture{"tex", 2, 2};
    render::Shader shader;
    render::Material material{&shader, "m"};
    TexturedMaterial(math::Color32 texel, math::Color color) {
        const std::vector<math::Color32> texels(4, texel);
        texture.SetColors(texels);
        texture.Apply(false, true);
        shader.name = "Game/Unknown";
        shader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", {}, render::BlendMode::Opaque});
        material.SetTexture("_MainTex", &texture);
        material.SetColor("_Color", color);
    }
};

// A quad over the left half of clip space, its vertices coloured, with uv over the whole texture.
inline render::Mesh LeftQuad(math::Color32 color) {
    render::Mesh mesh("left");
    mesh.SetPositions({{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}});
    mesh.SetColors({color, color, color, color});
    const std::vector<math::Vector2> uv{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.SetUv(0, uv);
    mesh.SetIndices(0, {0, 1, 2, 0, 2, 3});
    return mesh;
}

}  // namespace engine::window::testing
