#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

// The HUD's side icon of one temporary event: its icon, the time left while it is timed, the
// exclamation mark and the background; a tap records the event as the last interacted one and
// runs its click. Reward icons of the event fly to `flyTarget`. Main thread.
class SideBarIconView : public TouchReactionButton,
                        public engine::ui::PointerClickReceiver,
                        public IDataView<std::shared_ptr<ITemporaryEvent>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> timeLeft;
    engine::core::ObjectRef<engine::core::SceneObject> timer;
    engine::core::ObjectRef<engine::core::SceneObject> excMark;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;  // optional
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;

    void SetData(std::shared_ptr<ITemporaryEvent> event) override;
    virtual const std::shared_ptr<ITemporaryEvent>& temporaryEvent() const { return event_; }
    void OnPointerClick(engine::ui::PointerData& data) override;

protected:
    std::shared_ptr<ITemporaryEvent> event_;
};
BOOST_DESCRIBE_STRUCT(SideBarIconView, (), (icon, timeLeft, timer, excMark, background, flyTarget))

}  // namespace tamrows::client
