#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class LuckDiceActiveOffer;

// The luck-dice offer's HUD icon: the dice held (a counter while there is one), the progress
// towards the next die, the time left; a banner each time the dice held enter a new group of five
// (1, 6, 11, ...), never at the first count; a tap opens the board. Flying dice land on it. The
// luck-dice client offer spawns it and refreshes it with each of its own refreshes. Main thread.
class LuckDiceHudIcon : public CustomizableMainScreenIcon, public IDataView<std::shared_ptr<LuckDiceActiveOffer>> {
public:
    ProgressBar bar;
    engine::core::ObjectRef<engine::core::SceneObject> counterGroup;
    engine::core::ObjectRef<LText> counterText, timer;
    std::shared_ptr<LuckDiceActiveOffer> offer;
    // The dice counted at the last refresh; -1 until the first.
    std::int32_t prevCounter = -1;

    // The offer and its time left, then Refresh.
    void SetData(std::shared_ptr<LuckDiceActiveOffer> data) override;
    // The counter, the bar (the record's f of a die) and the banner of a new group of five.
    void Refresh() override;
    // Stacks of the offer's own dice.
    bool IsFlyTargetFor(const configs::ItemStack& stack) const override;
    // Opens the board.
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(LuckDiceHudIcon, (CustomizableMainScreenIcon), (bar, counterGroup, counterText, timer), (), ())
};

// Registers the icon's component (the template the global content's special main-screen icons
// hold).
void RegisterLuckDiceHudIconTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
