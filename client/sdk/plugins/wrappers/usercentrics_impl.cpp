/*
 * Runs the consent flow as a chain of SDK callbacks. InitConsent initialises the SDK, whose answer
 * leads either through the banner or directly to CompleteConsent, which marks consent as done,
 * awaits the tracking request and then reads the TCF data. An SDK error marks consent as done and
 * stops there. The SDK and the tracking request sit in process-wide slots, and an Sdk must be
 * installed before a wrapper is constructed.
 */
#include "client/sdk/plugins/wrappers/usercentrics_impl.h"

#include <stdexcept>

#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/kernel/utils.h"
#include "client/sdk/plugins/sdk_host.h"
#include "engine/host/host.h"

namespace tamrows::client {
namespace {

std::shared_ptr<UsercentricsImpl::Sdk>& ConsentSdkSlot() {
    static std::shared_ptr<UsercentricsImpl::Sdk> sdk;
    return sdk;
}

std::string ConsentFlagText(bool flag) { return flag ? "True" : "False"; }

}  // namespace

void UsercentricsImpl::InstallSdk(std::shared_ptr<Sdk> sdk) { ConsentSdkSlot() = std::move(sdk); }

const std::shared_ptr<UsercentricsImpl::Sdk>& UsercentricsImpl::InstalledSdk() { return ConsentSdkSlot(); }

// Returns the slot itself, so assigning to the result replaces the request. The flow reads it when
// consent completes, so a replacement has to be in place by then.
std::function<korv::Task<void>()>& UsercentricsImpl::ShowATT() {
    static std::function<korv::Task<void>()> request = [] { return ExternalAnalytics::ShowATT(); };
    return request;
}

// Keeps its own share of the SDK: a later InstallSdk affects wrappers constructed afterwards, not
// this one.
UsercentricsImpl::UsercentricsImpl() : sdk_(InstalledSdk()) {
    if (!sdk_) throw std::logic_error("[Usercentrics] The wrapper needs an installed Sdk (UsercentricsImpl::InstallSdk)");
}

UsercentricsImpl::~UsercentricsImpl() {
    completion_.DestroyIfSuspended();
}

void UsercentricsImpl::Init() {
    const SdkHost& host = SdkHost::Current();
    if (host.huaweiBuild || host.amazonBuild) InitConsent();
}

void UsercentricsImpl::InitConsent() {
    if (started_) return;
    // Set before any other step, so a repeated call cannot initialise the SDK twice, even while
    // the first flow is still waiting.
    started_ = true;
    if (Utils::IsNormalEditor()) {
        consentInited_ = true;
        return;
    }
    if (engine::host::Host* host = SdkHost::Current().host) {
        engine::core::SceneObject& object = host->Table().Create("Usercentrics");
        object.notSaved = true;
        object.KeepAcrossSceneLoads();
    }
    Options options;
    options.rulesetId = SdkHost::Settings().consentRulesetId;
    sdk_->Initialize(
        options,
        [this](ReadyStatus status) {
            if (status.shouldCollectConsent) {
                sdk_->ShowFirstLayer([this](const UserResponse& response) { OnBannerDismissed(response); });
                return;
            }
            // The task is kept in the member so that the destructor can reach a flow that is still
            // suspended.
            completion_ = CompleteConsent();
        },
        [this](const std::string& message) {
            consentInited_ = true;
            korv::Logger::Current().Log("USERCENTRICS :: Initialize is error: " + message);
        });
}

void UsercentricsImpl::OnBannerDismissed(const UserResponse& response) {
    for (const ServiceConsent& consent : response.consents) {
        korv::Logger::Current().Log("Type " + consent.type + " status " + ConsentFlagText(consent.status) + " isEssential " +
                                    ConsentFlagText(consent.isEssential) + " temlate " + consent.templateId +
                                    " processor " + consent.dataProcessor);
        // Runs before CompleteConsent sets consentInited_, so the analytics plug-in has its
        // decision by the time others see consent as done. A response without this template leaves
        // the plug-in uncalled.
        if (consent.templateId == AnalyticsTemplateId) OptionalPlugin<FireBase>::Instance().SetConsent(consent.status);
    }
    completion_ = CompleteConsent();
}

korv::Task<void> UsercentricsImpl::CompleteConsent() {
    // Set before the await, so whoever polls consentInited does not wait for the tracking request
    // as well.
    consentInited_ = true;
    try {
        co_await ShowATT()();
        UpdateTCF();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

void UsercentricsImpl::UpdateTCF() {
    sdk_->GetTCFData([this](const TcfData& data) {
        for (const TcfVendor& vendor : data.vendors) {
            // A vendor whose consent was never given logs an empty text here, not "False".
            korv::Logger::Current().Log("Consent " + (vendor.consent ? ConsentFlagText(*vendor.consent) : std::string()) +
                                        " consent bool " + ConsentFlagText(vendor.consentFlag) + " id " +
                                        std::to_string(vendor.id) + " name " + vendor.name);
        }
        const bool given = !data.tcString.empty();
        apliesGDRP_ = adPersonalizationEnabled_ = adUserDataEnabled_ = given;
    });
}

}  // namespace tamrows::client
