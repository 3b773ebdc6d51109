#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/kernel/timer.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "shared/configs/live/offers/ads_config.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world_objects/home/entity_attractor.h"
#include "engine/core/object_ref.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/event.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::configs {
class AdvertisementData;
}
namespace tamrows::modules {
class AdvertisementProgress;
}

namespace tamrows::client {

class EntityController;

// The cat bed: a daily rewarded-advertisement placement with a cat that the character attractors
// lead to it. It stands while the placement has a progress record, shows its icon while an ad is
// ready and the next showing has come, and a tap opens the advertisement screen until today's
// showings are used up (then it floats NoMoreAdsToday). Each refresh ends the cat's action so it
// chooses anew. Main thread.
class CatBedEntityBehaviour final : public EntityBehaviour,
                                    public IEntityTapHandler,
                                    public IEntityOverheadUi,
                                    public IEntitySpawnHandler,
                                    public IEntityAttractor {
public:
    static inline korv::localization::Lkey<> NoMoreAdsToday = "Котлетка наинрался, приходите завтра!";

    // Authored: the placement (template), the icon, and the cat's controller (scene object).
    ConfigRef<configs::AdvertisementData> placement;
    std::shared_ptr<engine::render::Sprite> icon;
    engine::core::ObjectRef<EntityController> catController;

    CatBedEntityBehaviour() = default;
    CatBedEntityBehaviour(const CatBedEntityBehaviour& other)
        : EntityBehaviour(other), placement(other.placement), icon(other.icon), catController(other.catController) {}

    // The placement's record in the Advertisement module, or null.
    std::shared_ptr<modules::AdvertisementProgress> progress() const;

    // An animated state update; the cat's current action ends so that it chooses anew.
    void Refresh();
    // After a watched video (the advertisement screen calls it): an animated state update, the
    // timer armed at the next showing, Refresh.
    void OnAdsWatched();
    Timer* timer() const { return timer_.get(); }

    // The record exists and today's showings are below the placement's count per day.
    bool CanAttract() const override;
    // The bed itself never raises it.
    korv::Subscription Changed(std::function<void(bool)> handler) override { return changed_.Subscribe(std::move(handler)); }
    bool shouldSpawn() const override { return progress() != nullptr; }
    bool unspawnedStatePossible() const override { return false; }
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The base tap; then the advertisement screen while today's showings remain (also before the
    // next showing has come), else NoMoreAdsToday.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    void OnAttach(GameScene& scene) override;
    void OnSpawn() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(CatBedEntityBehaviour, (EntityBehaviour), (placement, icon, catController), (), ())

private:
    void ScheduleNextShow();

    std::unique_ptr<Timer> timer_;
    korv::Event<bool> changed_;
    std::shared_ptr<void> placementsListener_;
    std::shared_ptr<void> adsListener_;
};

}  // namespace tamrows::client
