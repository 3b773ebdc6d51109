#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/sdk/plugins/plugin_types.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The UserCentrics plug-in over the consent-management SDK (UsercentricsImpl::Sdk): the consent
// flow, once per process, ending in consentInited. Registered wherever an Sdk is installed. Main
// thread; the SDK's callbacks arrive there.
class UsercentricsImpl : public UserCentrics {
public:
    // The template of the analytics service, whose decision goes to the FireBase plug-in.
    static constexpr const char* AnalyticsTemplateId = "diWdt4yLB";

    struct Options {
        std::string rulesetId;
        std::string networkMode = "World";
        bool consentMediation = true;
    };
    // The SDK's ready status: whether consent must be collected (the banner is shown).
    struct ReadyStatus {
        bool shouldCollectConsent = false;
    };
    struct ServiceConsent {
        std::string type;
        bool status = false;
        bool isEssential = false;
        std::string templateId;
        std::string dataProcessor;
    };
    struct UserResponse {
        std::vector<ServiceConsent> consents;
    };
    struct TcfVendor {
        std::optional<bool> consent;  // the stored consent value; none when never given
        bool consentFlag = false;
        std::int32_t id = 0;
        std::string name;
    };
    struct TcfData {
        std::vector<TcfVendor> vendors;
        std::string tcString;
    };

    // The calls the wrapper makes of the consent SDK.
    class Sdk {
    public:
        virtual ~Sdk() = default;
        // Initialises; exactly one of `ready` and `error` (its message) is called once.
        virtual void Initialize(const Options& options, std::function<void(ReadyStatus)> ready,
                                std::function<void(std::string)> error) = 0;
        // Shows the banner's first layer; `dismissed` gets the user's response.
        virtual void ShowFirstLayer(std::function<void(UserResponse)> dismissed) = 0;
        virtual void GetTCFData(std::function<void(TcfData)> done) = 0;
    };

    static std::string ClassName() { return "UsercentricsImpl"; }
    static void InstallSdk(std::shared_ptr<Sdk> sdk);
    static const std::shared_ptr<Sdk>& InstalledSdk();
    // The App Tracking Transparency request the flow awaits after consent (default: the
    // attribution layer's, ExternalAnalytics::ShowATT).
    static std::function<korv::Task<void>()>& ShowATT();

    UsercentricsImpl();
    // Ends a consent flow still waiting for its tracking request: the flow refers to this wrapper,
    // and nothing else would free its frame once the request's wait is gone.
    ~UsercentricsImpl() override;

    // In the Huawei and Amazon builds starts the flow at once; elsewhere the FireBase plug-in
    // starts it once its SDK is ready.
    void Init() override;
    // Starts the consent flow; the editor only marks it done. Later calls do nothing.
    void InitConsent() override;
    bool consentInited() const override { return consentInited_; }
    bool forceShowATT() const override { return false; }
    // The wrapper's own flags: false until the TCF data arrives, then whether its tcString is
    // non-empty.
    bool appliesGdpr() const override { return apliesGDRP_; }
    bool adPersonalizationEnabled() const override { return adPersonalizationEnabled_; }
    bool adUserDataEnabled() const override { return adUserDataEnabled_; }

    // Reads the TCF data: logs each vendor and sets the three flags.
    void UpdateTCF();

private:
    void OnBannerDismissed(const UserResponse& response);
    korv::Task<void> CompleteConsent();

    std::shared_ptr<Sdk> sdk_;
    bool started_ = false;
    bool consentInited_ = false;
    bool apliesGDRP_ = false;
    bool adPersonalizationEnabled_ = false;
    bool adUserDataEnabled_ = false;
    korv::Task<void> completion_;
};

}  // namespace tamrows::client
