#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/quest_tutorials.h"
#include "client/widgets/speedup_provider.h"
#include "engine/core/object_ref.h"
#include "engine/core/subscription.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/source_tag.h"

namespace tamrows::client {

class EntityBehaviour;

// The tooltip over a map entity with a running timer: the time left as a bar, and buttons that
// finish the timer at once for premium cash (priced by the time left) or for speed-up items (a
// count by the time left, or a fixed cost). Both prices stay current while it is open (a tick
// once a second); it closes when the timer ends, when its entity goes, on a speed-up and on the
// next world interaction. After a speed-up it can lead on to the nearest other unfinished field
// of the same kind. It is the source tag "speedup" of the spends it causes, with the id and extra
// of the provider's source. It sends no request itself: the provider's Speedup does. Main thread.
class SpeedupTooltip : public EntityTooltip<EntityBehaviour>, public ISourceTag {
public:
    engine::core::ObjectRef<LText> caption, subtext, speedupItemText;
    ProgressBar progressBar;
    engine::core::ObjectRef<CashButton> speedupButton;
    engine::core::ObjectRef<engine::ui::Button> speedupItemButton;
    engine::core::ObjectRef<engine::ui::SpriteImage> speedupItemImage;
    engine::core::ObjectRef<engine::core::SceneObject> buttonGroup;
    // The item path's price now; ItemStack::None when the timer cannot be paid with items.
    configs::ItemStack speedupItemCost = configs::ItemStack::None;
    bool showNextTooltip = false;
    std::shared_ptr<TutorialHint> tutorial;

    SpeedupTooltip() = default;
    // The authored parts; the copy has no provider and runs no tick.
    SpeedupTooltip(const SpeedupTooltip& other);

    // Opens the tooltip in the entity's tooltip container, or updates the one open there, with
    // SetData(entity), then keeps `showNext`. It does not move the camera. Null without a
    // container or a loaded template.
    static SpeedupTooltip* Show(ISpeedupProvider& entity, bool showNext);

    // Shows the provider's timer (caption, subtext, the buttons by its type, the item cost) and
    // starts the tick.
    void SetData(ISpeedupProvider& value);
    // SetData with the entity as its provider; nothing for an entity that is not one.
    void SetData(EntityBehaviour& entity) override;
    // The provider, or null (none set, or its entity is gone).
    ISpeedupProvider* provider() const;

    // The cash button's action, run once the cash is ensured: the speed-up for the current cash
    // price, then close and lead on.
    void SpeedupForCashClick();
    // The item button's action: ensures the items (offering to cover a shortage); with them the
    // speed-up, without them the acquire hint; then close and lead on.
    korv::Task<void> SpeedupForItemClick();
    // With showNextTooltip, under a screen lock: moves the camera to the nearest other unfinished
    // field of the same kind and opens its tooltip once the move has reached it; nothing when there
    // is none, and no tooltip when the move was replaced or stopped. The lock is released on every
    // way out.
    korv::Task<void> ShowNextTooltip();
    // speedupItemCost for the time left now, shown in speedupItemText. A speed-up time of 0 or
    // less counts as no speed-up item.
    void UpdateItemCost();
    // When the item cost next drops (the end time when it never does before the end).
    korv::Timestamp NextItemUpdateTime() const;
    // Among the current scene's spawned farm fields of the provider's entity config: not empty,
    // not ready, not the provider's own; the nearest to the provider's entity (the first on a
    // tie), or null.
    EntityBehaviour* FindNearestEntity() const;

    std::optional<std::string> sourceType() const override { return std::string("speedup"); }
    std::int32_t sourceId() const override;
    std::int32_t sourceExtra() const override;

    // Stops the tick, then the world tooltip's closing.
    void Close() override;
    // Wires the two buttons.
    void OnCreated() override;

private:
    engine::loop::RoutineTask Tick();
    // The configs' entry of the provider's type; null for Invalid, an unlisted type or no configs.
    const configs::SpeedupTypeInfo* TypeInfo() const;
    // TypeInfo when an item with a positive speed-up time pays the type, else null.
    const configs::SpeedupTypeInfo* SpeedupInfo() const;

    SpeedupProviderRef provider_;
    engine::loop::RoutineHandle tick_;
    engine::core::Subscription cashClicks_, itemClicks_;

public:
    BOOST_DESCRIBE_CLASS(SpeedupTooltip, (),
                         (caption, subtext, speedupItemText, progressBar, speedupButton, speedupItemButton, speedupItemImage,
                          buttonGroup),
                         (), ())
};

}  // namespace tamrows::client
