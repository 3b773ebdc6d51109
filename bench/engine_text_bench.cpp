#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <hb.h>

#include "engine/core/object_table.h"
#include "engine/platform/headless_platform.h"
#include "engine/text/fonts.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"

namespace {

using namespace engine;

constexpr int kTimes = 1000;
constexpr float kSize = 24;

// A 200-character label with bold, italic and colour spans, as a quest card shows one.
const std::string kRich =
    "<b>Order ready:</b> bring <color='#FF8000'>12 crates</color> of <i>fresh apples</i> to the market "
    "before sunset and earn <b>3500 coins</b>, a <i>golden</i> badge and the <b><i>mayor's</i></b> thanks!!";

std::string ReadFont(const std::string& name) {
    std::ifstream in(std::string(TEXT_BENCH_FONT_FOLDER) + "/" + name + ".ttf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Fonts {
    Fonts() {
        text::Fonts::SetSource(text::FolderFontSource(TEXT_BENCH_FONT_FOLDER));
        settings.font = text::Fonts::Find(text::Fonts::kFallback);
        settings.size = kSize;
        // Reads the bold face and warms the shaper outside the timed loops.
        text::Shape(kRich, settings, 500);
    }
    text::TextSettings settings;
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

// The same text's style runs shaped by HarfBuzz alone: the shown code points, and per run its
// font (regular or bold) and its range, shaped with the same buffer settings and features.
struct HarfBuzzRuns {
    struct Font {
        std::string bytes;
        hb_blob_t* blob = nullptr;
        hb_face_t* face = nullptr;
        hb_font_t* font = nullptr;
        explicit Font(const std::string& name) : bytes(ReadFont(name)) {
            blob = hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
            face = hb_face_create(blob, 0);
            font = hb_font_create(face);
            const int scale = static_cast<int>(kSize * 64);
            hb_font_set_scale(font, scale, scale);
        }
    };
    struct Run {
        hb_font_t* font;
        unsigned start;
        int length;
    };
    Font regular{"DejaVuSans"};
    Font bold{"DejaVuSans-Bold"};
    std::vector<hb_codepoint_t> shown;
    std::vector<Run> runs;
    hb_buffer_t* buffer = hb_buffer_create();

    HarfBuzzRuns() {
        const std::vector<char32_t> raw = text::DecodeUtf8(kRich);
        const std::vector<text::MarkedCharacter> marks = text::Markup::Parse(raw);
        std::vector<bool> bolds;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (marks[i].tag) continue;
            shown.push_back(raw[i]);
            bolds.push_back(marks[i].bold);
        }
        for (std::size_t i = 0; i < shown.size();) {
            std::size_t end = i + 1;
            while (end < shown.size() && bolds[end] == bolds[i]) ++end;
            runs.push_back({bolds[i] ? bold.font : regular.font, static_cast<unsigned>(i), static_cast<int>(end - i)});
            i = end;
        }
        for (const Run& run : runs) {
            hb_buffer_add_codepoints(buffer, shown.data(), static_cast<int>(shown.size()), run.start, run.length);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(run.font, buffer, nullptr, 0);
            hb_buffer_clear_contents(buffer);
        }
    }
};

HarfBuzzRuns& TheRuns() {
    static HarfBuzzRuns runs;
    return runs;
}

// A label with the same text on a canvas, laid out and meshed once.
struct LabelScene {
    core::ObjectTable table;
    platform::DisplayFacts display = platform::HeadlessPlatform::PlainDisplay(1920, 1080);
    ui::Canvas* canvas = nullptr;
    ui::TextLabel* label = nullptr;

    LabelScene() {
        TheFonts();
        view::Cameras::UseDisplay(&display);
        core::SceneObject& root = table.Create("Canvas");
        root.Add<ui::UiRect>();
        canvas = &root.Add<ui::Canvas>();
        core::SceneObject& object = table.Create("Label", &root);
        object.Add<ui::UiRect>().sizeDelta = {500, 200};
        label = &object.Add<ui::TextLabel>();
        label->SetSize(kSize);
        label->SetText(kRich);
        canvas->Refresh();
    }
};

LabelScene& TheScene() {
    static LabelScene scene;
    return scene;
}

// The rich label laid out 1,000 times: markup, shaping, line breaking, glyph records.
void BM_ShapeRichLabel(benchmark::State& state) {
    const text::TextSettings& settings = TheFonts().settings;
    for (auto _ : state) {
        for (int i = 0; i < kTimes; ++i) {
            text::TextLayout layout = text::Shape(kRich, settings, 500);
            benchmark::DoNotOptimize(layout.glyphs.data());
        }
    }
}
BENCHMARK(BM_ShapeRichLabel);

// HarfBuzz shaping the label's style runs alone, 1,000 times.
void BM_HarfBuzzShapingAlone(benchmark::State& state) {
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    HarfBuzzRuns& runs = TheRuns();
    for (auto _ : state) {
        for (int i = 0; i < kTimes; ++i) {
            for (const HarfBuzzRuns::Run& run : runs.runs) {
                hb_buffer_clear_contents(runs.buffer);
                hb_buffer_add_codepoints(runs.buffer, runs.shown.data(), static_cast<int>(runs.shown.size()), run.start, run.length);
                hb_buffer_set_direction(runs.buffer, HB_DIRECTION_LTR);
                hb_buffer_set_cluster_level(runs.buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
                hb_buffer_guess_segment_properties(runs.buffer);
                hb_shape(run.font, runs.buffer, kFeatures, 2);
                unsigned count = 0;
                benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(runs.buffer, &count));
            }
        }
    }
}
BENCHMARK(BM_HarfBuzzShapingAlone);

// The unchanged label asked for its layout and mesh state in 1,000 frames: no layout is redone, so
// it costs a small part of laying the label out in each of them (BM_ShapeRichLabel).
void BM_UnchangedLabel1000Frames(benchmark::State& state) {
    LabelScene& scene = TheScene();
    const std::uint64_t before = scene.label->LayoutCount();
    for (auto _ : state) {
        for (int i = 0; i < kTimes; ++i) {
            benchmark::DoNotOptimize(&scene.label->Layout());
            benchmark::DoNotOptimize(scene.label->MeshDirty());
        }
    }
    if (scene.label->LayoutCount() != before) state.SkipWithError("an unchanged label was laid out again");
}
BENCHMARK(BM_UnchangedLabel1000Frames);

}  // namespace

// pair: text_shape_rich_label BM_ShapeRichLabel BM_HarfBuzzShapingAlone 1.5
// pair: text_unchanged_label BM_UnchangedLabel1000Frames BM_ShapeRichLabel 0.05
