#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/timestamp.h"

namespace korv {
class Profile;
}

namespace tamrows::configs {

class ExpeditionData;
class ExpeditionGameEventData;
class ExpeditionProgress;

// Where an expedition stands in its life cycle for the player.
enum class ExpeditionState : std::int32_t { None = 0, Inactive = 1, Active = 2, DeactivatingTimer = 3, Finished = 4 };
BOOST_DESCRIBE_ENUM(ExpeditionState, None, Inactive, Active, DeactivatingTimer, Finished)

// What the node rules ask of the player's Expedition module: node states, unlocking, completion,
// the running records, and completion outside a node's own request. The module sits above the
// configuration model and implements this interface; rules find it through the profile by the
// module's name, as IInventoryFacts::Of does. The profile's thread, inside requests or display.
class IExpeditionFacts {
public:
    virtual ~IExpeditionFacts() = default;

    // The node's state for the player, with its record (null when it has none).
    virtual NodeState GetNodeState(const ExpeditionNode& node, ExpeditionNodeProgress*& record) const = 0;
    // Whether the node's parents are all completed (or it has a record, or its expedition was
    // removed); false for a null node.
    virtual bool IsNodeUnlocked(const ExpeditionNode* node) const = 0;
    // True for a null node; else the node's bit while its expedition runs, or whether the
    // expedition was removed.
    virtual bool IsNodeCompleted(const ExpeditionNode* node) const = 0;
    // The node's progress record, or null.
    virtual ExpeditionNodeProgress* GetNodeProgress(const ExpeditionNode& node) const = 0;
    // The running record of the expedition, or null when it does not run.
    virtual ExpeditionProgress* GetExpeditionProgress(const ExpeditionData& expedition) const = 0;
    // The close timer of an expedition opened by this game event: the event's run end while the
    // player's record of the event is Active, else now.
    virtual korv::Timestamp GetGameEventCloseTimer(const ExpeditionGameEventData& gameEvent) const = 0;
    // Completes a node of a running expedition whose bit is not set yet (record removed unless
    // kept, bit set, server event, statistics); nothing when it is already completed.
    virtual void ExternalCompleteNode(const ExpeditionNode& node) = 0;
    // Every node of every running expedition whose parents are all completed (its own state is
    // not tested), in expedition and node order.
    virtual std::vector<std::shared_ptr<ExpeditionNode>> AllAccessibleNodes() const = 0;
    // Removes the running expedition at `time` (the new-player conversion). The default raises
    // NotSupportedException, so an expedition is never left running silently.
    virtual void DoRemoveExpedition(const ExpeditionData& expedition, korv::Timestamp time);
    // The expedition's state for the player. The default raises NotSupportedException.
    virtual ExpeditionState GetExpeditionState(const ExpeditionData& expedition) const;
    // Drops the player's progress of the expedition, running or removed. The default raises
    // NotSupportedException.
    virtual void ResetExpedition(const ExpeditionData& expedition);
    // Starts the expedition for the game event, stored in its running record. The default raises
    // NotSupportedException.
    virtual void StartEventExpedition(const ExpeditionData& expedition, const ExpeditionGameEventData& gameEvent);

    // The nodes of AllAccessibleNodes that are of type T, in the same order.
    template <class T>
    std::vector<std::shared_ptr<T>> AllAccessibleNodes() const {
        std::vector<std::shared_ptr<T>> result;
        for (auto& node : AllAccessibleNodes()) {
            if (auto typed = std::dynamic_pointer_cast<T>(node)) result.push_back(std::move(typed));
        }
        return result;
    }

    // The profile's "Expedition" module as these facts, taken read-only or for writing (marked
    // changed). Throws KeyNotFoundException when no
    // module of that name is registered and InvalidOperationException when the registered one does
    // not implement this interface.
    static IExpeditionFacts& Of(korv::Profile& profile, bool readOnly = true);
    // The current profile's facts; null without a current profile.
    static IExpeditionFacts* Current(bool readOnly = true);
};

}  // namespace tamrows::configs
