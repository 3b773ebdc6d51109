#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/engine_bridge/locale_assets.h"
#include "client/features/tutorials/configs/early_game_scenarios.h"
#include "client/features/tutorials/scenarios/tests/support/early_game_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/obstacle_behaviour.h"
#include "engine/core/tests/support/source_tree.h"
#include "shared/localization/locale.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using configs::ItemStack;

std::string ReadSample(const std::string& name) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/ui" / name);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StartingTutorialTest, InTheRussianLocaleTheNicknameIsBothSourceTextsJoinedByOneBlankAndTheAnswerIsAwaited) {
    struct Case {
        const char* name;
        bool refuse;
        Result result;
        std::vector<float> reports;
    };
    const std::vector<Case> cases = {
        {"answered: finished, nothing reported", false, Result::Finished, {}},
        {"refused: failed by error under the asset's name", true, Result::Failed, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EarlyGameWorld w;
        korv::localization::Locale::SetLocale(DecodeLocale(ReadSample("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"), "RussianLocale"));
        const korv::Task<Result> run = w.Run(std::make_shared<StartingTutorial>(), "Starting", false);
        w.Frames(3);
        const std::vector<modules::Roleplaying::UpdateProperties*> sent = w.Sent<modules::Roleplaying::UpdateProperties>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->nick, std::optional<std::string>("Весёлый Фермер"));
        EXPECT_EQ(sent[0]->character, nullptr) << "the other fields stay empty";
        EXPECT_FALSE(sent[0]->manorName.has_value());
        EXPECT_FALSE(run.IsCompleted()) << "the answer is awaited";
        w.AnswerNext(c.refuse);
        w.RunOut(run);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), c.result);
        EXPECT_EQ(w.AbortAmounts(), c.reports);
        korv::localization::Locale::SetLocale(nullptr);
    }
}

// A need-resources node at its first step whose deliveries are recorded.
class FakeNeedResources final : public ExpeditionNeedResources {
public:
    FakeNeedResources() { setProgress(std::make_shared<configs::ExpeditionNodeProgress>()); }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return config; }
    std::int32_t currentStep() const override { return 0; }
    korv::Task<void> Allocate(EntityController*, std::int32_t) override { return korv::Task<void>::Completed(); }
    std::shared_ptr<configs::ENodeNeedResources> config = std::make_shared<configs::ENodeNeedResources>();
};

// The sawmill construction site: a tap opens the build screen over ten coins (a screen built as
// its scene file holds it: one resource row and the build button), and an obstacle beside it.
struct SawmillSite {
    SawmillSite() {
        screen = &ReadScreen<NeedResourcesBuildScreen>(w.entities.world.table(), "NeedResourcesBuildScreen",
                                                       [this](NeedResourcesBuildScreen& s, engine::core::SceneObject& o) {
                                                           o.Add<engine::ui::UiRect>();
                                                           engine::core::SceneObject& row = w.Part(w.Part(o, "Resources"), "Row");
                                                           engine::core::SceneObject& target = w.Part(row, "Target");
                                                           NeedResourcesBuildResource& r = AddRead<NeedResourcesBuildResource>(row);
                                                           r.target = &target.Add<ItemStackViewHelp>();
                                                           s.resourceList.view = &r;
                                                           s.buildButton = &w.Part(o, "Build");
                                                           s.buildButton->Add<engine::ui::Button>();
                                                       });
        sawmill = &w.Opener("Sawmill", 4, {960, 540}, [this] {
            auto data = std::make_shared<NeedResourcesData>();
            data->list = {ItemStack::Money(10)};
            data->entity = sawmill;
            data->node = &node;
            (void)NeedResourcesBuildScreen::Show(data);
        });
        obstacle = &w.Obstacle("Obstacle", 5, 1, {}, w.AlongRay({1400, 700}, 100));
        scenario->sawmill = configs::SceneIdRef(w.entities.world.lagoon, 4);
        scenario->obstacle = configs::SceneIdRef(w.entities.world.lagoon, 5);
    }
    void SetMoney(std::int32_t count) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        w.profile.inventory.NotifyChanges();
    }
    // The open build screen (copy of the template), or null.
    NeedResourcesBuildScreen* Open() const { return ScreenController::Instance()->GetTopScreen<NeedResourcesBuildScreen>(); }

    EarlyGameWorld w;
    FakeNeedResources node;
    NeedResourcesBuildScreen* screen = nullptr;
    EntityController* sawmill = nullptr;
    ObstacleBehaviour* obstacle = nullptr;
    std::shared_ptr<SawmillTutorial> scenario = std::make_shared<SawmillTutorial>();
};

TEST(SawmillTutorialTest, FromTheSawmillsScreenAPlayerHoldingItsResourcesGoesStraightToTheBuildButtonAndOneLackingThemToTheObstacle) {
    struct Case {
        const char* name;
        std::int32_t money;
        bool held;
    };
    const std::vector<Case> cases = {
        {"holding the ten coins: the build button, never the obstacle", 10, true},
        {"holding five: the first resource, then the obstacle to clear", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SawmillSite site;
        EarlyGameWorld& w = site.w;
        site.SetMoney(c.money);
        const korv::Task<Result> run = w.Run(site.scenario, "Sawmill");
        w.ClickHint();
        ASSERT_TRUE(w.ArrowReaches(&site.sawmill->Owner())) << "the forced tap on the sawmill";
        w.Press(w.ScreenOf(*site.sawmill), 2);
        w.Frames(30);
        NeedResourcesBuildScreen* open = site.Open();
        ASSERT_NE(open, nullptr);
        if (c.held) {
            ASSERT_TRUE(w.ArrowReaches(open->buildButton.Get()));
            EXPECT_TRUE(w.Click(*open->buildButton.Get())) << "the build click is the player's own";
            w.RunOut(run);
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.GetResult(), Result::Finished);
            EXPECT_TRUE(site.obstacle->controller()->spawned());
            EXPECT_TRUE(w.Clears().empty()) << "the obstacle was never led to";
        } else {
            const std::vector<NeedResourcesBuildResource*> rows = open->resourceList.Elements();
            ASSERT_FALSE(rows.empty());
            ASSERT_TRUE(w.ArrowReaches(&rows.front()->target->Owner())) << "the first resource, not the build button";
            (void)w.Click(rows.front()->target->Owner());
            ASSERT_TRUE(w.ArrowReaches(&site.obstacle->Owner())) << "then the obstacle, with the screens closed";
            EXPECT_EQ(site.Open(), nullptr);
            EXPECT_FALSE(run.IsCompleted());
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
