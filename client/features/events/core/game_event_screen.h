#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/features/events/core/common_game_event_widget.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/core/task_sequence.h"
#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/selected_tab.h"
#include "client/gui/components/selection.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/modules/events/game_events.h"
#include "shared/runtime/any_object_wrapper.h"

namespace tamrows::client {

class GameEventCurrencyWidget;

template <class T = void>
class GameEventScreen;

// The frame every event kind's screen shares: opened for one running event's behaviour, it hosts
// the event's widgets, refreshes on a timer, closes itself when the event ends and runs its long
// UI flows one after another through `sequence`. Main thread.
template <>
class GameEventScreen<void> : public UIScreen<void> {
public:
    using WidgetRef = engine::core::ObjectRef<CommonGameEventWidget>;

    // The screen's queue of UI flows, created with the screen and cleared when it dies.
    TaskSequence sequence;

    // The first widget that is a W (a widget type or a contract one implements), or null.
    template <class W>
    W* GetWidget() const {
        for (const WidgetRef& ref : widgets) {
            if (auto* widget = dynamic_cast<W*>(ref.Get())) return widget;
        }
        return nullptr;
    }
    // The first currency widget of the type that is active in the hierarchy, or null.
    virtual GameEventCurrencyWidget* GetCurrencyWidget(configs::EventCurrencyType type) const = 0;
    // The first shop widget of the type, or null.
    virtual IGameEventShopView* GetShopWidget(GameEventShopType type) const = 0;
    // The behaviour the screen was opened for (null before).
    virtual std::shared_ptr<GameEventBehaviour> GetEventBehaviour() const = 0;
    // Queues a UI flow in `sequence`.
    virtual void RunTask(DelayedTask task);

    // Clears `sequence`, then the base (the end of a showing).
    void Die() override;
    void OnDestroying() override;

    // Every widget below the screen, inactive ones included, in hierarchy order (empty until the
    // screen's data is set).
    std::vector<WidgetRef> widgets;

protected:
    GameEventScreen() = default;
    GameEventScreen(const GameEventScreen& other) : UIScreen<void>(other) {}

    // Collects `widgets`.
    void CollectWidgets();
    // The refresh's own steps after the base's: closes the screen once `gameEvent`'s end has
    // passed, schedules the refresh timer at the progress's end, then every widget's
    // RefreshInactive and, for one active and enabled, Refresh.
    void RefreshEventWidgets(const GameEventBehaviour* gameEvent);
    // OnClose on every widget.
    void CloseWidgets();
};

// The generic event screen of behaviour kind T; the screen's data is the running T.
template <class T>
class GameEventScreen : public GameEventScreen<void>, public IDataView<std::shared_ptr<T>> {
    static_assert(std::is_base_of_v<GameEventBehaviour, T>, "an event screen shows a game event behaviour");

public:
    // The behaviour shown.
    std::shared_ptr<T> current;

    // Stores the behaviour and collects the widgets.
    void SetData(std::shared_ptr<T> data) override {
        current = std::move(data);
        CollectWidgets();
    }
    using IDataView<std::shared_ptr<T>>::SetData;
    // The base refresh, then: closes once the event's end has passed, schedules the refresh timer
    // at the event's end, and refreshes the widgets.
    void Refresh() override {
        UIScreen<void>::Refresh();
        RefreshEventWidgets(current.get());
    }
    // OnClose on every widget, then the base close.
    void Close() override {
        CloseWidgets();
        UIScreen<void>::Close();
    }
    std::shared_ptr<GameEventBehaviour> GetEventBehaviour() const override { return current; }
    // The event's interaction request with the arguments, built and not sent (none before data).
    std::shared_ptr<modules::GameEvents::Interact> Interact(std::string action, std::int32_t p, std::int32_t cash,
                                                            korv::AnyObjectWrapper x) const {
        if (current == nullptr) return nullptr;
        return current->Interact(std::move(action), p, std::move(x), cash);
    }

protected:
    GameEventScreen() = default;
    GameEventScreen(const GameEventScreen& other) : GameEventScreen<void>(other) {}
};

// The selection group of an event screen's tabs: a tab's select click asks the screen (through
// `request`) to select it, and the screen moves the selection with Move. Without a request it moves
// the selection itself. Main thread.
class GameEventTabSelection final : public engine::core::Component, public ISelectionGroup<SelectedTab> {
public:
    SelectedTab* selected() const override { return group_.selected(); }
    // A tab's select click: `request`, else Move.
    void SetSelected(SelectedTab* member) override;
    // Moves the selection flag to `member`.
    void Move(SelectedTab* member) { group_.SetSelected(member); }

    std::function<void(SelectedTab*)> request;

private:
    SimpleSelectionGroup<SelectedTab> group_;
};
BOOST_DESCRIBE_STRUCT(GameEventTabSelection, (), ())

namespace detail {
using GameEventTabRef = engine::core::ObjectRef<SelectedTab>;
using GameEventWidgetRefs = std::vector<GameEventScreen<void>::WidgetRef>;
// Every tab below the root, inactive ones included, in hierarchy order.
std::vector<GameEventTabRef> CollectGameEventTabs(engine::core::SceneObject& root);
// The first tab whose body is set and holds the node (or is it), or null.
SelectedTab* GameEventTabWithObject(const std::vector<GameEventTabRef>& tabs, const engine::core::SceneObject* node);
// Binds every widget to the behaviour (OnOpen) and gives the tab to open: the tab of the widget
// reporting the highest priority above the main one (ties: the first, unless a later one's tab is
// the selected one), its tab active; else the selected tab, else the main tab.
SelectedTab* ChooseGameEventTab(const GameEventWidgetRefs& widgets, const std::vector<GameEventTabRef>& tabs,
                                const std::shared_ptr<GameEventBehaviour>& gameEvent,
                                CommonGameEventWidget::OpenPriority mainPriority, SelectedTab* selected);
// The widget kinds' lookups of the contract.
CommonGameEventWidget* GameEventWidgetOfKind(const GameEventWidgetRefs& widgets, GameEventWidgetKind kind);
IGameEventShopView* GameEventShopWidget(const GameEventWidgetRefs& widgets, GameEventShopType type);
GameEventCurrencyWidget* GameEventCurrencyWidgetOf(const GameEventWidgetRefs& widgets, configs::EventCurrencyType type);
// FullyOpened on every widget that is active and enabled.
void GameEventWidgetsFullyOpened(const GameEventWidgetRefs& widgets);
// The time left until the end, as the timer's text.
void ShowGameEventTimeLeft(LText* timer, const GameEventBehaviour* gameEvent);
// The selection group below (or on) the root, else one added to the root.
GameEventTabSelection& GameEventTabGroupOf(engine::core::SceneObject& root, engine::core::ObjectRef<GameEventTabSelection>& field);
}  // namespace detail

// The tabbed event screen of behaviour kind T that implements the tutorials' contract C (the
// common one, or a kind's own that derives from it), so that a kind's screen has one common base
// for the tutorials' casts. Opening, it lets every widget bind itself and opens the tab whose
// widget asks the most (see ChooseGameEventTab); `mainTab` is the first tab. Main thread.
template <class T, class C = ICommonGameEventScreen>
class CommonGameEventScreen : public GameEventScreen<T>, public C {
    static_assert(std::is_base_of_v<ICommonGameEventScreen, C>, "the contract is an event screen's");

public:
    using OpenPriority = CommonGameEventWidget::OpenPriority;

    // The time left until the event's end.
    engine::core::ObjectRef<LText> timer;
    // The selection group of the tabs (found or added when the data is set).
    engine::core::ObjectRef<GameEventTabSelection> selectedTab;
    // Every tab below the screen, inactive ones included (collected when the data is set).
    std::vector<detail::GameEventTabRef> tabs;

    // The first tab, or null.
    SelectedTab* mainTabButton() const { return tabs.empty() ? nullptr : tabs.front().Get(); }

    // The virtual operations added, in slot order.
    // 1. The open tab (null when none).
    virtual SelectedTab* GetSelected() const {
        const GameEventTabSelection* group = selectedTab.Get();
        return group != nullptr ? group->selected() : nullptr;
    }
    // 2. Selects the tab: DeactivateMainTab when the main tab was selected, the selection moves,
    // ActivateMainTab when the new tab is the main tab, then Refresh and OnTabChanged.
    virtual void SetSelected(SelectedTab* tab) {
        SelectedTab* main = mainTabButton();
        if (main != nullptr && GetSelected() == main) DeactivateMainTab();
        if (GameEventTabSelection* group = selectedTab.Get()) group->Move(tab);
        if (main != nullptr && tab == main) ActivateMainTab();
        Refresh();
        OnTabChanged(tab);
    }
    // 3. Selects the tab that holds the node (nothing when none does).
    void OpenTabWithObject(engine::core::SceneObject* node) override {
        if (SelectedTab* tab = GetTabWithObject(node)) SetSelected(tab);
    }
    // 4. Shows or hides the own object of the tab that holds the node.
    void SetTabVisible(engine::core::SceneObject* node, bool visible) override {
        if (SelectedTab* tab = GetTabWithObject(node)) tab->Owner().SetActive(visible);
    }
    // 5. The screen.
    GameEventScreen<void>* screen() override { return this; }
    // 6. The priority the main tab opens with; Normal.
    virtual OpenPriority GetMainOpenPriority() const { return OpenPriority::Normal; }
    // 7-9. The main tab becomes selected, stops being selected, refreshes; all nothing.
    virtual void ActivateMainTab() {}
    virtual void DeactivateMainTab() {}
    virtual void RefreshMainTab() {}
    // 10. After a selection; nothing.
    virtual void OnTabChanged(SelectedTab* /*tab*/) {}

    // Stores the behaviour, collects the widgets and the tabs, binds every widget and selects the
    // tab to open on.
    void SetData(std::shared_ptr<T> data) override {
        GameEventScreen<T>::SetData(data);
        tabs = detail::CollectGameEventTabs(this->Owner());
        GameEventTabSelection& group = detail::GameEventTabGroupOf(this->Owner(), selectedTab);
        group.request = [this](SelectedTab* tab) { SetSelected(tab); };
        SetSelected(detail::ChooseGameEventTab(this->widgets, tabs, data, GetMainOpenPriority(), GetSelected()));
    }
    using GameEventScreen<T>::SetData;
    // The generic refresh, then the time left and, while the main tab is selected, RefreshMainTab.
    void Refresh() override {
        GameEventScreen<T>::Refresh();
        detail::ShowGameEventTimeLeft(timer.Get(), this->current.get());
        if (SelectedTab* main = mainTabButton(); main != nullptr && GetSelected() == main) RefreshMainTab();
    }
    // The base, then FullyOpened on every active and enabled widget.
    void ScreenFullyOpened() override {
        GameEventScreen<T>::ScreenFullyOpened();
        detail::GameEventWidgetsFullyOpened(this->widgets);
    }

    GameEventCurrencyWidget* GetCurrencyWidget(configs::EventCurrencyType type) const override {
        return detail::GameEventCurrencyWidgetOf(this->widgets, type);
    }
    IGameEventShopView* GetShopWidget(GameEventShopType type) const override {
        return detail::GameEventShopWidget(this->widgets, type);
    }
    // The first tab whose body is set and holds the node, or null.
    SelectedTab* GetTabWithObject(engine::core::SceneObject* node) const { return detail::GameEventTabWithObject(tabs, node); }
    // The tab that holds the screen's first W widget, or null.
    template <class W>
    SelectedTab* GetTabWithWidget() const {
        W* widget = this->template GetWidget<W>();
        auto* component = dynamic_cast<engine::core::Component*>(widget);
        return component != nullptr ? GetTabWithObject(&component->Owner()) : nullptr;
    }
    void RunTask(DelayedTask task) override { GameEventScreen<void>::RunTask(std::move(task)); }

    // The tutorials' contract.
    engine::core::SceneObject* mainTab() const override {
        SelectedTab* main = mainTabButton();
        return main != nullptr ? &main->Owner() : nullptr;
    }
    engine::core::SceneObject* selected() const override {
        SelectedTab* tab = GetSelected();
        return tab != nullptr ? &tab->Owner() : nullptr;
    }
    void Select(engine::core::SceneObject* tab) override {
        for (const detail::GameEventTabRef& ref : tabs) {
            if (SelectedTab* candidate = ref.Get(); candidate != nullptr && &candidate->Owner() == tab) {
                SetSelected(candidate);
                return;
            }
        }
    }
    engine::core::SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override {
        CommonGameEventWidget* widget = detail::GameEventWidgetOfKind(this->widgets, kind);
        SelectedTab* tab = widget != nullptr ? GetTabWithObject(&widget->Owner()) : nullptr;
        return tab != nullptr ? &tab->Owner() : nullptr;
    }
    IGameEventLeaderboardView* leaderboardWidget() const override { return this->template GetWidget<IGameEventLeaderboardView>(); }
    IGameEventBattlePassView* battlePassWidget() const override { return this->template GetWidget<IGameEventBattlePassView>(); }
    IGameEventScoreWidget* scoreWidget() const override { return this->template GetWidget<IGameEventScoreWidget>(); }
    engine::core::SceneObject* fullPageRewardLine() const override {
        CommonGameEventWidget* widget = detail::GameEventWidgetOfKind(this->widgets, GameEventWidgetKind::FullPageRewardLine);
        return widget != nullptr ? &widget->Owner() : nullptr;
    }

protected:
    CommonGameEventScreen() = default;
    CommonGameEventScreen(const CommonGameEventScreen& other) : GameEventScreen<T>(other), C(other), timer(other.timer) {}
};

}  // namespace tamrows::client
