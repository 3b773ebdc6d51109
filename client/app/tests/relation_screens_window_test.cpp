// The relations' screens opened in the client's window from the packed sample over the home: the
// reward screens, each for the sample character "Mira" with a reservation of coins (the party
// result, the first meeting at relation level 1, a character's gift), and the relations list with
// Mira met and a party ready, and the HUD fame widget's tooltip of the fame levels' gifts.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/features/retention/relations/party_result_screen.h"
#include "client/features/retention/relations/relations_screen.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/kernel/resource_fake_system.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/widgets/fame_widget.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using configs::ItemStack;
using testing::TopScreen;

class RelationScreensWindowTest : public testing::ScreenWindowTest {
protected:
    RelationScreensWindowTest() : ScreenWindowTest("relation-screens-window") {}
};

// The sample character "Mira".
std::shared_ptr<configs::CharacterRelationsData> SampleMira() {
    for (const auto& character : configs::GameData::All<configs::CharacterRelationsData>()) {
        if (character != nullptr && character->assetName == "Mira") return character;
    }
    return nullptr;
}

std::shared_ptr<ResourceFake> CoinsReservation() {
    const std::vector<ItemStack> coins = {ItemStack::Money(20)};
    return std::make_shared<ResourceFake>(std::span<const ItemStack>(coins));
}

const testing::ScreenCase& RelationScreenCase(std::size_t index) {
    static const std::vector<testing::ScreenCase> cases = {
        {"party_result_screen",
         [] {
             (void)PartyResultScreen::Show({SampleMira(), configs::PartyCompleteResult::Medium, 420, CoinsReservation()});
             return true;
         },
         [] { return TopScreen<PartyResultScreen>(); },
         {"The party went fine", "420"}},
        // The first meeting: the relations with Mira start (level 1), then the screen opens.
        {"upgrade_relations_level_screen",
         [] {
             static std::shared_ptr<modules::Relations::UpgradeLevel> start;
             if (start == nullptr) {
                 start = std::make_shared<modules::Relations::UpgradeLevel>();
                 start->character = SampleMira();
                 korv::RequestClientExtensions::Run(*start);
             }
             if (modules::Relations::InstanceReadonly().Find(*SampleMira()) == nullptr) return false;
             (void)UpgradeRelationsLevelScreen::Show(SampleMira(), CoinsReservation());
             return true;
         },
         [] { return TopScreen<UpgradeRelationsLevelScreen>(); },
         {"You met", "Mira", "Acquaintance"}},
        {"character_gift_screen",
         [] {
             CharacterGiftScreen::Show(SampleMira(),
                                       korv::localization::LStringPtr(korv::localization::LStringPtr(), &CharacterGiftScreen::Gift),
                                       ItemStackExtensions::GetIcon(ItemStack::Money(20)), {ItemStack::Money(20)});
             return true;
         },
         [] { return TopScreen<CharacterGiftScreen>(); },
         {"Signed, sealed, delivered!"}},
        // The list: Mira met (level 1) ahead of Oren, not yet met and tinted; a party can start.
        {"relations_screen",
         [] {
             static std::shared_ptr<modules::Relations::UpgradeLevel> start;
             if (start == nullptr && modules::Relations::InstanceReadonly().Find(*SampleMira()) == nullptr) {
                 start = std::make_shared<modules::Relations::UpgradeLevel>();
                 start->character = SampleMira();
                 korv::RequestClientExtensions::Run(*start);
             }
             if (modules::Relations::InstanceReadonly().Find(*SampleMira()) == nullptr) return false;
             (void)RelationsScreen::Show();
             return true;
         },
         [] { return TopScreen<RelationsScreen>(); },
         {"Relations", "Time for a party!", "1"}},
        // The fame widget's help button on the main screen: at the first fame level only the
        // next level's gifts (two gift boxes) show.
        {"fame_tooltip",
         [] {
             MainScreen* main = ScreenController::Current<MainScreen>();
             FameWidget* fame = main != nullptr ? main->Owner().FindInChildren<FameWidget>() : nullptr;
             if (fame == nullptr) return false;
             fame->FameLevelHelp();
             return true;
         },
         []() -> engine::core::SceneObject* {
             MainScreen* main = ScreenController::Current<MainScreen>();
             FameWidget* fame = main != nullptr ? main->Owner().FindInChildren<FameWidget>() : nullptr;
             InlineTooltip* tooltip = fame != nullptr ? fame->fameTooltip.Get() : nullptr;
             return tooltip != nullptr && tooltip->Owner().ActiveInHierarchy() ? &tooltip->Owner() : nullptr;
         },
         {"The higher your *Relations level*, the better!", "At the next level", "2"}},
    };
    return cases.at(index);
}

// Each screen comes with its texts resolved and its character, stars, gift and rewards drawn.
// TAMROWS_RELATION_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
TEST_P(RelationScreensWindowTest, TheScreenOpensWithItsTexts) {
    testing::RunScreenCase(RelationScreenCase(GetParam()), folder, "TAMROWS_RELATION_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, RelationScreensWindowTest, ::testing::Range<std::size_t>(0, 5),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return RelationScreenCase(info.param).name; });

}  // namespace
}  // namespace tamrows::client
