#include <algorithm>
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/command_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/pipeline.h"
#include "engine/render/texture.h"
#include "engine/text/fonts.h"
#include "engine/text/glyph_atlas.h"
#include "engine/window/gl_device.h"
#include "engine/window/window_platform.h"

namespace {

namespace render = engine::render;
namespace text = engine::text;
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

// A frame of 1,000 unlit sprites drawn through the device as sprite displays submit them: each its
// own quad (positions and uv), one material, and a block giving every one the same texture and one
// of two tints, in turn.
void BM_GlDeviceSprites(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.device) {
        state.SkipWithError(("no display: " + stage.why).c_str());
        return;
    }
    render::Texture texture("sheet", 4, 4);
    texture.SetColors(std::vector<engine::math::Color32>(16, engine::math::Color32{255, 128, 128, 255}));
    texture.Apply(false);
    render::Material material(nullptr, "sprite");
    const int mainTex = render::PropertyId("_MainTex"), color = render::PropertyId("_Color");
    const engine::math::Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<std::unique_ptr<render::Mesh>> quads;
    std::vector<render::DrawCall> draws(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        auto quad = std::make_unique<render::Mesh>("sprite sheet");
        quad->SetPositions({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        quad->SetUv(0, uv);
        quad->SetIndices(0, {0, 1, 2, 0, 2, 3});
        quad->Upload(false);
        draws[i].mesh = quad.get();
        draws[i].material = &material;
        draws[i].block.SetTexture(mainTex, &texture);
        draws[i].block.SetColor(color, i % 2 == 0 ? engine::math::Color{1, 1, 1, 1} : engine::math::Color{1, 0.5f, 1, 1});
        draws[i].matrix = SpriteMatrix(i);
        quads.push_back(std::move(quad));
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

// The UI frame of the masks pair: 50 labels of 40 glyph quads (2,000 glyphs) from the atlas's
// first page and 200 images, with (`masked`) 10 different clips over them and one stencil-writing
// mask drawn first, or the same draws without clips and with the mask's mesh drawn plainly.
struct UiFrame {
    render::Mesh quad{"quad"};
    render::Shader maskShader;
    render::Material mask{&maskShader, "mask"};
    render::DrawCall maskDraw;
    std::vector<render::UiDrawCall> draws;
    render::CommandList clear{"clear"};

    explicit UiFrame(bool masked) {
        // Glyphs on the first page, so the labels draw real coverage.
        text::Fonts::SetSource(text::FolderFontSource(WINDOW_BENCH_FONT_FOLDER));
        const auto font = text::Fonts::Find(text::Fonts::kFallback);
        std::vector<text::AtlasGlyph> glyphs;
        for (std::uint32_t g = 36; g < 76; ++g) glyphs.push_back(text::GlyphAtlas::Shared().Get(*font, 18, g, false, false));
        quad.SetPositions({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        quad.SetIndices(0, {0, 1, 2, 0, 2, 3});
        maskShader.name = "Sprites/Mask";
        render::StencilState writes{true, 1, render::CompareFunction::Always, render::StencilOp::Replace, 255, 255};
        maskShader.passes.push_back(render::ShaderPass{"SRPDefaultUnlit", masked ? writes : render::StencilState{}, render::BlendMode::Opaque});
        maskDraw.mesh = &quad;
        maskDraw.material = &mask;
        maskDraw.passState = &maskShader.passes.front();
        clear.Clear(true, true, true, {0, 0, 0, 1}, 1, 4);
        // Graphics under one clip draw one after another, as a list's items do: a tenth of each kind
        // under each clip.
        const auto clipOf = [&](int i, int count) -> std::optional<engine::math::Rect> {
            if (!masked) return std::nullopt;
            return engine::math::Rect{static_cast<float>(i * 10 / count) * 60, 0, 100, 360};
        };
        constexpr float kPage = text::GlyphAtlas::kPageSize;
        const engine::math::Color32 white{255, 255, 255, 255};
        for (int label = 0; label < 50; ++label) {
            render::UiDrawCall draw;
            draw.glyphs = true;
            draw.clip = clipOf(label, 50);
            const float y = 10 + static_cast<float>(label % 25) * 14, x0 = label < 25 ? 0.0f : 320.0f;
            for (int k = 0; k < 40; ++k) {
                const text::AtlasGlyph& g = glyphs[static_cast<std::size_t>(k)];
                const float x = x0 + static_cast<float>(k) * 8;
                const float u0 = g.x / kPage, u1 = (g.x + g.width) / kPage;
                const float v0 = 1 - (g.y + g.height) / kPage, v1 = 1 - g.y / kPage;
                const auto base = static_cast<std::uint32_t>(draw.vertices.size());
                draw.vertices.push_back({{x, y, 0}, white, {u0, v0}});
                draw.vertices.push_back({{x, y + g.height, 0}, white, {u0, v1}});
                draw.vertices.push_back({{x + g.width, y + g.height, 0}, white, {u1, v1}});
                draw.vertices.push_back({{x + g.width, y, 0}, white, {u1, v0}});
                for (const std::uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) draw.triangles.push_back(base + i);
            }
            draws.push_back(std::move(draw));
        }
        for (int image = 0; image < 200; ++image) {
            render::UiDrawCall draw;
            draw.clip = clipOf(image, 200);
            const float x = static_cast<float>(image % 20) * 32, y = static_cast<float>(image / 20) * 36;
            draw.vertices = {{{x, y, 0}, white, {0, 0}}, {{x, y + 30, 0}, white, {0, 1}}, {{x + 30, y + 30, 0}, white, {1, 1}}, {{x + 30, y, 0}, white, {1, 0}}};
            draw.triangles = {0, 1, 2, 2, 3, 0};
            draws.push_back(std::move(draw));
        }
    }
    void Draw(window::GlDevice& device, std::uint64_t frame) const {
        device.BeginFrame(frame);
        device.Execute(clear, nullptr);
        device.Draw(maskDraw);
        for (const render::UiDrawCall& draw : draws) device.DrawUi(draw);
        device.EndFrame();
        glFinish();
    }
};

void UiFrames(benchmark::State& state, bool masked) {
    Stage& stage = TheStage();
    if (!stage.device) {
        state.SkipWithError(("no display: " + stage.why).c_str());
        return;
    }
    const UiFrame ui(masked);
    std::uint64_t frame = 0;
    ui.Draw(*stage.device, frame++);
    for (auto _ : state) ui.Draw(*stage.device, frame++);
    state.SetItemsProcessed(state.iterations() * 250);
}
// A frame of 50 labels and 200 images under 10 clips after one stencil mask.
void BM_GlDeviceUiClipsAndMask(benchmark::State& state) { UiFrames(state, true); }
BENCHMARK(BM_GlDeviceUiClipsAndMask);
// The same frame without clips and mask.
void BM_GlDeviceUiPlain(benchmark::State& state) { UiFrames(state, false); }
BENCHMARK(BM_GlDeviceUiPlain);

// Adds one glyph not in the atlas yet (outside the timing) and brings the card's pages up to date:
// only the glyph's rows, or (`wholePages`) its whole page.
void AtlasUploads(benchmark::State& state, bool wholePages) {
    Stage& stage = TheStage();
    if (!stage.device) {
        state.SkipWithError(("no display: " + stage.why).c_str());
        return;
    }
    text::Fonts::SetSource(text::FolderFontSource(WINDOW_BENCH_FONT_FOLDER));
    const auto font = text::Fonts::Find(text::Fonts::kFallback);
    text::GlyphAtlas& atlas = text::GlyphAtlas::Shared();
    atlas.Clear();
    stage.device->UploadGlyphAtlas();
    const std::uint64_t before = stage.device->AtlasRowsUploaded();
    std::uint32_t glyph = 36;
    float size = 16;
    for (auto _ : state) {
        state.PauseTiming();
        // Two pages at most, so the atlas never fills; a fresh start goes up outside the timing.
        if (atlas.PageCount() >= 2) {
            atlas.Clear();
            stage.device->UploadGlyphAtlas();
        }
        for (bool added = false; !added;) {
            if (++glyph == 3000) {
                glyph = 36;
                size += 0.5f;
            }
            const std::size_t pages = atlas.PageCount();
            // A glyph with texels on a page the card has already.
            added = !atlas.Get(*font, size, glyph, false, false).Empty() && atlas.PageCount() == pages;
            if (!added && atlas.PageCount() != pages) stage.device->UploadGlyphAtlas();
        }
        state.ResumeTiming();
        stage.device->UploadGlyphAtlas(wholePages);
        glFinish();
    }
    // A label, not a counter: the CSV report needs every benchmark of the program to carry the
    // same counters, and the other benchmarks here have none of rows.
    const double rows = static_cast<double>(stage.device->AtlasRowsUploaded() - before) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.SetLabel("rows " + std::to_string(rows));
    atlas.Clear();
}
void BM_GlyphAtlasChangedRows(benchmark::State& state) { AtlasUploads(state, false); }
BENCHMARK(BM_GlyphAtlasChangedRows);
void BM_GlyphAtlasWholePage(benchmark::State& state) { AtlasUploads(state, true); }
BENCHMARK(BM_GlyphAtlasWholePage);

}  // namespace

// pair: window_sprites BM_GlDeviceSprites BM_OneDrawArrays 3 time
// pair: window_ui_masks BM_GlDeviceUiClipsAndMask BM_GlDeviceUiPlain 1.3 time
// pair: window_atlas_rows BM_GlyphAtlasChangedRows BM_GlyphAtlasWholePage 0.2 time
