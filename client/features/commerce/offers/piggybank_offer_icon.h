#pragma once

#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/offers/piggy_bank_offer.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class PiggybankActiveOffer;

// The piggy bank's HUD icon: the time left, a "full" label once the bank holds its maximum, the
// style's picture, and a tap that opens the bank's screen. The bank's fill increments, shown as
// display-only awards of the offer, fly to it. Its two forms differ in the label's word (the
// cash bank and the energy bank). The piggy client offer spawns it and redraws it after each of
// its refreshes. Main thread.
class PiggybankOfferBaseScreenIcon : public CustomizableMainScreenIcon,
                                     public IDataView<std::shared_ptr<PiggybankActiveOffer>> {
public:
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<LText> fullText;
    engine::core::ObjectRef<engine::core::SceneObject> fullTextGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;

    std::shared_ptr<PiggybankActiveOffer> offer;
    std::optional<configs::PiggyBankOffer::PiggyBankInstance> variant;

    // The label shown when the bank is full.
    virtual const korv::localization::Lkey<>& GetFullText() const = 0;

    // The bank's instance, the time left, the full label and the style's picture.
    void SetData(std::shared_ptr<PiggybankActiveOffer> data) override;
    // Draws the bound offer again.
    void Refresh() override;
    // Opens the bank's screen for the offer.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // The offer's own display-only awards (false before SetData).
    bool IsFlyTargetFor(const configs::ItemStack& stack) const override;

    BOOST_DESCRIBE_CLASS(PiggybankOfferBaseScreenIcon, (CustomizableMainScreenIcon),
                         (timer, fullText, fullTextGroup, icon), (), ())
};

// The cash bank's icon: "Полный" when full.
class PiggyBankCashIcon final : public PiggybankOfferBaseScreenIcon {
public:
    static inline korv::localization::Lkey<> Full = "Полный";
    static korv::localization::StaticKeyClass KeyClass();
    const korv::localization::Lkey<>& GetFullText() const override { return Full; }

    BOOST_DESCRIBE_CLASS(PiggyBankCashIcon, (PiggybankOfferBaseScreenIcon), (), (), ())
};

// The energy bank's icon: "Полная" when full.
class PiggyBankEnergyIcon final : public PiggybankOfferBaseScreenIcon {
public:
    static inline korv::localization::Lkey<> Full = "Полная";
    static korv::localization::StaticKeyClass KeyClass();
    const korv::localization::Lkey<>& GetFullText() const override { return Full; }

    BOOST_DESCRIBE_CLASS(PiggyBankEnergyIcon, (PiggybankOfferBaseScreenIcon), (), (), ())
};

}  // namespace tamrows::client
