#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/features/expeditions/behaviours/collection_behaviour.h"
#include "client/kernel/timer.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class CollectionItem;
}

namespace tamrows::client {

// The node behaviour of a collection: the player opens a set of chests on the node's target scene
// before its end time. It starts the node, counts the opened chests of the loaded scene, keeps a
// timer to the end time while the target scene is loaded, tells the HUD's collection button of
// changes, opens the collection screen once everything is collected and completes the node when
// the player claims the reward (p 1) or the time is over (p 0: the node closes without reward).
// Made by the factory through make_shared (its screen holds it). Main thread.
class ExpeditionCollectionBehaviour final : public ExpeditionBehaviour, public ICollectionBehaviour {
public:
    // The reward screen's header.
    static inline korv::localization::Lkey<> CollectionCompleted = "Коллекция собрана!";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Registers with the HUD's collections and listens to the Scenes module.
    explicit ExpeditionCollectionBehaviour(std::shared_ptr<configs::ENodeCollection> node);
    // Leaves the HUD's collections when Stop did not.
    ~ExpeditionCollectionBehaviour() override;

    std::shared_ptr<configs::ExpeditionNode> node() const override { return collectionNode; }
    // The base; then out of the HUD's collections and deaf to the Scenes module.
    void Stop() override;
    // Stores the record; without one sends the start; else the timer, and the screen when
    // everything is collected.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    void CompleteButtonClick() override;
    // Binds the chests of the node found on the scene (in the order of `chests`) and, while the
    // node is in progress, updates the timer.
    void SceneChanged(GameScene& scene) override;

    // Opens the collection screen (nothing once stopped).
    void OnClick() override;
    // Every chest of the node was found on the loaded scene and none is to be shown any more
    // (opened); false with no chest found.
    bool CanComplete() const override;
    korv::Timestamp finishTime() const override;
    std::shared_ptr<Icon> icon() const override { return collectionNode->icon(); }
    korv::Event<bool>& changed() override { return changed_; }
    configs::ExpeditionData* expedition() const override { return collectionNode->owner(); }

    // Sends the completion (p 1 when CanComplete, else 0) unless refused, awaits it and shows the
    // reward screen of what it awarded, when anything. A failed request fails the task (no screen).
    korv::Task<void> Complete();
    // The amount of the item held by the node's chests found on the loaded scene and opened.
    std::int32_t CollectedCount(const configs::CollectionItem& item) const;
    // The same over every item.
    std::int32_t TotalCollected() const;
    // A change of the Scenes module: a changed count of opened chests raises changed(true); the
    // screen opens when everything is collected.
    void OnSceneChange();
    // While the target scene is loaded: completes at once after the end time, else arms the timer;
    // on other scenes the timer is off. Raises changed(false). Nothing without a record.
    void UpdateTimer();
    // The end time came: Complete.
    void OnTimerFinished();

    const std::shared_ptr<configs::ENodeCollection> collectionNode;
    // The node's chests found on the loaded scene, in the order of `chests`.
    std::vector<engine::core::ObjectRef<EntityController>> allChests;
    Timer timer{Action::Of<&ExpeditionCollectionBehaviour::OnTimerFinished>(this)};
    engine::core::ObjectRef<GameScene> scene;
    std::int32_t chestOpened = 0;

private:
    // The owner's pointer to this behaviour; none while nothing owns it (inside the constructor).
    std::shared_ptr<ExpeditionCollectionBehaviour> Shared() { return std::static_pointer_cast<ExpeditionCollectionBehaviour>(weak_from_this().lock()); }
    // The wrapper's chest exists and is opened (its spawn handler says it is no longer shown).
    static bool Opened(const EntityController* chest);
    // The amount over the wrappers that `counts` accepts whose chest is found and opened.
    template <class Pred>
    std::int32_t Collected(Pred counts) const;
    // Opens the screen unless stopped or already showing this collection.
    void ShowScreen();

    korv::Event<bool> changed_;
    // After changed_: the HUD may listen to it as soon as the collection registers.
    CollectionRegistration registration_{*this};
    korv::Subscription scenesChanged_;
    // For each entry of allChests, the index of its wrapper in `chests`.
    std::vector<std::size_t> chestWrappers_;
};

}  // namespace tamrows::client
