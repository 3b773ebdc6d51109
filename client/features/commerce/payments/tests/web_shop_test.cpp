/*
 * Drives the web shop system and the web token popup over a headless world, and reads the effects
 * back from the browser's opened addresses, the recorded requests, the side list and the screen
 * lock. Requests are played on the profile without the test answering them, but the profile's
 * change events are raised by hand, so a test goes through SetLevel or Settle before it checks
 * what follows from a change. GotoShop is static and is also used without a started system; the
 * deep link and level tests call Start first. The popup tests reuse the same fixture and add the
 * popup's scene.
 */
#include "client/features/commerce/payments/web_shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/deep_link_system.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/platform/sharing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

using Language = configs::XSollaWebData::SystemLanguage;

// The web shop over a profile with Status and ProfileExtra (requests played on it as the server
// plays them), settings from level 2 with a local address and two locales, the side list, the
// deep links, the game callbacks and the headless browser.
class WebShopTest : public PopupTest {
protected:
    // No XSollaSystem is made here: a test calls Start itself, after setting the level the system
    // should find when it begins.
    WebShopTest() {
        profile.Add(status);
        profile.Add(extra);
        sender->runLocally = true;
        MobileNative::Reset();
        SdkHost::Current().host = &world.gui.host();
        settings->webShopUrl = "http://127.0.0.1:8090/shop/";
        settings->requiredLevel = 2;
        settings->showIconFor = korv::Duration::Days(1);
        settings->xsollaLocales = {{Language::English, "en"}, {Language::Russian, "ru"}};
        configs.Reload({settings});
        InstallTemporaryEventServices(WorldObjectServices::Current());
        DeepLinkSystem::ResetProcessState();
        DeepLinkSystem::CreateSystem();
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
    }
    // Not every test calls Start, so the shop system may be absent and is checked for null, while
    // the constructor has made GameCallbacks for each test. The rest is process-wide state that
    // would otherwise reach the next test.
    ~WebShopTest() override {
        if (XSollaSystem* system = XSollaSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        DeepLinkSystem::ResetProcessState();
        TemporaryEventSystem::Reset();
        WorldObjectServices::Current() = WorldObjectServices();
        MobileNative::Reset();
        SdkHost::Current() = SdkHost();
    }
    XSollaSystem& Start() {
        XSollaSystem::CreateSystem();
        XSollaSystem::Instance()->Init();
        return *XSollaSystem::Instance();
    }
    // The list grows for the whole test, so checks compare its total size or its last entry. The
    // reference cast throws if the host's browser is not the headless one.
    std::vector<std::string> Opened() {
        return dynamic_cast<engine::platform::HeadlessBrowser&>(world.gui.host().Browser()).Opened();
    }
    // Each matching request adds true, that is 1. The offer and the visit are sent as the same
    // request type, so a player who is offered the shop and then visits it gives 2.
    std::size_t ShopRequests() const {
        std::size_t count = 0;
        for (const auto& request : sender->sent) count += dynamic_cast<ProfileExtra::UpdateXsollaWebShopInfo*>(request.get()) != nullptr;
        return count;
    }
    // The profile's change events after requests played on it, as the connection raises them.
    void Settle() {
        extra.NotifyChanges();
        world.Frames(2);
    }
    // The order matters: the inventory's event lets a running system send the offer, and Settle
    // then raises the event for the record which that request wrote to the profile.
    void SetLevel(std::int32_t level) {
        profile.inventory.level = level;
        profile.inventory.NotifyChanges();
        Settle();
    }
    std::size_t SideIcons() const { return TemporaryEventSystem::Current().GetVisibleEvents().size(); }

    ::tamrows::Status status;
    ProfileExtra extra;
    TestGameClock clock{profile, 1'704'067'200};
    // The loaded configs share this object, so a test can edit its address or locales and the next
    // GotoShop uses them without a reload.
    std::shared_ptr<configs::XSollaWebData> settings = configs::testing::MakeItem<configs::XSollaWebData>(0x7601, "XSollaWebData");
    configs::testing::LoadedConfigs configs{{}};
};

// The expected address drops the trailing slashes, then adds one slash and the locale: "shop//"
// with German, which has no locale in the list, becomes "shop/en". A missing or unknown language
// name gives "en" as well. With an empty locale list the address is opened as configured, its own
// slash included.
TEST_F(WebShopTest, TheAddressHasOneSlashBeforeTheLocaleOfThePlayersLanguage) {
    const struct {
        const char* address;
        bool locales;
        std::optional<std::string> language;
        const char* opened;
    } cases[] = {
        {"http://127.0.0.1:8090/shop/", true, "Russian", "http://127.0.0.1:8090/shop/ru"},
        {"http://127.0.0.1:8090/shop//", true, "German", "http://127.0.0.1:8090/shop/en"},
        {"http://127.0.0.1:8090/shop", true, std::nullopt, "http://127.0.0.1:8090/shop/en"},
        {"http://127.0.0.1:8090/shop", true, "NotALanguage", "http://127.0.0.1:8090/shop/en"},
        {"http://127.0.0.1:8090/shop/", false, "Russian", "http://127.0.0.1:8090/shop/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        settings->webShopUrl = c.address;
        settings->xsollaLocales.clear();
        if (c.locales) settings->xsollaLocales = {{Language::English, "en"}, {Language::Russian, "ru"}};
        status.useLanguage = c.language;
        XSollaSystem::GotoShop();
        // Earlier cases leave their addresses in the list, so this case's is the last one; the
        // assertion keeps back() off an empty list.
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Opened().back(), c.opened);
    }
}

TEST_F(WebShopTest, TheAuthorisationLinkOpensTheShopOnceUntilALinkWithoutItRearms) {
    Start();
    DeepLinkSystem::OnDeepLinkReceived("tamrows://open?authxsolla_token=abc");
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(world.Logged("[XSolla] Auth deep link activated"));
    // The set keeps the key: a later change still carries it and opens nothing.
    DeepLinkSystem::OnDeepLinkReceived("tamrows://open?gift=1");
    EXPECT_EQ(Opened().size(), 1u);
    // A change without the key re-arms; the next one with it opens again.
    DeepLinkSystem::DeepLinkParameters.erase(std::string("authxsolla_token"));
    // This link is the change that shows the system a set without the key; the count stays at 1
    // because re-arming opens nothing by itself.
    DeepLinkSystem::OnDeepLinkReceived("tamrows://open?gift=2");
    EXPECT_EQ(Opened().size(), 1u);
    DeepLinkSystem::OnDeepLinkReceived("tamrows://open?authxsolla_token=def");
    EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(WebShopTest, TheLevelOffersTheShopAndTheFirstVisitEndsTheIconAndTheRequests) {
    // Level 1 is below the required 2 and is set before Start, so the later SetLevel(2) is a
    // crossing that happens while the system runs.
    SetLevel(1);
    Start();
    EXPECT_EQ(ShopRequests(), 0u);
    EXPECT_EQ(SideIcons(), 0u);

    SetLevel(2);
    ASSERT_NE(extra.xSollaWebShopInfo, nullptr) << "reaching the level records the offer";
    EXPECT_FALSE(extra.xSollaWebShopInfo->visited);
    ASSERT_EQ(SideIcons(), 1u);
    const auto icon = TemporaryEventSystem::Current().GetVisibleEvents().front();
    EXPECT_EQ(icon->listTarget(), configs::TemporaryEventListTarget::RightList);
    EXPECT_EQ(icon->startTime(), extra.xSollaWebShopInfo->showTime);

    XSollaSystem::GotoShop();
    // The request has marked the visit on the profile; the change event still has to be raised
    // before the side list is read.
    Settle();
    // One request recorded the offer at level 2, the other the visit.
    EXPECT_EQ(ShopRequests(), 2u);
    EXPECT_TRUE(extra.xSollaWebShopInfo->visited);
    EXPECT_EQ(SideIcons(), 0u);
    XSollaSystem::GotoShop();
    EXPECT_EQ(ShopRequests(), 2u) << "a visited shop sends no second visit";
    // The browser opens on both visits, although the second one sends no request.
    EXPECT_EQ(Opened().size(), 2u);
}

// Here level 5 is already reached when the system starts, so it sees no crossing of level 2 and
// records nothing, unlike in the test above.
TEST_F(WebShopTest, APlayerPastTheLevelWithoutARecordGetsNoOffer) {
    SetLevel(5);
    Start();
    world.Frames(2);
    EXPECT_EQ(ShopRequests(), 0u);
    EXPECT_EQ(SideIcons(), 0u);
}

// The popup as its scene holds it: header, description, the stack view, the count group with
// the player's count, the button under a panel and its caption.
class WebTokenPopupTest : public WebShopTest {
protected:
    // The base constructor has run by now, so the world and the settings are ready when the popup
    // is built.
    WebTokenPopupTest() {
        popup = &Screen<WebTokenMessageBoxPopup>("WebTokenMessageBoxPopup", [this](WebTokenMessageBoxPopup& s, engine::core::SceneObject& o) {
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.description = &world.gui.Object("Description", &o).Add<LText>();
            s.resources = ListTemplate(o, "Resources");
            engine::core::SceneObject& group = world.gui.Object("Count", &o);
            // The count label is a child of this group, so the tests read the group's active flag
            // to learn whether the count is shown.
            s.countGroup = &group;
            s.yourCount = &world.gui.Object("Yours", &group).Add<LText>();
            engine::core::SceneObject& panel = world.gui.Object("Panel", &o);
            panel.Add<engine::ui::UiRect>();
            engine::core::SceneObject& button = world.gui.Object("Button", &panel);
            button.Add<engine::ui::UiRect>();
            button.Add<engine::ui::Button>();
            s.button = &button;
            s.buttonText = &world.gui.Object("Caption", &button).Add<LText>();
        });
    }
    // The label shows the key; the second form the key with the int parameter.
    static bool Shows(const engine::core::ObjectRef<LText>& label, const korv::localization::Lkey<>& key) {
        // The cast gives null for a label with no text or another kind of text, so the check fails
        // instead of reading a wrong type.
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(label->text().get());
        return shown != nullptr && shown->SameKey(key);
    }
    static bool Shows(const engine::core::ObjectRef<LText>& label, const korv::localization::Lkey<std::int32_t>& key,
                      std::int32_t parameter) {
        using Bound = korv::localization::LParamString<std::int32_t>;
        const auto* shown = dynamic_cast<const Bound*>(label->text().get());
        // Both the key and the bound number must match: a confirm text bound to 13 does not pass
        // for 14.
        return shown != nullptr && shown->source().SameKey(key) && shown->data() == parameter;
    }
    WebTokenMessageBoxPopup* popup = nullptr;
};

TEST_F(WebTokenPopupTest, TheFormFollowsTheAmountAndTheMode) {
    using korv::localization::Lkey;
    // The table below stores this key's address, so it has to outlive the loop.
    const Lkey<> tokenName = ItemStackExtensions::GetName(configs::ItemStack::WebTokens(0));
    const struct {
        std::int32_t amount;
        bool confirm;
        const Lkey<>* header;
        bool countShown;
        const Lkey<>* button;
    } cases[] = {
        // The HUD counter's form: the currency's name, no count, "Перейти".
        {0, false, &tokenName, false, &GlobalKeys::Go},
        {14, false, &WebTokenMessageBoxPopup::NotEnoughHeader, true, &GlobalKeys::Go},
        {14, true, &WebTokenMessageBoxPopup::Purchase, true, &WebTokenMessageBoxPopup::ConfirmButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + (c.confirm ? " confirm" : ""));
        korv::Task<bool> answer = WebTokenMessageBoxPopup::Show(configs::ItemStack::WebTokens(c.amount), c.confirm);
        world.Frames(3);
        EXPECT_TRUE(Shows(popup->header, *c.header));
        EXPECT_EQ(popup->countGroup->ActiveSelf(), c.countShown);
        EXPECT_TRUE(Shows(popup->buttonText, *c.button));
        if (c.confirm) {
            // 14 is the amount of the table's one confirm case.
            EXPECT_TRUE(Shows(popup->description, WebTokenMessageBoxPopup::ConfirmText, 14));
        } else {
            EXPECT_TRUE(Shows(popup->description, WebTokenMessageBoxPopup::Description));
        }
        // In confirm mode the button completes the task with true. The other forms are closed
        // instead, which gives false, because their button leads to the shop and the browser must
        // stay unused here.
        if (c.confirm) {
            popup->GoClick();
            world.Frames(3);
            ASSERT_TRUE(answer.IsCompleted());
            EXPECT_TRUE(answer.GetResult());
        } else {
            popup->Close();
            world.Frames(3);
            ASSERT_TRUE(answer.IsCompleted());
            EXPECT_FALSE(answer.GetResult());
        }
    }
    EXPECT_TRUE(Opened().empty());
}

TEST_F(WebTokenPopupTest, GoingToTheShopCopiesTheIdAndLocksTheScreensOneSecondBeforeTheBrowser) {
    korv::Task<bool> answer = WebTokenMessageBoxPopup::Show(configs::ItemStack::WebTokens(14), false);
    world.Frames(3);
    popup->GoClick();
    // The second tap comes before any frame has run, while the first is still waiting to open the
    // shop.
    popup->GoClick();
    // The id is on the clipboard straight after the tap, not after the one-second wait.
    EXPECT_EQ(world.gui.host().Clipboard().Get(), "client");
    EXPECT_TRUE(world.controller->locked());
    world.Frames(9, 0.1f);
    EXPECT_TRUE(world.controller->locked()) << "0.9 s";
    EXPECT_TRUE(Opened().empty());
    // Eleven frames of 0.1 s make 1.1 s, which is clearly past the one-second lock even with float
    // rounding.
    world.Frames(2, 0.1f);
    EXPECT_FALSE(world.controller->locked());
    ASSERT_EQ(Opened().size(), 1u) << "two taps open the shop once";
    EXPECT_EQ(Opened().front(), "http://127.0.0.1:8090/shop/en");
    world.Frames(3);
    ASSERT_TRUE(answer.IsCompleted());
    // Going to the shop is not a confirmation, so the answer is false although the button was
    // pressed.
    EXPECT_FALSE(answer.GetResult());
}

}  // namespace
}  // namespace tamrows::client::testing
