#pragma once

#include <memory>

#include "client/gui/core/auto_screens.h"

namespace tamrows::client {

class BaseIngameAction;

// Fills the in-game actions' popup seams from the automatic-popup queue: running an action waits
// until the queue is free (AutoScreens::WaitFree), and an action that queues itself is offered to
// the queue for the main screen only at normal priority, the queue later opening it through the
// action's ShowScreen. Offering the same action again while it waits in the queue queues it once.
// Main thread; installed at start-up.
void InstallIngameActionPopups();

// The queue's entry of an action: the same entry for as long as one is alive (queued or showing).
std::shared_ptr<IShowLaterScreen> IngameActionPopup(const std::shared_ptr<BaseIngameAction>& action, std::int32_t priority);

}  // namespace tamrows::client
