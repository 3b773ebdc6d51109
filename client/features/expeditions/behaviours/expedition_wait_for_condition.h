#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/kernel/delayed_task.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/framework/core/event.h"

namespace tamrows::configs {
class CharacterRelationsData;
class GameItem;
}  // namespace tamrows::configs

namespace tamrows::client {

class ChestEntityBehaviour;

// The quest guidance's scripted tutorials and builders that the condition nodes' hints start:
// function slots with neutral defaults until the guidance fills them (the shop, relations and
// gifts walk-throughs do nothing; no objects on the scene yield a stack). Reset puts the defaults
// back. Main thread.
struct ConditionHintBuilders {
    // The build shop opened at the entity config (forceClick: the player must tap it).
    std::function<DelayedTask(std::shared_ptr<configs::GameItem> entityTarget, bool forceClick)> openShopScreen =
        [](std::shared_ptr<configs::GameItem>, bool) { return DelayedTask(Done()); };
    // The relations screen, at the character when given.
    std::function<DelayedTask(std::shared_ptr<configs::CharacterRelationsData> character)> openRelationsScreen =
        [](std::shared_ptr<configs::CharacterRelationsData>) { return DelayedTask(Done()); };
    // The gifts screen at a pending map-object award.
    std::function<DelayedTask(std::shared_ptr<configs::GameItem> entityTarget)> openGiftsScreen =
        [](std::shared_ptr<configs::GameItem>) { return DelayedTask(Done()); };
    // The hint at the scene objects that yield the stack, else at the active multi-craft nodes
    // making it; none.
    std::function<std::shared_ptr<TutorialHint>(const configs::ItemStack& stack)> acquireObjectsOnScene =
        [](const configs::ItemStack&) { return std::shared_ptr<TutorialHint>(); };

    static DelayedTask Done();
    static ConditionHintBuilders& Current();
    static void Reset();
};

// The behaviour of a condition node: it watches the profile modules the node names and sends the
// node's completion as soon as the measured progress reaches the total; its hint is chosen by the
// kind of condition. The check runs once at construction and on every change of a watched module
// until it succeeds (the watching ends just before the completion is sent) or the behaviour stops.
// When the completion is refused (the server's view of the condition differs) and the behaviour
// still runs, it watches its modules again, so the next change checks anew. Main thread.
class ExpeditionWaitForCondition : public ExpeditionBehaviour {
public:
    explicit ExpeditionWaitForCondition(std::shared_ptr<configs::ENodeCondition> data);
    ~ExpeditionWaitForCondition() override;

    std::shared_ptr<configs::ExpeditionNode> node() const override { return data; }
    // The next expedition refresh starts one pending quest; the watching ends; the base Stop.
    void Stop() override;
    // Stores the record (a record moves NotOnServer to Normal); without one, a node that counts an
    // expedition item or must be started sends its start (once per behaviour). The check is not
    // run here.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The hint of the node's kind (see the table in the source); none for other kinds.
    std::shared_ptr<TutorialHint> GetTutorial() override;

    // When the progress of the current record reaches the total: stop watching, then send the
    // completion (p 0, no cash, no target, no extra) unless one is under way or the behaviour
    // stopped.
    void DoCheckCondition();
    // Stops watching the modules.
    void Cleanup();
    // No hints: `def`'s hint when given, else none; one: it; several: a hint that picks among them.
    static std::shared_ptr<TutorialHint> MultiNodeTutorial(std::vector<std::shared_ptr<TutorialHint>> hints,
                                                           const std::function<std::shared_ptr<TutorialHint>()>& def);

    // Whether the module changes run the check now.
    bool watching() const { return watching_; }

    const std::shared_ptr<configs::ENodeCondition> data;

private:
    // What the module callbacks and the completion's answer reach; cleared when the behaviour goes,
    // so a callback already taken by a running notification finds nothing.
    struct Anchor {
        ExpeditionWaitForCondition* self;
    };
    // Subscribes the check to every module the node names (unknown ones are logged and skipped).
    // The modules' at-once call of a new listener is not a change: it runs no check.
    void Watch();
    // After a refused completion of a behaviour still running: watch again.
    void WatchAgainOnRefusal(const std::shared_ptr<modules::Expedition::CompleteNode>& request);

    std::shared_ptr<Anchor> anchor_;
    std::vector<korv::Subscription> subscriptions_;
    bool watching_ = false;
    bool subscribing_ = false;
    // The node counts an expedition item (one that is not empty).
    bool countsItem_ = false;
};

// Fills the world objects' slot of the expedition items a cleared obstacle drops for the live
// obstacle nodes that count it. Start-up.
void InstallConditionNodeServices();
// The expedition items an opened chest gives: one of each live find-in-chests node listing it.
std::vector<configs::ItemStack> FindInChestsDrops(const ChestEntityBehaviour& chest);

// The behaviour of a group-sum node: a condition over the summed progress of its exercises.
class ExpeditionGroupSum : public ExpeditionWaitForCondition {
public:
    explicit ExpeditionGroupSum(std::shared_ptr<configs::ENodeGroupSum> sum);

    const std::shared_ptr<configs::ENodeGroupSum> data;
};

}  // namespace tamrows::client
