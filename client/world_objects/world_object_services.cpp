/*
 * Holds the one shared set of service slots and connects some slots to the obstacle queue, the
 * floating widgets and the new-player progression. The install functions only store callbacks;
 * their work happens when a slot is called.
 */
#include "client/world_objects/world_object_services.h"

#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/world_services.h"
#include "client/world_objects/clearing/obstacle_queue_system.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/profile/requirement.h"

namespace tamrows::client {

namespace {
WorldObjectServices& Installed() {
    static WorldObjectServices services;
    return services;
}
}  // namespace

WorldObjectServices& WorldObjectServices::Current() { return Installed(); }

// Assigns defaults into the same object, so references from Current stay valid, but every
// installed slot is lost and must be installed again.
void WorldObjectServices::Reset() { Installed() = WorldObjectServices(); }

void InstallWorldObjectWorldServices(WorldServices& services) {
    // The queue is emptied, and its excavators forgotten, before a new scene's excavators register.
    services.clearObstacleQueue = [] {
        // The queue is looked up at each call, so the slot can be installed before a queue exists.
        if (ObstacleQueueSystem* queue = ObstacleQueueSystem::Instance()) queue->ClearEverything();
    };
    // The text is resolved when the slot is called and passed on as fixed text; the string
    // argument is ignored.
    services.floatingText = [](EntityController& entity, const korv::localization::LString& text, bool typing,
                               const std::string&, bool autoClose) {
        (void)FloatingText::SpawnFloatingText(entity, korv::localization::LString::FromText(text.Text()), typing, 0, autoClose);
    };
    services.floatingIcon = [](EntityController& entity, const std::shared_ptr<engine::render::Sprite>& icon, const std::string&) {
        (void)FloatingIcon::SpawnFloatingIcon(entity, icon.get(), 0);
    };
}

void InstallWorldObjectServices(WorldObjectServices& services) {
    // The requirement is evaluated on each call, so the answer follows the player's progress.
    services.nearbyObstacleStepAllows = [] {
        return Requirement::NpeRequirement(configs::NewPlayerExperienceProgression::GameFeelNearbyObstacles).met();
    };
}

}  // namespace tamrows::client
