#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/bit_array.h"
#include "shared/profile/file_id_collection.h"

namespace tamrows::configs {

class ExpeditionGameEventData;
class ExpeditionNode;

// One player's record of one running expedition, kept by the Expedition module: the completed
// nodes by file id, the progress record of every started node, the game event that opened it, the
// close timer and the graph version it was started with. The profile's thread.
class ExpeditionProgress {
public:
    // One bit per node file id: set once the node is completed.
    FileIdBitArray completed;
    // The record of every started node not yet completed (and of completed ones that keep it).
    FileIdCollection<std::shared_ptr<ExpeditionNodeProgress>> progress;
    // The game event that opened the expedition; null for an ordinary one.
    std::shared_ptr<ExpeditionGameEventData> gameEvent;
    // When the expedition closes once its shut-down timer runs; null while none runs.
    korv::Timestamp closeTimer;
    // The expedition's majorVersion when it was started.
    std::int32_t majorVersion = 0;

    // The close timer in force: for an expedition opened by a game event, that event's run end
    // (now once the event no longer runs, as the event module reports it); else closeTimer.
    korv::Timestamp GetCloseTimer() const;
    // Completes the node in this record: drops the node's record unless the node keeps its state
    // after completion, sets the node's bit, then dispatches the node to the current profile's
    // modules as a server event of type ExpeditionNode. Inside a request.
    void RemoveCompletedNode(const ExpeditionNode& node);

    BOOST_DESCRIBE_CLASS(ExpeditionProgress, (), (completed, progress, gameEvent, closeTimer, majorVersion), (), ())
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::ExpeditionProgress)
