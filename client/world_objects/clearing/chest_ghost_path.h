#pragma once

#include <memory>

#include "client/gui/core/auto_screens.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class ChestEntityBehaviour;
class ClientCloud;

// The chest side of the ghost path: after a chest is opened the player is pointed at the nearest
// chest around it. Main thread.

// Popup entry: the tooltip of the first chest found near `fromCloud`.
class ShowNextRandomChest final : public IShowLaterScreen {
public:
    ClientCloud* fromCloud = nullptr;
    // fromCloud = the first cloud holding the chest; unchanged when none does.
    void Setup(ChestEntityBehaviour& fromChest);
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return 0; }
};

// The shared entry (one instance).
const std::shared_ptr<ShowNextRandomChest>& showNextRandomChest();
// Shows the tooltip of the first chest found near the cloud (not awaited); always a finished task.
korv::Task<void> TryShowNextRandomChestNow(ClientCloud* fromCloud);
// Sets up and returns the shared nearby-chest entry.
std::shared_ptr<IShowLaterScreen> ShowNextChestAround(ChestEntityBehaviour& chest);

}  // namespace tamrows::client
