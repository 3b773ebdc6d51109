#pragma once

#include <memory>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client {

class MerchantHudIcon;

// The node behaviour of a travelling merchant: it starts the node and puts the merchant's icon
// among the HUD's special icons for as long as it lives (the icon opens the merchant screen, which
// sends the trades, the final prize and the interaction that starts the recipe timers). Made by
// the factory through make_shared. Main thread.
class ExpeditionMerchant final : public ExpeditionClientLogic, public ISpecialIconProvider {
public:
    // Registers with the HUD's special-icon providers.
    explicit ExpeditionMerchant(std::shared_ptr<configs::ExpeditionNode> node);
    // Leaves the providers when Stop did not (the icon holds the behaviour, so it is gone by then).
    ~ExpeditionMerchant() override;

    // The base; then out of the providers, and the icon destroyed when it still exists.
    void Stop() override;
    // The base update; without a record, the node's start (sent once).
    void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) override;
    // The merchant's icon under `offers`: the one kept in `hudIcon` moved there, else a copy of
    // the global content's merchant icon template; it shows this behaviour. Null when no template
    // is at hand.
    CustomizableMainScreenIcon* SpawnSpecialIcon(engine::core::SceneObject& offers) override;

    // The node when it is a merchant, else none.
    std::shared_ptr<configs::ENodeMerchant> merchantNode;
    // The icon spawned last.
    engine::core::ObjectRef<MerchantHudIcon> hudIcon;

private:
    // The registration of this behaviour with the providers: it does not own the behaviour, which
    // removes it before it goes.
    std::shared_ptr<ISpecialIconProvider> registration_;
    void Unregister();
};

}  // namespace tamrows::client
