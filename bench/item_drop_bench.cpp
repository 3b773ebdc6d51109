/*
 * Times one frame of 200 icons in flight against a plain loop that evaluates the same four curves
 * and writes position, scale and opacity itself. Both benchmarks build their icons with the same
 * helper and share one flight configuration, but only the first attaches views, so there the
 * flights do the moving. It has to fill the process's presentation slot first, then step the host
 * once, before the timed loop can drive the routines.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/gui_bench_host.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/detail/item_drop_flights.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/presentation_services.h"
#include "engine/ui/sprite_image.h"

namespace {

using tamrows::client::GuiContext;
using tamrows::client::ItemDropView;
using tamrows::client::ItemDropViewConfig;
using tamrows::client::PresentationServices;

// The GUI bench host, with the presentation's slots put back before the context goes.
struct GuiHost : tamrows::bench::GuiHost {
    // A derived destructor's body runs before the base's, so the slots are cleared while the bench
    // host still exists.
    ~GuiHost() { PresentationServices::Reset(); }
};

constexpr int kIcons = 200;

// Curves with a few keys each, as authored ones have; a flight so long that every icon stays in it.
ItemDropViewConfig FlightConfig() {
    ItemDropViewConfig config;
    config.collectX = engine::math::Curve({{0, 0, 0, 0}, {0.3f, 0.1f, 1, 1}, {0.7f, 0.8f, 1, 1}, {1, 1, 0, 0}});
    config.collectY = engine::math::Curve({{0, 0, 0, 0}, {0.5f, -0.2f, 0, 0}, {1, 1, 3, 3}});
    config.collectScale = engine::math::Curve({{0, 1, 0, 0}, {0.5f, 1.3f, 0, 0}, {1, 0.6f, 0, 0}});
    config.collectOpacity = engine::math::Curve({{0, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, 0, 0}});
    // At 1/60 a frame, this takes about 60 million frames to run out.
    config.collectTime = 1e6f;
    return config;
}

// Non-owning pointers into the host's object table, usable only while that host lives: the object
// is moved and scaled, its child image faded.
struct Icon {
    engine::core::SceneObject* object;
    engine::ui::SpriteImage* image;
    engine::math::Vector2 start;
};

std::vector<Icon> MakeIcons(GuiHost& gui, bool withViews) {
    std::vector<Icon> icons;
    for (int i = 0; i < kIcons; ++i) {
        auto& object = gui.host->Table().Create("icon");
        object.SetPosition({static_cast<float>(i), 100, 0});
        auto* image = &gui.host->Table().Create("image", &object).Add<engine::ui::SpriteImage>();
        // Without views nothing but the plain loop moves the icons.
        if (withViews) {
            auto& view = object.Add<ItemDropView>();
            view.SetData(tamrows::client::SpriteReference(), nullptr, 0, tamrows::client::RewardSpawnAnimation::Instant,
                         nullptr, nullptr);
        }
        icons.push_back({&object, image, {static_cast<float>(i), 100}});
    }
    return icons;
}

// One frame of 200 flying icons: the flights' step through the engine's routine runner.
void BM_IconsInFlight(benchmark::State& state) {
    GuiHost gui;
    const ItemDropViewConfig config = FlightConfig();
    // The lambda refers to the local config, which must therefore stay alive through every step
    // below.
    PresentationServices::Current().dropConfig = [&config]() -> const ItemDropViewConfig& { return config; };
    const std::vector<Icon> icons = MakeIcons(gui, true);
    gui.host->Step(1);  // the start phase starts the icons' routines
    // With fewer flights the loop would time a partly idle runner, so the run ends with an error
    // instead of a misleading figure.
    if (tamrows::client::detail::ItemDropFlights::Count() != kIcons) {
        state.SkipWithError("the icons are not in flight");
        return;
    }
    // Driving the clock and runner by hand keeps the rest of a host step out of the measure.
    auto& clock = gui.host->Loop().clock;
    auto& routines = gui.host->Loop().routines;
    for (auto _ : state) {
        clock.Advance(1.0 / 60, 1.0 / 60);
        routines.RunDue();
        ++clock.frameCounter;
    }
    state.SetItemsProcessed(state.iterations() * kIcons);
}

// The same four curves evaluated and written to the same objects from a plain loop.
void BM_PlainCurveLoop(benchmark::State& state) {
    GuiHost gui;
    const ItemDropViewConfig config = FlightConfig();
    const std::vector<Icon> icons = MakeIcons(gui, false);
    const engine::math::Vector2 target{960, 1580};
    float t = 0;
    auto& clock = gui.host->Loop().clock;
    for (auto _ : state) {
        clock.Advance(1.0 / 60, 1.0 / 60);
        ++clock.frameCounter;
        t += 1.0f / 60;
        // After 60 frames t is about 1 and u about 0.000001, so the curves are sampled near their
        // start.
        const float u = t / config.collectTime;
        for (const Icon& icon : icons) {
            const engine::math::Vector2 start = icon.start;
            // A curve value of 0 gives the start and 1 the target; values outside that range
            // overshoot. From y = 100, -0.2 gives 100 - 0.2 * 1480 = -196.
            icon.object->SetPosition({start.x + config.collectX.Evaluate(u) * (target.x - start.x),
                                      start.y + config.collectY.Evaluate(u) * (target.y - start.y), 0});
            const float scale = config.collectScale.Evaluate(u);
            icon.object->localScale = {scale, scale, scale};
            icon.image->color.a = config.collectOpacity.Evaluate(u);
            // The alpha is written straight into a field, so the image is marked explicitly.
            icon.image->MarkMeshDirty();
        }
    }
    state.SetItemsProcessed(state.iterations() * kIcons);
}

}  // namespace

BENCHMARK(BM_IconsInFlight);
BENCHMARK(BM_PlainCurveLoop);

// pair: item_drop_flight BM_IconsInFlight BM_PlainCurveLoop 1.5
