#include "client/features/tutorials/configs/feature_intro_scenarios.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/tutorials/scenarios/feature_intro_scenario_bodies.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/features/tutorials/scenarios/tests/support/home_building_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/stations/research_station_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/decor/boosted_decor_behavior.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "engine/physics/shapes.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/research_station.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Result = TutorialSystem::Result;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};

// The home world with the feature introduction bodies filed; they are unfiled again before the
// world goes.
class FeatureHomeWorld : public HomeBuildingWorld {
public:
    FeatureHomeWorld() { InstallFeatureIntroScenarios(); }
    ~FeatureHomeWorld() {
        EndTutorials();
        TutorialScenarioBodies::Reset();
    }
};

// "Invitation tutorial: with the invitation feature off, or with charges left on the fountain,
// `Check` is false and the tutorial does not start; once the last charge is used, it can start."
TEST(FountainOfTimeInvitationTutorialTest, TheCheckWaitsForInvitationsOnAndTheFountainsLastChargeUsed) {
    enum class Record { Charges, NoExtra };
    struct Case {
        const char* name;
        std::int32_t limit;  // the invitees that count; 0: the feature is not available
        bool fountainOnScene;
        Record record;
        std::int32_t charges;
        bool check;
    };
    const std::vector<Case> cases = {
        {"invitations off, no charge left", 0, true, Record::Charges, 0, false},
        {"invitations on, two charges left", 3, true, Record::Charges, 2, false},
        {"invitations on, the last charge left", 3, true, Record::Charges, 1, false},
        {"invitations on, a fountain record without its charges", 3, true, Record::NoExtra, 0, false},
        {"invitations on, another decor on the scene", 3, false, Record::Charges, 0, false},
        {"invitations on, no charge left", 3, true, Record::Charges, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FeatureHomeWorld w;
        Status status;
        status.cheater = true;
        w.profile.Add(status);
        auto invitations = configs::testing::MakeItem<configs::InvitationData>(0x6701, "invitations");
        invitations->limit = c.limit;
        invitations->requireLevel = 1;
        w.world.configs->Reload({w.world.home, invitations});
        auto& decor = w.Object<BoostedDecorBehavior>("Fountain", -7, 1, 1, {6, 6});
        // A decor is found by its decor config.
        decor.data = configs::testing::MakeItem<configs::BoostedDecorData>(0x6702, "Fountain");
        if (c.record == Record::Charges) {
            w.map.Find(SceneId{-7})->extra = std::make_shared<configs::PlayerMapObjectExtra>();
            w.map.Find(SceneId{-7})->extra->charges = c.charges;
        }
        auto scenario = std::make_shared<FountainOfTimeInvitationTutorial>();
        scenario->fountainData = c.fountainOnScene ? decor.data : configs::testing::MakeItem<configs::BoostedDecorData>(0x6703, "Statue");
        EXPECT_EQ(scenario->Check(), c.check);
        if (c.charges == 1) {
            // The player uses the last charge: the same scenario may start now.
            w.map.Find(SceneId{-7})->extra->charges = 0;
            EXPECT_TRUE(scenario->Check()) << "once the last charge is used";
        }
    }
}


// The gifts screen's parts: one list element with its place and move-home buttons.
void GiftParts(GiftsScreen& screen, engine::core::SceneObject& object, engine::core::ObjectTable& table) {
    const auto part = [&table](const char* name, engine::core::SceneObject& parent) -> engine::core::SceneObject& {
        engine::core::SceneObject& made = table.Create(name, &parent);
        made.Add<engine::ui::UiRect>();
        return made;
    };
    object.Add<engine::ui::UiRect>();
    engine::core::SceneObject& element = part("Gift", part("List", object));
    auto& view = AddRead<GiftView>(element);
    view.amount = &part("Amount", element).Add<LText>();
    view.placeButton = &part("Place", element);
    view.moveHomeButton = &part("Move home", element);
    view.warningMessage = &part("Warning", element).Add<LText>();
    screen.list.view = &view;
}

std::shared_ptr<configs::PlayerDecorData> Bench() { return configs::testing::MakeItem<configs::PlayerDecorData>(0x6711, "Bench"); }

// "Gifts tutorial: run on the home scene it forces the place button of the first gift."
TEST(GiftsTutorialTest, OnTheHomeSceneTheGiftsButtonThenTheFirstGiftsPlaceButtonAreForced) {
    FeatureHomeWorld w;
    GiftView::isAtHome = [] { return true; };
    w.map.awards = {{Bench(), 0}};
    engine::core::SceneObject& giftsButton = w.world.table().Create("Gifts", &w.main->Owner());
    giftsButton.Add<engine::ui::UiRect>();
    w.main->pendingGiftsButton = &giftsButton;
    GiftsScreen& gifts = w.LoadTool<GiftsScreen>(
        "Gifts screen", [&w](GiftsScreen& s, engine::core::SceneObject& o) { GiftParts(s, o, w.world.table()); });
    auto scenario = std::make_shared<GiftsTutorial>();
    ASSERT_TRUE(scenario->Check());
    const korv::Task<Result> run = w.Start(scenario->GetTutorial(nullptr));
    w.Frames(5);
    ASSERT_EQ(w.layer->arrowTarget(), &giftsButton);
    EXPECT_TRUE(w.Click(giftsButton)) << "the click reaches the gifts button";
    (void)GiftsScreen::Show();
    w.Frames(30);
    ASSERT_EQ(gifts.list.Elements().size(), 1u);
    GiftView* first = gifts.list.GetElement(0);
    ASSERT_EQ(w.layer->arrowTarget(), first->placeButton.Get());
    EXPECT_FALSE(w.Click(*first->moveHomeButton)) << "only the place button is let through";
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_TRUE(w.Click(*first->placeButton)) << "the click reaches the place button";
    w.Frames(2);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    GiftView::isAtHome = nullptr;
}

// "Gifts tutorial: with no waiting gift, `Check` is false; run on an expedition scene it ends by
// pointing at the move-home button without forcing it."; run anyway without a gift, the empty
// gifts screen fails it by error.
TEST(GiftsTutorialTest, OnAnExpeditionSceneTheMoveHomeButtonIsOnlyPointedAtAndWithoutAGiftTheCheckIsFalse) {
    for (const bool gift : {false, true}) {
        SCOPED_TRACE(gift ? "a gift waiting" : "no gift waiting");
        BuildingScenarioWorld w;
        modules::PlayerMap map;
        w.profile.Add(map);
        if (gift) map.awards = {{Bench(), 0}};
        MainScreen& main = LoadHud(w);
        (void)w.entities.world.Run(MainScreen::Show().ShowTask());
        GiftsScreen& gifts = w.Screen<GiftsScreen>(
            "Gifts screen", [&w](GiftsScreen& s, engine::core::SceneObject& o) { GiftParts(s, o, w.entities.world.table()); });
        auto scenario = BuildingScenarioWorld::Scenario<GiftsTutorial>("Gifts");
        EXPECT_EQ(scenario->Check(), gift);
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(5);
        ASSERT_EQ(w.layer->arrowTarget(), main.pendingGiftsButton.Get());
        (void)w.Passes(*main.pendingGiftsButton, InputEvent::Down);
        EXPECT_TRUE(w.Passes(*main.pendingGiftsButton, InputEvent::Click)) << "the click reaches the gifts button";
        (void)GiftsScreen::Show();
        w.Frames(30);
        if (!gift) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Failed);
            EXPECT_TRUE(w.entities.world.Logged("No gift in the gifts screen"));
            continue;
        }
        GiftView* first = gifts.list.GetElement(0);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(w.layer->arrowTarget(), first->moveHomeButton.Get());
        EXPECT_FALSE(w.Passes(*first->moveHomeButton, InputEvent::Click)) << "pointed at, not forced";
        w.TapUi(gifts.Owner());
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// The world with the research station (object 4, at the screen centre) whose tap opens the research
// screen: one entry template with its timer and research button, over a catalogue of `items`.
class ResearchWorld : public BuildingScenarioWorld {
public:
    explicit ResearchWorld(bool withBehaviour, std::size_t items) {
        profile.Add(map);
        profile.Add(research);
        std::vector<configs::ResearchStationData::ResearchItem> entries;
        for (std::size_t i = 0; i < items; ++i) entries.push_back({ItemStack::Item(gear.get(), 1), {}, korv::Duration(600)});
        catalogue->items = entries;
        entities.world.configs->Reload({entities.world.home, entities.world.lagoon, gear, catalogue});
        screen = &Screen<ResearchStationScreen>("Research", [this](ResearchStationScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& entry = Part(Part(o, "Entries"), "Entry");
            auto& view = AddRead<ResearchItemView>(entry);
            view.timer = &Part(entry, "Timer", {0, 30}).Add<LText>();
            view.button = ButtonPart(entry, "Research", {0, -30}).Get<engine::ui::Button>();
            s.items.view = &view;
        });
        station = Building("Station", 4, kCentre, [] { (void)ResearchStationScreen::Show(); });
        if (withBehaviour) {
            // Owned, so that the station stays spawned; its own tap opens the research screen.
            HomeObjectServices::Current().researchStationScreen = [] { (void)ResearchStationScreen::Show(); };
            map.objects.Set(SceneId{4}, std::make_shared<configs::PlayerMapObject>());
            SceneUtils::TryResolve(station)->AddBehaviour<ResearchStationEntityBehaviour>();
        }
        Frames(2);
    }

    ~ResearchWorld() {
        EndTutorials();
        HomeObjectServices::Reset();
    }

    modules::PlayerMap map;
    modules::ResearchStation research;
    std::shared_ptr<configs::ItemData> gear = configs::testing::MakeItem<configs::ItemData>(0x6721, "gear");
    std::shared_ptr<configs::ResearchStationData> catalogue = configs::testing::MakeItem<configs::ResearchStationData>(0x6722, "station");
    ResearchStationScreen* screen = nullptr;
    configs::SceneIdRef station;
};

// The station tour points at the first entry's timer, then at its research button, and leaves the
// screen open; an entity that is no research station ends it after the cut-scene, and a catalogue
// that shows no entry fails it by a named error.
TEST(ResearchStationTutorialTest, TheTourPointsAtTheFirstEntrysTimerAndButtonAndEndsWithoutAStationOrFailsWithoutAnEntry) {
    struct Case {
        const char* name;
        bool station;
        std::size_t items;
        Result result;
    };
    const std::vector<Case> cases = {
        {"not a research station: finished after the cut-scene, nothing opened", false, 2, Result::Finished},
        {"an empty catalogue: failed by error", true, 0, Result::Failed},
        {"two entries: the first one's timer and button", true, 2, Result::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResearchWorld w(c.station, c.items);
        auto scenario = BuildingScenarioWorld::Scenario<ResearchStationTutorial>("Research");
        scenario->researchStation = w.station;
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(3);
        if (!c.station) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), c.result);
            EXPECT_FALSE(w.screen->visible());
            continue;
        }
        w.TapBuilding(w.station);
        w.Frames(5);
        ASSERT_TRUE(w.screen->visible()) << "the forced tap opened the research screen";
        EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "the list's text comes without an arrow";
        w.TapUi(w.screen->Owner());
        if (c.items == 0) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), c.result);
            EXPECT_TRUE(w.entities.world.Logged("No research item in the research station screen"));
            continue;
        }
        ResearchItemView* first = w.screen->items.GetElement(0);
        EXPECT_EQ(w.layer->arrowTarget(), &first->timer->Owner());
        EXPECT_FALSE(w.Passes(first->button->Owner(), InputEvent::Click)) << "every input is held";
        w.TapUi(w.screen->Owner());
        EXPECT_EQ(w.layer->arrowTarget(), &first->button->Owner());
        w.TapUi(w.screen->Owner());
        EXPECT_EQ(w.layer->arrowTarget(), nullptr);
        ASSERT_FALSE(run.IsCompleted()) << "the last text";
        w.TapUi(w.screen->Owner());
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_TRUE(w.screen->visible()) << "the screen stays for the player";
    }
}

// "Fountain tutorial on a scene without the fountain: finishes at once without playing the
// cutscene."; "Merchant tutorial on a scene without an active merchant: the start cutscene plays,
// then the tutorial finishes without pointing at anything."; the plane tutorial without its plane
// also finishes at once.
TEST(FeatureIntroTutorialTest, WithoutItsFeatureOnTheSceneEachTutorialFinishesWithoutPointingAtAnything) {
    // A cut-scene that would hold the tutorial for frames, had it to play.
    const configs::Cutscene cutscene(korv::Guid::Parse("0b9a7c1e5d3f4a2b8c6d0e1f2a3b4c5d"));
    struct Case {
        const char* name;
        std::function<std::shared_ptr<TutorialScenario>(BuildingScenarioWorld&)> make;
    };
    const std::vector<Case> cases = {
        {"the fountain tutorial, no fountain spawned",
         [&cutscene](BuildingScenarioWorld&) {
             auto scenario = BuildingScenarioWorld::Scenario<FountainOfTimeTutorial>("Fountain");
             scenario->introCutscene = cutscene;
             scenario->fountainData = configs::testing::MakeItem<configs::BoostedDecorData>(0x6731, "Fountain");
             return scenario;
         }},
        {"the invitation tutorial, no fountain spawned",
         [&cutscene](BuildingScenarioWorld&) {
             auto scenario = BuildingScenarioWorld::Scenario<FountainOfTimeInvitationTutorial>("Invitation");
             scenario->introCutscene = cutscene;
             scenario->fountainData = configs::testing::MakeItem<configs::BoostedDecorData>(0x6731, "Fountain");
             return scenario;
         }},
        {"the merchant tutorial, no merchant on the scene",
         [](BuildingScenarioWorld&) { return BuildingScenarioWorld::Scenario<MerchantTutorial>("Merchant"); }},
        {"the plane tutorial, its reference resolving to no entity",
         [&cutscene](BuildingScenarioWorld& w) {
             auto scenario = BuildingScenarioWorld::Scenario<PlaneTutorial>("Plane");
             scenario->repairCutscene = cutscene;
             scenario->plane = configs::SceneIdRef(w.entities.world.lagoon, 99);
             return scenario;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildingScenarioWorld w;
        (void)w.Building("Decor", 5, kCentre, [] {});
        const korv::Task<Result> run = w.Run(c.make(w));
        bool pointed = false;
        for (int i = 0; i < 60 && !run.IsCompleted(); ++i) {
            pointed = pointed || w.layer->arrowTarget() != nullptr;
            w.Frames(1);
        }
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_FALSE(pointed) << "nothing pointed at";
        EXPECT_EQ(ScreenController::Instance()->GetTopScreen<CutsceneScreen>(), nullptr) << "no cut-scene shown";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
