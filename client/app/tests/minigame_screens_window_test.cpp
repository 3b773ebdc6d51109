// The focusing game and the mini-game start screen, opened in the client's window from the packed
// sample over the home for the lagoon's focusing picture: a node not yet started opens the start
// screen (its title and fee) over the game; a started one opens straight into the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/expeditions/minigames/focusing_minigame.h"
#include "client/gui/core/screen_controller.h"
#include "engine/core/object_table.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {
namespace {

// The sample lagoon trip's focusing node.
std::shared_ptr<configs::ENodeMinigame> FocusingNode() {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            auto typed = std::dynamic_pointer_cast<configs::ENodeMinigame>(node);
            if (typed != nullptr && typed->name() == "LagoonFocusing") return typed;
        }
    }
    return nullptr;
}

// A picture entity's behaviour for the node, on an object of its own in this run's table (the home
// shows no lagoon); with `started` the client's record holds the node (the fee paid before). Each
// run makes its own: a reference kept from an earlier run would point into that run's table,
// freed since.
FocusingMinigame* Picture(bool started) {
    const std::shared_ptr<configs::ENodeMinigame> node = FocusingNode();
    ScreenController* screens = ScreenController::Instance();
    if (node == nullptr || screens == nullptr) return nullptr;
    if (started) {
        modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
        for (const auto& [expedition, record] : module.expeditions) {
            if (expedition.get() == node->owner() && record != nullptr) {
                record->progress.Set(node->fileId, std::make_shared<configs::ExpeditionNodeProgress>());
            }
        }
    }
    FocusingMinigame& made = screens->Owner().Table().Create("Focusing picture").Add<FocusingMinigame>();
    made.node = node;
    return &made;
}

struct Case {
    std::string name;
    bool started;
    std::function<engine::core::SceneObject*()> shown;
    std::vector<std::string> texts;
};

std::vector<Case> Cases() {
    return {
        {"start_minigame_screen", false, testing::TopScreen<StartMinigameScreen>, {"Focus the lagoon picture", "Entry fee", "Start"}},
        {"focusing_minigame_screen", true, testing::TopScreen<FocusingMinigameScreen>,
         {"Turn the lens until the picture is sharp", "Take picture", "Close"}},
    };
}

class MinigameScreensWindowTest : public testing::ScreenWindowTest {
protected:
    MinigameScreensWindowTest() : ScreenWindowTest("minigame-screens-window") {}
};

// The screen opens from the packed sample once the main screen is free and every text it draws is
// resolved.
TEST_P(MinigameScreensWindowTest, TheScreenOpensOverTheHomeWithItsTextsResolved) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const Case c = Cases().at(GetParam());
    const auto open = [started = c.started] {
        FocusingMinigame* picture = Picture(started);
        if (picture == nullptr) return false;
        (void)FocusingMinigameScreen::Show(*picture);
        return true;
    };
    // TAMROWS_MINIGAME_SCREENS_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    testing::ExpectScreenOpens(folder, c.name, open, c.shown, c.texts, "TAMROWS_MINIGAME_SCREENS_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, MinigameScreensWindowTest, ::testing::Range<std::size_t>(0, 2),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
