#pragma once

#include <cstdint>

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// A button with a premium-cash price: `amount` shows the price ("Free" below 1), and a left click
// goes on to the button's click actions only once UserGlobal::EnsureEnoughCash has reported the
// cash there (offering the bank, asking for confirmation). Clicks that arrive while that check is
// still open are ignored, so a double tap cannot pass twice. Main thread.
class CashButton : public engine::ui::Button {
public:
    engine::core::ObjectRef<LText> amount;

    std::int32_t cash() const { return cash_; }
    // Stores the price and shows it.
    void SetCash(std::int32_t value);
    // A cash check is open.
    bool pending() const { return pending_; }

    void OnPointerClick(engine::ui::PointerData& data) override;

private:
    static korv::Task<void> ClickWhenPaid(engine::core::ObjectRef<CashButton> self, std::int32_t cash,
                                          engine::ui::PointerData data);

    std::int32_t cash_ = 0;
    bool pending_ = false;
};
BOOST_DESCRIBE_STRUCT(CashButton, (), (amount))

}  // namespace tamrows::client
