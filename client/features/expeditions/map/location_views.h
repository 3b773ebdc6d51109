#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/local_storage_set.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/world/world_fields.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/event.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {
class ActiveExpedition;
}

namespace tamrows::client::world_map {

// Which first expedition of the running new-player experience a location view stands for.
enum class NpeExpedition : std::int32_t { None = 0, First = 1, Second = 2 };

// One location on a chapter picture (or, with isTempLocation, one page of the map's time-limited
// pager): its icon and name, whether it is locked, open, closing or done, its timers, and a tap
// that moves the player there. The home location is a view without an access node. Owned by the
// map screen (its `owner`). Main thread.
class LocationView : public BoundView<MapScreen>,
                     public IDataView<MapLocationEntry>,
                     public engine::ui::PointerClickReceiver,
                     public engine::ui::PointerDownReceiver,
                     public engine::ui::PointerUpReceiver {
public:
    static inline korv::localization::Lkey<> LocationGenericLocked = "Продолжай играть чтобы получить доступ!";
    static inline korv::localization::Lkey<> LocationGenericCompleted = "Вы уже прошли эту локацию";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> TimeBeforeTooltip = "До события осталось [time]";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> TimeBefore = "До начала [time]";
    static inline korv::localization::Lkey<> Home = "Домой!";
    // The tint of a locked time-limited icon or page.
    static constexpr engine::math::Color InactiveColor{0.6f, 0.6f, 0.6f, 1};
    // The scenes last shown locked, in memory for the life of the client (never written to local
    // storage): a location open now that is in it plays the unlock effect once.
    static LocalStorageSet<std::shared_ptr<configs::SceneData>>& formerlyLockedScenes();
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    // The location's access node (authored by its text id); none for the home location.
    ConfigComponentRef access;
    NpeExpedition npeExpedition = NpeExpedition::None;
    // The start-up of the location's event while it has not started; none otherwise.
    std::shared_ptr<configs::GameEventStartup> startup;
    engine::core::ObjectRef<engine::core::SceneObject> frame;
    engine::core::ObjectRef<LText> locationName;
    engine::core::ObjectRef<LText> prerequisite;
    engine::core::ObjectRef<engine::ui::SpriteImage> locationIcon;
    // The lock mark (its own UIAnimations' first clip is the unlock effect), the done mark and the
    // you-are-here mark.
    engine::core::ObjectRef<engine::core::SceneObject> locked;
    engine::core::ObjectRef<engine::core::SceneObject> competed;
    engine::core::ObjectRef<engine::core::SceneObject> selected;
    engine::core::ObjectRef<engine::ui::UiRect> timerGroup;
    engine::core::ObjectRef<engine::core::SceneObject> timeBeforeText;
    engine::core::ObjectRef<LText> timer;
    // Set in the layout of the time-limited pager's pages.
    bool isTempLocation = false;
    engine::core::ObjectRef<engine::ui::UiGraphic> tapReactionGraphic;
    engine::core::ObjectRef<engine::core::SceneObject> highlight;
    engine::core::ObjectRef<engine::core::SceneObject> activeNamePlate;
    engine::core::ObjectRef<engine::core::SceneObject> inactiveNamePlate;
    // Raised after a move to the location was asked for, with its node and the expedition the
    // move closes (none); its listeners come from the layout.
    korv::Event<const configs::GameItemComponent&, ActiveExpedition*> OnMoveToScene;
    bool IsCompleted = false;
    bool isLocked = false;

    LocationView() = default;
    LocationView(const LocationView& other);

    // `access` seen as a scene access token; none when it is not one.
    configs::ISceneAccessToken* accessToken() const;

    // Shows the location of the node with the start-up (see the view's contract above); the home
    // location without a node.
    using IDataView<MapLocationEntry>::SetData;
    virtual void SetData(std::shared_ptr<configs::GameItemComponent> node, std::shared_ptr<configs::GameEventStartup> startupData);
    // A page of the time-limited pager.
    void SetData(MapLocationEntry data) override;
    // SetData again with its own node and start-up.
    void RefreshData();
    // A timer ran out: the screen holding the view closes when it is open.
    void TimerRunOut();

    // The tap: runs the tap flow without waiting.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    // The tap flow: the screens stay locked from its start until the tooltip it shows has closed
    // or the move is chosen; the lock is released on every path, a failure included.
    korv::Task<void> Tap();

    // Takes the new-player experience's first expedition when asked, then SetData.
    void OnEnabled() override;

private:
    std::shared_ptr<configs::GameItemComponent> accessNode() const { return access.Get(); }
};
BOOST_DESCRIBE_STRUCT(LocationView, (),
                      (access, npeExpedition, frame, locationName, prerequisite, locationIcon, locked, competed, selected,
                       timerGroup, timeBeforeText, timer, isTempLocation, tapReactionGraphic, highlight, activeNamePlate,
                       inactiveNamePlate))

// One circular icon of the time-limited tab's strip, with the lock mark, the close and start-up
// timers and an animated selection; a tap scrolls the map's pager to its location. Main thread.
class TimepressingLocationIconView : public client::TimepressingLocationIconView,
                                     public engine::ui::PointerClickReceiver,
                                     public engine::ui::PointerDownReceiver,
                                     public engine::ui::PointerUpReceiver {
public:
    engine::core::ObjectRef<engine::core::SceneObject> selectionView;
    engine::core::ObjectRef<engine::core::SceneObject> timerGroup;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::ui::UiGraphic> tapReactionGraphic;
    engine::core::ObjectRef<engine::ui::SpriteImage> locationIcon;
    engine::core::ObjectRef<engine::core::SceneObject> locked;
    engine::core::ObjectRef<engine::core::SceneObject> toStartGroup;
    engine::core::ObjectRef<LText> prerequisite;
    UIAnimationReference showAnimation;
    UIAnimationReference hideAnimation;
    bool isLocked = false;

    std::shared_ptr<configs::ISceneAccessToken> accessToken() const { return entry().token; }

    // Whether the selection view is shown.
    bool selected() const override;
    // True: shows the selection view and plays the show animation; false: plays the hide
    // animation and hides the selection view when it ends.
    void SetSelected(bool value) override;
    void SetData(MapLocationEntry data) override;
    void SetActive(bool value);
    // A timer ran out: the map screen closes.
    void TimerRunOut();

    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;

private:
    korv::Task<void> HideSelection();
};
BOOST_DESCRIBE_STRUCT(TimepressingLocationIconView, (client::TimepressingLocationIconView),
                      (selectionView, timerGroup, timer, tapReactionGraphic, locationIcon, locked, toStartGroup, prerequisite,
                       showAnimation, hideAnimation))

}  // namespace tamrows::client::world_map
