/*
 * Ties the merchant's HUD icon to the life of the behaviour: construction registers it as a
 * special-icon provider, SpawnSpecialIcon supplies the icon on request, and Stop or, failing that,
 * the destructor takes the registration back.
 */
#include "client/features/expeditions/behaviours/expedition_merchant.h"

#include <utility>

#include "client/features/expeditions/map/merchant_hud_icon.h"
#include "client/screens/home/common/temporary_event_system.h"

namespace tamrows::client {

ExpeditionMerchant::ExpeditionMerchant(std::shared_ptr<configs::ExpeditionNode> node)
    : ExpeditionClientLogic(node), merchantNode(std::dynamic_pointer_cast<configs::ENodeMerchant>(node)) {
    // The constructor cannot share itself yet: the registry holds a pointer without ownership.
    registration_ = std::shared_ptr<ISpecialIconProvider>(std::shared_ptr<ISpecialIconProvider>(), this);
    TemporaryEventSystem::Current().AddSpecialIconProvider(registration_);
}

ExpeditionMerchant::~ExpeditionMerchant() { Unregister(); }

void ExpeditionMerchant::Unregister() {
    // The pointer is the only sign of being registered: the reset below makes a second call, such
    // as the destructor's after Stop, do nothing.
    if (registration_ == nullptr) return;
    TemporaryEventSystem::Current().RemoveSpecialIconProvider(registration_);
    registration_.reset();
}

void ExpeditionMerchant::Stop() {
    ExpeditionClientLogic::Stop();
    Unregister();
    if (MerchantHudIcon* icon = hudIcon.Get()) engine::core::Destroy(&icon->Owner());
}

void ExpeditionMerchant::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Read before the move, which leaves nodeProgress empty.
    const bool hasRecord = nodeProgress != nullptr;
    ExpeditionClientLogic::UpdateProgress(std::move(nodeProgress));
    if (!hasRecord) (void)Start();
}

CustomizableMainScreenIcon* ExpeditionMerchant::SpawnSpecialIcon(engine::core::SceneObject& offers) {
    return CustomizableMainScreenIcon::SpawnSpecialIcon(offers, hudIcon, SharedAs<ExpeditionMerchant>());
}

}  // namespace tamrows::client
