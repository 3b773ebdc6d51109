#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"
#include "shared/profile/scene_id.h"
#include "shared/profile/special_reward.h"

namespace tamrows::configs {

class SceneData;

// The role of an event currency; events look a currency up by it.
enum class EventCurrencyType : std::int32_t { Default = 0, Premium = 1, Items = 2 };
BOOST_DESCRIBE_ENUM(EventCurrencyType, Default, Premium, Items)

// A counter that exists only during one event, converted into goods when the event ends.
// It is awarded and spent through the inventory as Special stacks naming the component.
class GameEventCurrencySystem : public GameEventComponent, public ISpecialReward {
public:
    korv::localization::Lkey<> currencyName;
    korv::localization::Lkey<> currencyDescription;
    std::shared_ptr<Icon> currencyIcon;
    // What one remaining unit becomes at the event's end.
    ItemStack finalConversion;
    EventCurrencyType currencyType = EventCurrencyType::Default;

    // "Currency " + the name of the currency's role.
    std::string displayName() const override;
    // Converts what is still held: finalConversion times the count (rounded up) is awarded and
    // recorded as an exchange of the held units; nothing is recorded for none. Completes at once.
    korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;

    // Adds the amount to what is held and to the run's total (`after` = held now) and answers
    // true; without the player's record of the event nothing is counted and the answer is false,
    // so the inventory records no award that did not happen.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Takes the amount from what is held (`after` = held now); short of it, the inventory's
    // not-enough-resources failure naming one unit of this currency, with nothing changed.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Held now; 0 without storage.
    std::int32_t resourceCount() const override;
    // Earned during the run; 0 without storage.
    std::int32_t resourceTotal() const;
    // Sets what is held (when the player has a record of the event).
    void SetAmount(std::int32_t amount) const;
    std::shared_ptr<Icon> resourceIcon() const override { return currencyIcon; }
    korv::localization::Lkey<> resourceName() const override { return currencyName; }
    korv::localization::Lkey<> resourceDescription() const override { return currencyDescription; }
    SpecialRewardType type() const override { return SpecialRewardType::GameEventCurrency; }

    BOOST_DESCRIBE_CLASS(GameEventCurrencySystem, (GameEventComponent),
                         (currencyName, currencyDescription, currencyIcon, finalConversion, currencyType), (), ())
};

// The storage of an event currency: held now and earned during the run.
class GameEventCurrencyStorage : public GameEventStorage {
public:
    std::int32_t currency = 0;
    std::int32_t total = 0;

    BOOST_DESCRIBE_CLASS(GameEventCurrencyStorage, (GameEventStorage), (currency, total), (), ())
};

// Converts event items the player still holds (or has queued in craft buildings) into goods when
// the event ends.
class GameEventExchangeSystem : public GameEventComponent {
public:
    // One convertible item and what one unit of it becomes.
    class ExchangeItem {
    public:
        std::shared_ptr<ItemData> item;
        ItemStack price;

        BOOST_DESCRIBE_CLASS(ExchangeItem, (), (item, price), (), ())
    };

    std::vector<ExchangeItem> exchange;

    // Rebuilds the item-to-price map (a later entry for the same item replaces an earlier one;
    // entries without an item are skipped), then runs the base initialisation.
    void Init() override;
    // The price of one unit of `item`, or null when it is not exchanged.
    const ItemStack* PriceOf(const ItemData* item) const;
    // Converts every exchanged item the player holds: all of it is spent, the price times the
    // count is awarded, and both are merged into the response's exchange lists. Completes at once.
    korv::Task<> EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const override;
    // The map built by Init, in the order each item first appears (a replaced price keeps its
    // item's place, as a keyed table overwritten in place does).
    const std::vector<std::pair<const ItemData*, ItemStack>>& exchangeMap() const noexcept { return exchangeMap_; }

    BOOST_DESCRIBE_CLASS(GameEventExchangeSystem, (GameEventComponent), (exchange), (), ())

private:
    std::vector<std::pair<const ItemData*, ItemStack>> exchangeMap_;
};

// Gives event items for energy spent on clearing obstacles.
class GameEventItemRewardSystem : public GameEventComponent {
public:
    std::shared_ptr<ItemData> reward;
    // Energy spent per item.
    std::int32_t energyPerItem = 10;

    // For an obstacle cleared with `energy`: energy / energyPerItem reward items, rounded at random
    // on the request's generator, awarded with a ClearObstacle transaction naming the scene and
    // the object. Nothing below 1 energy, below 1 energy per item or without a reward item.
    void Award(std::int32_t energy, const SceneData* scene, SceneId objectId) const;

    BOOST_DESCRIBE_CLASS(GameEventItemRewardSystem, (GameEventComponent), (reward, energyPerItem), (), ())
};

}  // namespace tamrows::configs

// Stored field by field in the event record's component slot.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::GameEventCurrencyStorage)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EventCurrencyType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventCurrencySystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventExchangeSystem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventExchangeSystem::ExchangeItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameEventItemRewardSystem)
