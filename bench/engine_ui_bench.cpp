#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/object_table.h"
#include "engine/math/shapes.h"
#include "engine/platform/headless_platform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace {

using engine::math::Color32;
using engine::math::Rect;
using engine::math::Vector2;
using engine::ui::UiVertex;

constexpr int kImages = 1000;

// A screen of 1,000 sliced panels in a 40 × 25 grid on an overlay canvas, as an inventory shows them.
struct Panels {
    engine::core::ObjectTable table;
    engine::platform::DisplayFacts display = engine::platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    engine::render::Texture atlas{"Atlas", 256, 256};
    engine::render::Sprite panel{&atlas, {0, 0, 64, 64}, {0.5f, 0.5f}, {12, 12, 12, 12}, 100};
    engine::ui::Canvas* canvas = nullptr;
    std::vector<engine::ui::SpriteImage*> images;
    std::vector<Rect> rects;  // the same panels' rects on the screen

    Panels() {
        engine::view::Cameras::UseDisplay(&display);
        engine::core::SceneObject& root = table.Create("Canvas");
        root.Add<engine::ui::UiRect>();
        canvas = &root.Add<engine::ui::Canvas>();
        root.Add<engine::ui::GraphicHitTester>();
        for (int i = 0; i < kImages; ++i) {
            engine::core::SceneObject& object = table.Create("Panel", &root);
            auto& rect = object.Add<engine::ui::UiRect>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
            rect.anchoredPosition = {(i % 40) * 48.0f, (i / 40) * 43.0f};
            rect.sizeDelta = {44, 40};
            auto& image = object.Add<engine::ui::SpriteImage>();
            image.sprite = &panel;
            image.kind = engine::ui::SpriteImage::Kind::Sliced;
            images.push_back(&image);
            rects.push_back({rect.anchoredPosition.x, rect.anchoredPosition.y, 44, 40});
        }
        canvas->Refresh();
    }
};

Panels& ThePanels() {
    static Panels panels;
    return panels;
}

// The layout pass with every panel marked dirty: the walk, the rect placement and the sliced meshes.
void BM_LayoutRebuildingSlicedImages(benchmark::State& state) {
    Panels& p = ThePanels();
    for (auto _ : state) {
        for (engine::ui::SpriteImage* image : p.images) image->MarkMeshDirty();
        p.canvas->Refresh();
        benchmark::DoNotOptimize(p.images.back()->Mesh().vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_LayoutRebuildingSlicedImages);

// The same nine quads per panel written by a plain loop into one mesh per panel.
void BM_LoopWritingSlicedVertices(benchmark::State& state) {
    std::vector<engine::ui::UiMeshBuilder> meshes(kImages);
    const Color32 white{255, 255, 255, 255};
    for (auto _ : state) {
        for (int i = 0; i < kImages; ++i) {
            engine::ui::UiMeshBuilder& mesh = meshes[i];
            mesh.Clear();
            const Rect r{-22, -20, 44, 40};
            const float xs[4] = {r.x, r.x + 12, r.x + r.width - 12, r.x + r.width};
            const float ys[4] = {r.y, r.y + 12, r.y + r.height - 12, r.y + r.height};
            const float us[4] = {0, 12.0f / 256, 52.0f / 256, 64.0f / 256};
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    mesh.AddQuad({{xs[column], ys[row], 0}, white, {us[column], us[row]}},
                                 {{xs[column], ys[row + 1], 0}, white, {us[column], us[row + 1]}},
                                 {{xs[column + 1], ys[row + 1], 0}, white, {us[column + 1], us[row + 1]}},
                                 {{xs[column + 1], ys[row], 0}, white, {us[column + 1], us[row]}});
                }
            }
        }
        benchmark::DoNotOptimize(meshes.back().vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_LoopWritingSlicedVertices);

const Vector2 kPoint{500, 300};

// The hit tester over the panels at one point.
void BM_HitOverGraphics(benchmark::State& state) {
    Panels& p = ThePanels();
    engine::ui::GraphicHitTester& tester = *p.canvas->Get<engine::ui::GraphicHitTester>();
    std::vector<engine::ui::UiHit> hits;
    hits.reserve(16);
    for (auto _ : state) {
        hits.clear();
        tester.Hit(kPoint, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_HitOverGraphics);

// A flat loop of point-in-rect tests over the same panels' screen rects.
void BM_FlatPointInRectLoop(benchmark::State& state) {
    Panels& p = ThePanels();
    std::vector<int> hits;
    hits.reserve(16);
    for (auto _ : state) {
        hits.clear();
        for (int i = 0; i < kImages; ++i) {
            if (p.rects[i].Contains(kPoint)) hits.push_back(i);
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations() * kImages);
}
BENCHMARK(BM_FlatPointInRectLoop);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: ui_layout_sliced_images BM_LayoutRebuildingSlicedImages BM_LoopWritingSlicedVertices 2
// pair: ui_hit_graphics BM_HitOverGraphics BM_FlatPointInRectLoop 2
