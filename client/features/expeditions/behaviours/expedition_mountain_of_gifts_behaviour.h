#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class MountainOfGiftsExpeditionEntityBehaviour;

// The node behaviour of a mountain of gifts: it binds the mountain's map object to the node's
// object on each scene, redraws that object whenever the node's record changes and sends the
// node's one request, which buys the current step on the way up and collects it on the way down
// (the node's rule decides). The texts are the ones the expedition's closing flow shows over the
// mountain's rewards. Main thread.
class ExpeditionMountainOfGiftsBehaviour : public ExpeditionBehaviour {
public:
    static inline korv::localization::Lkey<> Name = "Гора подарков";
    static inline korv::localization::Lkey<> CompletedDescription = "Ивент закончился, вот твои подарки";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass() {
        using korv::localization::StaticKeyField;
        korv::localization::StaticKeyClass type;
        type.name = "ExpeditionMountainOfGiftsBehaviour";
        type.fields = {StaticKeyField::Key("Name", Name), StaticKeyField::Key("CompletedDescription", CompletedDescription)};
        return type;
    }

    explicit ExpeditionMountainOfGiftsBehaviour(std::shared_ptr<configs::ENodeMountainOfGifts> node)
        : mountainOfGifts(std::move(node)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return mountainOfGifts; }
    // The base update, then every attached object redraws.
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The base, then the map object on the node's object.
    void SceneChanged(GameScene& scene) override;
    // Adds the mountain's map object bound to this behaviour.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override;

    // A record exists.
    bool started() const { return progress() != nullptr; }
    // Sends the node's completion (p 0, no cash, `target`'s entity); once answered the awarded
    // stacks fly from `target` (drop animation) and its entity redraws animated. A refused request
    // ends the task at once; a failed one fails it; neither spawns anything. A target destroyed
    // meanwhile is left alone.
    korv::Task<void> CollectReward(MountainOfGiftsExpeditionEntityBehaviour* target);

    const std::shared_ptr<configs::ENodeMountainOfGifts> mountainOfGifts;
};

}  // namespace tamrows::client
