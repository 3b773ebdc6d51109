/*
 * Keeps an event screen's widgets in step with the event and decides which tab the screen opens
 * on. CollectWidgets gathers the widgets below the screen, and refreshing and closing then walk
 * that list, so it has to run first. The helpers in detail work on the same kind of reference
 * lists: they bind widgets to the event, match them to tabs through the tab bodies and look up
 * widgets by kind, shop or currency. Lists hold references instead of plain pointers, and entries
 * whose object is gone are skipped.
 */
#include "client/features/events/core/game_event_screen.h"

#include <utility>

#include "client/features/events/core/game_event_widgets.h"
#include "client/gui/text/localization_utils.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client {

namespace {

// Whether `node` is `root` or lies below it.
bool GameEventScreenHolds(const engine::core::SceneObject& root, const engine::core::SceneObject* node) {
    // Climbs from the node towards the top, so the cost follows the node's depth and not the size
    // of the tree under root. A null node never enters the loop and gives false.
    for (const engine::core::SceneObject* at = node; at != nullptr; at = at->Parent()) {
        if (at == &root) return true;
    }
    return false;
}

}  // namespace

// ---- GameEventScreen<void> ----

void GameEventScreen<void>::RunTask(DelayedTask task) { sequence.RunTask(std::move(task)); }

// Empties the sequence before the base class goes on, as OnDestroying does, so neither way out
// leaves earlier queued tasks behind for a screen being taken down.
void GameEventScreen<void>::Die() {
    sequence.Clear();
    UIScreen<void>::Die();
}

void GameEventScreen<void>::OnDestroying() {
    sequence.Clear();
    UIScreen<void>::OnDestroying();
}

void GameEventScreen<void>::CollectWidgets() {
    // Clearing first lets the collection be repeated without listing a widget twice.
    widgets.clear();
    for (CommonGameEventWidget* widget : Owner().FindAllInChildren<CommonGameEventWidget>(true)) widgets.emplace_back(widget);
}

void GameEventScreen<void>::RefreshEventWidgets(const GameEventBehaviour* gameEvent) {
    if (gameEvent != nullptr) {
        const korv::Timestamp end = gameEvent->timeEnd();
        // The end moment itself counts as over. With a strict comparison, a refresh landing
        // exactly on it would schedule the same moment again instead of closing.
        if (end <= korv::Timestamp::Now()) {
            Close();
        } else {
            // The screen refreshes, and so closes itself, when the event ends.
            refreshTimer().Schedule(end);
        }
    }
    // A widget's refresh may open or close tabs: walk a copy.
    const std::vector<WidgetRef> current = widgets;
    for (const WidgetRef& ref : current) {
        CommonGameEventWidget* widget = ref.Get();
        if (widget == nullptr) continue;
        // Runs for inactive widgets too. The activity test comes afterwards, so a widget switched
        // on by this call gets its full refresh in the same pass.
        widget->RefreshInactive();
        if (widget->ActiveAndEnabled()) widget->Refresh();
    }
}

void GameEventScreen<void>::CloseWidgets() {
    const std::vector<WidgetRef> current = widgets;
    for (const WidgetRef& ref : current) {
        // Inactive widgets are told as well, unlike in the full refresh; the walk uses a copy in
        // case OnClose changes the list.
        if (CommonGameEventWidget* widget = ref.Get()) widget->OnClose();
    }
}

// ---- GameEventTabSelection ----

void GameEventTabSelection::SetSelected(SelectedTab* member) {
    // With a request handler set, the choice is handed to it and the selection does not move here;
    // Move is called directly only without one.
    if (request) {
        request(member);
    } else {
        Move(member);
    }
}

// ---- The tab helpers ----

namespace detail {

std::vector<GameEventTabRef> CollectGameEventTabs(engine::core::SceneObject& root) {
    std::vector<GameEventTabRef> tabs;
    for (SelectedTab* tab : root.FindAllInChildren<SelectedTab>(true)) tabs.emplace_back(tab);
    return tabs;
}

// Matches by the tab's body, not by the tab's own object. If bodies are nested, the tab that comes
// first in the list wins.
SelectedTab* GameEventTabWithObject(const std::vector<GameEventTabRef>& tabs, const engine::core::SceneObject* node) {
    if (node == nullptr) return nullptr;
    for (const GameEventTabRef& ref : tabs) {
        SelectedTab* tab = ref.Get();
        if (tab == nullptr) continue;
        if (const engine::core::SceneObject* body = tab->tabBody.Get(); body != nullptr && GameEventScreenHolds(*body, node)) return tab;
    }
    return nullptr;
}

// The first tab starts as the choice at mainPriority. Say tabs A, B and C with C selected: a
// widget on B at mainPriority changes nothing, one on C at that priority moves the choice to C,
// and a higher one on B takes it to B. A tie thus favours the selected tab only.
SelectedTab* ChooseGameEventTab(const GameEventWidgetRefs& widgets, const std::vector<GameEventTabRef>& tabs,
                                const std::shared_ptr<GameEventBehaviour>& gameEvent,
                                CommonGameEventWidget::OpenPriority mainPriority, SelectedTab* selected) {
    using OpenPriority = CommonGameEventWidget::OpenPriority;
    SelectedTab* best = tabs.empty() ? nullptr : tabs.front().Get();
    OpenPriority bestPriority = mainPriority;
    for (const GameEventScreen<void>::WidgetRef& ref : widgets) {
        CommonGameEventWidget* widget = ref.Get();
        if (widget == nullptr) continue;
        OpenPriority priority = OpenPriority::None;
        // Every widget binds itself to the event here, whatever its tab.
        widget->OnOpen(gameEvent, priority);
        // This skip must stay below OnOpen, which both binds the widget and fills in its priority;
        // a widget that leaves it alone competes with None.
        if (priority < bestPriority) continue;
        SelectedTab* tab = GameEventTabWithObject(tabs, &widget->Owner());
        // A widget on an inactive tab never decides.
        if (tab == nullptr || !tab->Owner().ActiveInHierarchy()) continue;
        if (priority > bestPriority) {
            best = tab;
            bestPriority = priority;
        } else if (tab == selected) {
            best = tab;
        }
    }
    // Reached with no tabs, or when the first tab is gone and no widget won. The result can still
    // be null.
    if (best == nullptr) best = selected != nullptr ? selected : (tabs.empty() ? nullptr : tabs.front().Get());
    return best;
}

CommonGameEventWidget* GameEventWidgetOfKind(const GameEventWidgetRefs& widgets, GameEventWidgetKind kind) {
    for (const GameEventScreen<void>::WidgetRef& ref : widgets) {
        CommonGameEventWidget* widget = ref.Get();
        if (widget != nullptr && widget->kind() == kind) return widget;
    }
    return nullptr;
}

IGameEventShopView* GameEventShopWidget(const GameEventWidgetRefs& widgets, GameEventShopType type) {
    for (const GameEventScreen<void>::WidgetRef& ref : widgets) {
        // A dead reference yields null, and dynamic_cast of null is null, so one test covers both
        // a missing widget and one that is no shop.
        auto* shop = dynamic_cast<IGameEventShopView*>(ref.Get());
        if (shop != nullptr && shop->shopType() == type) return shop;
    }
    return nullptr;
}

GameEventCurrencyWidget* GameEventCurrencyWidgetOf(const GameEventWidgetRefs& widgets, configs::EventCurrencyType type) {
    for (const GameEventScreen<void>::WidgetRef& ref : widgets) {
        auto* currency = dynamic_cast<GameEventCurrencyWidget*>(ref.Get());
        // Unlike the shop and kind lookups, this one passes over hidden widgets, so when several
        // tabs hold the same currency the visible one is returned.
        if (currency != nullptr && currency->type == type && currency->Owner().ActiveInHierarchy()) return currency;
    }
    return nullptr;
}

void GameEventWidgetsFullyOpened(const GameEventWidgetRefs& widgets) {
    const GameEventWidgetRefs current = widgets;
    for (const GameEventScreen<void>::WidgetRef& ref : current) {
        CommonGameEventWidget* widget = ref.Get();
        // Tested at the moment of the call, so a widget that an earlier one has just switched off
        // is not notified.
        if (widget != nullptr && widget->ActiveAndEnabled()) widget->FullyOpened();
    }
}

void ShowGameEventTimeLeft(LText* timer, const GameEventBehaviour* gameEvent) {
    if (timer == nullptr || gameEvent == nullptr) return;
    timer->SetText(LocalizationUtils::TimeLeftString(gameEvent->timeEnd()));
}

// Tries the stored reference, then the tree, and adds a new group to the root only when both fail.
// The result is stored in the field, so later calls return the same group while it lives.
GameEventTabSelection& GameEventTabGroupOf(engine::core::SceneObject& root, engine::core::ObjectRef<GameEventTabSelection>& field) {
    if (GameEventTabSelection* set = field.Get()) return *set;
    GameEventTabSelection* group = root.FindInChildren<GameEventTabSelection>(true);
    if (group == nullptr) group = &root.Add<GameEventTabSelection>();
    field = group;
    return *group;
}

}  // namespace detail

}  // namespace tamrows::client
