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
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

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

    EditorColor editorColor() const override { return EditorColor::Green; }
    bool preserveStateAfterCompletion() const override { return true; }
    // The offer's name, or an empty text without an offer.
    std::string GetAdminName() const override { return offer ? offer->sheetName() : std::string(); }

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

    EditorColor editorColor() const override { return EditorColor::Orange; }

    BOOST_DESCRIBE_CLASS(ENodeSpecialOrder, (ENodeServerSideLogic),
                         (generator, overrideRequirements, requirements, overrideAwards, awards, type, item), (), ())
};

// Shows the rate-the-game window; completing it does nothing more.
class ENodeRateUs : public ExpeditionNode {
public:
    EditorColor editorColor() const override { return EditorColor::Blue; }

    BOOST_DESCRIBE_CLASS(ENodeRateUs, (ExpeditionNode), (), (), ())
};

}  // namespace tamrows::configs
