/*
 * Supplies the untemplated half of SpawnSpecialIcon, which walks the global content's icon
 * templates by index and then sorts the container, and answers which icon a flying reward should
 * head for. The event icon settles that question by comparing the stack's item with the one its
 * owner names.
 */
#include "client/widgets/customizable_main_screen_icon.h"

#include <algorithm>

#include "client/visuals/content/global_content.h"

namespace tamrows::client {

std::size_t CustomizableMainScreenIcon::TemplateCount() {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    return content != nullptr ? content->specialMainScreenIcons.size() : 0;
}

// The content is fetched anew on each call, so the index is checked again here; SpawnSpecialIcon
// passes over a null and tries the next template.
std::shared_ptr<engine::core::SceneObject> CustomizableMainScreenIcon::LoadedTemplateAt(std::size_t index) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    if (content == nullptr || index >= content->specialMainScreenIcons.size()) return nullptr;
    return GlobalContent::LoadedTemplate(content->specialMainScreenIcons[index], "specialMainScreenIcons");
}

void CustomizableMainScreenIcon::Sort(engine::core::SceneObject& container) {
    std::vector<CustomizableMainScreenIcon*> icons;
    for (engine::core::SceneObject* child : container.Children()) {
        if (auto* icon = child->Get<CustomizableMainScreenIcon>()) icons.push_back(icon);
    }
    std::sort(icons.begin(), icons.end(), comparer);
    // Indexes are assigned after the walk over the children has ended, since each one reorders
    // them. Children Normal icon, plain object, High icon end as High, Normal, plain.
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i]->Owner().SetChildIndex(static_cast<int>(i));
}

ItemDropViewFlyTarget* CustomizableMainScreenIcon::FlyTargetFor(const engine::core::SceneObject& container,
                                                                 const configs::ItemStack& stack) {
    for (const engine::core::SceneObject* child : container.Children()) {
        if (!child->ActiveSelf()) continue;
        const auto* icon = child->Get<CustomizableMainScreenIcon>();
        if (icon == nullptr || !icon->IsFlyTargetFor(stack)) continue;
        // A matching icon without a live target does not end the search.
        if (ItemDropViewFlyTarget* target = icon->flyTarget.Get()) return target;
    }
    return nullptr;
}

bool GameEventCustomizableMainScreenIcon::IsFlyTargetFor(const configs::ItemStack& stack) const {
    const engine::core::Component* event = owner.Get();
    if (event == nullptr || !ownerItemId) return false;
    const korv::ItemId item = ownerItemId(*event);
    // The None check keeps an event without an item from matching a stack that has none either.
    return item != korv::ItemId::None && stack.ItemId() == item;
}

}  // namespace tamrows::client
