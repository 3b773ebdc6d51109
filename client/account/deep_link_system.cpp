/*
 * Acts on the stored link parameters when the player's systems start. Init turns them into up to
 * two queued screens: the system itself, whose ShowScreen opens an in-game action, and a
 * DeepLinkReward, whose ShowScreen claims a promo code from the mailbox and shows the rewards. The
 * parameters are static, so they can be filled before a system exists, and they last until
 * ResetProcessState. InstallSeams connects the connection layer and the attribution service to
 * that same set.
 */
#include "client/account/deep_link_system.h"

#include <exception>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection_seams.h"
#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/lkey.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// An empty prefix matches nothing; otherwise an empty invitation link would turn every received
// link into an invitation. Only ASCII letters are folded.
bool DeepLinkStartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.empty() || text.size() < prefix.size()) return false;
    const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(static_cast<unsigned char>(text[i])) != lower(static_cast<unsigned char>(prefix[i]))) return false;
    }
    return true;
}

void RegisterDeepLinkSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<DeepLinkSystem>(registrar, "DeepLinkSystem", "tamrows::client::DeepLinkSystem");
}

}  // namespace

// " ab1c\n" becomes "AB1C". Blanks inside the code stay, and a code of blanks alone becomes empty,
// which DeepLinkReward takes as nothing to claim.
std::string DeepLinkGiftCode(std::string_view code) {
    constexpr std::string_view kBlank = " \t\n\v\f\r";
    const std::size_t first = code.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    code = code.substr(first, code.find_last_not_of(kBlank) - first + 1);
    std::string upper(code);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return upper;
}

std::optional<std::string> DeepLinkSystem::DeepLinkValue() {
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    // The invitation link wins over a deep_link_value parameter, and is recognised by its
    // beginning, so anything may follow it.
    if (deepLinkString && invitations != nullptr && DeepLinkStartsWithNoCase(*deepLinkString, invitations->activeLink())) {
        return std::string("invite");
    }
    return GetDeepLinkArgument("deep_link_value");
}

DeepLinkSystem::DeepLinkSystem() {
    // The hook captures no object and looks the instance up at each call, so it does nothing while
    // there is no system.
    raiseChanged_ = [] {
        if (DeepLinkSystem* system = Instance()) system->deepLinkChanged.Invoke();
    };
}

void DeepLinkSystem::InstallSeams() {
    // The lambda returns a copy made at the time of the call, so it includes links that arrived
    // after the seam was installed.
    ConnectionSeams::Current().deepLinkParameters = [] { return DeepLinkParameters; };
    AttributionServices::Current().deferredDeepLinkReceived = [](const boost::json::object& link) {
        OnDeferredDeepLinkReceived(link);
    };
}

void DeepLinkSystem::Init() {
    System<DeepLinkSystem>::Init();
    currentLink.reset();
    // An explicit open parameter supplies the action as its value. Failing that, the first key of
    // oldLinks that is present becomes the action itself, and its value is not used.
    if (const std::optional<std::string> open = GetDeepLinkArgument("open")) {
        currentLink = *open;
    } else {
        for (const std::string& key : oldLinks) {
            if (DeepLinkParameters.contains(key)) {
                currentLink = key;
                break;
            }
        }
    }
    if (currentLink) AutoScreens::ShowLater(SharedInstance(), true, false);
    // Independent of the action above: a link with both open and gift queues two screens.
    if (const std::optional<std::string> gift = GetDeepLinkArgument("gift")) {
        AutoScreens::ShowLater(std::make_shared<DeepLinkReward>(*gift), true, false);
    }
}

korv::Task<void> DeepLinkSystem::ShowScreen() {
    if (!currentLink) return korv::Task<void>::Completed();
    IngameActions* actions = IngameActions::Instance();
    if (actions == nullptr) {
        korv::Logger::Current().LogError("[DeepLinkSystem] No in-game actions to open '" + *currentLink + "'");
        return korv::Task<void>::Completed();
    }
    try {
        // The action is not awaited, so the screen's task completes at once. The catch covers what
        // is thrown while the action is being started.
        AwaitableExtensions::Eat(actions->OpenIngameAction(*currentLink));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    return korv::Task<void>::Completed();
}

korv::Task<void> DeepLinkSystem::DeepLinkReward::ShowScreen() {
    // A blank code names no promo code: nothing to ask the server.
    std::string claimed = DeepLinkGiftCode(code);
    if (claimed.empty()) co_return;
    std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    // The exception is carried out of the handler so that the lock is released on success and
    // failure alike before the error reaches the caller. Leaving the function between LockScreen
    // and Dispose by another path would skip that release.
    std::exception_ptr failure;
    try {
        auto request = std::make_shared<modules::Mailbox::ClaimPromoCode>();
        request->code = std::move(claimed);
        const std::shared_ptr<modules::Mailbox::ClaimPromoCodeResponse> response = co_await *request;
        if (response && !response->rewards.empty()) {
            (void)RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                     RewardAnimation::Box);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    lock->Dispose();
    if (failure) std::rethrow_exception(failure);
}

// Clears the link data only; the change hook stays set.
void DeepLinkSystem::ResetProcessState() {
    deepLinkString.reset();
    deepLinkUri.reset();
    DeepLinkParameters.clear();
}

void RegisterDeepLinkSystem() {
    static const bool registered = [] {
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.Client.Account.DeepLinks", {"Korv.Core", "Tamrows.Shared"},
                                                        RegisterDeepLinkSystemTypes);
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::client
