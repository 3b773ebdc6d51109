#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <memory>
#include <optional>

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

class GameEventBehaviour;

// The base of every widget an event screen hosts (score, currency, rating, leaderboard, shop,
// battle pass, close button, reward line ...): it binds itself to the event when the screen opens
// and reports how much it wants its tab opened; the screen refreshes it and tells it when the
// screen is fully opened and when it closes. Main thread.
class CommonGameEventWidget : public engine::core::Component {
public:
    // How much a widget wants the tab that holds it opened.
    enum class OpenPriority : std::int32_t {
        None = 0,
        Inactive = 1,
        Normal = 2,
        NewTask = 3,
        UnclaimedReward = 4,
        UserRequest = 5,
    };

    // The event the widget is bound to (set when the screen opens).
    std::shared_ptr<GameEventBehaviour> behaviour;
    // Between the screen's full opening (or the widget's activation after it) and the widget's
    // deactivation.
    bool isFullyOpened = false;

    // The virtual operations, in slot order.
    // 1. The screen opens for `gameEvent`: bind to it and raise `openPriority` (it starts at None)
    // when the widget wants its tab opened. Base: stores the behaviour.
    virtual void OnOpen(std::shared_ptr<GameEventBehaviour> gameEvent, OpenPriority& openPriority);
    // 2. The screen closes; base: nothing.
    virtual void OnClose() {}
    // 3. The screen refreshes while the widget is active and enabled; base: nothing.
    virtual void Refresh() {}
    // 4. The screen refreshes, whether the widget is active or not; base: nothing.
    virtual void RefreshInactive() {}
    // 5. The screen is fully opened (or the widget became active after it); base: sets isFullyOpened.
    virtual void FullyOpened();

    // The becoming-active hook: FullyOpened() when the enclosing screen is already fully opened.
    void OnEnabled() override;
    // The becoming-inactive hook: clears isFullyOpened.
    void OnDisabled() override;

    // The kind of widget for the tutorials' lookups (GetTabWithWidget): the kind of the contract
    // it implements (shop, leaderboard, season pass), none otherwise; a kind with no contract of
    // its own (the full-page reward line) overrides it.
    virtual std::optional<GameEventWidgetKind> kind() const;

    // The enclosing event screen, or null.
    ICommonGameEventScreen* GetScreen() const;
    // Opens the tab that holds this widget (nothing outside a tabbed screen).
    void OpenTab();
    // Shows or hides the tab that holds this widget.
    void SetTabVisible(bool visible);
    // Queues the task in the enclosing screen's task sequence; outside an event screen it starts
    // at once, unawaited.
    void RunTask(DelayedTask task);
};
BOOST_DESCRIBE_STRUCT(CommonGameEventWidget, (), ())

}  // namespace tamrows::client
