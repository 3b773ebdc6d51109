// The lagoon trip's fill-up and slot games, opened in the client's window from the packed sample
// over the home (the lagoon's entities are not on the home scene: each screen is opened for a
// stand-in of the entity's behaviour with the sample's node and content; the games' nodes are
// marked started on the client's record, so they open straight into the game).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/expeditions/minigames/fill_up_minigame.h"
#include "client/features/expeditions/minigames/slot_minigame.h"
#include "client/gui/core/gui_context.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {
namespace {

// The sample lagoon trip's mini-game node named `name`.
std::shared_ptr<configs::ENodeMinigame> LagoonNode(const std::string& name) {
    for (const auto& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        if (expedition == nullptr || expedition->assetName != "LagoonTrip") continue;
        for (const auto& node : expedition->elements) {
            if (auto typed = std::dynamic_pointer_cast<configs::ENodeMinigame>(node); typed != nullptr && typed->name() == name) return typed;
        }
    }
    return nullptr;
}

// Marks the node started on the client's record of its running expedition (a stand-in for the
// paid start that would do it).
void MarkStarted(const configs::ExpeditionNode& node) {
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    for (const auto& [expedition, record] : module.expeditions) {
        if (expedition.get() == node.owner() && record != nullptr) record->progress.Set(node.fileId, std::make_shared<configs::ExpeditionNodeProgress>());
    }
}

// A stand-in of the lagoon entity's behaviour T (on an inactive object of the GUI's table) with the
// node and the content GUID of the sample's entity.
template <class T>
T& StandIn(const std::string& node, const char* content) {
    engine::core::SceneObject& holder = GuiContext::Current().table().Create("Stand-in " + node);
    holder.SetActive(false);
    T& behaviour = holder.Add<T>();
    behaviour.node = LagoonNode(node);
    behaviour.content = ObjectTemplateReference(korv::Guid::Parse(content));
    return behaviour;
}

using Case = testing::ScreenCase;
using testing::TopScreen;

// The screen's board is drawn once the content of the opening is in.
template <class TScreen>
engine::core::SceneObject* GameShown() {
    engine::core::SceneObject* screen = TopScreen<TScreen>();
    auto* game = screen != nullptr ? screen->Get<TScreen>() : nullptr;
    return game != nullptr && game->content.Get() != nullptr ? screen : nullptr;
}

std::vector<Case> Cases() {
    return {
        {"fill_up_minigame_screen",
         [] {
             FillUpMinigame& game = StandIn<FillUpMinigame>("LagoonFillUp", "d8b0c1a2e3f44a5b8c6d7e8f9a0b4802");
             MarkStarted(*game.node);
             (void)FillUpMinigameScreen::Show(game);
             return true;
         },
         GameShown<FillUpMinigameScreen>,
         {"Put the shell, the pearl and the starfish into the basket, in that order", "Shell", "Pearl", "Starfish"}},
        {"slot_minigame_screen",
         [] {
             SlotMinigame& game = StandIn<SlotMinigame>("LagoonSlots", "d8b0c1a2e3f44a5b8c6d7e8f9a0b4812");
             MarkStarted(*game.node);
             (void)SlotMinigameScreen::Show(game);
             return true;
         },
         GameShown<SlotMinigameScreen>, {"Drag each shell onto its outline"}},
    };
}

class ItemMinigamesWindowTest : public testing::ScreenWindowTest {
protected:
    ItemMinigamesWindowTest() : ScreenWindowTest("item-minigames-window") {}
};

// The screen opens from the packed sample once the main screen is free, with its content, stays a
// second, and every text it draws is resolved.
TEST_P(ItemMinigamesWindowTest, TheScreenOpensOverTheHomeWithItsContentAndTexts) {
    // TAMROWS_ITEM_MINIGAMES_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    testing::RunScreenCase(Cases().at(GetParam()), folder, "TAMROWS_ITEM_MINIGAMES_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, ItemMinigamesWindowTest, ::testing::Range<std::size_t>(0, 2),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
