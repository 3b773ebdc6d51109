/*
 * Lets a container object be filled with item stacks: Of finds or creates its list, and the
 * showItemStacks slot uses that to pass stacks in from the screen framework.
 */
#include "client/widgets/item_stack_list.h"

#include "client/presentation/reward_icons.h"

namespace tamrows::client {

void ItemStackList::SpawnRewards(const std::shared_ptr<ResourceFake>& reservation) const {
    RewardIcons::SpawnRewards(*this, reservation);
}

ItemStackListView* ItemStackListView::Of(engine::core::SceneObject& container) {
    // Tested first, so a second fill reuses the component that the first one added.
    if (auto* own = container.Get<ItemStackListView>()) return own;
    auto* view = container.FindInChildren<ItemStackView>(true);
    if (view == nullptr) return nullptr;
    auto& created = container.Add<ItemStackListView>();
    created.list.view = view;
    return &created;
}

void InstallWidgetGuiServices(GuiServices& services) {
    services.showItemStacks = [](engine::core::SceneObject& container, const std::vector<configs::ItemStack>& stacks) {
        if (ItemStackListView* items = ItemStackListView::Of(container)) items->SetData(stacks);
    };
}

}  // namespace tamrows::client
