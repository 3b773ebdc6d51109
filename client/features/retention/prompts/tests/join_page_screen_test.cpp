/*
 * Checks the join-our-page prompt from the expedition's side: the tests open it through the
 * service slot and watch the boolean task it returns. Joining must finish that task with true and
 * open one address; closing must finish it with false and open none. Two process-wide hooks, the
 * link opener and the installed-app check, are replaced by recorders, so no real link is opened
 * and no device is queried.
 */
#include "client/features/retention/prompts/join_page_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/features/retention/prompts/prompt_links.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

// The join-our-page screen as its scene holds it (both buttons, the reward view) with the four
// addresses, opened through the expedition's slot; the network's app is installed when the test
// says.
class JoinPageScreenTest : public PopupTest {
protected:
    JoinPageScreenTest() {
        profile.Add(status);
        // Returning true reports the address as opened, so the screen takes its success path.
        PromptLinkOpener() = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        JoinPageScreen::AppInstalled() = [this](const std::string& scheme) {
            asked.push_back(scheme);
            return installed;
        };
        // Fills the service slot that Open calls; the destructor empties it again.
        InstallRetentionServices();
        screen = &Screen<JoinPageScreen>("JoinPage", [this](JoinPageScreen& s, engine::core::SceneObject& o) {
            s.FacebookPageUrl = "https://social.invalid/tamrows";
            s.FacebookPageId = "fb://page/1234";
            s.VKPageUrl = "https://vk.invalid/tamrows";
            s.VKPagePageId = "vk://vk.invalid/tamrows";
            s.VkButton = &world.gui.Object("Vk", &o);
            s.FacebookButton = &world.gui.Object("Facebook", &o);
            s.rewardView = ListTemplate(o, "Reward");
        });
    }
    ~JoinPageScreenTest() override {
        // The hooks and the services are static and would otherwise keep lambdas that capture a
        // destroyed fixture.
        JoinPageScreen::AppInstalled() = [](const std::string& scheme) { return AppChecker::IsAppInstalled(scheme); };
        ExpeditionServices::Current() = ExpeditionServices();
        PromptLinkOpener() = previousOpener;
    }
    korv::Task<bool> Open() {
        korv::Task<bool> joined = ExpeditionServices::Current().showJoinPageScreen(configs::ItemStack::Money(50));
        // The frames let the screen finish opening. The returned task is still pending then; the
        // test's tap or close completes it.
        world.Frames(3);
        return joined;
    }
    std::vector<std::string> Opened() const { return opened; }

    Status status;
    JoinPageScreen* screen = nullptr;
    bool installed = false;
    std::vector<std::string> asked;
    // The addresses the prompts opened.
    std::vector<std::string> opened;
    // Member initialisers run before the constructor body, so this holds the opener that was in
    // place before the recorder replaced it.
    std::function<bool(const std::string&)> previousOpener = PromptLinkOpener();
};

TEST_F(JoinPageScreenTest, TheLoginCountryPicksTheNetworkAndTheAppPicksTheAddress) {
    const struct {
        Country country;
        bool installed;
        const char* scheme;
        const char* opened;
    } cases[] = {
        {Country::RU, true, "vk://", "vk://vk.invalid/tamrows"},
        {Country::RU, false, "vk://", "https://vk.invalid/tamrows"},
        {Country::DE, true, "fb://", "fb://page/1234"},
        {Country::Unknown, false, "fb://", "https://social.invalid/tamrows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        status.loginCountry = c.country;
        installed = c.installed;
        // Only the asked schemes are cleared per case. The opened addresses pile up over the loop,
        // which is why the last one is compared below.
        asked.clear();
        korv::Task<bool> joined = Open();
        // RU selects the VK button and every other country in the table, Unknown included, selects
        // Facebook.
        const bool ru = c.country == Country::RU;
        EXPECT_EQ(screen->VkButton->ActiveSelf(), ru);
        EXPECT_EQ(screen->FacebookButton->ActiveSelf(), !ru);
        EXPECT_EQ(screen->rewardView->stack(), configs::ItemStack::Money(50));
        screen->JoinButtonOnClick();
        world.Frames(3);
        ASSERT_TRUE(joined.IsCompleted());
        EXPECT_TRUE(joined.GetResult());
        // One entry means that only the chosen network's app was looked for.
        EXPECT_EQ(asked, (std::vector<std::string>{c.scheme}));
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Opened().back(), c.opened);
    }
}

TEST_F(JoinPageScreenTest, ClosingWithoutJoiningGivesFalseAndOpensNothing) {
    korv::Task<bool> joined = Open();
    screen->Close();
    world.Frames(3);
    ASSERT_TRUE(joined.IsCompleted());
    EXPECT_FALSE(joined.GetResult());
    EXPECT_TRUE(Opened().empty());
    // A late tap on the closed screen does nothing.
    screen->JoinButtonOnClick();
    // The result was already given as false, so the tap must not open an address afterwards.
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
}  // namespace tamrows::client::testing
