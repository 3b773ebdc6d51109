#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/lkey_field.h"
#include "client/gui/text/ltext.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/world_fields.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/event.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/ilkey.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

// One chapter of the map's chapters tab: its title, its picture template and the location access
// nodes it shows. Authored in the screen's layout (the locations by their component text ids).
struct ChapterViewData {
    korv::localization::Lkey<> title;
    AssetReference<> content;
    std::vector<ConfigComponentRef> locations;

    // Those of `locations` that are scene access tokens, in order. Any other entry is skipped and
    // logged, so one wrong entry does not blank the whole map.
    std::vector<std::shared_ptr<configs::ISceneAccessToken>> accesses() const;
};
BOOST_DESCRIBE_STRUCT(ChapterViewData, (), (title, content, locations))

// One entry of the time-limited tab: a location and the start-up that opens it (none for a
// location that is simply open).
struct MapLocationEntry {
    std::shared_ptr<configs::ISceneAccessToken> token;
    std::shared_ptr<configs::GameEventStartup> startup;

    bool operator==(const MapLocationEntry&) const = default;
};

class MapScreen;

// A circular location icon of the time-limited tab's strip: selectable, bound to one entry. The
// plain look the sample uses; the expeditions' map views derive their icon from it. A tap selects
// the location on the map. Main thread.
class TimepressingLocationIconView : public engine::core::Component,
                                     public ISelectable,
                                     public IDataView<MapLocationEntry> {
public:
    // Shown while the icon is selected.
    engine::core::ObjectRef<engine::core::SceneObject> selectedMark;

    const MapLocationEntry& entry() const { return entry_; }
    void SetData(MapLocationEntry data) override;
    bool selected() const override { return selected_; }
    void SetSelected(bool value) override;
    // The tap: the owning map scrolls to this icon's location.
    void Click();
    // Listens to the icon's button.
    void OnCreated() override;

private:
    MapLocationEntry entry_;
    bool selected_ = false;
    ButtonClickListener click_;
};
BOOST_DESCRIBE_STRUCT(TimepressingLocationIconView, (), (selectedMark))

// The plain page of a chapter in the chapters pager: the chapter's title, the names of its
// locations and a button that travels to the first location the player may enter (hidden when
// there is none). The expeditions' chapter pictures take its place in their own layouts. Main
// thread.
class ChapterPlainView : public engine::core::Component, public IDataView<ChapterViewData> {
public:
    engine::core::ObjectRef<LText> title;
    engine::core::ObjectRef<LText> locationNames;
    engine::core::ObjectRef<engine::core::SceneObject> enterButton;

    void SetData(ChapterViewData data) override;
    const ChapterViewData& chapter() const { return chapter_; }
    // The button: the owning map travels to the first location open now.
    void EnterClick();
    void OnCreated() override;

private:
    ChapterViewData chapter_;
    ButtonClickListener enter_;
};
BOOST_DESCRIBE_STRUCT(ChapterPlainView, (), (title, locationNames, enterButton))

// The plain page of a location in the time-limited pager: the location's name and a button that
// travels there, shown while its start-up (if any) lets the player in. Main thread.
class LocationPlainView : public engine::core::Component, public IDataView<MapLocationEntry> {
public:
    engine::core::ObjectRef<LText> locationName;
    engine::core::ObjectRef<engine::core::SceneObject> enterButton;

    void SetData(MapLocationEntry data) override;
    const MapLocationEntry& entry() const { return entry_; }
    void EnterClick();
    void OnCreated() override;

private:
    MapLocationEntry entry_;
    ButtonClickListener enter_;
};
BOOST_DESCRIBE_STRUCT(LocationPlainView, (), (locationName, enterButton))

// The world map: the chapters tab (a pager of chapters) and the time-limited tab (a pager of the
// locations of time-limited expeditions and events, with a strip of location icons). The tab in
// front and the entries are recomputed from the profile and the configs on every refresh. Main
// thread.
class MapScreen final : public UIScreen<>, public korv::localization::ILkeyCollection {
public:
    // The coming-soon view's text.
    static inline korv::localization::Lkey<> SoonDescription = "Скоро здесь появятся новые путешествия!";
    // The static keys of the screen, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<FixedElementScrollList> tempEventsList;
    engine::core::ObjectRef<FixedElementScrollList> chaptersList;
    engine::core::ObjectRef<engine::core::SceneObject> chaptersHomeButton;
    engine::core::ObjectRef<engine::core::SceneObject> tpeHomeButton;
    engine::core::ObjectRef<engine::core::SceneObject> loadingView;
    engine::core::ObjectRef<engine::core::SceneObject> tpeButton;
    engine::core::ObjectRef<engine::core::SceneObject> chaptersButton;
    UIAnimationReference activateTempEvents;
    UIAnimationReference activateChapters;
    // The chapters in display order.
    std::vector<ChapterViewData> chapters;
    SimpleList<TimepressingLocationIconView> tempLocations;
    // The map's timer tooltip: drawn by the expeditions' location views.
    engine::core::ObjectRef<engine::core::SceneObject> timerTooltip;
    SimpleSelectionGroup<TimepressingLocationIconView> selected;
    bool tpeTabOpened = false;
    engine::core::ObjectRef<engine::core::SceneObject> tpeLockedButton;
    std::vector<MapLocationEntry> tempLocationList;
    std::int32_t loadingCount = 0;

    // Opens the map over the current screen.
    static void Show();

    bool fadeTopScreen() const override { return true; }
    // Rebuilds both tabs from the profile and the configs, then brings the tab with an open
    // location (else the chapters tab) to the front at once.
    void Refresh() override;

    // The tab buttons: nothing for the tab in front; refused (with the first entry's requirement
    // in a tooltip over the time-limited button, when there is an entry) while no entry is open;
    // otherwise the tab's animation plays.
    void SwitchShate(bool tpe);
    // The same switch without animation and without the refusal.
    void SwitchStateInstant(bool tpe);
    // The chapter that shows a location: -1 for a first expedition of the running new-player
    // experience, 0 for an expedition of the new-player experience only, else the first chapter
    // listing it (-1 when none).
    std::int32_t GetChapterWithLocation(const configs::ENodeSceneAccess& location) const;
    // The home button of the tab in front; a tap on either home button goes home (GoToScene with
    // no access).
    engine::core::SceneObject* GetHomeButton() const;
    // The first scene access node of a time-limited expedition event's expedition; none for any
    // other event.
    static std::shared_ptr<configs::ENodeSceneAccess> GetFutureEventToken(const configs::GameEventData& gameEvent);
    void UserSelect(TimepressingLocationIconView& icon);
    // Smooth-scrolls the time-limited pager to the token's entry; nothing when absent.
    void ScrollToLocation(const configs::ISceneAccessToken* token);
    // Selects the strip's icon at the pager's index when there is one.
    void TempLocationIndexChanged();
    // Closes the map and moves the player to the location (quests start after the move); the
    // move's result is not reported. `closer` is accepted for its callers and not used.
    korv::Task<void> GoToScene(std::shared_ptr<configs::ISceneAccessToken> access, const void* closer = nullptr);
    // The counted loading indicator of the chapter pictures; the count never drops below 0.
    void PushLoading();
    void PopLoading();

    // The chapter titles, by chapter index.
    const std::type_info& keyType() const override { return typeid(std::int32_t); }
    std::vector<std::int32_t> GetKeys() const;
    korv::localization::ILkey* GetKey(std::int32_t index);
    std::vector<korv::localization::IndexedKey> KeysToLocalize() override;

    // Listens to the tab buttons, the home buttons (GoToScene home) and the pager's index.
    void OnCreated() override;
    void OnDestroying() override;

    // True when the entry opens now: no start-up, or one whose requirement is met.
    static bool IsOpen(const MapLocationEntry& entry);

private:
    void SetTab(bool tpe, bool animate);

    korv::Subscription indexChanged_;
    ButtonClickListener tpeClick_;
    ButtonClickListener chaptersClick_;
    ButtonClickListener chaptersHomeClick_;
    ButtonClickListener tpeHomeClick_;
};
BOOST_DESCRIBE_STRUCT(MapScreen, (),
                      (tempEventsList, chaptersList, chaptersHomeButton, tpeHomeButton, loadingView, tpeButton,
                       chaptersButton, activateTempEvents, activateChapters, chapters, tempLocations, timerTooltip,
                       tpeLockedButton))

// Registers the map screen's component types under their scene names.
void RegisterMapScreenTypes(engine::content::ContentTypes& types);
// Registers the static keys of the map and the quest views with the home screens' reflection
// library (its registration calls this).
void RegisterMapScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
