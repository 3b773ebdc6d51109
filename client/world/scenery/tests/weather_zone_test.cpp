/*
 * Drives zones through enabling, expedition changes and disabling against a real preset manager,
 * and checks registration, listening and the manager's Zone slot. The fixture replaces the node
 * pair test with one that returns its own two flags, so a test sets the flags, creates a zone,
 * then raises the change event to have the zone ask again. The last test swaps in a replacement
 * that works from a list of completed nodes and reads its zone from scene text. The replacement is
 * static state shared by all zones, so each fixture installs it on construction and clears it on
 * destruction.
 */
#include "client/world/scenery/weather_zone.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "client/presentation/main_audio.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "client/world/scenery/tests/support/preset_world.h"
#include "client/world/world_controller.h"
#include "client/world/world_types.h"
#include "engine/content/tree_reader.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {
namespace {

using engine::math::Vector2;
using testing::Preset;
using testing::PresetWorld;

// The node pair answers the test sets, so the zone can be driven without expedition progress.
struct ZoneFixture {
    // The lambda reads the flags through `this` on every call, so a test can change them between
    // two events. The parameter canChange hides the member of the same name, hence the explicit
    // `this->`.
    ZoneFixture() {
        WeatherZone::conditionPair() = [this](const configs::ExpeditionNode*, const configs::ExpeditionNode*, bool& canChange) {
            canChange = this->canChange;
            return holds;
        };
    }
    // Runs before the members are destroyed, so no call can reach the flags through the captured
    // `this` once they are gone. An empty function brings back the default test.
    ~ZoneFixture() { WeatherZone::conditionPair() = {}; }
    // Fills the zone while its object is inactive, so that OnEnabled first runs with border and
    // weather already set. The preset takes the zone's name.
    WeatherZone& Zone(const char* name, std::vector<Vector2> border, bool enabled = true) {
        engine::core::SceneObject& object = w.world.table().Create(name);
        object.SetActive(false);
        WeatherZone& zone = object.Add<WeatherZone>();
        zone.border = std::move(border);
        zone.weather = Preset(name);
        object.SetActive(enabled);
        return zone;
    }
    // Raises the expedition module's change event.
    static void ExpeditionChanged() {
        // A temporary module is enough: zones subscribe through the static Expedition::Changed,
        // not to one instance.
        modules::Expedition module;
        module.NotifyChanges();
    }

    PresetWorld w;
    // Set these before calling Zone, since OnEnabled asks for them while the object is being
    // activated. The defaults make a zone register at once.
    bool holds = true, canChange = false;
};

// Covers the four combinations of the two flags. Listening follows canChange alone; registering on
// enable needs holds with canChange false.
TEST(WeatherZoneTest, ASettledConditionRegistersAtOnceOrNeverAndListensToNothing) {
    struct Case {
        const char* what;
        bool holds, canChange;
        bool registered, listening;
    };
    // The third row is the subtle one: the pair holds, yet the zone is not registered, because
    // OnEnabled returns as soon as it has subscribed.
    const Case cases[] = {
        {"no nodes: holds for good", true, false, true, false},
        {"deactivateAfter already completed", false, false, false, false},
        {"holds until a pending deactivateAfter", true, true, false, true},
        {"activateWith not reached yet", false, true, false, true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so the count of registered zones starts from zero.
        ZoneFixture f;
        f.holds = c.holds;
        f.canChange = c.canChange;
        WeatherZone& zone = f.Zone("Zone", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
        EXPECT_EQ(zone.active(), c.registered) << c.what;
        EXPECT_EQ(f.w.manager.weatherZones().size(), c.registered ? 1u : 0u) << c.what;
        EXPECT_EQ(zone.listening(), c.listening) << c.what;
    }
}

TEST(WeatherZoneTest, APendingZoneRegistersOnTheChangeThatMakesItHoldAndStopsListeningWhenSettled) {
    ZoneFixture f;
    f.holds = true;
    f.canChange = true;
    WeatherZone& zone = f.Zone("Zone", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    // Off although the pair holds: the zone has subscribed and waits for a change, and the call
    // made during subscribing does not count as one.
    EXPECT_FALSE(zone.active());
    ZoneFixture::ExpeditionChanged();
    EXPECT_TRUE(zone.active());
    EXPECT_TRUE(zone.listening());
    // The deactivating node completes: removed, and no more listening.
    f.holds = false;
    // With canChange false the next event both drops the subscription and removes the zone.
    f.canChange = false;
    ZoneFixture::ExpeditionChanged();
    EXPECT_FALSE(zone.active());
    EXPECT_FALSE(zone.listening());
    EXPECT_TRUE(f.w.manager.weatherZones().empty());
    // The pair holds again, but the zone gave up its subscription on the previous event, so
    // nothing makes it ask.
    f.holds = true;
    ZoneFixture::ExpeditionChanged();
    EXPECT_FALSE(zone.active());
}

TEST(WeatherZoneTest, TheFocusPicksTheActiveZoneAndLeavingItFallsBackOnTheNextOrNone) {
    ZoneFixture f;
    f.w.globals.Add<MainAudio>();
    f.w.world.Run(f.w.world.controller->LoadScene(*f.w.world.lagoon, nullptr, ""));
    const Vector2 focus = f.w.world.controller->cameraController.worldFocus();
    // A square reaching 1 unit from the focus on each side. Border points are relative to the
    // zone, so this fits zones standing at the origin.
    const std::vector<Vector2> around{{focus.x - 1, focus.y - 1}, {focus.x - 1, focus.y + 1}, {focus.x + 1, focus.y + 1},
                                      {focus.x + 1, focus.y - 1}};
    // Registered first but away from the focus, so the pick has to come from the position test and
    // not from registration order alone.
    WeatherZone& far = f.Zone("Far", {{100, 100}, {100, 101}, {101, 101}});
    WeatherZone& first = f.Zone("First", around);
    WeatherZone& second = f.Zone("Second", around);
    f.w.world.Frames(1);
    // First and Second both contain the focus; the one registered earlier wins.
    EXPECT_EQ(f.w.manager.weatherZone(), &first);
    EXPECT_EQ(f.w.manager.slot(Locality::Zone), first.weather);
    // The zone moves away from the focus: the other registered zone under it takes over.
    first.Owner().SetPosition({50, 0, 50});
    // CheckInside now tests the focus less 50 on both axes against a square that reaches 1 from
    // the focus, so First fails while staying registered.
    f.w.world.Frames(1);
    EXPECT_EQ(f.w.manager.weatherZone(), &second);
    // Disabling the active zone clears the slot.
    second.Owner().SetActive(false);
    // Checked before another frame runs: removing the current zone has to clear the slot at once.
    // The frame after that finds nothing either, as First is still 50 units away.
    EXPECT_EQ(f.w.manager.weatherZone(), nullptr);
    EXPECT_EQ(f.w.manager.slot(Locality::Zone), nullptr);
    f.w.world.Frames(1);
    EXPECT_EQ(f.w.manager.weatherZone(), nullptr);
    EXPECT_FALSE(far.CheckInside(focus));
}

TEST(WeatherZoneTest, WithoutAPresetManagerAZoneDoesNothing) {
    ZoneFixture f;
    f.w.globals.SetActive(false);
    f.w.world.table().DestroyNow(&f.w.manager);
    // Without this precondition the checks below would prove nothing, because the default flags
    // would register the zone.
    ASSERT_EQ(ScenePresetManager::Instance(), nullptr);
    WeatherZone& zone = f.Zone("Zone", {{-1, -1}, {-1, 1}, {1, 1}});
    EXPECT_FALSE(zone.active());
    EXPECT_FALSE(zone.listening());
    // Disabling has to cope with the absent manager too.
    zone.Owner().SetActive(false);
    EXPECT_FALSE(zone.active());
}

// The loaded expedition box 0002A00B with its nodes 1 and 2, as content names them.
class NodeBox : public configs::ComponentContainer<configs::ExpeditionNode> {
public:
    BOOST_DESCRIBE_CLASS(NodeBox, (configs::ComponentContainer<configs::ExpeditionNode>), (), (), ())
};

TEST(WeatherZoneTest, AContentZoneWithActivateWithStaysOffUntilItsNodeCompletes) {
    // Expedition progress as the pair test sees it: the nodes completed so far.
    std::vector<const configs::ExpeditionNode*> completed;
    // Declared after `completed`, so the fixture clears the replacement that refers to the list
    // before the list is destroyed.
    ZoneFixture f;
    auto box = configs::testing::MakeItem<NodeBox>(0x2A00B, "box");
    auto start = configs::testing::MakeComponent<configs::ExpeditionNode>(1, "start");
    auto end = configs::testing::MakeComponent<configs::ExpeditionNode>(2, "end");
    box->elements = {start, end};
    // Loaded before the scene text is read, so that its ids resolve to these very objects. The
    // replacement compares nodes by pointer, so equal copies would not do.
    configs::testing::LoadedConfigs loaded({box});
    WeatherZone::conditionPair() = [&](const configs::ExpeditionNode* activateWith, const configs::ExpeditionNode* deactivateAfter,
                                       bool& canChange) {
        const auto done = [&](const configs::ExpeditionNode* node) {
            return std::find(completed.begin(), completed.end(), node) != completed.end();
        };
        // Tested first, so a completed deactivateAfter wins even when activateWith is completed as
        // well; that answer is final.
        if (deactivateAfter != nullptr && done(deactivateAfter)) {
            canChange = false;
            return false;
        }
        if (activateWith == nullptr || done(activateWith)) {
            // A pair that holds can still change when there is a node left that would end it.
            canChange = deactivateAfter != nullptr;
            return true;
        }
        canChange = true;
        return false;
    };

    engine::content::ContentTypes types;
    RegisterWorldTypes(types);
    const auto read = engine::content::ReadTree(types, R"({"objects":[{"name":"Storm","components":[
        {"type":"WeatherZone","fields":{"border":[{"x":-1,"y":-1},{"x":-1,"y":1},{"x":1,"y":1}],
          "weather":{},"activateWith":"0002A00B.1","deactivateAfter":"0002A00B.2"}}]}]})",
                                                "storm.scene", f.w.world.table());
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    ASSERT_TRUE(read.warnings.empty()) << read.warnings.front();
    WeatherZone& zone = *read.roots.at(0)->Get<WeatherZone>();
    EXPECT_EQ(zone.activateWith.get(), start.get());
    EXPECT_EQ(zone.deactivateAfter.get(), end.get());

    EXPECT_FALSE(zone.active());
    EXPECT_TRUE(zone.listening());
    ZoneFixture::ExpeditionChanged();
    EXPECT_FALSE(zone.active());  // a change that completes nothing keeps it off
    completed.push_back(start.get());
    ZoneFixture::ExpeditionChanged();
    EXPECT_TRUE(zone.active());
    EXPECT_EQ(f.w.manager.weatherZones().size(), 1u);
    // Both nodes are now in the list, and the end node decides.
    completed.push_back(end.get());
    ZoneFixture::ExpeditionChanged();
    EXPECT_FALSE(zone.active());
    EXPECT_FALSE(zone.listening());
}

}  // namespace
}  // namespace tamrows::client
