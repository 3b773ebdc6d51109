/*
 * Fills two tooltips that list item stacks. The quest one travels through GlobalToolTip::ShowRaw,
 * which carries its texts and stacks as one tuple to SetData, while the reward one is already part
 * of its screen and has its list filled directly before InlineTooltip shows it.
 */
#include "client/widgets/tooltips/list_tooltips.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

GUIPromise<QuestResourcesTooltip> QuestResourcesTooltip::Show(LStringPtr title, LStringPtr message,
                                                              std::vector<configs::ItemStack> items, engine::ui::UiRect* target,
                                                              engine::core::SceneObject* container) {
    return GlobalToolTip::ShowRaw<QuestResourcesTooltip>(Data{std::move(title), std::move(message), std::move(items)}, target,
                                                         container, ToolTipLike::UseDefault);
}

void QuestResourcesTooltip::SetData(Data data) {
    if (LText* label = title.Get()) label->SetText(std::get<0>(data));
    if (LText* label = message.Get()) label->SetText(std::get<1>(data));
    resourcesList.SetData(std::get<2>(data));
}

void RewardTooltip::Show(const std::vector<std::pair<configs::ItemStack, std::int32_t>>& rewards) {
    std::vector<configs::ItemStack> stacks;
    stacks.reserve(rewards.size());
    for (const auto& [stack, amount] : rewards) {
        stacks.push_back(stack);
        // The paired amount replaces the stack's own: a stack of 1 paired with 5 is listed as 5.
        stacks.back().amount = amount;
    }
    Show(stacks);
}

void RewardTooltip::Show(const std::vector<configs::ItemStack>& rewards) {
    // The list comes first, because the base Show already refreshes and selects the tooltip.
    rewardsList.SetData(rewards);
    InlineTooltip::Show();
}

void RewardTooltip::ShowAt(const std::vector<configs::ItemStack>& rewards, engine::ui::UiRect& target) {
    rewardsList.SetData(rewards);
    InlineTooltip::ShowAt(target);
}

}  // namespace tamrows::client
