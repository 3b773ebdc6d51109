#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/framework/core/task.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class BaseIngameAction;

// The values of an action's parameters, parallel to its ParameterNames; a parameter missing from
// the action text stays absent.
using ActionValues = std::vector<std::optional<std::string>>;

// What the in-game actions need of the GUI, commerce, scene and platform subsystems, installed by
// them at start-up. The defaults do nothing: waits complete at once, screens show nothing.
struct IngameActionSeams {
    // Completes when the automatic-popup queue is free.
    std::function<korv::Task<void>()> waitPopupsFree = [] { return korv::Task<void>::Completed(); };
    // Queues the action with the automatic-popup queue (main screen only, normal priority); the
    // queue later calls its ShowScreen.
    std::function<void(std::shared_ptr<BaseIngameAction>, std::int32_t priority)> showLater =
        [](std::shared_ptr<BaseIngameAction>, std::int32_t) {};
    // Opens an absolute http or https address with the platform's web opener.
    std::function<void(const std::string&)> openUrl = [](const std::string&) {};
    // The cart event screen for the running cart event (completes when it closes; at once when none runs).
    std::function<korv::Task<void>()> showCartEvent = [] { return korv::Task<void>::Completed(); };
    // The expedition event screen for the event whose config name is given; false when there is no
    // such event (nothing opened).
    std::function<korv::Task<bool>(const std::string&)> showExpeditionEvent = [](const std::string&) {
        return korv::Task<bool>::FromResult(false);
    };
    // Moves the player to the scene of the named expedition event when it is accessible.
    std::function<korv::Task<void>(const std::string&)> gotoEventLocation = [](const std::string&) {
        return korv::Task<void>::Completed();
    };
    // Opens the web shop.
    std::function<korv::Task<void>()> openWebShop = [] { return korv::Task<void>::Completed(); };
    // Points the tutorial arrow at the timer-gift node with that id (or the map button).
    std::function<korv::Task<void>(const std::string&)> pointAtTimerGift = [](const std::string&) {
        return korv::Task<void>::Completed();
    };
    // Starts the scenario's tutorial; completes with its run.
    std::function<korv::Task<void>(const std::shared_ptr<configs::TutorialScenarioRef>&)> runTutorial =
        [](const std::shared_ptr<configs::TutorialScenarioRef>&) { return korv::Task<void>::Completed(); };
    // Opens the new-version screen.
    std::function<korv::Task<void>()> showUpdate = [] { return korv::Task<void>::Completed(); };
};

// The base of the client's in-game actions: reports each run to the backend and waits until no
// automatic popup shows before it executes. Main thread only.
class BaseIngameAction : public configs::IngameActionRef, public std::enable_shared_from_this<BaseIngameAction> {
public:
    // Runs with values that may be absent (an absent value is written as empty in the action text).
    korv::Task<void> RunWith(const ActionValues& values);
    // Waits for the popup queue to be free, then Execute with the values.
    korv::Task<void> ExecuteBase(const std::vector<std::string>& paramValues) override;
    // Sends the status module's event request: action "IngameActionRun", detail the asset's name,
    // transactionId the action text. A failure to send is logged.
    void SendEvent(const std::string& name, const std::string& url) override;
    // The action's own work.
    virtual korv::Task<void> Execute(const ActionValues& values) = 0;
    // The popup routine of the actions that queue themselves; the others show nothing.
    virtual korv::Task<void> ShowScreen() { return korv::Task<void>::Completed(); }
    // The popup priority of the actions that queue themselves; none for the others.
    virtual std::optional<std::int32_t> screenPriority() const { return std::nullopt; }

    // The installed seams (shared by every action).
    static IngameActionSeams& Seams();

    BOOST_DESCRIBE_CLASS(BaseIngameAction, (configs::IngameActionRef), (), (), ())

protected:
    // Queues this action with the popup queue at its priority.
    korv::Task<void> QueueSelf();

private:
    // The values of the run in progress, with absent ones kept (the base's text form loses them).
    std::optional<ActionValues> pendingValues_;
};

// The client system that maps action assets by route, parses action texts and runs them.
// Created anew on every initialisation. Main thread only.
class IngameActions : public System<IngameActions> {
public:
    // The folder of the resources catalogue that holds the action assets.
    static constexpr std::string_view Prefix = "Actions/";

    // Base set-up, then loads every action asset of Prefix from the resources catalogue and adds
    // them (AddActions) when the load completes; a failed load is logged.
    void Init() override;
    // Adds each action under its route; a route already present keeps its first action and logs
    // "[IngameActions] Duplicate action with route '<route>'". Null entries are skipped.
    void AddActions(const std::vector<std::shared_ptr<configs::IngameActionRef>>& actions);

    // A text starting with "http" is opened by the platform when it is an absolute http or https
    // address (else logged and dropped); any other text is parsed and its action run and awaited;
    // an unknown one logs "[IngameActions] Unknown action '<text>'".
    korv::Task<void> OpenIngameAction(const std::string& text);
    // Runs the action with ready values without waiting for it; the returned task ends with it.
    korv::Task<void> Run(const std::shared_ptr<configs::IngameActionRef>& action, const ActionValues& values);
    // True when the text names a known route; then `action` is that action and `values` holds one
    // entry per parameter name (absent when not given; URL-unescaped). Names the action does not
    // declare are ignored.
    bool ParseAction(std::string_view text, std::shared_ptr<configs::IngameActionRef>& action, ActionValues& values) const;

    const std::map<std::string, std::shared_ptr<configs::IngameActionRef>>& actionsByRoute() const noexcept {
        return actionsByRoute_;
    }

private:
    std::map<std::string, std::shared_ptr<configs::IngameActionRef>> actionsByRoute_;
};

// The pieces of the text between separators, empty ones kept: n separators give n + 1 pieces.
std::vector<std::string_view> SplitPieces(std::string_view text, char separator);
// Decodes %XX escapes (an invalid escape stays as written; "+" stays "+").
std::string UrlUnescape(std::string_view text);
// The text is an absolute http or https address with a host.
bool IsAbsoluteHttpAddress(std::string_view text);

}  // namespace tamrows::client
