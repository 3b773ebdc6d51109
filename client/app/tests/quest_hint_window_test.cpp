// The help button of the lagoon quest's reed exercise, pressed at home in the client's window: the
// exercise's hint points at the lagoon's reeds behind their cloud, so the help button explains that
// the task is done at the lagoon.
//
// Nothing in the sample lists the lagoon quest at home yet (no hosting screen opens the quest
// carousel, and the quest and condition nodes have no live behaviour that would offer their
// hints), so the test puts the sample's quest carousel on the main screen over the configured
// lagoon quest and gives the reed exercise the hint its item leads to: an item found on the map,
// whose droppers the hint library's own search finds on the lagoon, pointed at as fixed objects.
// The help button's click then runs what a tap runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/client_program_test.h"
#include "client/app/tests/support/start_screens.h"
#include "client/bundles/catalog.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/gui/components/swipe_list.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/quest_views.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/game_scene.h"
#include "engine/assets/scenes.h"
#include "engine/core/object_table.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

constexpr auto kLagoonTrip = static_cast<korv::ItemId>(12296);
constexpr auto kReedBundle = static_cast<korv::ItemId>(4300);
constexpr auto kHome = static_cast<korv::ItemId>(12293);
constexpr auto kLagoon = static_cast<korv::ItemId>(12295);

// The node of the lagoon trip named `name`; none when the sample has none.
std::shared_ptr<configs::ExpeditionNode> TripNode(const std::string& name) {
    const auto trip = configs::GameData::Get<configs::ExpeditionData>(kLagoonTrip);
    for (const auto& node : trip->elements) {
        if (node != nullptr && node->assetName == name) return node;
    }
    return nullptr;
}

// The configured lagoon quest as a live quest the player has viewed.
class SampleLagoonQuest final : public ExpeditionQuest {
public:
    SampleLagoonQuest() : quest_(std::dynamic_pointer_cast<configs::ENodeQuest>(TripNode("LagoonQuest"))) {}
    std::shared_ptr<const configs::ENodeQuest> data() const override { return quest_; }
    std::vector<std::shared_ptr<const configs::ExpeditionNode>> exercises() const override {
        return {quest_->exercises.begin(), quest_->exercises.end()};
    }
    std::shared_ptr<const configs::ExpeditionData> expedition() const override {
        return configs::GameData::Get<configs::ExpeditionData>(kLagoonTrip);
    }
    bool viewed() const override { return true; }

private:
    std::shared_ptr<configs::ENodeQuest> quest_;
};

// The objects of a scene config whose clearing drops the reed bundle, uncleared as at the start.
std::vector<configs::SceneIdRef> ReedBundleDrops(korv::ItemId scene) {
    const auto item = configs::GameData::Get<configs::ItemData>(kReedBundle);
    std::vector<configs::SceneIdRef> found;
    QuestGuidance::FindAllObjectsContaining(configs::GameData::Get<configs::SceneData>(scene), nullptr,
                                            configs::ItemStack::Item(item.get(), 1), found);
    return found;
}

// The sample's quest carousel, copied onto the main screen and filled.
korv::Task<void> PutQuestCarousel(engine::core::ObjectRef<engine::core::SceneObject> mainScreen,
                                  engine::core::ObjectRef<QuestListWidget>* shown) {
    const auto loaded = co_await quarnel::bundler::Catalog::LoadScene<QuestListWidget>(quarnel::bundler::SceneLoadMode::Additive);
    engine::assets::Scenes& scenes = GuiContext::Current().scenes();
    auto info = scenes.FindByPath(loaded->path);
    if (!info) info = scenes.FindByName(loaded->name);
    if (!info || mainScreen.Get() == nullptr) co_return;
    for (engine::core::SceneObject* root : GuiContext::Current().table().Roots(info->handle())) {
        QuestListWidget* blueprint = root->FindInChildren<QuestListWidget>(true);
        if (blueprint == nullptr) continue;
        // The authored carousel stays a template (kept inactive, as the GUI keeps its templates).
        blueprint->Owner().SetActive(false);
        engine::core::SceneObject& copy = engine::core::Instantiate(blueprint->Owner(), mainScreen.Get());
        copy.SetActive(true);
        QuestListWidget* widget = copy.Get<QuestListWidget>();
        widget->Setup(nullptr, nullptr);
        widget->RefreshQuests();
        // The host's layout of the one card: at its authored size in the middle (the carousel
        // leaves a card without a preferred size at none), its exercise rows one under another.
        if (SwipeList* carousel = widget->questList.Get()) carousel->SetEnabled(false);
        for (QuestView* card : copy.FindAllInChildren<QuestView>(false)) {
            auto* rect = card->Owner().Get<engine::ui::UiRect>();
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0, 0};
            rect->sizeDelta = {700, 600};
            for (engine::core::SceneObject* part : card->Owner().Children()) {
                if (part->name != "Exercises") continue;
                float y = 60;
                for (engine::core::SceneObject* row : part->Children()) {
                    if (!row->ActiveSelf()) continue;
                    row->Get<engine::ui::UiRect>()->anchoredPosition = {0, y};
                    y -= 48;
                }
            }
        }
        *shown = widget;
        co_return;
    }
}

class QuestHintWindowTest : public testing::ClientProgramTest {
protected:
    QuestHintWindowTest() : ClientProgramTest("quest-hint-window") {}
};

// At home, the reed exercise's help button shows the go-to-scene tooltip naming the lagoon, with
// its go button; every other exercise row of the card reads its text.
TEST_F(QuestHintWindowTest, TheReedExercisesHelpButtonAtHomeSaysTheTaskIsDoneAtTheLagoon) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const fs::path shot = folder / "quest_hint_tooltip.png";
    ClientOptions options = WindowRun(shot);
    // A cap only (a run without the tooltip ends there): the run quits a second of frames after the
    // tooltip is up.
    options.frames = 3000;
    options.framesGiven = true;

    std::uint64_t frame = 0, mainFreeAt = 0, tappedAt = 0, shownAt = 0;
    bool conversionClosed = false, placing = false, onHome = false, onCanvas = false;
    engine::core::ObjectRef<QuestListWidget> widget;
    engine::core::ObjectRef<engine::core::SceneObject> mainRoot;
    std::shared_ptr<configs::ExpeditionNode> reedExercise;
    std::vector<configs::SceneIdRef> homeDrops, reeds;
    std::shared_ptr<TutorialHintFixedObjects> hint;
    std::string tooltipText, tooltipKey, tooltipSource, tooltipButton;
    std::set<std::string> rows;
    // The quest list and the node hints the test replaces, put back after the run.
    const auto activeQuests = HomeServices::Current().activeQuests;
    const auto nodeTutorial = HomeServices::Current().nodeTutorial;
    const ClientRunResult result = ClientApp::Run(options, [&](engine::host::Host& host) {
        testing::HoldResearchTour(host);
        host.Attach(engine::loop::Phase::Clocks, [&] { ++frame; });
        host.Attach(engine::loop::Phase::FrameHooks, [&] {
            testing::CloseStartPopup();
            if (testing::CloseConversionScreen()) conversionClosed = true;
            if (tappedAt != 0) {
                if (shownAt == 0 && mainRoot.Get() != nullptr && testing::ShownTextTooltip(*mainRoot.Get()) != nullptr) shownAt = frame;
                return;
            }
            auto* main = ScreenController::Current<MainScreen>();
            if (main == nullptr || main->state() != UIScreen<>::State::Normal) return;
            if (mainFreeAt == 0) mainFreeAt = frame;
            // The conversion screen comes some 700 to 900 frames in; a slow start may bring it later.
            if (!conversionClosed && frame < mainFreeAt + 1200) return;
            if (!placing) {
                placing = true;
                GameScene* world = TutorialHint::CurrentWorldScene();
                onHome = world != nullptr &&
                         dynamic_cast<const configs::HomeSceneData*>(world->attachedSceneData.Get().get()) != nullptr;
                reedExercise = TripNode("LagoonQuestReeds");
                // The reed bundle is found on the map (its extra source): the objects that drop it,
                // pointed at with their ghost path, on the best of their scenes.
                homeDrops = ReedBundleDrops(kHome);
                reeds = ReedBundleDrops(kLagoon);
                hint = std::make_shared<TutorialHintFixedObjects>(reeds, true, nullptr);
                HomeServices& services = HomeServices::Current();
                services.activeQuests = [](const configs::GameEventData*, bool) {
                    return std::vector<std::shared_ptr<ExpeditionQuest>>{std::make_shared<SampleLagoonQuest>()};
                };
                services.nodeTutorial = [real = services.nodeTutorial, exercise = reedExercise.get(),
                                         hint](const configs::ExpeditionNode& node) -> std::shared_ptr<TutorialHint> {
                    return &node == exercise ? hint : real(node);
                };
                mainRoot = &main->Owner();
                // The main screen's content area (the object with its rect) holds the carousel.
                for (engine::core::SceneObject* part : main->Owner().Children()) {
                    if (part->name == "Content") mainRoot = part;
                }
                AwaitableExtensions::Eat(PutQuestCarousel(mainRoot, &widget));
                return;
            }
            if (widget.Get() == nullptr) return;
            // Tap the reed row's help button once the card shows it.
            for (FullExerciseView* row : widget->Owner().FindAllInChildren<FullExerciseView>(false)) {
                if (!row->Owner().ActiveInHierarchy()) continue;
                if (LText* label = row->text.Get()) rows.insert(label->RawText());
                if (row->node().get() != reedExercise.get() || row->helpButton.Get() == nullptr ||
                    !row->helpButton->ActiveInHierarchy()) {
                    continue;
                }
                auto* button = row->helpButton->Get<engine::ui::Button>();
                if (button == nullptr || !button->IsInteractable()) continue;
                button->onClick.Invoke();
                tappedAt = frame;
                break;
            }
        });
        host.Attach(engine::loop::Phase::EndOfFrame, [&] {
            if (shownAt == 0 || frame != shownAt + 60) return;
            if (TextTooltip* tooltip = mainRoot.Get() != nullptr ? testing::ShownTextTooltip(*mainRoot.Get()) : nullptr) {
                const engine::core::SceneObject* holder = tooltip->Owner().Parent();
                onCanvas = holder != nullptr && holder->Get<engine::ui::Canvas>() != nullptr;
                if (LText* label = tooltip->text.Get()) {
                    tooltipText = label->RawText();
                    if (const auto& text = label->text(); text != nullptr && text->keySource() != nullptr) {
                        tooltipKey = text->keySource()->key().value_or("");
                        tooltipSource = text->keySource()->debugValue();
                    }
                }
                if (tooltip->button.Get() != nullptr && tooltip->button->ActiveInHierarchy() && tooltip->buttonText.Get() != nullptr) {
                    tooltipButton = tooltip->buttonText->RawText();
                }
            }
            host.Loop().app.Quit();
        });
    });
    HomeServices::Current().activeQuests = activeQuests;
    HomeServices::Current().nodeTutorial = nodeTutorial;
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    ASSERT_TRUE(placing) << "the main screen never came free";
    EXPECT_TRUE(onHome) << "the help button is pressed at home";

    // Only the lagoon drops the reed bundle; the exercise's hint points at the lagoon's two reeds
    // (objects 1 and 2, in the lagoon's first cloud, closed at the start) and belongs to the lagoon.
    EXPECT_EQ(configs::GameData::Get<configs::ItemData>(kReedBundle)->extraSource, configs::ItemData::ExtraSource::ChestsOnScene);
    EXPECT_TRUE(homeDrops.empty());
    ASSERT_NE(reedExercise, nullptr) << "the lagoon quest has a reed exercise";
    ASSERT_EQ(reeds.size(), 2u);
    EXPECT_EQ(reeds[0].id, static_cast<SceneId>(1));
    EXPECT_EQ(reeds[1].id, static_cast<SceneId>(2));
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->scene(), nullptr);
    EXPECT_EQ(hint->scene()->assetName, "Lagoon");

    ASSERT_NE(tappedAt, 0u) << "the reed row's help button never showed; rows: " << rows.size();
    ASSERT_NE(shownAt, 0u) << "no tooltip came after the tap at frame " << tappedAt;
    EXPECT_EQ(tooltipKey, QuestTutorialKeys::GoScene().GetKey(QuestTutorialContext::Quest).key().value_or("-"));
    EXPECT_EQ(tooltipSource, "Это задание может быть выполнено на локации '[name]'");
    // The location's name stands out in bold.
    EXPECT_EQ(tooltipText, "This task can be done at the location '<b>Lagoon</b>'");
    EXPECT_EQ(tooltipButton, "Go");
    EXPECT_TRUE(onCanvas) << "the tooltip opens on the main screen's canvas, which draws it";
    for (const std::string& text : rows) EXPECT_EQ(text.find("???"), std::string::npos) << text;

    std::ifstream in(shot, std::ios::binary);
    const auto picture = engine::render::Texture::DecodePng(std::string{std::istreambuf_iterator<char>(in), {}});
    EXPECT_EQ(picture.width, 1280);
    // TAMROWS_QUEST_HINT_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_QUEST_HINT_SCREENSHOTS")) {
        fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace tamrows::client
