#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "engine/core/object_ref.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class AnimalEntityBehaviour;

// Over an animal whose charges are used: its caption and the price of a recharge for the number of
// active animals of its kind; the button recharges it. Without a price for that number the cost
// view is hidden. Main thread.
class RechargeAnimalTooltip : public EntityTooltip<AnimalEntityBehaviour> {
public:
    static inline korv::localization::Lkey<> NoCharges = "Заряды кончились";
    static inline korv::localization::Lkey<> Recharge = "Перезарядить";
    static korv::localization::StaticKeyClass KeyClass();

    // Kept by SetData.
    engine::core::ObjectRef<AnimalEntityBehaviour> animal;
    // Authored parts.
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<ItemStackView> rechargeCost;

    RechargeAnimalTooltip() = default;
    RechargeAnimalTooltip(const RechargeAnimalTooltip& other)
        : EntityTooltip<AnimalEntityBehaviour>(other), header(other.header), rechargeCost(other.rechargeCost) {}

    // Opens (or updates) the tooltip over the animal, moving the camera to show it.
    static GUIPromise<RechargeAnimalTooltip> Show(AnimalEntityBehaviour& owner);
    // Keeps the animal; the caption and the price (a Nothing stack, hiding the view, when the kind
    // has no price for its active count).
    void SetData(AnimalEntityBehaviour& owner) override;
    // The animal's recharge (started, not awaited), then the tooltip closes.
    void RechargeClick();

    BOOST_DESCRIBE_CLASS(RechargeAnimalTooltip, (), (header, rechargeCost), (), ())
};

}  // namespace tamrows::client
