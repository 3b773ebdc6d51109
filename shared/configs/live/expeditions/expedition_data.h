#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/node_event_listeners.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

class ExpeditionGameEventData;

// How an expedition may be started.
enum class ExpeditionAccessibility : std::int32_t {
    TestCheatersOnly = 0,
    AutoStart = 1,
    SpecialEvent = 2,
    NpeOnly = 3,
    Frozen = 4,
};
BOOST_DESCRIBE_ENUM(ExpeditionAccessibility, TestCheatersOnly, AutoStart, SpecialEvent, NpeOnly, Frozen)

// What one left-over expedition item of a producer node turns into when its expedition closes.
class ExpeditionItemConversion {
public:
    std::shared_ptr<ExpeditionNode> source;
    ItemStack conversion;

    BOOST_DESCRIBE_CLASS(ExpeditionItemConversion, (), (source, conversion), (), ())
};

// An expedition: a quest chapter holding a directed graph of nodes (its elements, in file order,
// each identified by its fileId). Read-only once the configuration is initialised.
class ExpeditionData : public GameItemContainer<ExpeditionNode> {
public:
    ExpeditionAccessibility accessibility = ExpeditionAccessibility::TestCheatersOnly;
    // A node, possibly of another expedition, that must be completed before this one may start.
    std::shared_ptr<ExpeditionNode> activatesAfter;
    // A node that must be completed before the expedition may be completed.
    std::shared_ptr<ExpeditionNode> beginShutDownAfter;
    // The node whose completion finishes the expedition for the player.
    std::shared_ptr<ExpeditionNode> finishNode;
    // Time from the completion request until the expedition closes; zero closes it at once.
    korv::Duration shutDownTimer = korv::Duration::DAY;
    // The energy the expedition's costs use.
    EnergyType energyType = EnergyType::Normal;
    // The expedition's own scenes.
    std::vector<std::shared_ptr<SceneData>> scenes;
    // Version of the graph; a running expedition that stored another version is outdated.
    std::int32_t majorVersion = 0;
    // Award given when an outdated expedition is closed.
    std::vector<ItemStack> majorVersionChangeCompensation;
    // The game event that runs this expedition; null for none.
    std::shared_ptr<ExpeditionGameEventData> questsHandledByEvent;
    // Conversion of left-over expedition items at close.
    std::vector<ExpeditionItemConversion> itemConversion;

    // Authoring-tool hook; no effect at run time.
    void EnergyTypeChanged(EnergyType type) const noexcept { (void)type; }

    // False only when the player's record of the expedition has a close timer that is set and
    // has passed; true without a record, a timer or a current profile.
    bool active() const;
    // False for a SpecialEvent expedition; else true exactly when beginShutDownAfter is null.
    bool IsHomeSceneExpedition() const {
        return accessibility != ExpeditionAccessibility::SpecialEvent && !beginShutDownAfter;
    }
    // Counts the nodes of type T as completed (bit set) or not in the player's record; both stay 0
    // without a record (or a current profile).
    template <class T>
    void GetCompletedNodesCount(std::int32_t& completedCount, std::int32_t& incompleteCount) const {
        completedCount = 0;
        incompleteCount = 0;
        const ExpeditionProgress* record = PlayerRecord();
        if (!record) return;
        for (const auto& node : elements) {
            if (!dynamic_cast<const T*>(node.get())) continue;
            ++(record->completed[node->fileId] ? completedCount : incompleteCount);
        }
    }
    // The nodes listening to module events, by event type; built by Init.
    const NodeEventListeners& eventListeners() const noexcept { return listeners; }

    // Owns the nodes, then builds the event listener index.
    void Init() override;

    BOOST_DESCRIBE_CLASS(ExpeditionData, (GameItemContainer<ExpeditionNode>),
                         (accessibility, activatesAfter, beginShutDownAfter, finishNode, shutDownTimer, energyType,
                          scenes, majorVersion, majorVersionChangeCompensation, questsHandledByEvent, itemConversion),
                         (), ())

private:
    // The current player's record of the expedition, or null.
    const ExpeditionProgress* PlayerRecord() const;

    NodeEventListeners listeners;
};

// A game event bound to one expedition: at the event's start the expedition is reset and started
// with the event stored in its progress record. Declared beside the expedition, which names it.
class ExpeditionGameEventData : public GameEventData {
public:
    // The event's expedition.
    std::shared_ptr<ExpeditionData> expedition;

    // Called by the Expedition module when the expedition is removed; the base does nothing.
    virtual void ExpeditionClosing(const ExpeditionData& expeditionData) const { (void)expeditionData; }
    // The base start, then the player's Expedition module resets the expedition and starts it
    // with this event stored in its record.
    void DoStart(GameEventProgress& progress) const override;

    BOOST_DESCRIBE_CLASS(ExpeditionGameEventData, (GameEventData), (expedition), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionAccessibility)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionGameEventData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionItemConversion)
