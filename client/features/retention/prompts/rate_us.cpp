/*
 * Decides at start-up whether to ask the player for a rating, and runs the screen that asks. Init
 * starts Decide, which checks the conditions, counts the show by a request and queues the system
 * so that ShowScreen can run later. On the screen, the five-star and tell-us paths both store the
 * RateUsShown flag before they go on, which ends later prompts, while Later only closes. Code that
 * resumes after a request checks alive_ or an ObjectRef first, since its owner may be gone by
 * then.
 */
#include "client/features/retention/prompts/rate_us.h"

#include <exception>
#include <typeindex>
#include <utility>

#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/catalog.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/features/retention/prompts/prompt_links.h"
#include "client/gui/core/show_part.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/startup/launch_parameters.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

void RateUsEvent(const char* action, const char* detail) {
    // Without a current profile the event is dropped.
    if (korv::Profile::current() == nullptr) return;
    auto event = std::make_shared<Status::SendEvent>();
    event->action = action;
    event->detail = detail;
    korv::RequestClientExtensions::Run(*event);
}

}  // namespace

void RateUsSystem::Init() {
    System<RateUsSystem>::Init();
    AwaitableExtensions::Eat(Decide());
}

// Decide holds its own share of this flag, so it can still read false after the system itself is
// destroyed.
void RateUsSystem::Dispose() { *alive_ = false; }

bool RateUsSystem::ShouldPrompt() const {
    if (korv::Profile::current() == nullptr) return false;
    const ProfileExtra& extra = ProfileExtra::InstanceReadonly();
    if (extra.HasFlag(ProfileFlag::RateUsShown)) return false;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const configs::ExpeditionNode* node = global != nullptr ? global->rateUsShowNode.get() : nullptr;
    // With no node configured there is no expedition condition, and the prompt depends on the
    // remaining checks alone.
    if (node != nullptr && !modules::Expedition::InstanceReadonly().IsNodeCompleted(node)) return false;
    if (extra.rateUsInfo) {
        // A show blocks the next one until showDuration has passed since showTime. A stored count
        // of 0 or 1 then passes, while 2 or more answers false however long ago the last show was.
        if (extra.rateUsInfo->showTime + showDuration > korv::Timestamp::Now()) return false;
        if (extra.rateUsInfo->showCount > 1) return false;
    }
    return true;
}

korv::Task<void> RateUsSystem::Decide() {
    // A build whose package has no prompt screen neither counts nor queues one.
    if (!ShouldPrompt() || !RateUsScreen::Available()) co_return;
    const std::shared_ptr<bool> alive = alive_;
    auto request = std::make_shared<ProfileExtra::ShowRateUs>();
    try {
        // The show is counted before it is queued. A failed request ends here, so a prompt that
        // was not counted is not queued either.
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[RateUsSystem] The prompt was not counted: ") + error.what());
        co_return;
    }
    if (!*alive) co_return;
    AutoScreens::ShowLater(SharedInstance(), true, false);
}

korv::Task<void> RateUsSystem::ShowScreen() { return RateUsScreen::Show().CloseTask(); }

// A live loaded element is enough; otherwise the singleton catalog is asked. A missing catalog or
// an exception from it means the screen is not available, so Decide stops before counting a show.
bool RateUsScreen::Available() {
    const auto& loaded = GUIProvider::LoadedUIElements();
    const auto found = loaded.find(std::type_index(typeid(RateUsScreen)));
    if (found != loaded.end() && found->second.Get() != nullptr) return true;
    try {
        const auto singletons = quarnel::bundler::Catalog::singletons();
        return singletons != nullptr && singletons->EntryExists<RateUsScreen>();
    } catch (const std::exception&) {
        return false;
    }
}

std::string RateUsScreen::StoreLink(AndroidStore store, const std::string& packageIdentifier) {
    switch (store) {
        case AndroidStore::Huawei:
            return "appmarket://details?id=" + packageIdentifier;
        case AndroidStore::Amazon:
            return "amzn://apps/android?p=" + packageIdentifier;
        case AndroidStore::Samsung:
            return "samsungapp://ProductDetail/" + packageIdentifier;
        case AndroidStore::GooglePlay:
            break;
    }
    return "market://details?id=" + packageIdentifier;
}

std::string RateUsScreen::PackageIdentifier() {
    const std::shared_ptr<LaunchParameters> parameters = LaunchParameters::Get();
    return parameters != nullptr ? parameters->appPages.packageIdentifier : std::string();
}

GUIPromise<RateUsScreen> RateUsScreen::Show() {
    RateUsEvent("WindowsOpened", "RateUsScreen");
    return ShowRaw<RateUsScreen>();
}

korv::Task<void> RateUsScreen::OnOpen() {
    // Both groups are set at each open, so the screen starts from the star question whatever group
    // was visible before.
    ShowPart(mainGroup, true);
    ShowPart(tellUsGroup, false);
    return UIScreen<>::OnOpen();
}

// Answers true only when the flag was stored and the screen still exists and is neither completed
// nor closing. The callers stop on false, so a failed request opens no store page and no support
// window, and the screen stays up for another try.
korv::Task<bool> RateUsScreen::SetShownFlag() {
    const engine::core::ObjectRef<RateUsScreen> self(this);
    ScreenLockScope lock;
    auto request = std::make_shared<ProfileExtra::SetFlagRequest>();
    request->flag = ProfileFlag::RateUsShown;
    request->value = true;
    bool done = true;
    try {
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[RateUsScreen] The flag was not set: ") + error.what());
        done = false;
    }
    // The lock ends before the result goes back, so it does not stay on while the caller opens the
    // store page or closes the screen.
    lock.Release();
    RateUsScreen* screen = self.Get();
    co_return done && screen != nullptr && !screen->IsCompleted() && !screen->shouldClose;
}

void RateUsScreen::On5StarButtonClick() { AwaitableExtensions::Eat(RateFiveStars()); }

korv::Task<void> RateUsScreen::RateFiveStars() {
    const engine::core::ObjectRef<RateUsScreen> self(this);
    if (!co_await SetShownFlag()) co_return;
    const std::string link = StoreLink(UserDeviceInfo::Facts().androidStore, PackageIdentifier());
    if (!OpenPromptLink(link)) korv::Logger::Current().LogWarning("[RateUsScreen] The store page did not open: " + link);
    // Sent only once the flag is stored, even if the store page did not open.
    RateUsEvent("PushButton", "RateUs_5_stars");
    if (RateUsScreen* screen = self.Get()) screen->Close();
}

// Only swaps the groups. The flag is not set until the tell-us button is pressed, so leaving from
// here lets the prompt come back when ShouldPrompt allows it.
void RateUsScreen::On1StarButtonClick() {
    RateUsEvent("PushButton", "RateUs_1-4_stars");
    ShowPart(mainGroup, false);
    ShowPart(tellUsGroup, true);
}

void RateUsScreen::OnTellUsButtonClick() { AwaitableExtensions::Eat(TellUs()); }

korv::Task<void> RateUsScreen::TellUs() {
    // Sent before the flag request, so unlike the five-star event it goes out even when that
    // request fails.
    RateUsEvent("PushButton", "RateUs_TellUs");
    const engine::core::ObjectRef<RateUsScreen> self(this);
    if (!co_await SetShownFlag()) co_return;
    OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, std::nullopt);
    // The screen is looked up again through the reference, because it may have been destroyed
    // while Helpshift was being shown.
    if (RateUsScreen* screen = self.Get()) screen->Close();
}

void RateUsScreen::Later() {
    RateUsEvent("PushButton", "RateUs_Later");
    Close();
}

korv::Task<void> RateUsScreen::OnClose() {
    // The base close finishes first, so the expeditions start a quest and refresh only after it.
    // This runs for each way of closing, not just for one button.
    co_await UIScreen<>::OnClose();
    if (ExpeditionSystem* expeditions = ExpeditionSystem::Instance()) {
        expeditions->StartQuestAfterNextUpdate();
        expeditions->Refresh();
    }
}

void RateUsScreen::Die() {
    UIScreen<>::Die();
    RateUsEvent("WindowsClosed", "RateUsScreen");
}

}  // namespace tamrows::client
