#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_mesh.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class DailyBonusScreen;

// One day card of the daily bonus screen: the day's reward, its title ("День 1", ...) and its look
// for the day: active while it is today's card and a reward can be taken (a tap then collects it
// through the screen's Close), collected for the days before today, plain otherwise. Main thread.
class DailyBonusItem : public BoundView<DailyBonusScreen>,
                       public IDataView<std::pair<configs::ItemStack, std::int32_t>>,
                       public engine::ui::PointerClickReceiver {
public:
    // The stack of the day and the day's index in the series (from 0).
    using Data = std::pair<configs::ItemStack, std::int32_t>;

    static inline korv::localization::Lkey<std::int32_t> DayKey = "День [0]";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored parts; each may be missing.
    engine::core::ObjectRef<engine::core::SceneObject> activeState, collectedState;
    engine::core::ObjectRef<ItemStackView> item;
    engine::core::ObjectRef<LText> dayTitle;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    // One background and one outline colour per day; a day past a list takes its last entry.
    std::vector<SpriteField> backgroundsSprites;
    engine::core::ObjectRef<engine::ui::OutlineEffect> dayTextOutline, valueTextOutline;
    std::vector<engine::math::Color> outlineTextColors;
    UIAnimationReference openAnim, activeAnim;
    // Today's card while a reward can be taken (set by SetData).
    bool canCollect = false;
    // The day shown (set by SetData).
    std::int32_t day = 0;

    // Shows the day: the look for today (DailyBonus.GetRewardDayNumber) and canTakeReward, the
    // stack, the title with day + 1 and, with a background, the day's sprite and outline colour.
    void SetData(Data data) override;
    // A tap on a card that can collect closes the owner screen, which collects; others do nothing.
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Stops the active animation and plays the open one; its playback.
    AnimationPlayback PlayOpen();

    BOOST_DESCRIBE_CLASS(DailyBonusItem, (),
                         (activeState, collectedState, item, dayTitle, background, backgroundsSprites, dayTextOutline,
                          valueTextOutline, outlineTextColors, openAnim, activeAnim),
                         (), ())
};

}  // namespace tamrows::client
