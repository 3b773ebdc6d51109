/*
 * Fills one reward line and opens the decor screen from its button. The button's state and the
 * click both ask currentDecor, which derives the decor from the stored award, so the two agree.
 */
#include "client/widgets/rewards_teaser_reward_view.h"

#include "client/widgets/popups/decor_info_screen.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

std::shared_ptr<const configs::PlayerDecorData> RewardsTeaserRewardView::currentDecor() const {
    return DecorInfoScreen::DecorOf(current.award);
}

void RewardsTeaserRewardView::SetData(RewardsTeaserRewardInfo info) {
    // Has to come first: the icon, the description and currentDecor below all read `current`.
    current = std::move(info);
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, current.icon);
    if (LText* label = description.Get()) label->SetText(UserGlobal::GetDescription(current.award));
    if (engine::core::SceneObject* button = previewButton.Get()) button->SetActive(currentDecor() != nullptr);
}

void RewardsTeaserRewardView::PreviewClick() { (void)DecorInfoScreen::Show(currentDecor()); }

}  // namespace tamrows::client
