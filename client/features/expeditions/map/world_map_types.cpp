/*
 * Connects the world map's classes to three separate registries: component names for scene
 * content, a callback slot on the expedition finish message, and static localization keys. The
 * three functions do not call each other. Two of them only hand types to the registry passed in,
 * while the second stores a callback that turns a chapter number into a picture, whose own
 * callbacks look the chapter view up again on every call.
 */
#include "client/features/expeditions/map/world_map_types.h"

#include "client/features/expeditions/behaviours/expedition_finish.h"

#include "client/features/expeditions/map/chapter_view.h"
#include "client/features/expeditions/map/close_location_warning_screen.h"
#include "client/features/expeditions/map/coming_soon_view.h"
#include "client/features/expeditions/map/island_view.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/features/expeditions/screens/chapter_complete_gift.h"
#include "client/features/expeditions/screens/map_timer_tooltip.h"
#include "client/features/expeditions/screens/timepressing_location_map_view.h"
#include "engine/core/object_ref.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

// The strings are the names scene content uses to ask for these classes, so a C++ rename must
// leave them as they are.
void RegisterWorldMapTypes(engine::content::ContentTypes& types) {
    types.Component<world_map::ChapterView>("ChapterView");
    types.Component<world_map::LocationView>("LocationView");
    // The home screens' plain strip icon keeps the bare name.
    types.Component<world_map::TimepressingLocationIconView>("WorldMap.TimepressingLocationIconView");
    types.Component<world_map::IslandView>("IslandView");
    types.Component<world_map::ComingSoonView>("ComingSoonView");
    types.Component<world_map::CloseLocationWarningScreen>("CloseLocationWarningScreen");
    types.Component<ChapterCompleteGift>("ChapterCompleteGift");
    types.Component<TimepressingLocationMapView>("TimepressingLocationMapView");
    types.Component<MapTimerTooltip>("MapTimerTooltip");
}

void InstallWorldMapServices() {
    using Message = ExpeditionFinish::FinishExpeditionMessage;
    // The slot is static, so a second install simply replaces the callback. The lambda captures
    // nothing and takes the map as an argument, so it keeps no map alive. It yields nullopt if the
    // pager, the chapter's page or the chapter view on that page cannot be found.
    Message::showChapter = [](MapScreen& map, std::int32_t chapter) -> std::optional<Message::ChapterPicture> {
        FixedElementScrollList* pager = map.chaptersList.Get();
        // This call moves the pager as well as returning the page, so asking for a picture visibly
        // changes the map even when no chapter view is found afterwards.
        engine::ui::UiRect* page = pager != nullptr ? pager->ScrollTo<engine::ui::UiRect>(chapter) : nullptr;
        auto* found = page != nullptr ? page->Owner().FindInChildren<world_map::ChapterView>(true) : nullptr;
        if (found == nullptr) return std::nullopt;
        // Each callback holds its own copy of this reference, because both can run long after this
        // lambda has returned and its locals are gone.
        const engine::core::ObjectRef<world_map::ChapterView> view(found);
        Message::ChapterPicture picture;
        // A view destroyed meanwhile (the map closed) ends the wait and shows no location.
        picture.loaded = [view] { return view.Get() == nullptr || view.Get()->Loaded(); };
        // The scene object is handed out as a plain pointer that the picture does not track, so a
        // caller that waits across frames must ask again.
        picture.locationView = [view](const configs::ISceneAccessToken& token) -> engine::core::SceneObject* {
            const world_map::ChapterView* shown = view.Get();
            return shown != nullptr ? shown->LocationViewOf(token) : nullptr;
        };
        return picture;
    };
}

// Only four of the nine components have an entry here, each passing its own KeyClass. The first
// string is the short type name and the second the namespace-qualified one, so moving a class to
// another namespace means changing the second by hand.
void RegisterWorldMapReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<world_map::LocationView>("LocationView", "tamrows::client::world_map::LocationView")
        .StaticKeys(StaticLocalization::PassOver(&world_map::LocationView::KeyClass));
    registrar.Type<world_map::ComingSoonView>("ComingSoonView", "tamrows::client::world_map::ComingSoonView")
        .StaticKeys(StaticLocalization::PassOver(&world_map::ComingSoonView::KeyClass));
    registrar.Type<world_map::CloseLocationWarningScreen>("CloseLocationWarningScreen",
                                                          "tamrows::client::world_map::CloseLocationWarningScreen")
        .StaticKeys(StaticLocalization::PassOver(&world_map::CloseLocationWarningScreen::KeyClass));
    registrar.Type<ChapterCompleteGift>("ChapterCompleteGift", "tamrows::client::ChapterCompleteGift")
        .StaticKeys(StaticLocalization::PassOver(&ChapterCompleteGift::KeyClass));
}

}  // namespace tamrows::client
