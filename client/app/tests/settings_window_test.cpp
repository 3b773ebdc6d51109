// The settings screen over the home in the client's window, from the packed sample bundle, over
// local play: the player's id is filled in; the sample's promo code typed with blanks and in lower
// case claims "LOCALPLAY" and shows the reward screen headed by the success text; the same code
// again is refused with its text in a tooltip above the field. The screenshot shows the refusal.
#include <gtest/gtest.h>

#include <string>

#include "client/account/settings/settings_screen.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/text_input.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {
namespace {

class SettingsWindowTest : public testing::ScreenWindowTest {
protected:
    SettingsWindowTest() : ScreenWindowTest("settings-window") {}
};

// The source text of the key a label shows ("" without one).
std::string SettingsShownSource(const LText* label) {
    if (label == nullptr || !label->locale()) return {};
    const korv::localization::ILkey* key = label->locale()->keySource();
    return key != nullptr ? key->debugValue() : std::string();
}

TEST_F(SettingsWindowTest, TheSamplePromoCodeIsClaimedOnceThenRefused) {
    enum class Step { Open, Claimed, Again, Refused };
    Step step = Step::Open;
    std::string idShown, rewardHeader;
    engine::core::SceneObject* settingsObject = nullptr;
    const auto apply = [](SettingsScreen& screen) {
        screen.promoCode.Get()->SetText(" localplay ");
        screen.UpdatePromocode();
        screen.ApplyPromocode();
    };
    testing::RunScreenCase(
        {"settings_screen",
         [] {
             (void)SettingsScreen::Show(false);
             return true;
         },
         [&]() -> engine::core::SceneObject* {
             switch (step) {
                 case Step::Open:
                     if (auto* screen = testing::TopScreen<SettingsScreen>()) {
                         SettingsScreen& settings = *screen->Get<SettingsScreen>();
                         idShown = settings.idText.Get()->RawText();
                         apply(settings);
                         step = Step::Claimed;
                     }
                     return nullptr;
                 case Step::Claimed:
                     if (auto* shown = testing::TopScreen<RewardScreen>()) {
                         RewardScreen& rewards = *shown->Get<RewardScreen>();
                         rewardHeader = SettingsShownSource(rewards.header.Get());
                         rewards.Close();
                         step = Step::Again;
                     }
                     return nullptr;
                 case Step::Again:
                     if (auto* screen = testing::TopScreen<SettingsScreen>()) {
                         settingsObject = screen;
                         apply(*screen->Get<SettingsScreen>());
                         step = Step::Refused;
                     }
                     return nullptr;
                 case Step::Refused:
                     if (TextTooltip* tooltip = testing::ShownTextTooltip(*settingsObject)) return &tooltip->Owner();
                     return nullptr;
             }
             return nullptr;
         },
         {"You have already applied this promo code"}},
        folder, "TAMROWS_SETTINGS_SCREENSHOTS");
    // The argument is drawn in bold.
    EXPECT_EQ(idShown, "Your ID: <b>local-player</b>");
    EXPECT_EQ(rewardHeader, "Промо-код успешно применен");
}

}  // namespace
}  // namespace tamrows::client
