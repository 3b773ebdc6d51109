/*
 * Shows an item stack as an icon plus a count whose meaning depends on the view's mode. SetData
 * stores the stack before drawing it, and Refresh feeds that stored stack back through the virtual
 * SetData, so a subclass updates its own parts too. In the counting modes OnEnabled ties Refresh
 * to ResourceFakeSystem's notification and OnDisabled unties it. The have-and-need modes compare
 * the inventory count with the amount and let ReducedCount build the text.
 */
#include "client/widgets/item_stack_view.h"

#include <cmath>
#include <memory>
#include <vector>

#include "client/gui/core/gui_context.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/input/input_state.h"
#include "shared/cheats/cheat_award.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/cheat.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;
using configs::StackType;

// One decimal, halves to even, in single precision.
float RoundToTenths(float value) { return std::nearbyint(value * 10.0f) / 10.0f; }

// Only an amount of exactly 1 qualifies, so two of the same entity still show their number. The
// cast gives null both for a missing reward and for one of another type.
bool IsNonPersistentEntity(const ItemStack& stack) {
    if (stack.type != StackType::Special || stack.amount != 1) return false;
    return std::dynamic_pointer_cast<configs::PlayerNonPersistentEntityData>(ItemStackExtensions::GetSpecialReward(stack)) !=
           nullptr;
}

bool LeftControlHeld() {
    // A missing context or input reads as key not held, so a debug click then awards instead of
    // spending.
    const GuiContext* context = GuiContext::Existing();
    return context != nullptr && context->input && context->input().KeyHeld(engine::input::Key::LeftControl);
}

}  // namespace

void SimpleItemView::SetData(const engine::render::Sprite* sprite, korv::localization::LStringPtr text) {
    if (engine::ui::SpriteImage* image = icon.Get()) {
        image->Owner().SetActive(sprite != nullptr);
        image->sprite = sprite;
    }
    if (LText* label = count.Get()) label->SetText(std::move(text));
}

void ItemStackView::SetData(ItemStack value) {
    // Stored before the early exit, so a view given Nothing also reports Nothing, and Refresh
    // leaves it hidden.
    stack_ = value;
    const bool shown = stack_.type != StackType::Nothing;
    Owner().SetActive(shown);
    if (!shown) return;
    if (engine::ui::SpriteImage* image = icon.Get()) {
        image->SetEnabled(true);
        GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack_));
    }
    LText* label = count.Get();
    if (label == nullptr) return;
    label->Owner().SetActive(mode != ViewMode::Icon);
    switch (mode) {
        case ViewMode::Amount:
            label->SetText(IsNonPersistentEntity(stack_) ? korv::localization::LString::FromText(std::string())
                                                         : korv::localization::LString::FromInt(stack_.amount));
            return;
        case ViewMode::Icon:
            return;
        case ViewMode::Inventory:
            label->SetText(korv::localization::LString::FromInt(UserGlobal::InventoryCount(stack_.WithAmount(0), true)));
            return;
        case ViewMode::Required:
        case ViewMode::RequiredExpeditionItemConsumer: {
            // The consumer mode looks up the count with amount 0, but the text and the comparison
            // below still use the original amount.
            const ItemStack asked = mode == ViewMode::Required ? stack_ : stack_.WithAmount(0);
            const std::int32_t have = UserGlobal::InventoryCount(asked, false);
            label->SetText(ReducedCount(have, stack_.amount));
            // Set in both cases, because a reused label would otherwise keep the colour of an
            // earlier shortage. Having 5 of 5 is enough; 4 of 5 is not.
            label->SetSelectionColor(have < stack_.amount ? notEnoughColor : engine::math::Color{0, 0, 0, 0});
            return;
        }
    }
}

void ItemStackView::SetData(const configs::ItemData& item) { SetData(ItemStack::Item(&item, 1)); }

void ItemStackView::SetIcon(const std::shared_ptr<Icon>& value) {
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, value);
    if (LText* label = count.Get()) label->SetText(korv::localization::LString::FromText(std::string()));
}

void ItemStackView::SetRewardsOrIcon(std::span<const ItemStack> rewards) {
    if (rewards.size() == 1) {
        SetData(rewards[0]);
        return;
    }
    // Experience is the lesser half of a pair, so the other stack is shown. For two experience
    // stacks this branch wins and shows the second. An empty span, or three or more rewards, ends
    // at the gift icon.
    if (rewards.size() == 2 && rewards[0].type == StackType::Experience) {
        SetData(rewards[1]);
        return;
    }
    if (rewards.size() == 2 && rewards[1].type == StackType::Experience) {
        SetData(rewards[0]);
        return;
    }
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    SetIcon(global != nullptr ? global->icons.giftIcon : nullptr);
}

void ItemStackView::Refresh() {
    if (stack_.type != StackType::Nothing) SetData(stack_);
}

korv::localization::LStringPtr ItemStackView::ReducedCount(std::int32_t invCount, std::int32_t amount) const {
    const auto need = static_cast<float>(amount);
    // With reduceCount, 1,250,000 becomes 1.25 and then 1.2 million, as the half goes to the even
    // digit. 2,500 becomes 2.5 thousand, while 1,000 stays in full because the lower range starts
    // at 1,001.
    if (invCount >= 1000000 && reduceCount) {
        return GlobalKeys::RelativeReducedM(RoundToTenths(static_cast<float>(invCount) / 1000000.0f), need);
    }
    if (invCount >= 1001 && invCount <= 999999 && reduceCount) {
        return GlobalKeys::RelativeReducedK(RoundToTenths(static_cast<float>(invCount) / 1000.0f), need);
    }
    return GlobalKeys::Relative(static_cast<float>(invCount), need);
}

bool ItemStackView::HandleDebugClick(ICheatInterface*) {
    if (Cheat::CanCheat()) {
        auto award = std::make_shared<Cheat::Award>();
        if (LeftControlHeld()) {
            // Uses the real count, so what is currently reserved is spent as well.
            award->spend.push_back(stack_.WithAmount(UserGlobal::InventoryCount(stack_, false)));
        } else {
            award->awards.push_back(stack_.WithAmount(1000000));
        }
        korv::RequestClientExtensions::Run(*award);
    }
    return true;
}

bool ItemStackView::CountingMode() const {
    return mode == ViewMode::Required || mode == ViewMode::Inventory || mode == ViewMode::RequiredExpeditionItemConsumer;
}

void ItemStackView::OnEnabled() {
    // A copied view carries the flag of its source without having a handler of its own, so
    // enabling starts from false.
    subscribed_ = false;
    if (!CountingMode()) return;
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance()) {
        system->AddResourcesChanged(Action::Of<&ItemStackView::Refresh>(this));
        subscribed_ = true;
    }
}

void ItemStackView::OnDisabled() {
    // Tests the flag, not the mode, so a view whose mode changed while enabled still removes its
    // handler.
    if (!subscribed_) return;
    subscribed_ = false;
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance()) {
        system->RemoveResourcesChanged(Action::Of<&ItemStackView::Refresh>(this));
    }
}

}  // namespace tamrows::client
