// Feeds arbitrary bytes as a stored game-event record and as the record id of an administrator
// start, against a loaded event with a chain, an administrator and a calendar start-up: reading
// never crashes, the rules that read a record (its run end, the start-ups' launch ids and run ends,
// the slots and their typed storages, the event-level slot read as each event kind's storage) only
// raise the system's exceptions, a record that was read
// writes the same bytes again once it has been read back, and an unpublished record id is refused.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/configs/live/events/endless_luck_event.h"
#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/marathon_event.h"
#include "shared/configs/live/events/pinata_event.h"
#include "shared/configs/live/events/treasure_hunt_event.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

using tamrows::configs::AdminGameEventStartup;
using tamrows::configs::AdminGameEventStartupData;
using tamrows::configs::CalendarGameEventStartup;
using tamrows::configs::ChainGameEventStartup;
using tamrows::configs::GameEventData;
using tamrows::configs::GameEventProgress;
using tamrows::configs::GameEventStartParameters;
using tamrows::configs::GameEventStartup;

struct World {
    World() {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        chain = tamrows::configs::testing::MakeComponent<ChainGameEventStartup>(3, "chain");
        admin = tamrows::configs::testing::MakeComponent<AdminGameEventStartup>(4, "admin");
        calendar = tamrows::configs::testing::MakeComponent<CalendarGameEventStartup>(5, "calendar");
        event = tamrows::configs::testing::MakeItem<GameEventData>(0x100, "event");
        event->elements = {chain, admin, calendar};
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(
            std::vector<std::shared_ptr<korv::GameItemBase>>{event});
    }
    std::shared_ptr<ChainGameEventStartup> chain;
    std::shared_ptr<AdminGameEventStartup> admin;
    std::shared_ptr<CalendarGameEventStartup> calendar;
    std::shared_ptr<GameEventData> event;
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

// Reads a copy of the event-level slot as the storage T (the slot keeps its stored bytes until it
// is read as a type, so each kind reads its own copy); the reads and the storage's own rules only
// raise the system's exceptions.
template <class T>
void ReadStorage(const GameEventProgress& record) {
    try {
        korv::AnyObjectWrapper slot = record.extra;
        T* storage = slot.TryGetPtr<T>();
        if constexpr (std::is_same_v<T, tamrows::configs::PinataEventProgress>) {
            if (storage != nullptr) storage->RemoveExpired();
        }
        if (storage != nullptr) (void)korv::Serialization::Serialize(*storage);
    } catch (const std::exception&) {
    }
}

// The rules that read a record; their own failures (a slot holding another type) are expected.
void ReadRules(World& world, GameEventProgress& record) {
    ReadStorage<tamrows::configs::EndlessLuckProgress>(record);
    ReadStorage<tamrows::configs::MarathonProgress>(record);
    ReadStorage<tamrows::configs::PinataEventProgress>(record);
    ReadStorage<tamrows::configs::TreasureHuntProgress>(record);
    for (const std::shared_ptr<GameEventStartup>& startup :
         {std::shared_ptr<GameEventStartup>(world.chain), std::shared_ptr<GameEventStartup>(world.admin),
          std::shared_ptr<GameEventStartup>(world.calendar)}) {
        try {
            (void)startup->GetLaunchId(&record);
            (void)startup->GetEndDate(record);
        } catch (const std::exception&) {
        }
    }
    try {
        (void)record.timeEnd();
        if (korv::AnyObjectWrapper* slot = record.GetComponentStorage(world.admin->fileId)) {
            (void)slot->TryGetPtr<AdminGameEventStartupData>();
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::span<const std::uint8_t> input(data, size);

    GameEventProgress record;
    bool read = false;
    try {
        korv::Serialization::Deserialize(input, record);
        read = true;
    } catch (const std::exception&) {
    }
    ReadRules(world, record);
    if (read) {
        try {
            const std::vector<std::uint8_t> once = korv::Serialization::Serialize(record);
            GameEventProgress again;
            korv::Serialization::Deserialize(std::span<const std::uint8_t>(once), again);
            if (korv::Serialization::Serialize(again) != once) std::abort();
        } catch (const std::exception&) {
            // A value the record holds typed may not write (a slot read as another type).
        }
    }

    // The start payload names a record by the first twelve bytes; none is published, so the
    // start must refuse it.
    GameEventStartParameters parameters;
    if (size >= 12) {
        std::array<std::uint8_t, 12> id{};
        std::copy(data, data + 12, id.begin());
        parameters.adminStartupId = korv::ObjectId(id);
    }
    GameEventProgress started;
    try {
        world.admin->StartGameEvent(started, &parameters);
        std::abort();
    } catch (const korv::AssertionException&) {
    }
    return 0;
}
