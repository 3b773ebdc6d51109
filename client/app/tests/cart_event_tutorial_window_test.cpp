#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/app/tests/support/tutorial_window_run.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "client/features/tutorials/scenarios/events/tests/support/cart_texts_locale.h"
#include "client/features/tutorials/tutorial_arrow.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/tutorial_text.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/await.h"
#include "engine/core/object_table.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/window/window_platform.h"
#include "shared/localization/locale.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using engine::core::SceneObject;

// The cart event screen as the tutorials read it, drawn as coloured blocks: a row of three orders
// along the top left, the bonus reward under them and the four tabs along the bottom.
class WindowCartScreen final : public UIScreen<>, public ICartGameEventScreen {
public:
    BOOST_DESCRIBE_CLASS(WindowCartScreen, (), (), (), ())

    std::vector<SceneObject*> orders() const override { return orderViews; }
    SceneObject* bonusRewardIcon() const override { return bonus; }
    UIObject* awardToolTip() const override { return nullptr; }
    // This and the selected tab index the list directly, so the tabs have to be filled before
    // anything asks for them.
    SceneObject* mainTab() const override { return tabs[0]; }
    SceneObject* selected() const override { return tabs[0]; }
    void Select(SceneObject*) override {}
    // Only the second and third tabs stand for a widget; another kind gives null, and the fourth
    // tab is drawn but never returned.
    SceneObject* GetTabWithWidget(GameEventWidgetKind kind) const override {
        return kind == GameEventWidgetKind::Shop ? tabs[1] : kind == GameEventWidgetKind::Leaderboard ? tabs[2] : nullptr;
    }
    IGameEventShopView* GetShopWidget(GameEventShopType) const override { return nullptr; }
    IGameEventLeaderboardView* leaderboardWidget() const override { return nullptr; }
    IGameEventBattlePassView* battlePassWidget() const override { return nullptr; }
    IGameEventScoreWidget* scoreWidget() const override { return nullptr; }
    SceneObject* fullPageRewardLine() const override { return nullptr; }

    // These pointers own nothing: the objects belong to the object table that created them.
    std::vector<SceneObject*> orderViews;
    SceneObject* bonus = nullptr;
    std::vector<SceneObject*> tabs;
};

// A block `name` of `size` under `parent` at `at` from its centre, in `color`.
SceneObject& Block(SceneObject& parent, const std::string& name, engine::math::Vector2 at, engine::math::Vector2 size,
                   engine::math::Color color) {
    SceneObject& object = parent.Table().Create(name, &parent);
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = size;
    rect.anchoredPosition = at;
    object.Add<engine::ui::UiGraphic>().color = color;
    return object;
}

// Loads the screen's template as the GUI loads a screen scene: its own overlay canvas (under the
// tutorial layer's) over the whole 1280 x 720 window.
void LoadCartScreen(engine::core::ObjectTable& table) {
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    // The screen's root is created without a parent, so the new scene has to be the root scene
    // while it is built; the previous one is put back before the GUI takes the screen over.
    table.SetRootScene(scene);
    SceneObject& root = table.Create("Cart screen");
    WindowCartScreen& screen = root.Add<WindowCartScreen>();
    root.Add<engine::ui::UiRect>().sizeDelta = {1280, 720};
    root.Add<engine::ui::Canvas>().sortingOrder = 10;
    root.Add<engine::ui::GraphicHitTester>();
    (void)Block(root, "Panel", {0, 0}, {1180, 640}, {0.93f, 0.86f, 0.7f, 1});
    // The centres stand at x = -420, -230 and -40; with blocks 150 wide that leaves gaps of 40.
    for (int i = 0; i < 3; ++i)
        screen.orderViews.push_back(
            &Block(root, "Order " + std::to_string(i), {-420.0f + 190.0f * static_cast<float>(i), 170}, {150, 150}, {0.55f, 0.75f, 0.4f, 1}));
    screen.bonus = &Block(root, "Bonus", {-420, -40}, {150, 110}, {0.95f, 0.7f, 0.2f, 1});
    // The centres stand at x = -300, -100, 100 and 300, and the 170-wide tabs leave gaps of 30.
    for (int i = 0; i < 4; ++i)
        screen.tabs.push_back(
            &Block(root, "Tab " + std::to_string(i), {-300.0f + 200.0f * static_cast<float>(i), -280}, {170, 70}, {0.4f, 0.55f, 0.8f, 1}));
    table.SetRootScene(previous);
    // Comes last, when the orders, the bonus and the tabs are all in place for whoever reads the
    // screen.
    GUIProvider::HandleLoadedScene<WindowCartScreen>(scene);
}

// The store walk on the open cart screen; its opening text is passed on after half a second, as
// the player's tap would, so that the run reaches the first order.
DelayedTask WalkPastTheOpeningText(std::shared_ptr<korv::Task<void>>& driver) {
    // Created before the walk is awaited, since code after that await would run only once the walk
    // had ended. The caller's pointer keeps the task alive, and the lambda captures nothing, so
    // its coroutine does not depend on the temporary lambda object.
    driver = std::make_shared<korv::Task<void>>([]() -> korv::Task<void> {
        co_await Await::GetAwaiter(0.5f);
        TutorialSystem* layer = TutorialSystem::Instance();
        if (layer != nullptr && layer->currentStep() != nullptr) layer->currentStep()->Finish(nullptr);
    }());
    co_await CartEventItemsTutorial::TutorialWithStore();
}

// What the last frame showed, read before the run ends the tutorial.
struct Shown {
    // The left box starts as shown, the opposite of what is expected, so a probe that never filled
    // the struct fails that check too.
    bool arrowAtFirstOrder = false, arrowShown = false, rightBox = false, leftBox = true;
    std::string rightText;
    // Both points start at zero and would then pass the distance check, so that check counts only
    // together with the arrow flags, which start false.
    engine::math::Vector2 arrowAt{}, orderCentre{};
};

TEST(CartEventTutorialWindowTest, TheStoreWalkShowsTheArrowAtTheFirstOrderAndItsTextUpperRight) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    std::string pattern = (fs::temp_directory_path() / "cart-tutorial-window-XXXXXX").string();
    // mkdtemp writes the final name into the string's own buffer, so the path is taken from it
    // only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path shot = folder / "cart.png";
    ClientOptions options = testing::SmallWindowRun(folder, shot, 4000);
    // The same size as the screen's root rect, and the width that the saved picture is checked
    // against.
    options.screenWidth = 1280;
    options.screenHeight = 720;

    std::shared_ptr<korv::Task<void>> driver;
    Shown shown;
    const testing::TutorialWindowRun ran = testing::RunTutorialInWindow(
        options,
        [&driver](MainScreen& main) -> std::optional<DelayedTask> {
            // Set before the screen is shown and the walk starts, so that their texts are looked
            // up in the test's locale.
            korv::localization::Locale::SetLocale(testing::CartTextsLocale());
            LoadCartScreen(main.Owner().Table());
            (void)UIScreen<>::ShowRaw<WindowCartScreen>();
            return WalkPastTheOpeningText(driver);
        },
        150,
        [&shown] {
            TutorialSystem* layer = TutorialSystem::Instance();
            auto* cart = ScreenController::Current<WindowCartScreen>();
            if (layer == nullptr || cart == nullptr) return;
            shown.arrowAtFirstOrder = layer->arrowTarget() == cart->orderViews[0];
            const TutorialArrow* arrow = layer->arrowBlueprint.Get();
            shown.arrowShown = arrow != nullptr && arrow->image.Get() != nullptr && arrow->image->enabled();
            if (arrow != nullptr) shown.arrowAt = {arrow->Owner().Position().x, arrow->Owner().Position().y};
            shown.rightBox = layer->textBlueprintRight->Owner().ActiveInHierarchy();
            shown.leftBox = layer->textBlueprint->Owner().ActiveInHierarchy();
            if (layer->textBlueprintRight->text.Get() != nullptr) shown.rightText = layer->textBlueprintRight->text->text();
            engine::view::Camera* camera = nullptr;
            const engine::math::Box bounds = TutorialArrow::GetObjectBounds(*cart->orderViews[0], camera);
            shown.orderCentre = {bounds.centre.x, bounds.centre.y};
            // Ends the tutorial, so it has to follow every read above.
            layer->Skip();
        });
    // Reset ahead of the assertions: a failing ASSERT returns from the test at once and would
    // leave the locale set for later tests.
    korv::localization::Locale::SetLocale(nullptr);
    ASSERT_EQ(ran.result.exitCode, 0) << ran.result.failure;
    ASSERT_TRUE(ran.run.has_value()) << "the main screen never came";
    EXPECT_TRUE(shown.arrowAtFirstOrder) << "the forced click points at the first order";
    EXPECT_TRUE(shown.arrowShown);
    // Neighbouring orders stand 190 apart, so a tolerance of 40 still tells the first from the
    // second. Only x is compared; the arrow's height is left open.
    EXPECT_NEAR(shown.arrowAt.x, shown.orderCentre.x, 40);
    EXPECT_TRUE(shown.rightBox) << "anchor 2 (upper right) uses the right-hand box";
    EXPECT_FALSE(shown.leftBox);
    EXPECT_EQ(shown.rightText, CartEventItemsTutorial::CartText3->placeholder());
    std::ifstream in(shot, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(engine::render::Texture::DecodePng(bytes).width, 1280);
    // TAMROWS_TUTORIAL_SCREENSHOT names a file to keep the picture in, for a look at it.
    if (const char* keep = std::getenv("TAMROWS_TUTORIAL_SCREENSHOT")) fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
    // Runs after the optional copy of the picture. A failed ASSERT returns earlier, and the folder
    // then stays on disk.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tamrows::client
