// The party board opened in the client's window from the packed sample over the home: the screen
// starts a game on opening, and its 36 dots of five colours drop onto the board.
#include <gtest/gtest.h>

#include <set>

#include "client/app/tests/support/screen_window_run.h"
#include "client/features/retention/party/party_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The party screen once its dots stand on every cell.
engine::core::SceneObject* BoardShown() {
    engine::core::SceneObject* object = TopScreen<PartyScreen>();
    const PartyScreen* screen = object != nullptr ? object->Get<PartyScreen>() : nullptr;
    if (screen == nullptr || screen->IsDotsMoving) return nullptr;
    for (std::int32_t x = 0; x < screen->fieldSize(); ++x) {
        for (std::int32_t y = 0; y < screen->fieldSize(); ++y) {
            if (screen->GetDot(x, y) == nullptr) return nullptr;
        }
    }
    return object;
}

class PartyWindowTest : public testing::ScreenWindowTest {
protected:
    PartyWindowTest() : ScreenWindowTest("party-window") {}
};

// The sample character "Mira".
std::shared_ptr<configs::CharacterRelationsData> Mira() {
    for (const auto& character : configs::GameData::All<configs::CharacterRelationsData>()) {
        if (character != nullptr && character->assetName == "Mira") return character;
    }
    return nullptr;
}

// A party with "Mira" starts, and once it runs the screen opens with a full board of the sample's
// colours, each dot showing its colour's icon.
TEST_P(PartyWindowTest, TheBoardFillsWithTheSampleColours) {
    auto start = std::make_shared<modules::Relations::StartParty>();
    const testing::ScreenCase party{"party_screen",
                                    [start] {
                                        if (start->character == nullptr) {
                                            start->character = Mira();
                                            korv::RequestClientExtensions::Run(*start);
                                        }
                                        if (modules::Relations::InstanceReadonly().partyWithCharacter == nullptr) return false;
                                        (void)PartyScreen::Show();
                                        return true;
                                    },
                                    [] {
                                        engine::core::SceneObject* object = BoardShown();
                                        if (object == nullptr) return object;
                                        const PartyScreen& screen = *object->Get<PartyScreen>();
                                        std::set<std::int32_t> colours;
                                        for (const auto& dot : screen.dots) {
                                            EXPECT_EQ(dot->image->sprite, screen.dotsData.at(static_cast<std::size_t>(dot->id())).icon.get());
                                            colours.insert(dot->id());
                                        }
                                        EXPECT_GE(colours.size(), 3u);
                                        EXPECT_EQ(screen.GetPossibleMove().size(), 2u);
                                        return object;
                                    },
                                    {}};
    // TAMROWS_PARTY_SCREENSHOTS names a folder to keep the picture in, for a look at it.
    testing::RunScreenCase(party, folder, "TAMROWS_PARTY_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, PartyWindowTest, ::testing::Range<std::size_t>(0, 1),
                         [](const ::testing::TestParamInfo<std::size_t>&) { return std::string("party_screen"); });

}  // namespace
}  // namespace tamrows::client
