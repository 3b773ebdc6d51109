/*
 * Sets up a world map screen without opening it and builds the views, chapter pages and pictures
 * that tests hang under it. Picture loads do not finish by themselves: the loader queues them by
 * GUID, and Answer or Fail ends them and runs frames so that waiting code continues. Picture has
 * to register a template before Answer can deliver it. The tooltip registration and the memory of
 * locked scenes outlast a world, so they are reset here.
 */
#include "client/features/expeditions/map/tests/support/map_world.h"

#include <stdexcept>

#include "client/features/expeditions/screens/chapter_complete_gift.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "engine/ui/pointer_events.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {

MapWorld::MapWorld() {
    engine::core::ObjectTable& table = entities.world.table();
    RecordingTextTooltip::Load(table.Create("TextTooltip"));

    // The event system, whose selection keeps a tooltip open.
    if (engine::ui::PointerEvents::Current() == nullptr) table.Create("Events").Add<engine::ui::PointerEvents>();

    engine::core::SceneObject& root = table.Create("MapScreen");
    root.Add<engine::ui::UiRect>();
    map = &root.Add<MapScreen>();
    engine::core::SceneObject& loading = table.Create("Loading", &root);
    loading.SetActive(false);
    map->loadingView = &loading;

    // A load is queued under its GUID and stays unfinished until the test ends it; two loads of
    // one GUID both wait in the list. The queued source is a copy of the one that hands out the
    // task, so this relies on copies sharing one state.
    AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
        korv::TaskCompletionSource<std::shared_ptr<void>> source;
        pending[guid.ToString()].push_back(source);
        return source.GetTask();
    });
    // Views of different worlds share this memory; a scene left in it by an earlier test would
    // play its unlock effect here.
    world_map::LocationView::formerlyLockedScenes() = {};
}

MapWorld::~MapWorld() {
    // The loaded elements are global and would keep an entry for a tooltip made in this world's
    // object table.
    GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
    RecordingTextTooltip::Clear();
    world_map::LocationView::formerlyLockedScenes() = {};
}

std::shared_ptr<TestLocation> MapWorld::Location(configs::ExpeditionState state, std::int32_t sceneId) {
    auto owner = std::make_shared<configs::ExpeditionData>();
    auto location = std::make_shared<TestLocation>();
    location->expeditionState = state;
    location->scene = HintWorld::Location(sceneId, "Scene " + std::to_string(sceneId), true);
    owner->elements = {location};
    location->SetOwned(owner.get(), 0);
    // The location gets only a raw pointer to its expedition, so the world keeps the expedition
    // alive; otherwise it would be gone when this method returns.
    owners.push_back(owner);
    return location;
}

world_map::LocationView& MapWorld::View(const std::string& name, bool tempLocation) {
    engine::core::ObjectTable& table = entities.world.table();
    engine::core::SceneObject& object = table.Create(name, &map->Owner());
    // Kept inactive while its parts are wired, so the view does not come alive with missing ones.
    // The caller switches it on.
    object.SetActive(false);
    object.Add<engine::ui::UiRect>();
    auto& view = object.Add<world_map::LocationView>();
    view.isTempLocation = tempLocation;
    auto part = [&](const char* partName) { return &table.Create(partName, &object); };
    view.locked = part("Locked");
    view.competed = part("Done");
    view.selected = part("Here");
    engine::core::SceneObject* group = part("Timer");
    view.timerGroup = &group->Add<engine::ui::UiRect>();
    view.timeBeforeText = &table.Create("Before", group);
    view.timer = &table.Create("Time", group).Add<LText>();
    view.highlight = part("Highlight");
    view.activeNamePlate = part("Active plate");
    view.inactiveNamePlate = part("Inactive plate");
    view.locationName = &part("Name")->Add<LText>();
    return view;
}

world_map::ChapterView& MapWorld::Chapter() {
    engine::core::ObjectTable& table = entities.world.table();
    engine::core::SceneObject& object = table.Create("Chapter", &map->Owner());
    object.Add<engine::ui::UiRect>();
    auto& chapter = object.Add<world_map::ChapterView>();
    chapter.chapterName = &table.Create("Title", &object).Add<LText>();
    return chapter;
}

engine::core::SceneObject& MapWorld::Picture(const std::string& guid, const std::vector<std::shared_ptr<configs::ENodeSceneAccess>>& tokens,
                                             bool gift) {
    engine::core::ObjectTable& table = entities.world.table();
    // An active root under an inactive holder, as a loaded bundle's template: its copy comes alive.
    if (templates_ == nullptr) {
        templates_ = &table.Create("Templates");
        templates_->SetActive(false);
    }
    engine::core::SceneObject& templ = table.Create("Picture " + guid, templates_);
    templ.Add<engine::ui::UiRect>();
    for (const auto& token : tokens) {
        auto& view = table.Create("Location", &templ).Add<world_map::LocationView>();
        view.access = ConfigComponentRef(std::static_pointer_cast<configs::GameItemComponent>(token));
    }
    if (gift) {
        engine::core::SceneObject& object = table.Create("Gift", &templ);
        object.Add<engine::ui::UiRect>();
        auto& view = object.Add<ChapterCompleteGift>();
        view.exclamationMark = &table.Create("Exclamation", &object);
    }
    // The GUID is parsed and written back so that the key has the same form as the loader's,
    // however the test spells it.
    pictures[korv::Guid::Parse(guid).ToString()] = &templ;
    return templ;
}

void MapWorld::Answer(const std::string& guid) {
    const std::string key = korv::Guid::Parse(guid).ToString();
    // The aliasing constructor with an empty owner gives a pointer that deletes nothing, as the
    // object belongs to the table. A pending load without a registered picture makes at() throw.
    for (auto& source : pending[key]) source.SetResult(std::shared_ptr<void>(std::shared_ptr<void>(), pictures.at(key)));
    // Finished sources are dropped, so a later load of the GUID waits for its own answer and none
    // is completed twice.
    pending[key].clear();
    Frames(2);
}

void MapWorld::Fail(const std::string& guid) {
    const std::string key = korv::Guid::Parse(guid).ToString();
    for (auto& source : pending[key]) source.SetException(std::make_exception_ptr(std::runtime_error("bundle missing")));
    pending[key].clear();
    Frames(2);
}

bool MapWorld::ScreensLocked() {
    const ScreenController* controller = ScreenController::Instance();
    return controller != nullptr && controller->locked();
}

void MapWorld::Select(engine::core::SceneObject& object) {
    if (engine::ui::PointerEvents* events = engine::ui::PointerEvents::Current()) events->SetSelected(&object);
}

void MapWorld::CloseTooltip() {
    if (TextTooltip* tooltip = RecordingTextTooltip::last.Get()) tooltip->Close();
    // Closing takes frames to finish, and the tap flow waiting on it frees the screen lock only
    // after that.
    Frames(30);
}

}  // namespace tamrows::client::testing
