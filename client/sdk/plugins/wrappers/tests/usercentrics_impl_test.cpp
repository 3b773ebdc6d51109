/*
 * Checks the consent flow of UsercentricsImpl without a real consent SDK or user. A scripted SDK
 * stores the callbacks it is given, so a test decides when readiness, the banner's answer, an
 * error or the TCF data arrives and can look at the wrapper between those moments. The fixture
 * installs that SDK and registers the wrapper, and time moves on through the world's frames. Call
 * strings, the plug-in's flags and the log then show which steps ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/sdk/plugins/tests/support/sdk_world.h"
#include "client/sdk/plugins/wrappers/usercentrics_impl.h"

namespace tamrows::client {
namespace {

// The consent SDK as a fake that keeps its callbacks for the test to answer.
class ScriptedConsentSdk final : public UsercentricsImpl::Sdk {
public:
    // Answers nothing itself: the flow stays at this step until a test calls `ready` or `error`.
    // With the default Options and "ruleset-1" the recorded text is "Initialize ruleset-1 World
    // mediation".
    void Initialize(const UsercentricsImpl::Options& options, std::function<void(UsercentricsImpl::ReadyStatus)> onReady,
                    std::function<void(std::string)> onError) override {
        calls.push_back("Initialize " + options.rulesetId + " " + options.networkMode + (options.consentMediation ? " mediation" : ""));
        ready = std::move(onReady);
        error = std::move(onError);
    }
    void ShowFirstLayer(std::function<void(UsercentricsImpl::UserResponse)> onDismissed) override {
        calls.push_back("ShowFirstLayer");
        dismissed = std::move(onDismissed);
    }
    void GetTCFData(std::function<void(UsercentricsImpl::TcfData)> done) override {
        calls.push_back("GetTCFData");
        tcf = std::move(done);
    }

    std::vector<std::string> calls;
    // These four stay empty until the wrapper makes the matching SDK call. Calling one earlier
    // throws std::bad_function_call, so a test also fails if the wrapper skipped that step.
    std::function<void(UsercentricsImpl::ReadyStatus)> ready;
    std::function<void(std::string)> error;
    std::function<void(UsercentricsImpl::UserResponse)> dismissed;
    std::function<void(UsercentricsImpl::TcfData)> tcf;
};

// The analytics plug-in's consent, with whether the flow had ended when it came.
class AnalyticsConsentProbe : public FireBase {
public:
    static std::string ClassName() { return "AnalyticsConsentProbe"; }
    // The suffix is read at the moment of the call, which makes the order visible: "denied before"
    // means the decision came while consentInited was still false.
    void SetConsent(bool granted) override {
        decisions.push_back(std::string(granted ? "granted" : "denied") +
                            (OptionalPlugin<UserCentrics>::Instance().consentInited() ? " after" : " before"));
    }
    std::vector<std::string> decisions;
};

class UsercentricsImplTest : public ::testing::Test {
protected:
    // The SDK has to be installed before the registration, since the wrapper's constructor throws
    // std::logic_error when it finds none. The settings function is read later, by InitConsent,
    // for the ruleset id.
    UsercentricsImplTest() {
        UsercentricsImpl::InstallSdk(sdk);
        SdkHost::Current().settings = [] {
            SdkSettings settings;
            settings.consentRulesetId = "ruleset-1";
            return settings;
        };
        consent = &OptionalPlugin<UserCentrics>::RegisterImplementation<UsercentricsImpl>();
    }

    testing::SdkWorld world;
    std::shared_ptr<ScriptedConsentSdk> sdk = std::make_shared<ScriptedConsentSdk>();
    UsercentricsImpl* consent = nullptr;
};

TEST_F(UsercentricsImplTest, WithoutABannerConsentEndsAtOnceAndTheTrackingRequestFollows) {
    consent->InitConsent();
    consent->InitConsent();
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"Initialize ruleset-1 World mediation"}));
    EXPECT_FALSE(consent->consentInited());
    // With no banner to show, the flow counts as done here, although the tracking request is still
    // open.
    sdk->ready({false});
    EXPECT_TRUE(consent->consentInited());
    world.Frames(3, 0.5f);  // within the 2-second tracking request
    EXPECT_EQ(sdk->calls.size(), 1u);
    // The first three frames came to 1.5 s; four more make 3.5 s, past the 2 seconds, so the
    // wrapper goes on to the TCF data.
    world.Frames(4, 0.5f);
    ASSERT_EQ(sdk->calls.size(), 2u);
    EXPECT_EQ(sdk->calls[1], "GetTCFData");

    EXPECT_FALSE(consent->appliesGdpr());
    EXPECT_FALSE(consent->adUserDataEnabled());
    EXPECT_TRUE(TelemetryConsentAllows());
    UsercentricsImpl::TcfVendor vendor;
    vendor.consent = true;
    vendor.consentFlag = true;
    vendor.id = 755;
    vendor.name = "Vendor";
    // The non-empty string turns the three flags on together; the vendor's own consent value goes
    // to the log and does not affect them.
    sdk->tcf({{vendor}, "CPtcString"});
    EXPECT_TRUE(world.Logged("Consent True consent bool True id 755 name Vendor"));
    EXPECT_TRUE(consent->appliesGdpr());
    EXPECT_TRUE(consent->adPersonalizationEnabled());
    EXPECT_TRUE(consent->adUserDataEnabled());
}

TEST_F(UsercentricsImplTest, TheAnalyticsDecisionReachesTheAnalyticsPluginBeforeConsentEnds) {
    auto& analytics = OptionalPlugin<FireBase>::RegisterImplementation<AnalyticsConsentProbe>();
    consent->InitConsent();
    sdk->ready({true});
    EXPECT_EQ(sdk->calls.back(), "ShowFirstLayer");
    EXPECT_FALSE(consent->consentInited());
    UsercentricsImpl::UserResponse response;
    // Two services, one with the analytics template: the single recorded decision shows that the
    // other one, which was granted, is not forwarded.
    response.consents = {{"EXPLICIT", true, true, "otherTmpl", "Essentials"},
                         {"EXPLICIT", false, false, UsercentricsImpl::AnalyticsTemplateId, "Analytics"}};
    sdk->dismissed(response);
    EXPECT_EQ(analytics.decisions, (std::vector<std::string>{"denied before"}));
    EXPECT_TRUE(consent->consentInited());
    EXPECT_TRUE(world.Logged("Type EXPLICIT status False isEssential False temlate diWdt4yLB processor Analytics"));
}

TEST_F(UsercentricsImplTest, AnSdkErrorEndsTheFlowWithoutTheTrackingRequest) {
    int trackingRequests = 0;
    // Completes at once and counts, so a request made after the error would show up as 1 rather
    // than as a wait.
    UsercentricsImpl::ShowATT() = [&trackingRequests] {
        ++trackingRequests;
        return korv::Task<void>::Completed();
    };
    consent->InitConsent();
    sdk->error("offline");
    world.Frames(3);
    EXPECT_TRUE(consent->consentInited());
    EXPECT_TRUE(world.Logged("USERCENTRICS :: Initialize is error: offline"));
    EXPECT_EQ(trackingRequests, 0);
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"Initialize ruleset-1 World mediation"}));
}

TEST_F(UsercentricsImplTest, OnlyTheHuaweiAndAmazonBuildsStartTheFlowThemselves) {
    struct Case {
        bool huawei, amazon, starts;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Each case needs a new wrapper, because started_ belongs to the instance and blocks a
        // second flow. Clearing the call list keeps one case's Initialize from counting for the
        // next.
        OptionalPluginBase::ResetRegistry();
        sdk->calls.clear();
        SdkHost::Current().huaweiBuild = c.huawei;
        SdkHost::Current().amazonBuild = c.amazon;
        OptionalPlugin<UserCentrics>::RegisterImplementation<UsercentricsImpl>();
        OptionalPluginBase::InitAllPlugins();
        EXPECT_EQ(!sdk->calls.empty(), c.starts) << c.huawei << c.amazon;
    }
}

}  // namespace
}  // namespace tamrows::client
