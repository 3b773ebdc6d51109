#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/world_objects/features/optional_interactive_object.h"
#include "shared/configs/catalog/progression/return_bonuses.h"

namespace tamrows::client {

// The partner promotion of the return bonuses: visible while its campaign is, activated once the
// campaign's requirement holds, and it plays each new step's intro cutscene before the campaign
// proceeds. Main thread.
class PartnerPromoEntityBehaviour : public OptionalInteractiveObject {
public:
    // The campaign's stage and step last seen; none at first.
    const configs::BaseReturnBonusData::ReturnBonusStage* lastStage = nullptr;
    const configs::BaseReturnBonusData::StageStep* lastStep = nullptr;

    PartnerPromoEntityBehaviour() = default;
    PartnerPromoEntityBehaviour(const PartnerPromoEntityBehaviour& other) : OptionalInteractiveObject(other) {}

    // The player's active partner campaign, or none.
    std::shared_ptr<configs::YandexPromoReturnBonusData> config() const;
    bool IsVisible() const override;
    // A campaign exists and its own requirement holds.
    Requirement GetRequirement() const override;
    std::shared_ptr<Icon> GetOverheadIcon() const override;
    // Once the popup queue is free, with the requirement met and the campaign not visible yet: the
    // activation request, then the offer window when the current step asks for it.
    korv::Task<void> TryActivate() override;
    korv::Task<void> OpenWindow() override;
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;
    // The current step when the campaign's (stage, step) differs from the one last seen (then
    // remembered); none otherwise.
    const configs::BaseReturnBonusData::StageStep* UpdateState();
    // On every change of the module: a new step's cutscene and the campaign's next step.
    void UpdateStateAndPlay();
    korv::Task<void> PlayStepsAsyncs(configs::Cutscene cutscene);

    BOOST_DESCRIBE_CLASS(PartnerPromoEntityBehaviour, (OptionalInteractiveObject), (), (), ())

private:
    korv::Subscription stateSubscription_;
};

}  // namespace tamrows::client
