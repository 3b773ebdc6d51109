#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gui_bench_host.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/tests/support/list_event.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"

namespace {

using tamrows::bench::GuiHost;
using tamrows::client::ITemporaryEvent;
using tamrows::configs::TemporaryEventListTarget;

constexpr int kEvents = 40;

using Event = tamrows::client::testing::ListEvent;

// A main screen with its right-hand list, both carousels and the daily icon under a host, and
// kEvents visible events spread over the four list targets; the lists were bound once.
struct HudWorld {
    GuiHost gui;
    tamrows::client::MainScreen* hud = nullptr;
    std::vector<std::shared_ptr<ITemporaryEvent>> events;

    HudWorld() {
        auto& table = gui.host->Table();
        auto& root = table.Create("Main screen");
        root.Add<engine::ui::UiRect>();
        hud = &root.Add<tamrows::client::MainScreen>();
        const auto part = [&](const char* name, engine::core::SceneObject& parent) -> engine::core::SceneObject& {
            auto& made = table.Create(name, &parent);
            made.Add<engine::ui::UiRect>();
            return made;
        };
        auto& right = part("Right list", root);
        hud->offersList.view = &part("Side icon", right).Add<tamrows::client::SideBarIconView>();
        for (auto* carousel : {&hud->carousel1, &hud->carousel2}) {
            auto& object = part("Carousel", root);
            auto& made = object.Add<tamrows::client::OfferCarousel>();
            made.a = &part("A", object).Add<tamrows::client::SideBarIconView>();
            made.b = &part("B", object).Add<tamrows::client::SideBarIconView>();
            *carousel = &made;
        }
        hud->daily = &part("Daily", root).Add<tamrows::client::SideBarIconView>();
        for (int i = 0; i < kEvents; ++i) events.push_back(std::make_shared<Event>(static_cast<TemporaryEventListTarget>(i % 4)));
        hud->RefreshEvents(events, {});
        gui.host->Step(1);
    }
};

// RefreshEvents over the visible events: the coupon mark, the sort into the three lists, the
// daily icon, the bindings.
void BM_RefreshEvents(benchmark::State& state) {
    HudWorld world;
    for (auto _ : state) {
        world.hud->RefreshEvents(world.events, {});
        benchmark::DoNotOptimize(world.hud->listRight.size());
    }
}

// The same three bindings made directly from lists sorted by a plain loop.
void BM_BindListsDirectly(benchmark::State& state) {
    HudWorld world;
    std::vector<std::shared_ptr<ITemporaryEvent>> right, first, second;
    for (auto _ : state) {
        right.clear();
        first.clear();
        second.clear();
        for (const auto& event : world.events) {
            switch (event->listTarget()) {
                case TemporaryEventListTarget::OfferCarouselMain: first.push_back(event); break;
                case TemporaryEventListTarget::OfferCarouselSecond: second.push_back(event); break;
                case TemporaryEventListTarget::RightList: right.push_back(event); break;
                default: break;
            }
        }
        world.hud->offersList.SetData(right);
        world.hud->carousel1->SetData(first);
        world.hud->carousel2->SetData(second);
        benchmark::DoNotOptimize(right.size());
    }
}

BENCHMARK(BM_RefreshEvents);
BENCHMARK(BM_BindListsDirectly);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: home_hud_refresh_events BM_RefreshEvents BM_BindListsDirectly 2
