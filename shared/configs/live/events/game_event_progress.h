#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/collection.h"
#include "shared/economy/inventory.h"
#include "shared/profile/file_id_collection.h"

namespace tamrows::configs {

class GameEventComponent;
class GameEventData;
class GameEventStartup;

// The state of a player's record of one game event: None 0 (never run), Active 10 (running),
// Completed 20 (ended).
enum class GameEventProgressState : std::int32_t { None = 0, Active = 10, Completed = 20 };
BOOST_DESCRIBE_ENUM(GameEventProgressState, None, Active, Completed)

// One player's record of one game event, kept by the GameEvents module and handed to the event's
// rules: the run's state, start and launch id, the viewed tutorials, one storage slot per
// component (by file id) and one event-level slot, and the start-up that launched the run. The
// profile's thread, inside requests or display. The module's collection hands the record its
// event through SetKey.
class GameEventProgress : public ICollectionKey<std::shared_ptr<GameEventData>> {
public:
    // The event of the record.
    std::shared_ptr<GameEventData> key;
    GameEventProgressState state = GameEventProgressState::None;
    // The start of the current run (written by the start-up).
    korv::Timestamp timeStart;
    // The launch id of the current run (written by the start-up).
    std::int32_t relaunchId = 0;
    // Bit i set: event tutorial i was viewed.
    std::int32_t tutorialMask = 0;
    // Per-component storage of the run, by the component's file id.
    FileIdCollection<std::shared_ptr<korv::AnyObjectWrapper>> comps;
    // The event-level storage of the run.
    korv::AnyObjectWrapper extra;
    // The start-up that launched the current run; null for records written before it was stored.
    std::shared_ptr<GameEventStartup> startup;

    // The component's slot; a missing slot is created empty only while the record is Active,
    // otherwise the answer is null.
    korv::AnyObjectWrapper* GetComponentStorage(korv::FileId fileId);
    // The end of the run: the resolved start-up's GetEndDate (GameEventData::GetStartup), else
    // timeStart.
    korv::Timestamp timeEnd() const;
    // Clears bit (index mod 32) of tutorialMask.
    void ResetTutorial(std::int32_t index);
    // Stores the key; an Active record gets an empty slot for every component of the event that
    // has none (existing slots stay). Never refuses the key.
    void SetKey(const std::shared_ptr<GameEventData>& gameEvent, bool& valid) override;

    BOOST_DESCRIBE_CLASS(GameEventProgress, (), (key, state, timeStart, relaunchId, tutorialMask, comps, extra, startup), (),
                         ())
};

// The optional payload of an event start: the administrator offer record that launches an
// administrator start-up.
struct GameEventStartParameters {
    std::optional<korv::ObjectId> adminStartupId;

    BOOST_DESCRIBE_CLASS(GameEventStartParameters, (), (adminStartupId), (), ())
};

// The arguments of the module's event-level interaction request as the event rules read them:
// the event, an action name, two int parameters, premium currency offered and an action-specific
// extra object.
struct Interact {
    std::shared_ptr<GameEventData> gameEvent;
    std::optional<std::string> action;
    std::int32_t p = 0;
    std::int32_t p2 = 0;
    std::int32_t cash = 0;
    korv::AnyObjectWrapper x;

    BOOST_DESCRIBE_CLASS(Interact, (), (gameEvent, action, p, p2, cash, x), (), ())
};

// The arguments of the module's component interaction request: the component and an index.
struct InteractWithComponent {
    std::shared_ptr<GameEventComponent> component;
    std::int32_t p = 0;

    BOOST_DESCRIBE_CLASS(InteractWithComponent, (), (component, p), (), ())
};

// The answer to stopping an event: the awards, the leftover resources converted at the end, the
// stacks awarded automatically, the rating awards and place, and a parallel event started as the
// follow-up.
class GameEventCompletionResponse : public Inventory::RewardsResponse {
public:
    std::vector<ItemStack> exchangeFrom;
    std::vector<ItemStack> exchangeTo;
    std::vector<ItemStack> uncollectedAwards;
    std::vector<ItemStack> ratingAwards;
    std::int32_t ratingPlace = 0;
    std::shared_ptr<GameEventStartup> followupGameEvent;

    // Records one exchange: `from` is appended to exchangeFrom and `to` to exchangeTo.
    void AddExchange(const ItemStack& from, const ItemStack& to) {
        exchangeFrom.push_back(from);
        exchangeTo.push_back(to);
    }

    BOOST_DESCRIBE_CLASS(GameEventCompletionResponse, (Inventory::RewardsResponse),
                         (exchangeFrom, exchangeTo, uncollectedAwards, ratingAwards, ratingPlace, followupGameEvent), (), ())
};

}  // namespace tamrows::configs

// Start-ups are abstract and persisted as references (packed ids): the default instance the
// serializer would make for a missing one does not exist.
template <>
struct korv::New<tamrows::configs::GameEventStartup> {
    [[noreturn]] static std::shared_ptr<tamrows::configs::GameEventStartup> CreateShared() {
        tamrows::configs::detail::ThrowConfigReadByValue();
    }
};

// The record and the start payload are stored and sent field by field.
template <>
struct korv::SerializationTraits<tamrows::configs::GameEventProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
template <>
struct korv::SerializationTraits<tamrows::configs::GameEventStartParameters> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
template <>
struct korv::SerializationTraits<tamrows::configs::GameEventCompletionResponse> {
    static constexpr korv::SharedSerializable sharedSerializable{};
};
