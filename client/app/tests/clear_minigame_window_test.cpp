// The clearing game opened in the client's window from the packed sample over the home for the
// lagoon's clearing card (its node started): the content template comes out of the game's bundle
// with the pictures it names, the hint shows, every text is resolved, and a stroke across the card
// shows the lagoon under the sand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/expeditions/minigames/clear_minigame.h"
#include "client/gui/core/screen_controller.h"
#include "engine/core/object_table.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {
namespace {

constexpr const char* kContent = "a167c0c1e2d34f5a8b9c0d1e2f3a4c11";

// The sample lagoon trip's clearing node.
std::shared_ptr<configs::ENodeMinigame> ClearingNode() {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            auto typed = std::dynamic_pointer_cast<configs::ENodeMinigame>(node);
            if (typed != nullptr && typed->name() == "LagoonClearing") return typed;
        }
    }
    return nullptr;
}

// A card entity's behaviour for the node on an object of its own (the home shows no lagoon), with
// the lagoon card's content; the client's record holds the node (the fee paid before).
ClearMinigame* Card() {
    static engine::core::ObjectRef<ClearMinigame> made;
    const std::shared_ptr<configs::ENodeMinigame> node = ClearingNode();
    ScreenController* screens = ScreenController::Instance();
    if (node == nullptr || screens == nullptr) return nullptr;
    modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    for (const auto& [expedition, record] : module.expeditions) {
        if (expedition.get() == node->owner() && record != nullptr) {
            record->progress.Set(node->fileId, std::make_shared<configs::ExpeditionNodeProgress>());
        }
    }
    if (made.Get() == nullptr) made = &screens->Owner().Table().Create("Clearing card").Add<ClearMinigame>();
    made->node = node;
    made->minigameContent = ObjectTemplateReference(korv::Guid::Parse(kContent));
    return made.Get();
}

// What the field of the shown content held.
struct Seen {
    int width = 0, height = 0, brush = 0;
    std::string under;
    bool hint = false;
    int cleared = 0;
    bool completed = false;
};

class ClearMinigameWindowTest : public testing::ScreenWindowTest {
protected:
    ClearMinigameWindowTest() : ScreenWindowTest("clear-minigame-window") {}
};

TEST_P(ClearMinigameWindowTest, TheCardOpensWithItsPicturesAndTheHint) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    static Seen seen;
    static bool stroked;
    seen = {};
    stroked = false;
    const auto open = [] {
        ClearMinigame* card = Card();
        if (card == nullptr) return false;
        (void)ClearMinigameScreen::Show(*card);
        return true;
    };
    // Shown once the content is in place with its field reset and, a frame after, a stroke across it.
    const auto shown = []() -> engine::core::SceneObject* {
        engine::core::SceneObject* top = testing::TopScreen<ClearMinigameScreen>();
        ClearMinigameScreen* screen = ScreenController::Current<ClearMinigameScreen>();
        engine::core::SceneObject* content = screen != nullptr ? screen->minigameContent.Get() : nullptr;
        ClearField* field = content != nullptr ? content->FindInChildren<ClearField>(true) : nullptr;
        if (top == nullptr || field == nullptr || field->material() == nullptr) return nullptr;
        if (!stroked) {
            // A stroke of the brush from the card's lower left towards its upper right.
            for (int i = 0; i <= 40; ++i) field->StampAt({-200.0f + 8.0f * static_cast<float>(i), -100.0f + 4.0f * static_cast<float>(i)});
            stroked = true;
            return nullptr;
        }
        seen.cleared = field->_clearedCount;
        seen.completed = field->IsCompleted;
        seen.width = field->_fieldSize.x;
        seen.height = field->_fieldSize.y;
        seen.brush = field->_brushSize.x;
        const engine::render::Texture* under = field->material()->GetTexture("_UnderTex");
        seen.under = under != nullptr ? under->name : "";
        seen.hint = screen->hint.Get() != nullptr && screen->hint->ActiveSelf();
        return top;
    };
    // TAMROWS_CLEAR_MINIGAME_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::ExpectScreenOpens(folder, "clear_minigame_screen", open, shown,
                               {"Brush the sand off the card", "Drag the brush over the card"},
                               "TAMROWS_CLEAR_MINIGAME_SCREENSHOTS");
    EXPECT_EQ(seen.width, 480) << "the cover came from the game's bundle";
    EXPECT_EQ(seen.height, 300);
    EXPECT_EQ(seen.brush, 48);
    EXPECT_NE(seen.under, "clear field bottom texture") << "the picture under the cover came too";
    EXPECT_FALSE(seen.under.empty());
    EXPECT_TRUE(seen.hint) << "the hint shows at the start";
    EXPECT_GT(seen.cleared, 0) << "the stroke cleared the pixels under it";
    EXPECT_FALSE(seen.completed);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClearMinigameWindowTest, ::testing::Range<std::size_t>(0, 1));

}  // namespace
}  // namespace tamrows::client
