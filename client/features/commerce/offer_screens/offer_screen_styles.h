#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_animation_base.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/blueprint_container.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/world_fields.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/offers/offer_base.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The parts of an offer's purchase view that a style dresses: two tint images and the container
// of the discount badge. The simple offer screen's purchase views derive from it.
class StyledOfferView : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> color1;
    engine::core::ObjectRef<engine::ui::SpriteImage> color2;
    BlueprintContainer discount;

    BOOST_DESCRIBE_CLASS(StyledOfferView, (), (color1, color2, discount), (), ())
};

// Dresses a screen in one of several named styles: the character and background pictures, the
// animated properties of the style's frame of `styleAnimation`, the header template and, on every
// purchase view, the tints and the discount badge template. Main thread.
class OfferScreenStyles : public engine::core::Component {
public:
    class Style {
    public:
        std::string name;
        // May be unbound (the default background then).
        SpriteReference background;
        SpriteReference character;
        // Shown as the header, and as each view's discount badge.
        engine::core::ObjectRef<engine::core::SceneObject> headerBlueprint;
        engine::core::ObjectRef<engine::core::SceneObject> discountBlueprint;
        // The frame of styleAnimation that holds this style's animated properties.
        std::int32_t animationFrame = 0;

        BOOST_DESCRIBE_CLASS(Style, (), (name, background, character, headerBlueprint, discountBlueprint, animationFrame), (), ())
    };

    engine::core::ObjectRef<engine::ui::SpriteImage> character;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    std::vector<engine::core::ObjectRef<StyledOfferView>> allOfferViews;
    SimpleAnimationBase::ClipPtr styleAnimation;
    // The frames per second of styleAnimation's frame numbers.
    float styleAnimationFrameRate = 60;
    SpriteField defaultBackground;
    BlueprintContainer headerContainer;
    engine::core::ObjectRef<engine::ui::SpriteImage> frame;
    // Never empty in a layout.
    std::vector<Style> styles;
    // The tints of the purchase views.
    engine::math::Color offerColor1{1, 1, 1, 1};
    engine::math::Color offerColor2{1, 1, 1, 1};

    // The first style named `name` (ordinal); the first style when `name` is null or none
    // matches; null only when there are no styles.
    const Style* FindStyle(const std::string* name) const;
    const Style* FindStyle(const std::string& name) const { return FindStyle(&name); }
    // Applies FindStyle(name): character, the animation frame, the common parts and the background.
    void ApplyStyle(const std::string* name);
    void ApplyStyle(const std::string& name) { ApplyStyle(&name); }
    // The header template and every view's tints and discount badge template.
    void ApplyStyleCommon(const Style& style);
    // The first label inside the header's current instance (children included), or null.
    LText* HeaderText() const;

    BOOST_DESCRIBE_CLASS(OfferScreenStyles, (),
                         (character, background, allOfferViews, styleAnimation, styleAnimationFrameRate, defaultBackground,
                          headerContainer, frame, styles, offerColor1, offerColor2),
                         (), ())
};

// The discount badge of a package: a number and the mode's word ("SALE", "Value", "Profit").
// Main thread.
class OfferDiscountView : public engine::core::Component,
                          public IDataView<std::pair<configs::DiscountDisplayMode, std::int32_t>> {
public:
    engine::core::ObjectRef<LText> amount;
    engine::core::ObjectRef<LText> mode;

    // Mode None or amount 0 hides the badge; otherwise shows the amount in the mode's form.
    void SetDataRaw(configs::DiscountDisplayMode displayMode, std::int32_t displayAmount);
    // From a discount in percent: Discount and None unchanged, Value the value, Profit the value
    // less 100. A discount of 100 or more hides the badge (it has no value).
    void SetDataComputed(configs::DiscountDisplayMode displayMode, std::int32_t discount);
    // 10000 / (100 - discount) rounded (single precision, halves to even); above 150 rounded to
    // tens the same way. Defined for discounts below 100.
    static std::int32_t CalculateValueFromDiscount(std::int32_t discount);
    void SetData(std::pair<configs::DiscountDisplayMode, std::int32_t> data) override { SetDataComputed(data.first, data.second); }
    using IDataView<std::pair<configs::DiscountDisplayMode, std::int32_t>>::SetData;

    BOOST_DESCRIBE_CLASS(OfferDiscountView, (), (amount, mode), (), ())
};

// An item view with a caption, a description and a large icon (each optional), used inside the
// offers' item views. Main thread.
class ItemStackViewExtended : public ItemStackView {
public:
    engine::core::ObjectRef<LText> caption;
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<engine::ui::SpriteImage> largeIcon;

    // The stack, and the large icon from `largeIconSprite`, or the global content's large icon of
    // the stack when none is given.
    void SetData(configs::ItemStack stack, const SpriteReference* largeIconSprite);
    void SetData(configs::ItemStack stack) override { SetData(std::move(stack), nullptr); }
    using ItemStackView::SetData;

    BOOST_DESCRIBE_CLASS(ItemStackViewExtended, (ItemStackView), (caption, description, largeIcon), (), ())
};

// Registers the framework's view components under their scene names.
void RegisterOfferScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
