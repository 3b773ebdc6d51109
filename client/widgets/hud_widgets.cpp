/*
 * Keeps the HUD counters in step with the player's inventory. Enabling a widget subscribes its
 * UpdateData to ResourceFakeSystem and runs it once; later notifications run it again until
 * disabling removes the handler. The simple counters share ShowCount, while the level widget
 * combines the displayed experience with values read directly from the Inventory. Clicks lead to
 * the bank, a purchase, the web-token box or a tooltip, and the cash and money ones are ignored
 * during a tutorial.
 */
#include "client/widgets/hud_widgets.h"

#include <algorithm>

#include "client/gui/core/gui_services.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/widgets/widget_services.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/economy/inventory.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;

// Passing true asks for the displayed count, less the reservations, not the real one. A widget
// without a label is left alone.
void ShowCount(const engine::core::ObjectRef<LText>& label, const ItemStack& kind) {
    if (LText* l = label.Get()) l->SetText(korv::localization::LString::FromInt(UserGlobal::InventoryCount(kind, true)));
}

bool TutorialActive() { return GuiServices::Current().tutorialRunning(); }

}  // namespace

void BaseWidget::OnEnabled() { Subscribe(); }

void BaseWidget::Subscribe() {
    // The flag keeps a second call from adding the handler twice. Without a system it stays false,
    // so a later call can still subscribe.
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance(); system != nullptr && !subscribed_) {
        system->AddResourcesChanged(Action::Of<&BaseWidget::UpdateData>(this));
        subscribed_ = true;
    }
    // Without a player there is nothing to count (a screen opened before the profile loads).
    if (korv::Profile::current() != nullptr) UpdateData();
}

void BaseWidget::OnDisabled() {
    if (!subscribed_) return;
    // Cleared even when the system is already gone, so the next enabling subscribes afresh.
    subscribed_ = false;
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance()) {
        system->RemoveResourcesChanged(Action::Of<&BaseWidget::UpdateData>(this));
    }
}

void CashWidget::UpdateData() { ShowCount(amount, ItemStack::Cash(1)); }

void CashWidget::OnClick() {
    if (!TutorialActive()) (void)UserGlobal::ShowBank(nullptr);
}

void MoneyWidget::UpdateData() { ShowCount(amount, ItemStack::Money(1)); }

void MoneyWidget::OnClick() {
    if (!TutorialActive()) WidgetServices::Current().purchaseMoney();
}

void WebTokensWidget::UpdateData() { ShowCount(amount, ItemStack::WebTokens(1)); }

void WebTokensWidget::OnClick() { WidgetServices::Current().showWebTokens(ItemStack::WebTokens(0)); }

// Replaces the unconditional Subscribe of the base. A missing config counts as unavailable, and
// OnDisabled then finds nothing to remove.
void WebTokensWidget::OnEnabled() {
    const configs::WebTokensConfig* config = configs::WebTokensConfig::Instance();
    const bool available = config != nullptr && config->IsAvailable();
    if (engine::core::SceneObject* group = visibleGroup.Get()) group->SetActive(available);
    if (available) Subscribe();
}

void TamrowerPointsWidget::UpdateData() { ShowCount(amount, ItemStack::TamrowerPoints(1)); }

void LevelWidget::UpdateData() {
    const Inventory& inventory = Inventory::InstanceReadonly();
    if (LText* label = level.Get()) label->SetText(korv::localization::LString::FromInt(inventory.level));
    // The bar uses the displayed experience, while the tooltip subtracts the Inventory's own
    // value, so the two can differ while reservations exist.
    experience.SetProgress(static_cast<float>(UserGlobal::InventoryCount(ItemStack::Experience(1), true)),
                           static_cast<float>(inventory.maxExperience()));
}

korv::localization::LStringPtr LevelWidget::TooltipText() const {
    const Inventory& inventory = Inventory::InstanceReadonly();
    const std::int32_t max = inventory.maxExperience();
    // A maximum of 0 marks the top level. It must be tested first, since the clamp below would
    // otherwise announce 0 missing experience.
    if (max == 0) return std::make_shared<korv::localization::Lkey<>>(LevelTooltipMax);
    // With a maximum of 500 and 420 experience the text says 80; with 520 it says 0 instead of
    // -20.
    return LevelTooltip[std::max(max - inventory.experience, 0)];
}

void LevelWidget::OnClick() {
    (void)TextTooltip::Show(TooltipText(), Owner().Get<engine::ui::UiRect>(), nullptr, nullptr, TooltipPosition::Right);
}

korv::localization::StaticKeyClass LevelWidget::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "LevelWidget";
    type.fields = {StaticKeyField::Key("LevelTooltip", LevelTooltip), StaticKeyField::Key("LevelTooltipMax", LevelTooltipMax)};
    return type;
}

}  // namespace tamrows::client
