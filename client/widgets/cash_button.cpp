/*
 * A left click starts a coroutine that puts the current price to UserGlobal::EnsureEnoughCash and,
 * if the answer is yes, replays the same click on the base Button. The pending_ flag spans that
 * wait and is cleared on every outcome the button lives to see.
 */
#include "client/widgets/cash_button.h"

#include <exception>

#include "client/kernel/detail/log_failure.h"
#include "client/kernel/user_global.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

void CashButton::SetCash(std::int32_t value) {
    cash_ = value;
    LText* label = amount.Get();
    if (label == nullptr) return;
    if (value < 1) {
        label->SetText(std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Free));
    } else {
        label->SetText(korv::localization::LString::FromInt(value));
    }
}

void CashButton::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left || pending_) return;
    pending_ = true;
    (void)ClickWhenPaid(engine::core::ObjectRef<CashButton>(this), cash_, data);
}

// The ObjectRef replaces `this` across the await, because the button can be destroyed meanwhile;
// price and pointer data are held by value for the same reason.
korv::Task<void> CashButton::ClickWhenPaid(engine::core::ObjectRef<CashButton> self, std::int32_t cash,
                                           engine::ui::PointerData data) {
    bool enough = false;
    try {
        enough = co_await UserGlobal::EnsureEnoughCash(nullptr, cash, true);
    } catch (...) {
        // A check that throws leaves `enough` false, so it ends like a refusal.
        detail::LogFailure(std::current_exception());
    }
    CashButton* button = self.Get();
    if (button == nullptr) co_return;
    button->pending_ = false;
    if (enough) button->engine::ui::Button::OnPointerClick(data);
}

}  // namespace tamrows::client
