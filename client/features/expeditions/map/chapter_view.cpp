/*
 * Shows one chapter page, with its title at once and its picture after an asynchronous load.
 * SetData stores the chapter, raises a generation counter and starts Load, which clears the old
 * picture, awaits the new template and instantiates it under the view. The location views and the
 * gift are then collected from that copy, and the lookups and the completion check work on them.
 * Since the view can be rebound or destroyed during the wait, Load checks both before it touches
 * the view again.
 */
#include "client/features/expeditions/map/chapter_view.h"

#include <algorithm>
#include <utility>

#include "client/features/expeditions/screens/chapter_complete_gift.h"
#include "client/gui/core/bundler_image_utils.h"
#include "engine/core/object_table.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::world_map {

namespace {

// Two chapter records are one when they name the same title, picture and locations.
bool SameChapter(const ChapterViewData& a, const ChapterViewData& b) {
    if (a.title.debugValue() != b.title.debugValue() || !(a.content == b.content) || a.locations.size() != b.locations.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.locations.size(); ++i) {
        // Locations are compared position by position, so the same ones in another order make a
        // different chapter.
        if (a.locations[i].id() != b.locations[i].id() || a.locations[i].Get() != b.locations[i].Get()) return false;
    }
    return true;
}

// The map screen's loading indicator, held for one picture load and given back on every path.
class LoadingHold {
public:
    explicit LoadingHold(MapScreen* map) : map_(map) {
        if (map != nullptr) map->PushLoading();
    }
    ~LoadingHold() {
        // The map may be destroyed while the picture loads; the reference then yields null and
        // there is nothing to give back.
        if (MapScreen* map = map_.Get()) map->PopLoading();
    }
    // A copy would pop the loading indicator a second time for a single push.
    LoadingHold(const LoadingHold&) = delete;
    LoadingHold& operator=(const LoadingHold&) = delete;

private:
    engine::core::ObjectRef<MapScreen> map_;
};

}  // namespace

// The loaded picture, its locations and the gift are not copied, as they belong to the other view.
// The copy also starts unbound, so its first SetData loads a picture even for equal data.
ChapterView::ChapterView(const ChapterView& other)
    : BoundView<MapScreen>(other), chapterName(other.chapterName), data(other.data), chapterIndex(other.chapterIndex) {}

void ChapterView::SetData(ChapterViewData chapter, int index) {
    // The flag lets the first call through even when the chapter equals the default-constructed
    // data.
    if (bound_ && SameChapter(chapter, data)) return;
    bound_ = true;
    ++generation_;
    data = std::move(chapter);
    if (LText* name = chapterName.Get()) name->SetText(std::make_shared<korv::localization::Lkey<>>(data.title));
    // Set before Load starts, because Load passes the index to the gift.
    chapterIndex = index;
    AwaitableExtensions::Eat(Load());
}

void ChapterView::SetData(ChapterViewData) {}

bool ChapterView::IsChapterCompleted() const {
    // References whose view is gone count as completed and do not hold the chapter back.
    return std::all_of(locations.begin(), locations.end(), [](const auto& view) { return view.Get() == nullptr || view->IsCompleted; });
}

LocationView* ChapterView::GetLocationView(const configs::ISceneAccessToken* token) const {
    for (const auto& view : locations) {
        // Tokens are matched by address, so an equal token held in another object is not found.
        if (view.Get() != nullptr && view->accessToken() == token) return view.Get();
    }
    return nullptr;
}

engine::core::SceneObject* ChapterView::LocationViewOf(const configs::ISceneAccessToken& access) const {
    LocationView* view = GetLocationView(&access);
    return view != nullptr ? &view->Owner() : nullptr;
}

korv::Task<void> ChapterView::Load() {
    // 1.
    if (!data.content.IsSet()) co_return;
    // 2.
    const std::uint64_t loading = generation_;
    // After the wait `this` may be dangling, so the code below goes through this reference instead
    // of the members directly.
    const engine::core::ObjectRef<ChapterView> self(this);
    const LoadingHold hold(owner());
    // 3.
    if (engine::core::SceneObject* previous = loadedContent.Get()) engine::core::Destroy(previous);
    loadedContent = nullptr;
    locations.clear();
    gift = nullptr;
    // 4.
    const ObjectTemplateReference picture(data.content.assetGuid);
    const std::shared_ptr<engine::core::SceneObject> templ = co_await picture.Load();
    // 5. A load for data the view no longer shows is dropped.
    ChapterView* view = self.Get();
    // Binding A makes the generation 1 and B makes it 2; when A's picture arrives, 1 no longer
    // matches 2 and it is dropped without disturbing B.
    if (view == nullptr || view->generation_ != loading) co_return;
    if (templ == nullptr) {
        korv::Logger::Current().LogError("[ChapterView] Chapter '" + view->data.title.debugValue() + "' has no picture " +
                                         view->data.content.guid());
        co_return;
    }
    engine::core::SceneObject& copy = engine::core::Instantiate(*templ, &view->Owner(), false);
    view->loadedContent = &copy;
    for (LocationView* location : copy.FindAllInChildren<LocationView>(true)) view->locations.emplace_back(location);
    if (ChapterCompleteGift* found = copy.FindInChildren<ChapterCompleteGift>(true)) {
        view->gift = found;
        found->Init(view->chapterIndex);
    }
    // The copy was added under the view after the title, so the title is moved behind it in the
    // child order again.
    if (LText* name = view->chapterName.Get()) name->Owner().MoveToLast();
    // 6. The hold gives the loading indicator back here, and on a failed load.
}

}  // namespace tamrows::client::world_map
