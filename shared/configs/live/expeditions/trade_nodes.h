#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_interfaces.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// One trade of a merchant.
class MerchantRecipe {
public:
    // Paid per trade.
    ItemStack price;
    // Awarded per trade.
    std::vector<ItemStack> award;
    // Trades of this recipe the merchant allows.
    std::int32_t count = 0;
    // Length of the time-pressing window after the first interaction; zero: none.
    korv::Duration duration;
    // Awarded per trade instead of award while the window is open.
    std::vector<ItemStack> timepressingAward;

    // One stack: price times count.
    std::vector<ItemStack> GetCost(std::int32_t count) const;
    // award, or timepressingAward while the window is open (duration is set and the earlier of
    // startTime + duration and expeditionFinishTime has not passed), times the smaller of count
    // and the recipe's count.
    std::vector<ItemStack> GetAward(std::int32_t count, korv::Timestamp startTime,
                                    korv::Timestamp expeditionFinishTime) const;

    BOOST_DESCRIBE_CLASS(MerchantRecipe, (), (price, award, count, duration, timepressingAward), (), ())
};

// A merchant at a scene object selling each recipe a limited number of times.
class ENodeMerchant : public ENodeAttachedEntity {
public:
    // The node's extra record: trades made per recipe and the first interaction's time.
    class MerchantProgress {
    public:
        std::vector<std::int32_t> completed;
        korv::Timestamp startTime;

        BOOST_DESCRIBE_CLASS(MerchantProgress, (), (completed, startTime), (), ())
    };
    // The complete request's payload: a recipe index and how many trades to make.
    class MerchantCompleteParameters {
    public:
        std::int32_t recipe = 0;
        std::int32_t count = 0;

        BOOST_DESCRIBE_CLASS(MerchantCompleteParameters, (), (recipe, count), (), ())
    };

    // Taken once every recipe is sold out.
    std::vector<ItemStack> finalAward;
    std::vector<MerchantRecipe> recipes;

    // With a MerchantCompleteParameters payload, a trade: spends GetCost, then awards GetAward in
    // one Expedition transaction and counts the trades; the node stays open. Without one, the
    // final award once AllCompleted, which completes the node.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Stores a MerchantProgress with no trades for every recipe.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // The first interaction sets startTime to now (opening the time-pressing windows).
    void Interact(ExpeditionNodeProgress& progress, std::int32_t p) const override;
    // The recipes sold out; 0 without a record (total stays 1).
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // Every recipe's trades equal its count.
    bool AllCompleted(const MerchantProgress& progress) const;

    BOOST_DESCRIBE_CLASS(ENodeMerchant, (ENodeAttachedEntity), (finalAward, recipes), (), ())
};

// Starts a shop offer when started; buying it from this node completes the node.
class ENodeOffer : public ENodeServerSideLogic, public IENodeEventListener<OfferPurchaseEvent>, public IHasAdminName {
public:
    std::shared_ptr<OfferBase> offer;
    // Version number handed to the offer's start.
    std::int32_t version = 0;
    // Length of the offer's run; zero means 12 hours.
    korv::Duration duration = korv::Duration::Hours(12);
    // Screen style of the offer; empty: the offer's own.
    std::optional<std::string> style;
    // Once this node is completed the offer is no longer started.
    std::shared_ptr<ExpeditionNode> stopAfter;
    // When set, the offer starts only while the player holds less than its amount.
    ItemStack resourcesBelow;
    bool disabled = false;
    // Awarded when the offer is bought from this node.
    std::vector<ItemStack> extraAwards;

    // Starts GetOffer in the Offers module with this node as starter, unless the node is disabled
    // (its flag, or the A/B offer-node switch listing it), the offer is missing or blocked,
    // stopAfter is completed, or the player holds resourcesBelow's amount already.
    void Activate(ExpeditionNodeProgress& progress) const override;
    EditorColor editorColor() const override { return EditorColor::Green; }
    // "Оффер не указан" without an offer.
    std::optional<std::string> validate() const override;
    std::shared_ptr<ExpeditionNode> virtualDependency() const override { return stopAfter; }
    bool preserveStateAfterCompletion() const override { return true; }
    // "Offer " + the offer's name; the base text without an offer.
    std::optional<std::string> defaultDisplayName() const override;
    // GetOffer has ended or been completed in the Offers module.
    bool ShouldComplete(const ExpeditionNodeProgress& progress) const override;
    // A purchase of the offer this node started, while p is 0: extraAwards within the purchase's
    // transaction, p = 1, completed.
    void Event(const OfferPurchaseEvent& data, ExpeditionNodeProgress& progress, bool& completed) const override;
    // The same text as defaultDisplayName.
    std::string GetAdminName() const override;

    // The A/B replacement offer of this node when one applies, else `offer`.
    std::shared_ptr<OfferBase> GetOffer() const;
    // The amount of `item` in extraAwards once the node's record has p set, else 0.
    std::int32_t GetProduced(const ItemStack& item) const;
    // The amount of `item` in extraAwards.
    std::int32_t GetTotalProduction(const ItemStack& item) const;
    const std::vector<ItemStack>& GetProduced() const noexcept { return extraAwards; }

    BOOST_DESCRIBE_CLASS(ENodeOffer, (ENodeServerSideLogic),
                         (offer, version, duration, style, stopAfter, resourcesBelow, disabled, extraAwards), (), ())
};

// Places a quest order on the player's order board; fulfilling it completes the node. p is the
// carrying order's index on the board (-1 when none was found).
class ENodeSpecialOrder : public ENodeServerSideLogic,
                          public IENodeEventListener<Order>,
                          public IExpeditionItemProducer,
                          public IExpeditionItemConsumer {
public:
    // The generator whose orders may carry the quest; null: any order.
    std::shared_ptr<OrderboardGenerator> generator;
    // True replaces the order's requirements; false appends `requirements`.
    bool overrideRequirements = false;
    std::vector<ItemStack> requirements;
    // True replaces the order's awards; false appends `awards`.
    bool overrideAwards = false;
    // Also the awards of a direct completion.
    std::vector<ItemStack> awards;
    // The type the carrying order reports.
    OrderType type = OrderType::Quest;
    ExpeditionItem item;

    const ExpeditionItem& expeditionItem() const override { return item; }

    // Refused with "Unable to complete ENodeQuestOrder" while the order at p still carries the
    // node, and when there is no order at p; else awards `awards` (source OrderBoard).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // p = Inject().
    void Activate(ExpeditionNodeProgress& progress) const override;
    EditorColor editorColor() const override { return EditorColor::Orange; }
    // "Нет требуемых ресурсов" without requirements.
    std::optional<std::string> validate() const override;
    void ChangeEnergyType(EnergyType type) override { ExpeditionNode::ChangeEnergyType(requirements, type); }
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override {
        (void)progress;
        return 0;
    }
    using ExpeditionNode::GetProgress;
    // The fulfilled order carried this node: completed. While no order carries it (p is -1) it is
    // injected again into an order other than the fulfilled one, and p takes the new index.
    void Event(const Order& data, ExpeditionNodeProgress& progress, bool& completed) const override;
    // Adds `requirements`.
    void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const override;
    // The amount of `stack` in `requirements`.
    std::int32_t GetRemainingCount(const ItemStack& stack) const override;
    // The active home scene.
    std::shared_ptr<SceneData> targetScene() const override;

    // Places the quest on the board: the order carrying it already, else the first order without
    // a quest that is not an ad and was made by the generator (then by its fallbacks, then by
    // any), filled by InjectInto. The board index, or -1 (logged) when none qualifies. `skip` is
    // never chosen.
    std::int32_t Inject(const Order* skip = nullptr) const;
    // Fills the order: requirements and awards replaced or extended, this node as its quest, no
    // cool-down. Refused with "Only one injection is supported per order" when it has a quest.
    void InjectInto(Order& order) const;

    BOOST_DESCRIBE_CLASS(ENodeSpecialOrder, (ENodeServerSideLogic),
                         (generator, overrideRequirements, requirements, overrideAwards, awards, type, item), (), ())
};

// Shows the rate-the-game window; completing it does nothing more.
class ENodeRateUs : public ExpeditionNode {
public:
    // Nothing more: the request completes the node.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override {
        (void)progress;
        (void)args;
        (void)completed;
    }
    EditorColor editorColor() const override { return EditorColor::Blue; }
    std::optional<std::string> defaultDisplayName() const override { return "Окно \"Оцени нас\""; }

    BOOST_DESCRIBE_CLASS(ENodeRateUs, (ExpeditionNode), (), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::ENodeMerchant::MerchantProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::ENodeMerchant::MerchantCompleteParameters> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeMerchant)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeOffer)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeRateUs)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeSpecialOrder)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::MerchantRecipe)
