#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/gui/components/data_view.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/hud/map_screen.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class MapTimerTooltip;

// One entry of the map screen's time-limited list: the location's preview, its name and a go
// button. A tap on an open location moves the player there; on a locked one it tells when the
// location opens (the map's timer tooltip) or what it needs (a text tooltip). Owned by the map
// screen. Main thread.
class TimepressingLocationMapView : public BoundView<MapScreen>,
                                    public IDataView<MapLocationEntry>,
                                    public engine::ui::PointerClickReceiver,
                                    public ITutorialLocationPage {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> preview;
    engine::core::ObjectRef<LText> locationName;
    engine::core::ObjectRef<engine::core::SceneObject> goButton;
    // The tint of a locked preview.
    engine::math::Color inactiveColor{0.6f, 0.6f, 0.6f, 1};
    std::shared_ptr<configs::ISceneAccessToken> token;
    std::shared_ptr<configs::GameEventStartup> startup;
    bool isLocked = false;

    TimepressingLocationMapView() = default;
    TimepressingLocationMapView(const TimepressingLocationMapView& other);

    engine::ui::UiRect* rectTransform() const { return Owner().Get<engine::ui::UiRect>(); }
    // The go button, for the map walk-through.
    engine::core::SceneObject* GoButton() const override { return goButton.Get(); }

    // Binds the entry: the lock state, the tinted preview, the name and the go button.
    void SetData(MapLocationEntry data) override;
    // Does nothing.
    void Load() {}
    // The entry came into focus: the preview shows.
    void Activate();
    // The entry left focus: the preview hides and the map's timer tooltip closes.
    void Deactivate();
    // The tap (also the go button's): see the class comment. The move runs under the screen lock,
    // released on every path.
    korv::Task<void> OnClick();
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

private:
    MapTimerTooltip* TimerTooltip();
    ButtonClickListener go_;
};
BOOST_DESCRIBE_STRUCT(TimepressingLocationMapView, (), (preview, locationName, goButton, inactiveColor))

}  // namespace tamrows::client
