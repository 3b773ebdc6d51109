/*
 * Drives one CommunityLinkButton against a fake device platform, a replaced app-installed probe
 * and a headless browser, checking when its language filter activates the object and which address
 * Open sends out. The fixture points process-wide hooks at its own members and puts defaults back
 * on teardown. Both tests walk a table and reuse the same button, so each row has to overwrite or
 * undo what the previous row set.
 */
#include "client/account/settings/community_link_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/platform/sharing.h"
#include "shared/localization/locale.h"

namespace tamrows::client::testing {
namespace {

class CommunityLinkButtonTest : public WidgetTest {
protected:
    // Member initialisers run before this body, so platform already holds its fake here although
    // it is declared further down. The three addresses differ, which lets the opened one show
    // which branch the button took.
    CommunityLinkButtonTest() {
        MobileNative::Reset();
        SdkHost::Current().host = &world.gui.host();
        UserDeviceInfo::SetPlatform(platform);
        // The probe reads installed at call time, so a test changes the answer by setting the
        // field. It also logs each scheme, which makes "no probe at all" checkable.
        CommunityLinkButton::AppInstalled() = [this](const std::string& scheme) {
            asked.push_back(scheme);
            return installed;
        };
        engine::core::SceneObject& object = world.gui.Object("Link", &canvas);
        object.Add<engine::ui::UiRect>();
        button = &object.Add<CommunityLinkButton>();
        button->url = "https://social.invalid/tamrows";
        button->googleUrl = "https://m.social.invalid/app/tamrows";
        button->iosUrl = "https://ios.social.invalid/app/tamrows";
        button->appSchemeAndroid = "com.social.app";
        button->appSchemeIos = "social://";
    }
    // The probe captures this and would dangle after the fixture, so it is replaced here; the
    // locale is process-wide too and goes back to the one saved at construction.
    ~CommunityLinkButtonTest() override {
        CommunityLinkButton::AppInstalled() = [](const std::string& scheme) { return AppChecker::IsAppInstalled(scheme); };
        UserDeviceInfo::SetPlatform(nullptr);
        MobileNative::Reset();
        SdkHost::Current() = SdkHost();
        korv::localization::Locale::SetLocale(locale_);
    }
    // The cast is to a reference, so a host with another kind of browser throws std::bad_cast
    // instead of returning an empty list.
    std::vector<std::string> Opened() {
        return dynamic_cast<engine::platform::HeadlessBrowser&>(world.gui.host().Browser()).Opened();
    }

    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    CommunityLinkButton* button = nullptr;
    bool installed = false;
    std::vector<std::string> asked;

private:
    std::shared_ptr<korv::localization::Locale> locale_ = korv::localization::Locale::current();
};

// The rows amount to: visible when "locale is listed" equals inverseFilter. For {"Russian"},
// inverse true and English, listed is false, which differs from true, so the button hides.
TEST_F(CommunityLinkButtonTest, TheLanguageFilterShowsOrHidesTheButton) {
    // With an empty excludeLocales and inverseFilter false, the button always shows; with
    // inverseFilter true it never shows.
    const struct {
        std::vector<std::string> excludeLocales;
        bool inverseFilter;
        const char* locale;
        bool visible;
    } cases[] = {
        {{}, false, "English", true},
        {{}, false, "Russian", true},
        {{}, true, "English", false},
        {{}, true, "Russian", false},
        {{"Russian"}, false, "Russian", false},
        {{"Russian"}, false, "English", true},
        {{"Russian"}, true, "Russian", true},
        {{"Russian"}, true, "English", false},
        // A locale whose name is no language counts as not listed.
        {{"Longlish"}, false, "Longlish", true},
        {{"Longlish"}, true, "Longlish", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.locale << " inverse " << c.inverseFilter << " listed " << c.excludeLocales.size());
        korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>(c.locale));
        button->excludeLocales = c.excludeLocales;
        button->inverseFilter = c.inverseFilter;
        // Starts from the opposite state, so a RefreshVisible that did nothing would fail the row.
        button->Owner().SetActive(!c.visible);
        button->RefreshVisible();
        EXPECT_EQ(button->Owner().ActiveSelf(), c.visible);
    }
}

TEST_F(CommunityLinkButtonTest, AClickOpensTheAppWhenInstalledAndTheWebPageOtherwise) {
    // With the app installed but its in-app link failing to open, the web page opens; an empty
    // appSchemeIos on iPhone opens the page without a test.
    const std::string web = "https://social.invalid/tamrows";
    const struct {
        const char* name;
        DevicePlatform platform;
        bool emptySchemes;
        bool installed;
        // Replaces googleUrl for the row when not empty.
        std::string appLink;
        std::vector<std::string> asked, opened;
    } cases[] = {
        {"Android, installed", DevicePlatform::Android, false, true, "", {"com.social.app"}, {"https://m.social.invalid/app/tamrows"}},
        {"Android, not installed", DevicePlatform::Android, false, false, "", {"com.social.app"}, {web}},
        {"Android, installed, the in-app link fails", DevicePlatform::Android, false, true, "fb://page/tamrows", {"com.social.app"},
         {web}},
        {"iPhone, installed", DevicePlatform::IPhone, false, true, "", {"social://"}, {"https://ios.social.invalid/app/tamrows"}},
        {"iPhone, no scheme", DevicePlatform::IPhone, true, true, "", {}, {web}},
        {"Android, no scheme", DevicePlatform::Android, true, true, "", {}, {web}},
        {"desktop", DevicePlatform::Other, false, true, "", {}, {web}},
    };
    // The browser's list grows over the whole test, so each row compares only the entries past
    // this index. The first row leaves one entry, and the second is then compared from index 1.
    std::size_t openedBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform->facts.platform = c.platform;
        UserDeviceInfo::SetPlatform(platform);
        installed = c.installed;
        asked.clear();
        // Both branches write both schemes, so a row after an empty-scheme one gets them back.
        if (c.emptySchemes) {
            button->appSchemeAndroid.clear();
            button->appSchemeIos.clear();
        } else {
            button->appSchemeAndroid = "com.social.app";
            button->appSchemeIos = "social://";
        }
        if (!c.appLink.empty()) button->googleUrl = c.appLink;
        button->Open();
        EXPECT_EQ(asked, c.asked);
        const std::vector<std::string> all = Opened();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(openedBefore), all.end()), c.opened);
        openedBefore = all.size();
        // Undoes the appLink override, otherwise later rows would start from the failing link.
        button->googleUrl = "https://m.social.invalid/app/tamrows";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
