#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/text/ltext.h"
#include "client/gui/text/ltime_left.h"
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

    // Remembers the event and shows it: `timer` only when its start and end differ, the time left
    // to its end in `timeLeft` (the countdown is kept while it counts to that end), its icon, the
    // exclamation mark, and, with a `background`, that image enabled only while the event has a
    // background (which it then shows). A null event is remembered and shows nothing new.
    void SetData(std::shared_ptr<ITemporaryEvent> event) override;
    using IDataView<std::shared_ptr<ITemporaryEvent>>::SetData;
    virtual const std::shared_ptr<ITemporaryEvent>& temporaryEvent() const { return event_; }
    // With an event: records it as the last interacted one, then runs its click (a throwing click
    // is logged).
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Shows the remembered event again (its times and marks may have moved meanwhile).
    void OnEnabled() override;

protected:
    std::shared_ptr<ITemporaryEvent> event_;

private:
    // The countdown shown in `timeLeft`, reused while the end stays.
    std::shared_ptr<LTimeLeft> timeLeft_;
    // The sprites shown, held while the images draw them.
    std::shared_ptr<engine::render::Sprite> iconSprite_, backgroundSprite_;
};
BOOST_DESCRIBE_STRUCT(SideBarIconView, (TouchReactionButton), (icon, timeLeft, timer, excMark, background, flyTarget))

}  // namespace tamrows::client
