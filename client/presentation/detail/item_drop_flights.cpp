/*
 * Moves all flying item icons from one shared routine. Add puts a flight on a driver component,
 * creating the driver if needed and starting its routine if idle; Drive then calls Step once per
 * frame until the list is empty. Step advances each flight, lands those whose time is up and
 * compacts the list.
 */
#include "client/presentation/detail/item_drop_flights.h"

#include "client/gui/core/gui_context.h"
#include "client/presentation/detail/context_ref.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_config.h"

namespace tamrows::client::detail {

namespace {

// After another GUI context is installed this reads as none, so Add builds a new driver in that
// context's table.
ContextRef<ItemDropFlights>& Driver() {
    static ContextRef<ItemDropFlights> driver;
    return driver;
}

void SetAlpha(engine::ui::UiGraphic& graphic, float alpha) {
    // An unchanged alpha returns early, which spares a mesh rebuild.
    if (graphic.color.a == alpha) return;
    graphic.color.a = alpha;
    graphic.MarkMeshDirty();
}

}  // namespace

void ShowFlightAt(const Flight& flight, const ItemDropViewConfig& config, ItemDropView& view, float u) {
    engine::core::SceneObject& self = view.Owner();
    // Each axis has its own curve over the whole distance: with origin x 1, a stepX of 4 along x
    // and a curve value of 0.5, the icon stands at x 3.
    self.SetPosition(flight.origin + flight.stepX * config.collectX.Evaluate(u) + flight.stepY * config.collectY.Evaluate(u));
    const float scale = config.collectScale.Evaluate(u) * flight.scale;
    self.localScale = {scale, scale, scale};
    if (auto* image = flight.image.Get()) SetAlpha(*image, config.collectOpacity.Evaluate(u));
    if (LText* label = flight.text.Get()) SetAlpha(*label, 1 - u);
}

void ItemDropFlights::Add(Flight flight) {
    GuiContext& context = GuiContext::Current();
    ItemDropFlights* driver = Driver().Get();
    if (driver == nullptr) {
        engine::core::SceneObject& holder = context.table().Create("Item drop flights");
        holder.KeepAcrossSceneLoads();
        driver = &holder.Add<ItemDropFlights>();
        Driver().Set(driver);
    }
    // Lets Step leave the flight alone if it runs later in this same frame, since its first pose
    // is already shown.
    flight.addedFrame = context.clock().frameCounter;
    driver->flights_.push_back(std::move(flight));
    if (!driver->driving_) {
        driver->driving_ = true;
        driver->drive_ = context.routines().Start(*driver, driver->Drive());
    }
}

std::size_t ItemDropFlights::Count() {
    const ItemDropFlights* driver = Driver().Get();
    return driver != nullptr ? driver->flights_.size() : 0;
}

engine::loop::RoutineTask ItemDropFlights::Drive() {
    while (!flights_.empty()) {
        co_yield engine::loop::NextFrame{};
        Step();
    }
    // Clearing the flag lets the next Add start a fresh routine.
    driving_ = false;
}

void ItemDropFlights::Step() {
    const auto& clock = GuiContext::Current().clock();
    const float frame = clock.frameDuration;
    const ItemDropViewConfig& config = PresentationServices::DropConfig();
    const float duration = config.collectTime;
    // Landings may destroy views and add flights (a landing's event spawning icons): walk by
    // index over the flights present now, then drop the finished ones.
    const std::size_t count = flights_.size();
    std::vector<std::size_t> landed;
    for (std::size_t i = 0; i < count; ++i) {
        Flight& flight = flights_[i];
        ItemDropView* view = flight.view.Get();
        // A view that went away in mid-flight is dropped from the list without landing.
        if (view == nullptr || view->disposed()) {
            landed.push_back(i);
            continue;
        }
        if (flight.addedFrame == clock.frameCounter) continue;
        flight.t += frame;
        flight.particles.Advance(frame, view->Owner());
        if (flight.t < duration) {
            ShowFlightAt(flight, config, *view, flight.t / duration);
            continue;
        }
        // The index is noted before Land, because Land may add flights and reallocate the list;
        // the flight reference must not be used after that call.
        landed.push_back(i);
        view->Land();
    }
    if (landed.empty()) return;
    std::size_t next = 0;
    std::size_t write = 0;
    // The landed indices are ascending, so one pass suffices and keeps the order. With five
    // flights and 1 and 3 landed, 2 moves to slot 1, 4 to slot 2, and the list shrinks to three.
    // Flights added during the loop are carried along too.
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        if (next < landed.size() && landed[next] == i) {
            ++next;
            continue;
        }
        if (write != i) flights_[write] = std::move(flights_[i]);
        ++write;
    }
    flights_.resize(write);
}

}  // namespace tamrows::client::detail
