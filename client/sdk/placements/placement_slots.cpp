#include "client/sdk/placements/placement_slots.h"

#include <memory>
#include <utility>

#include "client/screens/home/common/home_services.h"
#include "client/sdk/placements/ads_placement_system.h"
#include "client/sdk/placements/screens/meatball_screen.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client {

void InstallPlacementSlots() {
    WorldObjectServices& world = WorldObjectServices::Current();
    // The handle keeps the subscription to the current system's event; a later initialisation's
    // system has an event of its own, to which the widgets subscribe when next shown.
    world.onPlacementsUpdated = [](std::function<void()> listener) -> std::shared_ptr<void> {
        AdsPlacementSystem* system = AdsPlacementSystem::Instance();
        if (system == nullptr) return nullptr;
        return std::make_shared<korv::Subscription>(system->placementsUpdated.Subscribe(std::move(listener)));
    };
    world.changeHomeChest = [](const std::shared_ptr<configs::AdvertisementData>& data, EntityBehaviour& current) {
        if (AdsPlacementSystem* system = AdsPlacementSystem::Instance()) {
            system->ChangeHomeChest(data, dynamic_cast<HomeAdsChestEntityBehaviour*>(&current));
        }
    };
    world.showMeatballScreen = [](CatBedEntityBehaviour& bed) { (void)MeatballScreen::Show(bed); };
    HomeServices::Current().roulettePlacementActive = [] {
        const AdsPlacementSystem* system = AdsPlacementSystem::Instance();
        return system != nullptr && system->IsRouletteActive();
    };
}

}  // namespace tamrows::client
