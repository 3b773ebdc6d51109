#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/local_storage.h"
#include "client/kernel/timer.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {
class RelationsData;
}
namespace tamrows::modules {
class Relations;
}

namespace tamrows::client {

// Whether the gazebo may show its icon for an earned level-up the player cannot pay yet.
struct ShowIconInfo {
    bool showIcon = true;
};
BOOST_DESCRIBE_STRUCT(ShowIconInfo, (), (showIcon))

// The gazebo of the characters' relations: the party icon while a party can start, else the
// level-up icon while some earned level-up is affordable, else (unless the relations screen hid
// it until the next daily-bonus time) the not-enough icon while one is earned; nothing while the
// relations feature is locked. It follows the Relations module, and the inventory exactly while
// some level-up is earned; a tap opens the relations screen. Main thread.
class GazeboEntityBehaviour final : public EntityBehaviour, public IEntityTapHandler, public IEntityOverheadUi {
public:
    // Stored as "GazeboEntityBehaviour.ShowIconEvent": the relations screen sets it false when it
    // opens while no party can start, ShowIcon sets it true again, the main screen reads it.
    struct ShowIconEvent : LocalStorageData<ShowIconEvent, ShowIconInfo> {
        static constexpr std::string_view owner = "GazeboEntityBehaviour";
        static constexpr std::string_view name = "ShowIconEvent";
    };
    // A level-up's price; none when the character has no entry for the level (counts as held).
    using LevelUpPrice = std::optional<std::vector<configs::ItemStack>>;

    std::shared_ptr<engine::render::Sprite> levelUpAvailible;
    std::shared_ptr<engine::render::Sprite> levelUpAvailibleButNotEnough;
    std::shared_ptr<engine::render::Sprite> partyAvailible;

    GazeboEntityBehaviour() = default;
    GazeboEntityBehaviour(const GazeboEntityBehaviour& other)
        : EntityBehaviour(other),
          levelUpAvailible(other.levelUpAvailible),
          levelUpAvailibleButNotEnough(other.levelUpAvailibleButNotEnough),
          partyAvailible(other.partyAvailible) {}

    const std::vector<LevelUpPrice>& potentiallyAvailibleLevelUps() const { return levelUps_; }
    bool hasLevelUpIcon() const { return hasLevelUpIcon_; }
    bool needUpdateIconFlag() const { return needUpdateIconFlag_; }
    // Whether the inventory is followed now.
    bool followsInventory() const { return static_cast<bool>(inventorySubscription_); }
    Timer* timer() const { return timer_.get(); }

    // The prices of the level-ups the relations earn (a relation of level 1 or more whose points
    // reach its level's points), in the characters' order; none for a character without an entry
    // for the level. The main screen's upgrade marks walk the same list.
    static std::vector<LevelUpPrice> EarnedLevelUps(const modules::Relations& relations, const configs::RelationsData& data);
    // The prices of the level-ups earned (EarnedLevelUps), the inventory followed while spawned
    // with some earned, then an animated state update.
    void ComputePotentiallyAvalibleLevelUps();
    // Some level-up earned and whether one is affordable; a change updates the entity.
    void CheckInventoryForEnoughResourcesForLevelUp();
    // Lets the not-enough icon show again; an animated state update.
    void ShowIcon();

    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // The base tap; with the relations feature open, the relations screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    void OnSpawn() override;
    void OnDespawn() override;

    BOOST_DESCRIBE_CLASS(GazeboEntityBehaviour, (EntityBehaviour), (levelUpAvailible, levelUpAvailibleButNotEnough, partyAvailible), (), ())

private:
    bool AnyAffordable() const;
    void FollowInventory(bool follow);

    std::vector<LevelUpPrice> levelUps_;
    bool hasLevelUpIcon_ = false;
    bool needUpdateIconFlag_ = false;
    std::unique_ptr<Timer> timer_;
    korv::Subscription relationsSubscription_;
    korv::Subscription inventorySubscription_;
};

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::ShowIconInfo)
