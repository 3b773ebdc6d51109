// Feeds arbitrary bytes as the stored GameEvents and Ratings modules, as a cart event's stored
// wagon and as the cart's interaction request, against a loaded cart event with a calendar
// start-up and a ratings config of one calendar rating: reading never crashes and raises only the
// system's exceptions, every record read keeps the event it is stored under, the queries answer
// for any stored state, and a module that was read writes the same bytes again once read back.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "fuzz/support/module_record.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/events/cart_game_event.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/ratings.h"

namespace {

using tamrows::configs::testing::MakeComponent;
using tamrows::configs::testing::MakeItem;
namespace configs = tamrows::configs;
namespace modules = tamrows::modules;

struct World {
    World() {
        tamrows::fuzzing::StartSharedLogicQuietly();
        auto startup = MakeComponent<configs::CalendarGameEventStartup>(1, "calendar");
        cart = MakeItem<configs::CartGameEventData>(0x701, "cart");
        cart->elements = {startup};
        auto rating = MakeComponent<configs::CalendarRating>(1, "rating");
        auto ratings = MakeItem<configs::RatingsGlobalConfig>(0x800, "ratings");
        ratings->elements = {rating};
        loaded = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{cart, ratings});
    }
    std::shared_ptr<configs::CartGameEventData> cart;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    modules::GameEvents events;
    if (tamrows::fuzzing::TryRead(input, events)) {
        for (const auto& [gameEvent, record] : events.events) {
            if (!gameEvent || (record && record->key != gameEvent)) std::abort();
            if (record) (void)record->timeEnd();
        }
        (void)events.IsActive(*world.cart);
        (void)events.CanStartParallelEvent();
        (void)events.Records();
        (void)events.TimepressingStartupName(korv::ItemId::None);
        tamrows::fuzzing::RequireStableWrite(events);
    }
    modules::Ratings ratings;
    if (tamrows::fuzzing::TryRead(input, ratings)) {
        (void)ratings.RatingActive();
        tamrows::fuzzing::RequireStableWrite(ratings);
    }
    configs::CartProgress wagon;
    if (tamrows::fuzzing::TryRead(input, wagon)) {
        (void)wagon.AllDelivered();
        tamrows::fuzzing::RequireStableWrite(wagon);
    }
    modules::GameEvents::Interact interact;
    if (tamrows::fuzzing::TryRead(input, interact) && interact.gameEvent && interact.gameEvent != world.cart) std::abort();
    return 0;
}
