/*
 * Puts a named style on an offer screen and fills the discount badge and the extended item view.
 * ApplyStyle picks the style, sets the character, pose and background, and leaves the header, the
 * offer colours and the badges to ApplyStyleCommon; the header text can be found only once the
 * header container has an instance. For the badge, SetDataComputed turns a discount into the
 * number to show and passes it to SetDataRaw, which formats it or hides the badge. Image and text
 * references are tested before use, so a layout may leave them out.
 */
#include "client/features/commerce/offer_screens/offer_screen_styles.h"

#include <cmath>

#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/anim/clip.h"
#include "engine/content/content_types.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/lstring_values.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

korv::localization::LStringPtr LabelString(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// Single precision, halves to even (the default rounding mode).
std::int32_t RoundHalfEven(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

}  // namespace

// ---- Styles ----

const OfferScreenStyles::Style* OfferScreenStyles::FindStyle(const std::string* name) const {
    // Null comes back only for an empty list; a null or unknown name falls back to the first
    // style. The pointer leads into styles, so it must not be kept across a change to that list.
    if (styles.empty()) return nullptr;
    if (name != nullptr) {
        for (const Style& style : styles) {
            // With duplicate names the first entry wins.
            if (style.name == *name) return &style;
        }
    }
    return &styles.front();
}

void OfferScreenStyles::ApplyStyle(const std::string* name) {
    const Style* style = FindStyle(name);
    if (style == nullptr) return;
    if (engine::ui::SpriteImage* image = character.Get()) BundlerImageUtils::SetSpriteAsync(*image, style->character);
    if (styleAnimation != nullptr) {
        // The clip serves as a set of poses, and the style's frame number is turned into a time:
        // frame 15 at a rate of 30 samples 0.5 seconds. The cast avoids integer division, and a
        // rate of zero or less samples the start instead of dividing by it.
        const float time = styleAnimationFrameRate > 0 ? static_cast<float>(style->animationFrame) / styleAnimationFrameRate : 0.0f;
        styleAnimation->SampleInto(Owner(), time);
    }
    ApplyStyleCommon(*style);
    if (engine::ui::SpriteImage* image = background.Get()) {
        if (style->background.IsSet()) {
            // The frame's colour goes along with the load; without a frame it is a colour with all
            // parts zero.
            const engine::ui::SpriteImage* frameImage = frame.Get();
            BundlerImageUtils::SetSpriteAsync(*image, style->background, nullptr,
                                              frameImage != nullptr ? frameImage->color : engine::math::Color{0, 0, 0, 0});
        } else {
            // Puts the default back, since an earlier style may have left its own picture in this
            // image.
            image->sprite = defaultBackground.get();
        }
    }
}

void OfferScreenStyles::ApplyStyleCommon(const Style& style) {
    headerContainer.SetBlueprint(style.headerBlueprint.Get());
    for (const engine::core::ObjectRef<StyledOfferView>& entry : allOfferViews) {
        StyledOfferView* view = entry.Get();
        if (view == nullptr) continue;
        // Both colours are members of this component and not of the style, so they stay the same
        // whichever style is applied; only the blueprints differ.
        if (engine::ui::SpriteImage* image = view->color1.Get()) image->color = offerColor1;
        if (engine::ui::SpriteImage* image = view->color2.Get()) image->color = offerColor2;
        view->discount.SetBlueprint(style.discountBlueprint.Get());
    }
}

LText* OfferScreenStyles::HeaderText() const {
    // Looked up anew on each call, because ApplyStyle can give the container another blueprint.
    // Callers should ask again after a style change instead of keeping the text.
    const engine::core::SceneObject* instance = headerContainer.blueprintInstance.Get();
    return instance != nullptr ? instance->FindInChildren<LText>(true) : nullptr;
}

// ---- Discount badge ----

void OfferDiscountView::SetDataRaw(configs::DiscountDisplayMode displayMode, std::int32_t displayAmount) {
    if (displayMode == configs::DiscountDisplayMode::None || displayAmount == 0) {
        Owner().SetActive(false);
        return;
    }
    // An earlier call may have hidden the badge, so it has to be shown again when a view is
    // reused.
    Owner().SetActive(true);
    korv::localization::LStringPtr number;
    korv::localization::LStringPtr word;
    switch (displayMode) {
        case configs::DiscountDisplayMode::Value:
            number = std::make_shared<korv::localization::Lint>(displayAmount);
            word = LabelString(GlobalKeys::ValueDiscount);
            break;
        case configs::DiscountDisplayMode::Profit:
            number = GlobalKeys::PlusValue[static_cast<float>(displayAmount)];
            word = LabelString(GlobalKeys::ProfitDiscount);
            break;
        // Takes the modes not named above and shows the amount as a reduction.
        default:
            number = GlobalKeys::MinusValue[static_cast<float>(displayAmount)];
            word = LabelString(GlobalKeys::SaleDiscount);
            break;
    }
    if (LText* label = amount.Get()) label->SetText(std::move(number));
    if (LText* label = mode.Get()) label->SetText(std::move(word));
}

void OfferDiscountView::SetDataComputed(configs::DiscountDisplayMode displayMode, std::int32_t discount) {
    switch (displayMode) {
        case configs::DiscountDisplayMode::Value:
        case configs::DiscountDisplayMode::Profit: {
            // A saving of the whole price or more has no value to show.
            if (discount >= 100) {
                Owner().SetActive(false);
                return;
            }
            // A discount of 20 gives 125: Value shows 125 and Profit shows 25. A discount of 0
            // gives 100, so Profit becomes 0 and SetDataRaw hides the badge.
            const std::int32_t value = CalculateValueFromDiscount(discount);
            SetDataRaw(displayMode, displayMode == configs::DiscountDisplayMode::Value ? value : value - 100);
            return;
        }
        default:
            // The other modes show the discount as it is; None also passes through here and is
            // hidden by SetDataRaw.
            SetDataRaw(displayMode, discount);
            return;
    }
}

std::int32_t OfferDiscountView::CalculateValueFromDiscount(std::int32_t discount) {
    // Keeps the divisor below at 1 or more, so there is no division by zero at 100 and no negative
    // result above it.
    if (discount >= 100) return 0;
    // What the full price would buy, in percent of the price paid: a discount of 50 gives 10000 /
    // 50 = 200, and 30 gives 142.86, rounded to 143.
    const std::int32_t value = RoundHalfEven(10000.0f / static_cast<float>(100 - discount));
    if (value <= 150) return value;
    // Values above 150 are rounded a second time, to tens: a discount of 65 gives 286 and then
    // 290. Halves go to the even side, so 84 gives 625, then 62.5 becomes 62 and the result is
    // 620.
    return RoundHalfEven(static_cast<float>(value) / 10.0f) * 10;
}

// ---- Extended item view ----

void ItemStackViewExtended::SetData(configs::ItemStack stack, const SpriteReference* largeIconSprite) {
    ItemStackView::SetData(stack);
    // A sprite passed by the caller wins over the one from the global content. If neither is
    // available, because the content is not loaded, the image keeps what it had.
    if (engine::ui::SpriteImage* image = largeIcon.Get()) {
        if (largeIconSprite != nullptr) {
            BundlerImageUtils::SetSpriteAsync(*image, *largeIconSprite);
        } else if (GlobalContent* content = GlobalContent::Loaded()) {
            GlobalContentExtensions::SetIcon(*image, content->GetLargeIcon(stack));
        }
    }
    // GetName yields a key, which has to be wrapped into a string, while the description below is
    // passed to its label directly.
    if (LText* label = caption.Get()) label->SetText(LabelString(ItemStackExtensions::GetName(stack)));
    if (LText* label = description.Get()) label->SetText(UserGlobal::GetDescription(stack));
}

void RegisterOfferScreenTypes(engine::content::ContentTypes& types) {
    types.Component<OfferScreenStyles>("OfferScreenStyles");
    types.Component<OfferDiscountView>("OfferDiscountView");
    types.Component<ItemStackViewExtended>("ItemStackViewExtended");
}

}  // namespace tamrows::client
