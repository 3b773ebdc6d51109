/*
 * Runs quests and a rate-us node in a test world and checks what they announce, queue, send and
 * spawn. A test marks exercises as done, the expedition module tells the quest, and the quest
 * answers with a notice, a popup offered to the AutoScreens queue or a completion request. The
 * hud's acceptsAutoScreens switch decides whether a queued popup stays there for inspection or
 * opens and sends its completion. That switch, the popup queue, the ghost path and the behaviour
 * factory's rows are static, so the tests set or restore them around each world.
 */
#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_rate_us_behaviour.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/world/guidance/ghost_path.h"
#include "client/features/expeditions/runtime/tests/support/quest_world.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using Strings = std::vector<std::string>;

std::shared_ptr<configs::ExpeditionNode> Exercise(std::int32_t fileId) {
    return MakeNode<configs::ENodeCharacterMilestone>(fileId, "exercise " + std::to_string(fileId));
}

// An exercise's behaviour whose ghost path is the given clouds (none: no path).
class PathBehaviour final : public ExpeditionBehaviour {
public:
    PathBehaviour(std::shared_ptr<configs::ExpeditionNode> node, std::vector<ClientCloud*> path) : node_(std::move(node)), path_(std::move(path)) {}
    std::shared_ptr<configs::ExpeditionNode> node() const override { return node_; }
    // An empty path is reported as nullopt, which makes the quest go on to its next exercise.
    std::optional<std::vector<ClientCloud*>> GetGhostPath() override {
        if (path_.empty()) return std::nullopt;
        return path_;
    }

private:
    std::shared_ptr<configs::ExpeditionNode> node_;
    std::vector<ClientCloud*> path_;
};

// Compares pointers, so a popup queued by another behaviour does not count.
bool Queued(const std::shared_ptr<IShowLaterScreen>& screen) {
    return std::find(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(), screen) != AutoScreens::ShowLaterQueue.end();
}

// One quest "Quest" of the exercises in a running chapter expedition; the queue is inspected,
// not shown, unless the test lets it.
struct QuestCase {
    // The hud's switch goes off before the expedition runs, so an offered popup stays in the
    // queue. The flags land in noResultScreen, which carries the tooltip and ghost path switches
    // as well. The 15 coins are the gain that the completion test looks for.
    explicit QuestCase(std::vector<std::shared_ptr<configs::ExpeditionNode>> list, configs::QuestFlags flags = configs::QuestFlags::None)
        : exercises(std::move(list)) {
        QuestHud::acceptsAutoScreens = false;
        node = QuestWorld::Quest(1, "Quest", exercises);
        node->noResultScreen = flags;
        node->rewards = {configs::ItemStack::Money(15)};
        data = w.Expedition(7330, {node}, configs::ExpeditionAccessibility::AutoStart, true);
    }
    // Kept apart from the constructor so that a test can first finish exercises or change the
    // node. Whatever is done before this call belongs to the quest's first count.
    void Begin() {
        w.Begin({data});
        quest = w.Live(*node);
        ASSERT_NE(quest, nullptr);
    }
    std::int32_t Money() const { return w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count; }

    QuestWorld w;
    std::vector<std::shared_ptr<configs::ExpeditionNode>> exercises;
    std::shared_ptr<configs::ENodeQuest> node;
    std::shared_ptr<configs::ExpeditionData> data;
    std::shared_ptr<ExpeditionQuestBehaviour> quest;
};

TEST(ExpeditionQuest, OnlyARiseAfterTheFirstCountAnnouncesAnExerciseAndAllDoneOffersTheCompletion) {
    for (const configs::QuestFlags flags : {configs::QuestFlags::None, configs::QuestFlags::SkipTooltips}) {
        SCOPED_TRACE(static_cast<int>(flags));
        QuestCase q({Exercise(2), Exercise(3), Exercise(4)}, flags);
        // Done before the quest goes live, so its first count is already 1 and must not be taken
        // for a rise from 0.
        q.w.Done(*q.exercises[0]);
        q.Begin();
        EXPECT_EQ(q.quest->completedExercises(), 1);
        EXPECT_EQ(q.w.Queued(), Strings{}) << "the first count announces nothing";
        // The count rises from 1 to 2 of 3, which is the one change in this test that earns a
        // notice, and SkipTooltips silences it.
        q.w.Done(*q.exercises[1]);
        const Strings announced = flags == configs::QuestFlags::None ? Strings{"Quest: Exercise completed"} : Strings{};
        EXPECT_EQ(q.w.Queued(), announced);
        EXPECT_EQ(q.quest->completedExercises(), 2);
        // At 3 of 3 the completion popup takes the place of a notice. SkipTooltips does not hold
        // this popup back.
        q.w.Done(*q.exercises[2]);
        EXPECT_EQ(q.w.Queued(), announced) << "the last exercise announces nothing";
        EXPECT_TRUE(Queued(q.quest)) << "the completion popup is offered";
        q.w.expedition.NotifyChanges();
        EXPECT_EQ(std::count(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                             std::shared_ptr<IShowLaterScreen>(q.quest)),
                  1)
            << "offered again at the next update, queued once";
    }
}

TEST(ExpeditionQuest, AnUnstartedQuestWaitsForItsStartCutsceneAndForItsScene) {
    struct Case {
        const char* name;
        configs::QuestStartMode mode;
        bool cutscene;
        bool offeredOnLagoon;
    };
    const std::vector<Case> cases = {
        {"any scene", configs::QuestStartMode::AnyScene, false, true},
        {"a home-scene quest on the lagoon", configs::QuestStartMode::HomeScene, false, false},
        {"a quest with a start cutscene", configs::QuestStartMode::AnyScene, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestCase q({Exercise(2)});
        q.node->startMode = c.mode;
        if (c.cutscene) q.node->startCutscene = configs::Cutscene(korv::Guid::Parse("6f9619ff-8b86-d011-b42d-00c04fc964fe"));
        // The single exercise is done up front, so the quest is ready to be completed and only its
        // start mode or its cutscene can hold the popup back.
        q.w.Done(*q.exercises[0]);
        q.Begin();
        EXPECT_EQ(Queued(q.quest), c.offeredOnLagoon);
        // At home the home-scene quest may go on; the cutscene's quest waits for its record.
        q.w.scenes.scene = q.w.entities.world.home;
        // This update makes the quest weigh the new scene: the home-scene quest, held back on the
        // lagoon, is now queued.
        q.w.expedition.NotifyChanges();
        EXPECT_EQ(Queued(q.quest), !c.cutscene);
    }
    QuestCase q({Exercise(2)});
    q.Begin();
    struct ModeCase {
        configs::QuestStartMode mode;
        const configs::SceneData* scene;
        bool expected;
    };
    const configs::SceneData* lagoon = q.w.entities.world.lagoon.get();
    const configs::SceneData* home = q.w.entities.world.home.get();
    // A null scene passes under AnyScene alone, as the other two modes need a scene to compare. So
    // far the expedition neither lists the lagoon nor entered it through a node, so
    // ThisExpeditionScenes refuses it.
    for (const ModeCase m : {ModeCase{configs::QuestStartMode::HomeScene, nullptr, false},
                             ModeCase{configs::QuestStartMode::HomeScene, home, true},
                             ModeCase{configs::QuestStartMode::AnyScene, nullptr, true},
                             ModeCase{configs::QuestStartMode::ThisExpeditionScenes, lagoon, false},
                             ModeCase{configs::QuestStartMode::ThisExpeditionScenes, nullptr, false}}) {
        q.node->startMode = m.mode;
        EXPECT_EQ(q.quest->ShouldStartOnScene(m.scene), m.expected) << static_cast<int>(m.mode);
    }
    // The lagoon belongs to the expedition once it lists it, or once one of its nodes opened it.
    q.node->startMode = configs::QuestStartMode::ThisExpeditionScenes;
    q.w.EnterThrough(q.data);
    EXPECT_TRUE(q.quest->ShouldStartOnScene(lagoon));
    // Clearing the access takes away the first reason for a yes, so the next check rests on the
    // scene list alone.
    q.w.record->access = nullptr;
    q.data->scenes = {q.w.entities.world.lagoon};
    EXPECT_TRUE(q.quest->ShouldStartOnScene(lagoon));
}

TEST(ExpeditionQuest, TheCompletionFliesTheRewardsFromTheCardRemovesItAndAsksTheInterstitial) {
    struct Case {
        const char* name;
        bool card;
        bool refused;
        std::vector<RewardSpawnAnimation> drops;
    };
    const std::vector<Case> cases = {
        {"from the card", true, false, {RewardSpawnAnimation::Drop}},
        {"without a card, from the screen centre", false, false, {RewardSpawnAnimation::Appear}},
        {"a refused completion spawns nothing and keeps the quest listed", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestCase q({Exercise(2)});
        q.Begin();
        ASSERT_TRUE(q.quest->MarkAsViewed());
        EXPECT_FALSE(q.quest->MarkAsViewed()) << "sent once";
        q.w.PlayAll();
        EXPECT_FALSE(q.quest->MarkAsViewed()) << "a quest with a record sends nothing";
        // The quest is listed in the hub in all three cases, but its card is added in two. The
        // card decides whether the rewards drop from it or appear at the screen centre.
        q.w.hub->AddQuest(q.quest);
        if (c.card) q.w.hub->AddQuestView(q.quest, false);
        const std::int32_t before = q.Money();

        // Switched on after the set-up, so that finishing the exercise below lets the popup open
        // by itself. Showing it is what sends CompleteNode.
        QuestHud::acceptsAutoScreens = true;
        q.w.Done(*q.exercises[0]);
        q.w.Frames(3);
        ASSERT_EQ(q.w.Count<modules::Expedition::CompleteNode>(), 1u) << "the popup showed and sent the completion";
        q.w.expedition.NotifyChanges();
        EXPECT_EQ(q.w.Count<modules::Expedition::CompleteNode>(), 1u) << "built once while it is unanswered";
        if (c.refused) {
            // The request leaves the pending list before it fails, so PlayAll below cannot answer
            // it a second time.
            auto refused = q.w.sender->pending.front();
            q.w.sender->pending.pop_front();
            refused->Failure(std::make_exception_ptr(std::runtime_error("refused")));
        }
        q.w.PlayAll(1);
        std::vector<RewardSpawnAnimation> drops = q.w.Drops();
        q.w.Frames(5);
        // Equal neighbours are collapsed, so the check compares the kind of animation and not how
        // many pieces were spawned.
        drops.erase(std::unique(drops.begin(), drops.end()), drops.end());
        EXPECT_EQ(drops, c.drops);
        EXPECT_EQ(q.Money(), before + (c.refused ? 0 : 15));
        // A card is expected in just one case: it was added and the completion was refused. A
        // successful completion takes away the card and the hub entry together.
        EXPECT_EQ(q.w.Cards(), c.card && c.refused ? "Quest" : "");
        EXPECT_EQ(q.w.Visible(), c.refused ? Strings{"Quest"} : Strings{});
        EXPECT_EQ(q.w.interstitials, c.refused ? 0 : 1);
    }
}

TEST(ExpeditionQuest, TheNewQuestAnnouncementShowsItsNotificationOrWithSkipTooltipsOnlyItsCard) {
    for (const configs::QuestFlags flags : {configs::QuestFlags::None, configs::QuestFlags::SkipTooltips}) {
        SCOPED_TRACE(static_cast<int>(flags));
        QuestCase q({Exercise(2)}, flags);
        q.Begin();
        // The task is kept and not awaited, since the frames played below are what moves the
        // announcement on.
        const korv::Task<void> announced = q.quest->DisplayQuestStartAutoScreens();
        q.w.Frames(3);
        EXPECT_EQ(q.w.Visible(), Strings{"Quest"});
        EXPECT_EQ(q.w.Cards(), "Quest");
        const bool silent = flags == configs::QuestFlags::SkipTooltips;
        // With SkipTooltips there is no panel to wait for, so the task is done within the first
        // three frames, with the quest already listed and its card shown.
        EXPECT_EQ(announced.IsCompleted(), silent) << "the announcement lasts as long as its panel";
        ASSERT_EQ(q.w.Panel() != nullptr, !silent);
        if (!silent) {
            EXPECT_TRUE(q.w.Panel()->newGroup->ActiveSelf());
        }
        // Twenty frames of 0.1 make 2 seconds of engine time, enough for the panel to run out and
        // the task to finish.
        q.w.entities.world.Frames(20, 0.1f);
        EXPECT_TRUE(announced.IsCompleted());
    }
}

TEST(ExpeditionQuest, AfterItsPanelTheNewQuestMakesTheFirstExercisePathTheActiveGhostPath) {
    for (const configs::QuestFlags flags : {configs::QuestFlags::None, configs::QuestFlags::SkipGhostPath}) {
        SCOPED_TRACE(static_cast<int>(flags));
        GhostPath::Reset();
        // The first exercise has no path, the second one the lagoon's clouds 2 and 1.
        auto noPath = MakeNode<configs::ENodeRateUs>(2, "no path");
        // Both exercises are rate-us nodes, so replacing a single factory row is enough to give
        // each of them a PathBehaviour.
        auto withPath = MakeNode<configs::ENodeRateUs>(3, "with path");
        QuestCase q({noPath, withPath}, flags);
        std::vector<ClientCloud*> path;
        // Keeps the row's own maker. The factory table is static, so without the restore after
        // Begin the next pass and later tests would get PathBehaviour for such nodes.
        const auto row = ActiveExpedition::FactoryRows()[static_cast<std::size_t>(ActiveExpedition::FactoryRowOf(*noPath))].make;
        // The maker captures path by reference because the clouds are looked up in the world that
        // q owns. The vector has to be filled before Begin, which is when the maker runs and
        // copies it.
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", [&](const std::shared_ptr<configs::ExpeditionNode>& made) {
            return std::make_shared<PathBehaviour>(made, made == withPath ? path : std::vector<ClientCloud*>());
        });
        SceneClouds& clouds = q.w.scene->clouds();
        path = {clouds.GetGroup(CloudId{2}), clouds.GetGroup(CloudId{1})};
        q.Begin();
        ActiveExpedition::SetFactoryMaker("ExpeditionRateUsBehaviour", row);
        ASSERT_NE(q.w.system->GetNodeProcessor(withPath.get()), nullptr) << "the quest started its exercises";
        const korv::Task<void> announced = q.quest->DisplayQuestStartAutoScreens();
        q.w.Frames(3);
        EXPECT_TRUE(GhostPath::activeGhostPath().empty()) << "not before the panel is done";
        // Four seconds of engine time take the announcement past its panel; the ghost path is set
        // after that.
        q.w.entities.world.Frames(40, 0.1f);
        EXPECT_TRUE(announced.IsCompleted());
        // The first exercise yields nothing, so the quest takes the path of the second, with its
        // clouds in the order given: 2, then 1. With SkipGhostPath the active path stays empty.
        EXPECT_EQ(GhostPath::activeGhostPath(), flags == configs::QuestFlags::None ? path : std::vector<ClientCloud*>());
        GhostPath::Reset();
    }
}

TEST(ExpeditionRateUsBehaviour, ItQueuesThePromptOnceLiveAndShowingItCompletesTheNode) {
    QuestHud::acceptsAutoScreens = true;
    QuestWorld w;
    // From here on the hud takes no popups, so the prompt is still in the queue when it is checked
    // and the test calls ShowScreen itself.
    QuestHud::acceptsAutoScreens = false;
    korv::TaskCompletionSource<void> screen;
    int opened = 0;
    // The hook hands out a task that the test completes, so the test decides when the screen
    // closes, and opened counts the calls.
    ExpeditionServices::Current().showRateUsScreen = [&] {
        ++opened;
        return screen.GetTask();
    };
    auto node = MakeNode<configs::ENodeRateUs>(1, "rate us");
    w.Begin({w.Expedition(7331, {node}, configs::ExpeditionAccessibility::AutoStart, true)});
    const auto rateUs = std::dynamic_pointer_cast<ExpeditionRateUsBehaviour>(w.system->GetNodeProcessor(node.get()));
    ASSERT_NE(rateUs, nullptr);
    EXPECT_TRUE(Queued(rateUs));
    EXPECT_EQ(rateUs->screenPriority(), 10);

    const korv::Task<void> shown = rateUs->ShowScreen();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.Count<modules::Expedition::CompleteNode>(), 1u) << "sent, not awaited";
    EXPECT_FALSE(shown.IsCompleted()) << "the popup lasts until the screen closes";
    // Answers the completion while the screen is still open: the behaviour stops first, and its
    // popup's task outlives that stop.
    w.PlayAll();
    EXPECT_TRUE(rateUs->IsCompleted()) << "the node completed and its behaviour stopped";
    screen.SetResult();
    EXPECT_TRUE(shown.IsCompleted());
    // The result is an invalid task and not a completed one, so a caller has to check IsValid
    // before waiting on it.
    EXPECT_FALSE(rateUs->ShowScreen().IsValid()) << "a stopped behaviour shows nothing";
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace tamrows::client::testing
