#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/startup/ingame_actions.h"

namespace tamrows::client {

// The base of the actions that queue themselves with the automatic-popup queue: Execute queues
// and completes at once; the queue later calls ShowScreen.
class QueuedIngameAction : public BaseIngameAction {
public:
    korv::Task<void> Execute(const ActionValues& values) override;
    // Keeps what the screen needs of the values; nothing in the base.
    virtual void Keep(const ActionValues& values) { (void)values; }
    BOOST_DESCRIBE_CLASS(QueuedIngameAction, (BaseIngameAction), (), (), ())
};

// "battlepass": queues a popup that shows nothing.
class IngameActionBattlePassScreen final : public QueuedIngameAction {
public:
    std::string Route() const override { return "battlepass"; }
    std::optional<std::int32_t> screenPriority() const override { return 50; }
    BOOST_DESCRIBE_CLASS(IngameActionBattlePassScreen, (QueuedIngameAction), (), (), ())
};

// "cart": when shown, the cart event screen for the running cart event until it closes.
class IngameActionCartEventScreen final : public QueuedIngameAction {
public:
    std::string Route() const override { return "cart"; }
    std::optional<std::int32_t> screenPriority() const override { return 50; }
    korv::Task<void> ShowScreen() override;
    BOOST_DESCRIBE_CLASS(IngameActionCartEventScreen, (QueuedIngameAction), (), (), ())
};

// "expedition" with "exp" and "quest": when shown, the expedition event screen of the event named
// expName; an unknown event logs a warning naming both values.
class IngameActionExpeditionScreen final : public QueuedIngameAction {
public:
    std::string Route() const override { return "expedition"; }
    std::vector<std::string> ParameterNames() const override { return {"exp", "quest"}; }
    std::optional<std::int32_t> screenPriority() const override { return 50; }
    void Keep(const ActionValues& values) override;
    korv::Task<void> ShowScreen() override;

    std::optional<std::string> expName;
    std::optional<std::string> questName;
    BOOST_DESCRIBE_CLASS(IngameActionExpeditionScreen, (QueuedIngameAction), (), (), ())
};

// "tutorial": when shown, starts the tutorial of its scenario and completes with the run.
class IngameActionRunTutorial final : public QueuedIngameAction {
public:
    std::string Route() const override { return "tutorial"; }
    std::optional<std::int32_t> screenPriority() const override { return 20; }
    korv::Task<void> ShowScreen() override;

    std::shared_ptr<configs::TutorialScenarioRef> scenario;
    BOOST_DESCRIBE_CLASS(IngameActionRunTutorial, (QueuedIngameAction), (scenario), (), ())
};

// "gotoeventlocation" with "event": moves the player to the named expedition event's scene.
class IngameActionGotoEventLocation final : public BaseIngameAction {
public:
    std::string Route() const override { return "gotoeventlocation"; }
    std::vector<std::string> ParameterNames() const override { return {"event"}; }
    korv::Task<void> Execute(const ActionValues& values) override;
    BOOST_DESCRIBE_CLASS(IngameActionGotoEventLocation, (BaseIngameAction), (), (), ())
};

// "xsollaweb": opens the web shop.
class IngameActionGotoXsolla final : public BaseIngameAction {
public:
    std::string Route() const override { return "xsollaweb"; }
    korv::Task<void> Execute(const ActionValues& values) override;
    BOOST_DESCRIBE_CLASS(IngameActionGotoXsolla, (BaseIngameAction), (), (), ())
};

// "pointattimergift" with "node": points the tutorial arrow at a timer gift.
class IngameActionPointAtTimerGift final : public BaseIngameAction {
public:
    std::string Route() const override { return "pointattimergift"; }
    std::vector<std::string> ParameterNames() const override { return {"node"}; }
    korv::Task<void> Execute(const ActionValues& values) override;
    BOOST_DESCRIBE_CLASS(IngameActionPointAtTimerGift, (BaseIngameAction), (), (), ())
};

// "update": opens the new-version screen.
class IngameActionShowUpdate final : public BaseIngameAction {
public:
    std::string Route() const override { return "update"; }
    korv::Task<void> Execute(const ActionValues& values) override;
    BOOST_DESCRIBE_CLASS(IngameActionShowUpdate, (BaseIngameAction), (), (), ())
};

}  // namespace tamrows::client
