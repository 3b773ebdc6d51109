/*
 * Opens the upgrade screen on a tap and answers it through an Interface built over the node
 * behaviour and this object.
 */
#include "client/features/expeditions/map_objects/upgrade_building_behaviour.h"

namespace tamrows::client::expeditions {

std::shared_ptr<configs::ENodeUpgradeBuilding> UpgradeBuildingBehaviour::Interface::upgradeNode() const {
    return node_ != nullptr ? node_->upgradeBuilding : nullptr;
}

korv::Task<void> UpgradeBuildingBehaviour::Interface::DoComplete() {
    // Without a node behaviour the task is already completed, so a caller awaiting it is not left
    // waiting.
    if (node_ == nullptr) return korv::Task<void>::Completed();
    return node_->DoComplete();
}

std::shared_ptr<client::UpgradeBuildingBehaviour> UpgradeBuildingBehaviour::upgradeInterface() {
    return std::make_shared<Interface>(Base::expedition, *this);
}

void UpgradeBuildingBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (Base::expedition != nullptr) (void)UpgradeBuildingScreen::Show(upgradeInterface());
}

}  // namespace tamrows::client::expeditions
