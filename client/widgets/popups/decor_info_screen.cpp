/*
 * Opens and fills the screen for a single decor. DecorOf finds the decor in a stack, Show passes
 * it on as the screen's data, and SetData writes it into the widgets.
 */
#include "client/widgets/popups/decor_info_screen.h"

#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/ui_blueprint_view.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {

GUIPromise<DecorInfoScreen> DecorInfoScreen::Show(std::shared_ptr<const configs::PlayerDecorData> value) {
    if (value == nullptr) return {};
    return ShowRaw<DecorInfoScreen, std::shared_ptr<const configs::PlayerDecorData>>(std::move(value));
}

std::shared_ptr<const configs::PlayerDecorData> DecorInfoScreen::DecorOf(const configs::ItemStack& stack) {
    if (stack.type != configs::StackType::Special) return nullptr;
    // A special reward of another kind fails the cast and gives null, which Show answers with an
    // empty promise.
    return std::dynamic_pointer_cast<const configs::PlayerDecorData>(ItemStackExtensions::GetSpecialReward(stack));
}

void DecorInfoScreen::OnCreated() {
    UIScreen<>::OnCreated();
    bonusView.InitOnCreate();
}

void DecorInfoScreen::SetData(std::shared_ptr<const configs::PlayerDecorData> value) {
    decor = std::move(value);
    if (decor == nullptr) return;
    // Nothing waits for this task, so the caption and rewards are set without it and its failure
    // is only logged.
    if (UIBlueprintView* view = decorView.Get()) RunLogged(view->Set(ObjectTemplateReference(decor->view.assetGuid)));
    if (LText* label = header.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(decor->caption));
    const bool rewards = !decor->chargeRewards.empty();
    if (engine::core::SceneObject* group = bonusGroup.Get()) group->SetActive(rewards);
    // The group is hidden by now, so its old contents can stay.
    if (!rewards) return;
    bonusView.SetData(decor->chargeRewards);
    if (LText* label = bonusText.Get()) label->SetText(ChargedDecorTooltip::BonusText(*decor));
}

}  // namespace tamrows::client
