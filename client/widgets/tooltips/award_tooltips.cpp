/*
 * Opens and fills two screen tooltips: a list of item stacks with an optional message, and a
 * charged decor with its reward and cooldown text. Each static Show packs its arguments into the
 * class's Data pair for GlobalToolTip::ShowRaw, and SetData spreads such a pair over the widgets.
 * References to labels and images are checked before use, so a missing one leaves the rest
 * working.
 */
#include "client/widgets/tooltips/award_tooltips.h"

#include "client/gui/text/ltime_left.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/visuals/content/global_content_extensions.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

void AwardToolTip::Show(const std::vector<configs::ItemStack>& stacks, LStringPtr message, engine::ui::UiRect* target,
                        TooltipPosition position, engine::core::SceneObject* container, bool showAwardIcon) {
    // `message` is moved only in the fallback below, so a refused special tooltip leaves it intact
    // for the award list. An empty `stacks` also takes the fallback.
    if (stacks.size() == 1 &&
        ItemStackTooltip::TryShowSpecialTooltip(stacks[0], target, container, position, showAwardIcon, message)) {
        return;
    }
    (void)GlobalToolTip::ShowRaw<AwardToolTip>(Data{std::move(message), stacks}, target, container, position);
}

void AwardToolTip::SetData(Data data) {
    awardsList.SetData(data.second);
    if (LText* label = message.Get()) {
        // Both states are written, so a later call with a message brings back a label that an
        // earlier null message hid.
        label->Owner().SetActive(data.first != nullptr);
        if (data.first != nullptr) label->SetText(data.first);
    }
}

GUIPromise<ChargedDecorTooltip> ChargedDecorTooltip::Show(std::shared_ptr<const configs::PlayerDecorData> decor, bool showAwardIcon,
                                                          engine::ui::UiRect* target, engine::core::SceneObject* container,
                                                          TooltipPosition position) {
    return GlobalToolTip::ShowRaw<ChargedDecorTooltip>(Data{std::move(decor), showAwardIcon}, target, container, position);
}

korv::localization::StaticKeyClass ChargedDecorTooltip::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ChargedDecorTooltip";
    type.fields = {StaticKeyField::Key("DecorTime", DecorTime),
                   StaticKeyField::Key("UniversalDecorDescription", UniversalDecorDescription)};
    return type;
}

void ChargedDecorTooltip::SetData(Data data) {
    const std::shared_ptr<const configs::PlayerDecorData>& decor = data.first;
    if (decor == nullptr) return;
    if (engine::ui::SpriteImage* image = icon.Get()) {
        image->Owner().SetActive(data.second);
        if (data.second) GlobalContentExtensions::SetIcon(*image, decor->icon);
    }
    const bool rewards = !decor->chargeRewards.empty();
    if (engine::core::SceneObject* list = awardList.container()) list->SetActive(rewards);
    // front() needs a non-empty vector, hence the guard. Rewards {A, B} show only A.
    if (rewards) awardList.SetData(std::vector<configs::ItemStack>{decor->chargeRewards.front()});
    if (LText* label = timeText.Get()) label->SetText(BonusText(*decor));
}

LStringPtr ChargedDecorTooltip::BonusText(const configs::PlayerDecorData& decor) {
    if (decor.charges < 1) return std::make_shared<Lkey<>>(UniversalDecorDescription);
    const LStringPtr cooldown = std::make_shared<LDuration>(decor.chargeCooldown);
    // Arguments fill the placeholders by index, not by their order in the text: with 3 charges,
    // [0] is the cooldown, [1] is 3 and [2] the caption.
    return DecorTime(cooldown, decor.charges, std::make_shared<Lkey<>>(decor.caption));
}

}  // namespace tamrows::client
