#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

namespace {

namespace render = engine::render;
namespace window = engine::window;

constexpr int kSprites = 1000;

// A window without vsync and its device; null where no window opens (the benchmarks then skip).
struct Stage {
    std::unique_ptr<window::WindowPlatform> platform;
    std::unique_ptr<window::GlDevice> device;
    std::string why;
    Stage() {
        if (!window::WindowPlatform::DisplayAvailable(&why)) return;
        window::WindowOptions options;
        options.width = 640;
        options.height = 360;
        options.vsync = false;
        platform = std::make_unique<window::WindowPlatform>(options);
        device = std::make_unique<window::GlDevice>(*platform);
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// A small quad at sprite `i`'s place on a 40 × 25 grid of clip space.
engine::math::Matrix4x4 SpriteMatrix(int i) {
    engine::math::Matrix4x4 m = engine::math::Matrix4x4::Identity();
    m(0, 0) = m(1, 1) = 0.04f;
    m(0, 3) = -0.98f + 0.05f * static_cast<float>(i % 40);
    m(1, 3) = -0.96f + 0.08f * static_cast<float>(i / 40);
    return m;
}

// A frame of 1,000 unlit sprites (one quad mesh, one textured material) drawn through the device.
void BM_GlDeviceSprites(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.device) {
        state.SkipWithError(("no display: " + stage.why).c_str());
        return;
    }
    render::Mesh quad("quad");
    quad.SetPositions({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
    quad.SetIndices(0, {0, 1, 2, 0, 2, 3});
    render::Material material(nullptr, "sprite");
    material.SetColor("_Color", {1, 0.5f, 0.5f, 1});
    std::vector<render::DrawCall> draws(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        draws[i].mesh = &quad;
        draws[i].material = &material;
        draws[i].matrix = SpriteMatrix(i);
    }
    render::CommandList clear("clear");
    clear.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
    std::uint64_t frame = 0;
    for (auto _ : state) {
        stage.device->BeginFrame(frame++);
        stage.device->Execute(clear, nullptr);
        for (const render::DrawCall& draw : draws) stage.device->Draw(draw);
        stage.device->EndFrame();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_GlDeviceSprites);

// The same vertices (already placed) uploaded once and drawn with one glDrawArrays a frame.
void BM_OneDrawArrays(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.device) {
        state.SkipWithError(("no display: " + stage.why).c_str());
        return;
    }
    constexpr const char* kVertex = "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
    constexpr const char* kFragment = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0, 0.5, 0.5, 1.0); }\n";
    const auto compile = [](GLenum type, const char* source) {
        const unsigned shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const unsigned program = glCreateProgram();
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    std::vector<float> vertices;
    const float corners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < kSprites; ++i) {
        const engine::math::Matrix4x4 m = SpriteMatrix(i);
        for (const auto& c : corners) {
            vertices.push_back(m(0, 0) * c[0] + m(0, 3));
            vertices.push_back(m(1, 1) * c[1] + m(1, 3));
            vertices.push_back(0);
        }
    }
    unsigned vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (auto _ : state) {
        SDL_GL_SwapWindow(stage.platform->Handle());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, kSprites * 6);
        glFinish();
    }
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_OneDrawArrays);

}  // namespace

// pair: window_sprites BM_GlDeviceSprites BM_OneDrawArrays 3
