/*
 * Links a hosted widget to the event screen around it. The behaviour arrives through OnOpen, while
 * the tab and task helpers look the screen up among the parents on each call, so no pointer to it
 * is kept. isFullyOpened can be set through the screen's call or through OnEnabled, and OnDisabled
 * clears it.
 */
#include "client/features/events/core/common_game_event_widget.h"

#include <utility>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/gui/core/ui_screen.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

void CommonGameEventWidget::OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& /*openPriority*/) {
    behaviour = std::move(gameEvent);
}

void CommonGameEventWidget::FullyOpened() { isFullyOpened = true; }

// A widget activated late has missed the screen's own FullyOpened call, so it catches up here. An
// override of FullyOpened can therefore run again after each reactivation.
void CommonGameEventWidget::OnEnabled() {
    const auto* screen = FindInParents<UIScreen<void>>(true);
    if (screen != nullptr && screen->IsFullyOpened()) FullyOpened();
}

void CommonGameEventWidget::OnDisabled() { isFullyOpened = false; }

std::optional<GameEventWidgetKind> CommonGameEventWidget::kind() const {
    // The first match wins: a widget with both the shop and the leaderboard contract reports Shop.
    if (dynamic_cast<const IGameEventShopView*>(this) != nullptr) return GameEventWidgetKind::Shop;
    if (dynamic_cast<const IGameEventLeaderboardView*>(this) != nullptr) return GameEventWidgetKind::Leaderboard;
    if (dynamic_cast<const IGameEventBattlePassView*>(this) != nullptr) return GameEventWidgetKind::SeasonPass;
    return std::nullopt;
}

ICommonGameEventScreen* CommonGameEventWidget::GetScreen() const { return FindInParents<ICommonGameEventScreen>(true); }

void CommonGameEventWidget::OpenTab() {
    if (ICommonGameEventScreen* screen = GetScreen()) screen->OpenTabWithObject(&Owner());
}

void CommonGameEventWidget::SetTabVisible(bool visible) {
    if (ICommonGameEventScreen* screen = GetScreen()) screen->SetTabVisible(&Owner(), visible);
}

void CommonGameEventWidget::RunTask(DelayedTask task) {
    if (ICommonGameEventScreen* screen = GetScreen()) {
        screen->RunTask(std::move(task));
        return;
    }
    AwaitableExtensions::Eat(task.AsTask());
}

}  // namespace tamrows::client
