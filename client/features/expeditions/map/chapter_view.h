#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "client/features/expeditions/hints/scripted_tutorials.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/gui/components/data_view.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/hud/map_screen.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {
class ChapterCompleteGift;
}

namespace tamrows::client::world_map {

// One page of the map's chapters pager: the chapter's title and its picture, loaded from the
// chapter's content reference, in which the designers placed the location views, the islands,
// the coming-soon placeholders and the chapter gift. The map screen's loading indicator is held
// while a picture loads; a picture loaded for data the view no longer shows is dropped. Owned by
// the map screen. Main thread.
class ChapterView : public BoundView<MapScreen>,
                    public IDataView<ChapterViewData>,
                    public ITutorialChapterView {
public:
    engine::core::ObjectRef<LText> chapterName;
    // The location views of the loaded picture; empty until it has loaded.
    std::vector<engine::core::ObjectRef<LocationView>> locations;
    ChapterViewData data;
    // The chapter-complete gift of the loaded picture, when it has one.
    engine::core::ObjectRef<ChapterCompleteGift> gift;
    // The picture's copy under the view.
    engine::core::ObjectRef<engine::core::SceneObject> loadedContent;
    std::int32_t chapterIndex = 0;

    ChapterView() = default;
    ChapterView(const ChapterView& other);

    // Nothing for the data shown already; else shows its title, keeps the index and starts the
    // picture's load without waiting.
    void SetData(ChapterViewData chapter, int index) override;
    // Does nothing (the pager always gives the index).
    void SetData(ChapterViewData chapter) override;
    // True while a picture is instantiated.
    bool Loaded() const override { return loadedContent.Get() != nullptr; }
    // The object of the location view showing that token (the map walk-through's target); none.
    engine::core::SceneObject* LocationViewOf(const configs::ISceneAccessToken& access) const override;
    // Every location view of the picture is completed (also for a picture without any).
    bool IsChapterCompleted() const;
    // The first location view of the picture showing that token; none.
    LocationView* GetLocationView(const configs::ISceneAccessToken* token) const;
    engine::ui::UiRect* rectTransform() const { return Owner().Get<engine::ui::UiRect>(); }
    // Does nothing.
    void Show() {}
    // Loads the chapter's picture (see the class comment); the loading indicator is released on
    // every path, a failed load included (then the page stays empty).
    korv::Task<void> Load();

private:
    // Counts the data bound, so that a load knows whether its data is still the view's.
    std::uint64_t generation_ = 0;
    bool bound_ = false;
};
BOOST_DESCRIBE_STRUCT(ChapterView, (), (chapterName))

}  // namespace tamrows::client::world_map
