/*
 * Wraps in-game actions as entries of the automatic-popup queue and connects the queue to the
 * actions' seams. A map from action to weak entry gives repeated offers of one action the same
 * entry while it is alive. The entry owns its action, so an action stays alive as long as its
 * entry is held.
 */
#include "client/gui/core/ingame_action_popups.h"

#include <map>
#include <utility>

#include "client/startup/ingame_actions.h"

namespace tamrows::client {

namespace {

// An action as a popup of the queue.
class ActionPopup final : public IShowLaterScreen {
public:
    ActionPopup(std::shared_ptr<BaseIngameAction> action, std::int32_t priority) : action_(std::move(action)), priority_(priority) {}
    korv::Task<void> ShowScreen() override { return action_->ShowScreen(); }
    std::int32_t screenPriority() const override { return priority_; }

private:
    std::shared_ptr<BaseIngameAction> action_;
    std::int32_t priority_;
};

// The live entry of each action; an entry lives while the queue holds it.
std::map<const BaseIngameAction*, std::weak_ptr<ActionPopup>>& Entries() {
    static std::map<const BaseIngameAction*, std::weak_ptr<ActionPopup>> entries;
    return entries;
}

korv::Task<void> WaitPopupsFree() { (void)co_await AutoScreens::WaitFree(); }

}  // namespace

std::shared_ptr<IShowLaterScreen> IngameActionPopup(const std::shared_ptr<BaseIngameAction>& action, std::int32_t priority) {
    auto& entries = Entries();
    // Dropping dead entries on each call keeps the map from growing. The raw address works as a
    // key because a live entry owns its action, so no other action can take over that address
    // meanwhile.
    std::erase_if(entries, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<ActionPopup>& slot = entries[action.get()];
    std::shared_ptr<ActionPopup> popup = slot.lock();
    // The priority counts only for a new entry; a repeated offer with another priority gets the
    // entry with the first one.
    if (popup == nullptr) {
        popup = std::make_shared<ActionPopup>(action, priority);
        slot = popup;
    }
    return popup;
}

void InstallIngameActionPopups() {
    IngameActionSeams& seams = BaseIngameAction::Seams();
    seams.waitPopupsFree = &WaitPopupsFree;
    seams.showLater = [](std::shared_ptr<BaseIngameAction> action, std::int32_t priority) {
        if (action == nullptr) return;
        AutoScreens::ShowLater(IngameActionPopup(action, priority), true, false);
    };
}

}  // namespace tamrows::client
