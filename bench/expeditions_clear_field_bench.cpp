// The clearing game's stroke path: 100 stamps of a 64 × 64 soft brush over a 1024 × 1024 field
// with a readable cover (the alpha test on), each uploading the mask to its single-channel
// texture, against 100 plain copies of the whole mask's alpha into that texture. The strokes
// cross the field along a diagonal; repeated runs stroke over cleared pixels (which count nothing
// again), so the field never completes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/expeditions/minigames/clear_field.h"

namespace {

using engine::math::Color32;
using tamrows::client::ClearField;

constexpr int kField = 1024;
constexpr int kBrush = 64;
constexpr int kStrokes = 100;

struct Field {
    Field() {
        top = std::make_unique<engine::render::Texture>("cover", kField, kField);
        top->SetColors(std::vector<Color32>(static_cast<std::size_t>(kField) * kField, Color32{180, 140, 90, 255}));
        top->Apply(false);
        brush = std::make_unique<engine::render::Texture>("brush", kBrush, kBrush);
        std::vector<Color32> stamp(static_cast<std::size_t>(kBrush) * kBrush);
        for (int y = 0; y < kBrush; ++y) {
            for (int x = 0; x < kBrush; ++x) {
                const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f) / 32;
                const auto a = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d));
                stamp[static_cast<std::size_t>(y * kBrush + x)] = Color32{0, 0, 0, a};
            }
        }
        brush->SetColors(stamp);
        brush->Apply(false);
        field = std::make_unique<ClearField>();
        field->topTexture.sprite = SpriteOver(*top);
        field->brush.sprite = SpriteOver(*brush);
        field->Reset();
    }
    static std::shared_ptr<const engine::render::Sprite> SpriteOver(const engine::render::Texture& texture) {
        auto sprite = std::make_shared<engine::render::Sprite>();
        sprite->texture = &texture;
        sprite->texelRect = {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
        return sprite;
    }
    std::unique_ptr<engine::render::Texture> top, brush;
    std::unique_ptr<ClearField> field;
};

Field& TheField() {
    static Field* field = new Field();
    return *field;
}

void BM_ClearStrokes(benchmark::State& state) {
    Field& f = TheField();
    for (auto _ : state) {
        for (int i = 0; i < kStrokes; ++i) {
            const float t = static_cast<float>(i) / kStrokes * (kField - kBrush) - (kField - kBrush) / 2.0f;
            f.field->StampAt({t, t * 0.5f});
        }
        benchmark::ClobberMemory();
    }
    if (f.field->IsCompleted) state.SkipWithError("the field completed");
}
BENCHMARK(BM_ClearStrokes);

void BM_PlainMaskCopies(benchmark::State& state) {
    Field& f = TheField();
    engine::render::Texture& texture = *f.field->_maskTexture;
    const std::vector<Color32>& mask = f.field->_mask;
    for (auto _ : state) {
        for (int i = 0; i < kStrokes; ++i) {
            std::uint8_t* out = texture.RawData().data();
            for (std::size_t p = 0; p < mask.size(); ++p) out[p] = mask[p].a;
            texture.Apply(false);
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_PlainMaskCopies);

}  // namespace

// pair: expeditions_clear_field_strokes BM_ClearStrokes BM_PlainMaskCopies 1.5
