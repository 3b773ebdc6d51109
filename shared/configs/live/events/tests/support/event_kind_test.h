#pragma once

// The fixture of the event kinds' tests: one event of kind T loaded, its record Active in the
// events world, and helpers that send the kind's interactions and read its storage.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/rng.h"

namespace tamrows::configs::testing {

template <class T>
class EventKindTest : public EventTest {
protected:
    EventKindTest() : EventTest(korv::Timestamp(1'000'000)) {}

    // Loads the event (with the other configs the test needs) and makes its record Active;
    // components are owned by the event.
    void Load(std::shared_ptr<T> loaded, std::vector<std::shared_ptr<GameEventComponent>> components = {},
              std::vector<std::shared_ptr<korv::GameItemBase>> others = {}) {
        event = std::move(loaded);
        event->elements = std::move(components);
        others.insert(others.begin(), event);
        configs.Reload(others);
        record = &world.events.Record(*event);
        record->state = GameEventProgressState::Active;
        for (const auto& component : event->elements) {
            record->comps.Set(component->fileId, std::make_shared<korv::AnyObjectWrapper>());
        }
    }
    // Sends the interaction to the event's rules.
    void Act(const std::string& action, std::int32_t p = 0, std::int32_t p2 = 0, std::int32_t cash = 0) {
        struct Interact request;
        request.gameEvent = event;
        request.action = action;
        request.p = p;
        request.p2 = p2;
        request.cash = cash;
        event->Interact(*record, request);
    }
    template <class S>
    S& Storage() {
        return record->extra.GetOrCreateNew<S>();
    }
    std::int32_t money() { return world.inventory().money(); }
    void GiveMoney(std::int32_t amount) { TransactionInfo().Award(ItemStack::Money(amount)); }
    // A copy of the profile generator in its current state, to replay the draws a rule should make.
    static RNG MirrorOfProfileGenerator() {
        const auto bytes = korv::Serialization::Serialize(RNG::Instance());
        RNG copy;
        korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), copy);
        return copy;
    }

    std::shared_ptr<T> event;
    GameEventProgress* record = nullptr;
};

}  // namespace tamrows::configs::testing
