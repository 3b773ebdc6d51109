#pragma once

#include <vector>

#include "client/gui/core/ui_screen.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// What the live events' tutorials read of the event screens and their widgets. The commerce and
// live-event screens implement these contracts; a tutorial finds a screen by its contract
// (TutorialSteps::WaitForScreen<T> casts the top screen to T). A part the screen does not have is
// null: a tutorial never reads through a null part, a forced click on one aborts after the
// one-second activity check, a pointer at one shows nothing. Main thread.

// The kinds of widget an event screen's tabs hold, for the tab that holds one.
enum class GameEventWidgetKind { Shop, Leaderboard, SeasonPass, FullPageRewardLine };

// The shops an event screen may show.
enum class GameEventShopType { Main = 0, Second = 1 };

// An event screen's shop widget: the views of the shop's elements, in list order.
class IGameEventShopView {
public:
    virtual ~IGameEventShopView() = default;
    virtual std::vector<engine::core::SceneObject*> shopItems() const = 0;
    // Which of the screen's shops it shows; the main one unless it says otherwise.
    virtual GameEventShopType shopType() const { return GameEventShopType::Main; }
};

// A place row of an event leaderboard.
class IGameEventLeaderboardElement {
public:
    virtual ~IGameEventLeaderboardElement() = default;
    // The item-stack list of the place's rewards.
    virtual engine::core::SceneObject* giftsObject() const = 0;
};

// An event screen's leaderboard widget.
class IGameEventLeaderboardView {
public:
    virtual ~IGameEventLeaderboardView() = default;
    // The place rows, in place order.
    virtual std::vector<IGameEventLeaderboardElement*> rows() const = 0;
    // The player's own row.
    virtual engine::core::SceneObject* playerRow() const = 0;
    // The avatar of the player's own row.
    virtual engine::core::SceneObject* playerAvatar() const = 0;
    // Whether the widget's scoring system has a leaderboard (a non-empty leaderboard id).
    virtual bool HasLeaderboard() const = 0;
};

// An event screen's season-pass widget: the collect button of each pass step's free reward, in
// step order.
class IGameEventBattlePassView {
public:
    virtual ~IGameEventBattlePassView() = default;
    virtual std::vector<engine::core::SceneObject*> freeCollectButtons() const = 0;
};

// An event screen's score widget: the item-stack view of the player's event points.
class IGameEventScoreWidget {
public:
    virtual ~IGameEventScoreWidget() = default;
    virtual engine::core::SceneObject* score() const = 0;
};

// The tabs and widgets every live-event screen shares.
class ICommonGameEventScreen {
public:
    virtual ~ICommonGameEventScreen() = default;
    // The tab button of the main page.
    virtual engine::core::SceneObject* mainTab() const = 0;
    // The selected tab's button; selecting another switches to that tab.
    virtual engine::core::SceneObject* selected() const = 0;
    virtual void Select(engine::core::SceneObject* tab) = 0;
    // The tab button whose page holds the screen's first widget of the kind, or null.
    virtual engine::core::SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const = 0;
    // The screen's first widget of each kind, or null.
    virtual IGameEventShopView* GetShopWidget(GameEventShopType type) const = 0;
    virtual IGameEventLeaderboardView* leaderboardWidget() const = 0;
    virtual IGameEventBattlePassView* battlePassWidget() const = 0;
    virtual IGameEventScoreWidget* scoreWidget() const = 0;
    // The full-page reward line widget's object.
    virtual engine::core::SceneObject* fullPageRewardLine() const = 0;
    // Selects the tab whose page holds the object; nothing by default.
    virtual void OpenTabWithObject(engine::core::SceneObject* /*node*/) {}
    // Queues a UI flow after the screen's others; by default it starts at once.
    virtual void RunTask(DelayedTask task) { task.Run(); }
    // Shows or hides the tab whose page holds the object; nothing by default.
    virtual void SetTabVisible(engine::core::SceneObject* /*node*/, bool /*visible*/) {}
    // The screen itself; none by default.
    virtual UIScreen<void>* screen() { return nullptr; }
};

// A screen held by its contract across a tutorial's waits: the contract while the screen (the
// component implementing it) lives, null once it is gone, so a closed screen's parts are never read.
template <class T>
class ScreenContractRef {
public:
    ScreenContractRef() = default;
    explicit ScreenContractRef(T* contract)
        : contract_(contract), screen_(dynamic_cast<engine::core::Component*>(contract)) {}
    T* Get() const { return screen_.Get() != nullptr ? contract_ : nullptr; }

private:
    T* contract_ = nullptr;
    engine::core::ObjectRef<engine::core::Component> screen_;
};

}  // namespace tamrows::client
