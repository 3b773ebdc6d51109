#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/widgets/blueprint_container.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/subscription.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/purchases.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// One package of a simple offer screen: its picture, main reward and extra rewards (the package's
// own, then what a live expedition offer node or a running event adds), the discount badge, the
// purchase button and its bonus points. A purchase through the button closes the owning screen.
// Main thread.
class SimpleOfferView final : public StyledOfferView {
public:
    engine::core::ObjectRef<PurchaseButton> buyButton;
    engine::core::ObjectRef<TamrowerBonusWidget> tamrowBonusWidget;
    engine::core::ObjectRef<engine::ui::SpriteImage> mainImage;
    engine::core::ObjectRef<ItemStackView> mainReward;
    engine::core::ObjectRef<engine::core::SceneObject> extraRewardsContainer;
    // Two or three extra stacks that all have large icons.
    ItemStackList extraRewards23;
    // Every other set of extra stacks.
    ItemStackList extraRewards;
    // color1, color2 and the discount badge's container (holding an OfferDiscountView) come from
    // StyledOfferView, which the screen's styles dress.

    SimpleOfferView() = default;
    SimpleOfferView(const SimpleOfferView& other);

    // Shows the package: the badge with its discount in `mode`, the button, the bonus widget and
    // the picture, the first reward as the main one and the others in the fitting list.
    void SetData(const configs::IOfferPurchaseData& purchase, configs::DiscountDisplayMode mode);
    // The package's rewards followed by the extra awards of every live expedition offer node that
    // started the player's record of `offer` and the extra rewards of every running event's offer
    // start-up naming `offer`.
    static std::vector<configs::ItemStack> ProcessSimpleOfferRewards(const std::vector<configs::ItemStack>& rewards,
                                                                     const configs::OfferBase* offer);
    // The list the extra stacks go to: extraRewards23 for two or three stacks that all have large
    // icons, else extraRewards.
    ItemStackList& ListFor(const std::vector<configs::ItemStack>& extra);

    // The offer screen the view belongs to (cached once found), or null.
    OfferScreen* owner();
    // Listens to the button's purchase (closing the owning screen).
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SimpleOfferView, (StyledOfferView),
                         (buyButton, tamrowBonusWidget, mainImage, mainReward, extraRewardsContainer, extraRewards23,
                          extraRewards),
                         (), ())

private:
    engine::core::ObjectRef<OfferScreen> owner_;
    std::optional<korv::Subscription> purchased_;
};

// The plain calendar offer screen: one package, or two side by side, in the style the player's
// record names. Opening reports "WindowsOpened" "Offer" with the offer. Main thread.
class SimpleOfferScreen final : public OfferScreen, public IDataView<OfferScreen::OfferPtr> {
public:
    engine::core::ObjectRef<SimpleOfferView> offerSingle;
    engine::core::ObjectRef<SimpleOfferView> offerDouble1;
    engine::core::ObjectRef<SimpleOfferView> offerDouble2;
    engine::core::ObjectRef<OfferScreenStyles> styles;

    // Opens the screen for the offer (null: none) through the generic offer screen opening.
    static GUIPromise<SimpleOfferScreen> Show(std::shared_ptr<configs::OfferBase> offer);

    // The base binding, the record's style, the opening event, the single or double layout, the
    // style's header text and the packages.
    void SetData(OfferPtr data) override;
    using IDataView<OfferPtr>::SetData;
    // The record's purchases.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override;

    BOOST_DESCRIBE_CLASS(SimpleOfferScreen, (OfferScreen), (offerSingle, offerDouble1, offerDouble2, styles), (), ())
};

// Registers the simple offer screen's factory rows: the unskinned half of the simple row and the
// last row, both the generic open.
void RegisterSimpleOfferScreenRows();
// The simple offer screens' component types (scene names "SimpleOfferScreen", "SimpleOfferView"),
// then their factory rows.
void RegisterSimpleOfferScreenTypes(engine::content::ContentTypes& types);
void RegisterSimpleOfferScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
