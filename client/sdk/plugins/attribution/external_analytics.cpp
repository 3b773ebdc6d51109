#include "client/sdk/plugins/attribution/external_analytics.h"

namespace tamrows::client {

const korv::Duration ExternalAnalytics::AfCustomSessionDelay = korv::Duration::Minutes(10);

namespace {
struct ExternalAnalyticsProcessState {
    std::shared_ptr<ExternalAnalytics::Sdk> sdk;
    ExternalAnalytics::Settings settings;
    bool applePhonePlatform = false;
    bool initialized = false;
};
ExternalAnalyticsProcessState& ExternalAnalyticsState() {
    static ExternalAnalyticsProcessState state;
    return state;
}
}  // namespace

void ExternalAnalytics::InstallSdk(std::shared_ptr<Sdk> sdk) { ExternalAnalyticsState().sdk = std::move(sdk); }
const std::shared_ptr<ExternalAnalytics::Sdk>& ExternalAnalytics::InstalledSdk() { return ExternalAnalyticsState().sdk; }
ExternalAnalytics::Settings& ExternalAnalytics::SdkSettings() { return ExternalAnalyticsState().settings; }
bool& ExternalAnalytics::applePhonePlatform() { return ExternalAnalyticsState().applePhonePlatform; }
void ExternalAnalytics::EarlyInitialization() {}
korv::Task<void> ExternalAnalytics::ShowATT() { co_return; }
std::string ExternalAnalytics::appsflyerId() { return {}; }
bool ExternalAnalytics::IsFirebaseAvailable() { return true; }
bool ExternalAnalytics::initialized() { return ExternalAnalyticsState().initialized; }
void ExternalAnalytics::ResetProcessState() { ExternalAnalyticsState() = {}; }

ExternalAnalytics::~ExternalAnalytics() = default;
void ExternalAnalytics::Init() { System<ExternalAnalytics>::Init(); }
void ExternalAnalytics::Dispose() {}
void ExternalAnalytics::LevelUp() {}
void ExternalAnalytics::TutorialCompleted() {}
void ExternalAnalytics::Purchase(const engine::purchase::Product&, float) {}
void ExternalAnalytics::SendFunnelEventAf(const std::string&) {}
void ExternalAnalytics::SendFunnelEventFirebase(const std::string&) {}
void ExternalAnalytics::SendAfAndFirebaseEvent(const std::string&) {}
void ExternalAnalytics::SendInviteFriendAfEvent() {}
void ExternalAnalytics::SendRevenueEvent(const std::string&, const std::string&, double, const std::string&,
                                         const std::string&) {}
void ExternalAnalytics::SendStartWatchAdEvent(const std::string&) {}
void ExternalAnalytics::RepeatableInit() {}
void ExternalAnalytics::OnPause(bool) {}

}  // namespace tamrows::client
