/*
 * Checks how a chapter view loads its picture, finds its locations and judges completion, and that
 * the sample chapter's content file can be read. In the view tests MapWorld stands in for the map:
 * a test registers pictures, binds data, and then answers or fails the load by hand, so it
 * controls the order in which loads finish. The last test skips the view and reads the content
 * file directly through ReadTree.
 */
#include "client/features/expeditions/map/chapter_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "client/features/expeditions/map/island_view.h"
#include "client/features/expeditions/map/tests/support/map_world.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/features/expeditions/screens/chapter_complete_gift.h"
#include "client/gui/core/gui_context.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

using configs::ExpeditionState;

constexpr const char* kFirst = "5a0c7e21b3d44f6a9e8d7c6b5a4f3e01";
constexpr const char* kSecond = "5a0c7e21b3d44f6a9e8d7c6b5a4f3e02";

// Uses the title twice: "First" gives the key "chapter.First" with the text "First". The guid
// decides which picture is requested.
ChapterViewData Data(const char* title, const char* guid) {
    ChapterViewData data;
    data.title = korv::localization::Lkey<>(std::string("chapter.") + title, title);
    data.content = AssetReference<>(korv::Guid::Parse(guid));
    return data;
}

class ChapterViewTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so loading counts and pending requests do not
    // carry over between tests.
    MapWorld world;
};

// The first load is still pending when the view is rebound, so both loads count until each has
// been answered. The two pictures hold locations in different states, which lets the lookup and
// the completion check show whose picture was kept.
TEST_F(ChapterViewTest, RebindingAChapterViewToOtherDataWhileItsPictureLoadsShowsOnlyThePictureOfTheNewData) {
    auto done = world.Location(ExpeditionState::Finished, 9101);
    auto open = world.Location(ExpeditionState::Active, 9102);
    world.Picture(kFirst, {done});
    world.Picture(kSecond, {open});
    world_map::ChapterView& chapter = world.Chapter();

    chapter.SetData(Data("First", kFirst), 0);
    EXPECT_EQ(world.map->loadingCount, 1);
    EXPECT_TRUE(MapWorld::Shown(world.map->loadingView));
    chapter.SetData(Data("Second", kSecond), 1);
    // Rebinding does not withdraw the first load from the count, so two are now outstanding.
    EXPECT_EQ(world.map->loadingCount, 2);

    // Answered in reverse order on purpose: the outdated picture arrives last, when it could
    // overwrite the right one.
    world.Answer(kSecond);
    world.Answer(kFirst);
    ASSERT_TRUE(chapter.Loaded());
    ASSERT_EQ(chapter.locations.size(), 1u);
    EXPECT_EQ(chapter.locations[0]->accessToken(), open.get()) << "the first chapter's late picture is dropped";
    // Searches the object tree as well as the `locations` list, so views left behind by the
    // dropped picture would be noticed.
    EXPECT_EQ(chapter.Owner().FindAllInChildren<world_map::LocationView>(true).size(), 1u);
    EXPECT_EQ(chapter.chapterIndex, 1);
    EXPECT_EQ(chapter.GetLocationView(open.get()), chapter.locations[0].Get());
    EXPECT_EQ(chapter.GetLocationView(done.get()), nullptr);
    EXPECT_FALSE(chapter.IsChapterCompleted());
    // The dropped load must also lower the count, from 2 through 1 to 0; otherwise the loading
    // view would stay up.
    EXPECT_EQ(world.map->loadingCount, 0);
    EXPECT_FALSE(MapWorld::Shown(world.map->loadingView));

    // The same data again loads nothing.
    chapter.SetData(Data("Second", kSecond), 1);
    // The earlier answer has already used up the pending request for this guid, so an entry here
    // could only come from a new load.
    EXPECT_TRUE(world.pending[korv::Guid::Parse(kSecond).ToString()].empty());
}

// A failed load has to lower the count just as an answered one does, or the loading view would
// never go away.
TEST_F(ChapterViewTest, AChapterPictureThatFailsToLoadReleasesTheLoadingCount) {
    world_map::ChapterView& chapter = world.Chapter();
    chapter.SetData(Data("First", kFirst), 0);
    ASSERT_EQ(world.map->loadingCount, 1);
    world.Fail(kFirst);
    EXPECT_EQ(world.map->loadingCount, 0);
    EXPECT_FALSE(MapWorld::Shown(world.map->loadingView));
    EXPECT_FALSE(chapter.Loaded()) << "the page stays empty";
    EXPECT_TRUE(chapter.IsChapterCompleted()) << "a picture without locations counts as completed";
}

// Pairs a Finished location with one in DeactivatingTimer to show that both states count as
// completed.
TEST_F(ChapterViewTest, AChapterIsCompletedWhenEveryLocationOfItsPictureIs) {
    world.Picture(kFirst, {world.Location(ExpeditionState::Finished, 9101), world.Location(ExpeditionState::DeactivatingTimer, 9102)});
    world_map::ChapterView& chapter = world.Chapter();
    chapter.SetData(Data("First", kFirst), 0);
    world.Answer(kFirst);
    ASSERT_EQ(chapter.locations.size(), 2u);
    EXPECT_TRUE(chapter.IsChapterCompleted());
}

// Reads the file twice: first unchanged, to check the exact error for an unresolved reference,
// then with those references blanked, to check the structure.
TEST_F(ChapterViewTest, TheSampleChapterPictureReadsWithItsLocationsIslandsAndGift) {
    // The component types have to be registered before ReadTree, which builds the objects in the
    // file from them.
    engine::content::ContentTypes& types = world.entities.world.host().Types();
    RegisterGuiTypes(types);
    RegisterHomeScreenTypes(types);
    RegisterExpeditionComponentTypes(types);
    const std::string file = "world_map/5a0c7e21b3d44f6a9e8d7c6b5a4f3e20.json";
    std::ifstream in(std::string(TAMROWS_DEFAULT_SOURCE_DIR) + "/content/bundles/" + file);
    std::stringstream text;
    text << in.rdbuf();
    // The test's configuration holds none of the sample's expeditions: the locations' access
    // nodes are refused, naming the file, the object and the field.
    try {
        (void)engine::content::ReadTree(types, text.str(), file, world.entities.world.table());
        // Records a failure without leaving the test, so the second read is still checked.
        ADD_FAILURE() << "the access nodes were not refused";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), (file + ": LagoonChapter/Lagoon.LocationView.access: names no loaded GameItemComponent 00003008.1").c_str());
    }
    // Without them the picture reads whole.
    std::string picture = text.str();
    for (const std::string id : {"00003008.1", "00001130.1"}) {
        // Matches the id with its quotes, so a longer string containing it is left alone. The
        // 10-character id plus 2 quotes makes 12 characters, replaced by an empty string literal.
        // Each search restarts at the beginning and ends because a replaced spot no longer
        // matches.
        for (std::size_t at = picture.find('"' + id + '"'); at != std::string::npos; at = picture.find('"' + id + '"')) {
            picture.replace(at, id.size() + 2, "\"\"");
        }
    }
    const auto read = engine::content::ReadTree(types, picture, file, world.entities.world.table());
    EXPECT_TRUE(read.warnings.empty()) << (read.warnings.empty() ? "" : read.warnings.front());
    // Fatal, because the checks below index the first root.
    ASSERT_EQ(read.roots.size(), 1u);
    const auto views = read.roots[0]->FindAllInChildren<world_map::LocationView>(true);
    ASSERT_EQ(views.size(), 3u);
    for (const auto* view : views) {
        // These references are set from the file, so a null one means that a link between objects
        // was lost in reading.
        EXPECT_NE(view->locked.Get(), nullptr);
        EXPECT_NE(view->selected.Get(), nullptr);
        EXPECT_NE(view->timer.Get(), nullptr);
    }
    EXPECT_EQ(read.roots[0]->FindAllInChildren<world_map::IslandView>(true).size(), 2u);
    const auto* gift = read.roots[0]->FindInChildren<ChapterCompleteGift>(true);
    ASSERT_NE(gift, nullptr);
    EXPECT_NE(gift->exclamationMark.Get(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
