/*
 * Checks how characters are drawn to expedition objects still hidden under clouds, on a seven-cell
 * row where distances are easy to follow. A target names objects and character configs; once it is
 * registered, the attractor's Filter builds or refreshes a cache for the character's config,
 * holding the hidden objects and a distance map. Start then creates the routine that reads this
 * cache, and the tests step it by hand with MoveNext, so a routine advances independently of world
 * frames. Unlocking cells changes what is hidden, which the next Filter or planning step picks up.
 */
#include "client/characters/ai/excavate_compound_attractor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/gui/core/auto_screens.h"
#include "client/world/clouds/client_cloud.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/game_scene.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/node_interfaces.h"

namespace tamrows::client::testing {
namespace {

// An expedition target pointing at objects of the lagoon and drawing some characters.
class HiddenTarget final : public configs::IExpeditionTargetSceneObjects {
public:
    // Handed out by copy, so changing a list later does not alter what a caller already received.
    std::vector<configs::SceneIdRef> refs;
    std::vector<std::shared_ptr<configs::CharacterData>> drawn;
    bool completed = false;
    std::vector<configs::SceneIdRef> sceneRefs() const override { return refs; }
    std::vector<std::shared_ptr<configs::CharacterData>> attractsCharacters() const override { return drawn; }
    bool IsCompleted() const override { return completed; }
};

// Makes a new object on each call. Two helpers of config 7 therefore hold different pointers with
// equal item ids, and the shared-cache test passes only if caches are not matched by pointer.
std::shared_ptr<configs::CharacterData> Config(std::int32_t id) {
    auto config = std::make_shared<configs::CharacterData>();
    config->itemId = static_cast<korv::ItemId>(id);
    config->canHelpExcavating = true;
    return config;
}

class CoverScreen final : public UIScreen<> {};

// The obstacle world's lagoon as a row of seven cells, 0 to 2 unlocked: object 5 lies in cell 4
// and object 6 in cell 6, both hidden (cell 3 is uncovered beside the unlocked ground, 4 and 6
// are not); cell 2 is the opened cell nearest to them.
struct ExcavationWorld {
    ExcavationWorld() {
        configs::CloudGrid& grid = w.entities.world.lagoon->fixedClouds;
        // A single row of hexagonal cells is joined left to right (a square row has no joins).
        grid = ConnectedGrid(7, 1, false);
        // Has to agree with the hexagonal grid built above, since neighbours decide which cells
        // count as uncovered.
        w.scene->squareCloudTopology = false;
        grid.clouds[4].objects.push_back(SceneId{5});
        grid.clouds[6].objects.push_back(SceneId{6});
        // A record of its own: a record keeps the grid it first read.
        w.record = std::make_shared<configs::SceneProgress>();
        w.record->config = w.entities.world.lagoon;
        // The unlocked cells are stored before the clouds are reloaded below, so the reload starts
        // from cells 0 to 2 open.
        for (const std::int32_t cell : {0, 1, 2}) w.record->groups.Set(static_cast<CloudId>(cell), true);
        w.scenes.scenes.Set(w.entities.world.lagoon, w.record);
        w.ReloadClouds();
        w.scenes.NotifyChanges();
        registry = &CharacterAttractorRegistry::Of(*w.scene);
        attractor = &registry->excavateCompoundAttractor();
        target.refs = {{w.entities.world.lagoon, 5}, {w.entities.world.lagoon, 6}};
        target.drawn = {Config(7)};
    }
    // Routines end first, while the helpers and caches they clean up still exist. The target is
    // then unregistered because the registry received it by reference and it is destroyed before
    // the world. This also runs when a test never registered the target.
    ~ExcavationWorld() {
        for (auto& routine : routines) routine.reset();
        registry->UnregisterExcavate(target);
    }
    // A helper of config `config` standing in cloud `cloud`.
    CharacterEntityBehaviour& Helper(const std::string& name, std::int32_t config, std::int32_t cloud = 2) {
        EntityController& entity = w.Character(name);
        // `cloud` must be a cell of the row, 0 to 6, as the group found is dereferenced directly.
        entity.Owner().SetPosition(w.scene->clouds().GetGroup(static_cast<CloudId>(cloud))->worldPosition);
        auto& helper = entity.Owner().Add<CharacterEntityBehaviour>();
        helper.character = Config(config);
        return helper;
    }
    // Starts the excavation routine of `helper`; the test steps it.
    std::shared_ptr<IRoutine>& Start(CharacterEntityBehaviour& helper) {
        // The deque keeps the routine alive and the caller gets its slot. Resetting that slot ends
        // the routine early, and the destructor's second reset of the empty pointer does nothing.
        routines.push_back(attractor->CharacterControl(helper, *helper.EntityBehaviour::controller()));
        return routines.back();
    }
    void Unlock(std::int32_t cell) {
        // Recorded first and announced second, so whoever reacts to the notification reads the
        // cell as open.
        w.record->groups.Set(static_cast<CloudId>(cell), true);
        w.scenes.NotifyChanges();
    }

    ObstacleWorld w;
    CharacterAttractorRegistry* registry = nullptr;
    ExcavateCompoundAttractor* attractor = nullptr;
    HiddenTarget target;
    // A deque: a test holds references to its routines while it starts more.
    std::deque<std::shared_ptr<IRoutine>> routines;
};

TEST(ExcavateCompoundAttractor, OnlyHiddenObjectsOfTargetsDrawingTheConfigAttract) {
    struct Case {
        const char* name;
        bool registered;
        std::int32_t drawnConfig;
        bool completed;
        std::vector<std::int32_t> unlocked;
        bool accepts;
    };
    // In the last case opening cells 3, 4 and 5 brings both objects into view: cell 4 is itself
    // open, and cell 6 is uncovered beside cell 5.
    const Case cases[] = {
        {"no target", false, 7, false, {}, false},
        {"a hidden target", true, 7, false, {}, true},
        {"a target of another config", true, 8, false, {}, false},
        {"a completed target", true, 7, true, {}, false},
        {"both objects in view", true, 7, false, {3, 4, 5}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, as unlocked cells, registrations and caches would otherwise
        // carry over.
        ExcavationWorld e;
        for (std::int32_t cell : c.unlocked) e.Unlock(cell);
        e.target.drawn = {Config(c.drawnConfig)};
        e.target.completed = c.completed;
        if (c.registered) e.registry->RegisterExcavate(e.target);
        CharacterEntityBehaviour& helper = e.Helper("Helper", 7);
        EXPECT_EQ(e.attractor->Filter(&helper), c.accepts) << c.name;
        // The registry's choice has to agree with Filter, so a refused helper is not given this
        // attractor.
        EXPECT_EQ(e.registry->GetAttractor(&helper) == e.attractor, c.accepts) << c.name;
    }
}

TEST(ExcavateCompoundAttractor, UncoveringAHiddenObjectRecomputesTheMap) {
    ExcavationWorld e;
    e.registry->RegisterExcavate(e.target);
    CharacterEntityBehaviour& helper = e.Helper("Helper", 7);
    ASSERT_TRUE(e.attractor->Filter(&helper));
    // Held by reference across the unlocks below: Filter refreshes this same entry in place, so
    // later checks read it without fetching it again.
    auto& cache = e.attractor->GetCachedExcavationMap(helper.character);
    EXPECT_EQ(cache.activeExcavates, (std::vector<SceneId>{SceneId{5}, SceneId{6}}));
    // A cloud holding a hidden object is a starting point of the search and is marked -1. Cell 4
    // loses that mark once object 5 is in view, and then has a positive distance to cell 6.
    EXPECT_EQ((*cache.distanceMap)[4], -1);

    // Cell 3 opened: cell 4 is uncovered beside it, so object 5 comes into view.
    e.Unlock(3);
    ASSERT_EQ(e.w.scene->clouds().EntityVisible(SceneId{5}), CloudId{4});
    EXPECT_TRUE(e.attractor->Filter(&helper)) << "object 6 is still hidden";
    EXPECT_EQ(cache.activeExcavates, (std::vector<SceneId>{SceneId{6}}));
    EXPECT_GT((*cache.distanceMap)[4], 0) << "the map is searched from object 6's cloud alone";
    EXPECT_EQ((*cache.distanceMap)[6], -1);

    e.Unlock(5);
    EXPECT_FALSE(e.attractor->Filter(&helper)) << "nothing hidden is left";
    // The map is dropped when nothing is left to dig for, so code that reads it has to allow for
    // null.
    EXPECT_EQ(cache.distanceMap, nullptr);
}

TEST(ExcavateCompoundAttractor, CharactersOfOneConfigShareACacheNamingTheLastStarter) {
    ExcavationWorld e;
    e.registry->RegisterExcavate(e.target);
    CharacterEntityBehaviour& first = e.Helper("First", 7);
    CharacterEntityBehaviour& second = e.Helper("Second", 7);
    CharacterEntityBehaviour& other = e.Helper("Other", 8);
    ASSERT_TRUE(e.attractor->Filter(&first));
    EXPECT_TRUE(e.attractor->Filter(&second));
    EXPECT_FALSE(e.attractor->Filter(&other));
    EXPECT_EQ(&e.attractor->GetCachedExcavationMap(first.character), &e.attractor->GetCachedExcavationMap(second.character));
    // The second entry belongs to config 8: a cache is made for a config even when its character
    // is refused.
    EXPECT_EQ(e.attractor->excavateCaches.size(), 2u) << "one cache per config";
    auto& cache = e.attractor->GetCachedExcavationMap(first.character);

    std::shared_ptr<IRoutine>& firstRoutine = e.Start(first);
    // The third step is the one that starts the work, after the routine has seen the main screen
    // uncovered three times.
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(firstRoutine->MoveNext());
    EXPECT_EQ(cache.characterBehaviour.Get(), &first);
    EXPECT_TRUE(first.idle);
    EXPECT_EQ(cache.currentDistance, (*cache.distanceMap)[2]) << "it stays in cell 2, the nearest opened cell";
    // Cell 3 lies beside object 5's cell 4 and so is nearer than the helper in cell 2, while cell
    // 0 is two cells farther away than the helper.
    EXPECT_TRUE(cache.CanHelpExcavating(CloudId{3}, 0));
    EXPECT_FALSE(cache.CanHelpExcavating(CloudId{0}, 0)) << "farther from the work than it stands";

    std::shared_ptr<IRoutine>& secondRoutine = e.Start(second);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(secondRoutine->MoveNext());
    // The later starter replaces the first in the shared cache, although the first routine is
    // still running.
    EXPECT_EQ(cache.characterBehaviour.Get(), &second);

    // The first leaves: the cache still names the second.
    firstRoutine.reset();
    EXPECT_FALSE(first.idle);
    EXPECT_EQ(cache.characterBehaviour.Get(), &second);
    secondRoutine.reset();
    EXPECT_EQ(cache.characterBehaviour.Get(), nullptr);
    EXPECT_FALSE(second.idle);
}

TEST(ExcavateCompoundAttractor, TheRoutineWaitsForThreeUncoveredFramesAndEndsWhenNothingIsHidden) {
    ExcavationWorld e;
    e.registry->RegisterExcavate(e.target);
    CharacterEntityBehaviour& helper = e.Helper("Helper", 7);
    // Fetched before any Filter call, which creates the entry, so the test can watch it from the
    // start.
    auto& cache = e.attractor->GetCachedExcavationMap(helper.character);
    auto& cover = e.w.LoadScreen<CoverScreen>("Cover");
    (void)UIScreen<>::ShowRaw<CoverScreen>();
    e.w.Frames(1);
    // Confirms that the cover really blocks the main screen; without this the wait below would
    // prove nothing.
    ASSERT_TRUE(WaitForMainScreen::ShouldWait());

    std::shared_ptr<IRoutine>& routine = e.Start(helper);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(routine->MoveNext());
        e.w.Frames(1);
    }
    EXPECT_EQ(cache.characterBehaviour.Get(), nullptr) << "waiting while the main screen is covered";
    cover.Close();
    int settled = 0;
    // Closing may take several frames. The routine is stepped only while the screen still counts
    // as covered, so it has seen no uncovered step when the loop ends. The limit of 100 turns a
    // screen that stays covered into a failed assertion instead of an endless loop.
    while (WaitForMainScreen::ShouldWait() && settled < 100) {
        ASSERT_TRUE(routine->MoveNext());
        e.w.Frames(1);
        ++settled;
    }
    ASSERT_FALSE(WaitForMainScreen::ShouldWait());
    // No world frame runs between these three steps, so what counts is the routine's own uncovered
    // steps.
    ASSERT_TRUE(routine->MoveNext());
    ASSERT_TRUE(routine->MoveNext());
    EXPECT_EQ(cache.characterBehaviour.Get(), nullptr) << "two uncovered frames are not enough";
    ASSERT_TRUE(routine->MoveNext());
    EXPECT_EQ(cache.characterBehaviour.Get(), &helper) << "the third starts the routine";

    // Everything in view: the next planning step ends the routine.
    for (std::int32_t cell : {3, 4, 5}) e.Unlock(cell);
    bool ended = false;
    // Planning happens at intervals, so the end may come many frames after the unlock. The limit
    // keeps a routine that goes on from hanging the test, and `ended` stops further MoveNext calls
    // on a finished one.
    for (int frame = 0; frame < 900 && !ended; ++frame) {
        ended = !routine->MoveNext();
        e.w.Frames(1);
    }
    EXPECT_TRUE(ended);
    // Here the routine finished by itself, without a reset, and has to leave the same clean state:
    // not idle and no name in the cache.
    EXPECT_FALSE(helper.idle);
    EXPECT_EQ(cache.characterBehaviour.Get(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
