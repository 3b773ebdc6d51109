#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/extended/build_version.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

class GameEventData;

// The base of every component of a game event (start-ups, scoring systems, shops and the other
// mechanics). Its owner is always a GameEventData. Read-only after loading.
class GameEventComponent : public GameItemComponent {
public:
    // A suffix the authoring tool appends to the component's display name.
    std::optional<std::string> displayNameExtra;

    BOOST_DESCRIBE_CLASS(GameEventComponent, (GameItemComponent), (displayNameExtra), (), ())
};

// The empty base of every per-player storage record of an event or an event component; each kind
// is stored in an object wrapper of the event's progress record.
class GameEventStorage {
public:
    virtual ~GameEventStorage() = default;

    BOOST_DESCRIBE_CLASS(GameEventStorage, (), (), (), ())
};

// One offer scheduled inside a running event: which offer, for how long, and the conditions of
// its start. Plain config data.
class GameEventOfferStartup {
public:
    // The offer to start.
    std::shared_ptr<OfferBase> offer;
    // The version number handed to the offer's start.
    std::int32_t version = 0;
    // The length of one run; zero means 12 hours.
    korv::Duration duration;
    // The screen style of the offer; empty or null: the offer's own.
    std::optional<std::string> style;
    // Group number 0 to 31: at most one offer of a group runs at a time.
    std::int32_t uniquenessGroup = 0;
    // The node that must be completed before the offer starts; null: none.
    std::shared_ptr<ExpeditionNode> node;
    korv::Duration eventTimeLeft;
    korv::Duration minTimeAfterAnotherOffer;
    korv::Duration timeBeforeEventLeft;
    bool canContinueAfterEventFinished = false;
    bool onlyIfNotPayedDuringEvent = false;
    // When set, the offer does not start while the player holds more than its amount.
    ItemStack startupLimit;
    korv::Duration repeatableAfter;
    korv::Duration repeatableAfterPurchase;
    // The maximum number of runs; 0: unlimited.
    std::int32_t repeatCount = 0;
    std::int32_t minEnergy = 0;
    korv::Duration offerEndLimit;
    // Awarded in addition when the offer is bought while the event runs.
    std::vector<ItemStack> extraRewards;
    std::int32_t minPaymentGroup = 0;
    // 0: no maximum.
    std::int32_t maxPaymentGroup = 0;

    // A field-by-field copy.
    std::shared_ptr<GameEventOfferStartup> Duplicate() const { return std::make_shared<GameEventOfferStartup>(*this); }

    BOOST_DESCRIBE_CLASS(GameEventOfferStartup, (),
                         (offer, version, duration, style, uniquenessGroup, node, eventTimeLeft, minTimeAfterAnotherOffer,
                          timeBeforeEventLeft, canContinueAfterEventFinished, onlyIfNotPayedDuringEvent, startupLimit,
                          repeatableAfter, repeatableAfterPurchase, repeatCount, minEnergy, offerEndLimit, extraRewards,
                          minPaymentGroup, maxPaymentGroup),
                         (), ())
};

// A time-limited game event: a container of GameEventComponent whose components say when it
// launches, how it scores and which mechanics it has. Event kinds derive from it.
class GameEventData : public ComponentContainer<GameEventComponent> {
public:
    // The push text announcing the event's start.
    korv::localization::Lkey<> startEventPush;
    // The client shows the event's screen by itself after this long since it last did.
    korv::Duration screenShowCooldown = korv::Duration::Hours(1);
    // Played when the event starts; unset: none.
    Cutscene startingCutscene;
    // The offers the event runs while active.
    std::vector<GameEventOfferStartup> offers;
    // The visual of the event's quest view (a scene-node template).
    AssetReference<> questViewSceneNode;
    // The node that must be completed before the event may launch; null: none.
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::int32_t minLevel = 10;
    // 0: no maximum.
    std::int32_t maxLevel = 0;
    // The editions in which the event exists; all bits by default.
    korv::BuildVersion::Build eventBuildAvailability = static_cast<korv::BuildVersion::Build>(-1);

    BOOST_DESCRIBE_CLASS(GameEventData, (ComponentContainer<GameEventComponent>),
                         (startEventPush, screenShowCooldown, startingCutscene, offers, questViewSceneNode, prerequisite, minLevel, maxLevel,
                          eventBuildAvailability),
                         (), ())
};

}  // namespace tamrows::configs
