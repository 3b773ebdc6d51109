#pragma once

#include <memory>

#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The node behaviour of a mountain of gifts. Here only its node and the texts the expedition's
// closing flow shows over the mountain's rewards; its map object and reward collection come with
// the gift nodes (the factory gives these nodes a dummy behaviour until then). Main thread.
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

    const std::shared_ptr<configs::ENodeMountainOfGifts> mountainOfGifts;
};

}  // namespace tamrows::client
