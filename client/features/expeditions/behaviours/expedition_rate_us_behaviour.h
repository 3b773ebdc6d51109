#pragma once

#include <cstdint>
#include <memory>

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client {

// The behaviour of a rate-us node: as soon as the node is live it queues the rate-the-app prompt
// as an automatic popup; showing the prompt sends the node's completion (not awaited: the node
// awards nothing, and the screen opens whatever the answer) and the popup lasts until the screen
// closes. Main thread.
class ExpeditionRateUsBehaviour final : public ExpeditionBehaviour, public IShowLaterScreen {
public:
    explicit ExpeditionRateUsBehaviour(std::shared_ptr<configs::ENodeRateUs> node) : rateUsNode(std::move(node)) {}
    // The factory's maker: the behaviour, its prompt queued (the queue holds it by a shared
    // pointer, so the prompt is queued once the behaviour is made).
    static std::shared_ptr<ExpeditionBehaviour> Create(const std::shared_ptr<configs::ExpeditionNode>& node);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return rateUsNode; }
    // Offers the prompt to the popup queue (main screen only).
    void ShowRateUsScreen();
    // The completion sent, then the rate-the-app screen until it closes; nothing once the
    // behaviour has stopped.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }

    const std::shared_ptr<configs::ENodeRateUs> rateUsNode;
};

}  // namespace tamrows::client
