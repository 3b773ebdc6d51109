#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/widgets/speedup_provider.h"
#include "client/world/entity/entity_part.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class RecipeData;
}
namespace tamrows::modules {
class FarmBuilding;
}

namespace tamrows::client {

// A farm field: one crop of the FarmRecipes module at a time, shown as its growth view. A tap on
// an empty field opens the sowing tool, on a ready one the harvesting tool, on a growing one the
// speed-up tooltip (offering the next field afterwards); a field without a record ignores taps.
// Its speed-up collects with the paid cash under a screen lock. Main thread.
class FarmEntityBehaviour : public RecipeEntityBehaviour,
                            public IEntityTapHandler,
                            public ISpeedupProvider,
                            public IFarmTimerState {
public:
    FarmEntityBehaviour() = default;
    FarmEntityBehaviour(const FarmEntityBehaviour& other) : RecipeEntityBehaviour(other) {}

    // The field's record, or null.
    modules::FarmBuilding* host() const;
    // The sown recipe, or null.
    std::shared_ptr<configs::RecipeData> activeRecipe() const;
    bool isEmpty() const override;
    bool isReady() const override;
    bool HasRecipe(const configs::GameItemComponent& recipe) const override;
    EntityPart* cropView() const { return cropView_.get(); }
    std::shared_ptr<configs::EntityData> entityData() const override { return data; }

    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return PlayerEntityBehaviour::tapPriority(); }
    // Shows the crop in cropView (scheduling the next growth stage); always the default state.
    std::optional<std::string> GetBaseViewState() const override;

    EntityBehaviour& entity() override { return *this; }
    korv::Duration duration() const override;
    korv::Timestamp endTime() const override;
    void Speedup(std::int32_t cash) override;
    // FarmRecipes.Collect with the cash for this field under a screen lock, then the reward icons
    // and the cut sound. A failure releases the lock and propagates.
    korv::Task<void> SpeedupFlow(std::int32_t cash);
    configs::SpeedupType type() const override { return configs::SpeedupType::Farm; }
    korv::localization::LStringPtr speedupHeader() const override;
    korv::localization::LStringPtr speedupSubtext() const override { return nullptr; }
    const configs::ISpeedupable& speedupData() const override;
    const ISourceTag* source() const override;

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(FarmEntityBehaviour, (RecipeEntityBehaviour), (), (), ())

protected:
    korv::Subscription SubscribeToModule(std::function<void()> changed) override;

private:
    std::unique_ptr<EntityPart> cropView_;
};

}  // namespace tamrows::client
