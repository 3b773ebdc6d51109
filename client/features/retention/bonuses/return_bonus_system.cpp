/*
 * Keeps the HUD side icons and the end-of-step callbacks in line with the ComebackBonus module,
 * and moves running campaigns on when their step is over. A module change enters at
 * OnComebackBonusChanged, which adds or removes icons, re-arms the callbacks and starts an
 * unawaited pass over the campaigns; a callback that fires goes straight to TryProceedBonus. That
 * coroutine sends the request, waits for the gift screen to close and may then open the campaign's
 * screen through its icon object. Coroutines and callbacks share the alive_ flag, which outlives
 * the system, and test it before they touch members again. The icon classes keep no state and read
 * the module afresh on every call.
 */
#include "client/features/retention/bonuses/return_bonus_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/features/retention/bonuses/comeback_bonus_screens.h"
#include "client/features/retention/bonuses/comeback_bonus_system.h"
#include "client/features/retention/bonuses/partner_offer_screen.h"
#include "client/kernel/game_callbacks.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using ReturnStepAction = configs::BaseReturnBonusData::StepAction;

// Null without a current profile, so callers test the result before using it. A pointer from
// before an await is not kept: the profile may have gone in the meantime.
const modules::ComebackBonus* ReturnBonusModule() {
    return korv::Profile::current() != nullptr ? &modules::ComebackBonus::InstanceReadonly() : nullptr;
}

// Actions are bit flags, so a step can carry several at once: an action value of 3 matches both 1
// and 2. A null step has no action, which lets callers pass on the step of GetReturnBonusState
// unchecked.
bool ReturnStepHas(const configs::BaseReturnBonusData::StageStep* step, ReturnStepAction action) {
    return step != nullptr && (static_cast<std::int32_t>(step->action) & static_cast<std::int32_t>(action)) != 0;
}

// Null without a profile as well as without an active campaign of this type. The caller's shared
// pointer keeps the config alive while its raw pointer is handed to the module.
std::shared_ptr<configs::YandexPromoReturnBonusData> ActivePartnerCampaign() {
    const modules::ComebackBonus* module = ReturnBonusModule();
    return module != nullptr ? module->GetActiveReturnBonusConfig<configs::YandexPromoReturnBonusData>() : nullptr;
}

// The (campaign, record) pairs of the module now: a pass that awaits must not walk the collection
// itself, which every answered request may change.
std::vector<std::shared_ptr<configs::BaseReturnBonusData>> RunningReturnBonuses() {
    std::vector<std::shared_ptr<configs::BaseReturnBonusData>> campaigns;
    if (const modules::ComebackBonus* module = ReturnBonusModule()) {
        for (const auto& [config, record] : module->returnBonuses) {
            // Entries without a config are dropped here, so the loops over the result dereference
            // it unchecked. The copied shared pointers also keep a campaign alive across an await,
            // even if the module lets go of it.
            if (config) campaigns.push_back(config);
        }
    }
    return campaigns;
}

}  // namespace

// Partner promotion icon ------------------------------------------------------------------------

std::shared_ptr<engine::render::Sprite> PartnerPromoTemporaryEvent::icon() const {
    const auto campaign = ActivePartnerCampaign();
    return campaign ? TemporaryEventSystem::Current().IconSprite(campaign->icon) : nullptr;
}

// A click handler cannot await, so the screen's close task is handed to Eat.
void PartnerPromoTemporaryEvent::Click() { AwaitableExtensions::Eat(PartnerOfferScreen::Show().CloseTask()); }

korv::Timestamp PartnerPromoTemporaryEvent::startTime() const {
    const modules::ComebackBonus* module = ReturnBonusModule();
    const auto campaign = ActivePartnerCampaign();
    return module != nullptr && campaign ? module->GetReturnBonusShowTime(campaign.get(), ReturnStepAction::RequestAction)
                                         : korv::Timestamp::Null;
}

korv::Timestamp PartnerPromoTemporaryEvent::endTime() const {
    const modules::ComebackBonus* module = ReturnBonusModule();
    const auto campaign = ActivePartnerCampaign();
    // TryProceedBonus measures the time left to act against this same hide time, so the icon and
    // the automatic opening agree on when the window ends.
    return module != nullptr && campaign ? module->GetReturnBonusHideTime(campaign.get(), ReturnStepAction::RequestAction)
                                         : korv::Timestamp::Null;
}

korv::Task<void> PartnerPromoTemporaryEvent::ShowWhenFree() { return PartnerOfferScreen::ShowWhenFree(); }

// Come-back-tomorrow icon -----------------------------------------------------------------------

std::shared_ptr<engine::render::Sprite> ComeBackTomorrowTemporaryEvent::icon() const {
    const configs::ComeBackTomorrowData* data = configs::ComeBackTomorrowData::Instance();
    return data != nullptr ? TemporaryEventSystem::Current().IconSprite(data->icon) : nullptr;
}

void ComeBackTomorrowTemporaryEvent::Click() { AwaitableExtensions::Eat(ComeBackTomorrowScreen::Show().CloseTask()); }

korv::Timestamp ComeBackTomorrowTemporaryEvent::startTime() const {
    const modules::ComebackBonus* module = ReturnBonusModule();
    return module != nullptr ? module->ComeBackTomorrowActivatedAt : korv::Timestamp::Null;
}

korv::Timestamp ComeBackTomorrowTemporaryEvent::endTime() const {
    const modules::ComebackBonus* module = ReturnBonusModule();
    return module != nullptr ? module->ComeBackTomorrowCanBeClaimedAt() : korv::Timestamp::Null;
}

korv::Task<void> ComeBackTomorrowTemporaryEvent::ShowWhenFree() { return ComeBackTomorrowScreen::ShowWhenFree(); }

// The system ------------------------------------------------------------------------------------

ReturnBonusSystem::ReturnBonusSystem() : alive_(std::make_shared<bool>(true)) {
    // The key has to be the concrete config class, because lookups use the dynamic type of the
    // campaign. A campaign type without an entry here gets a warning and no icon, yet
    // TryProceedBonus still advances it.
    temporaryEvents[std::type_index(typeid(configs::YandexPromoReturnBonusData))] = std::make_shared<PartnerPromoTemporaryEvent>();
}

// Repeats the flag and the cancelling of Dispose for a system destroyed without it. Running both
// is harmless, as CancelCallbacks leaves an empty map behind.
ReturnBonusSystem::~ReturnBonusSystem() {
    *alive_ = false;
    CancelCallbacks();
}

void ReturnBonusSystem::Init() {
    if (korv::Profile::current() != nullptr) {
        moduleSubscription_ = modules::ComebackBonus::Changed([this] { OnComebackBonusChanged(); });
    }
    System<ReturnBonusSystem>::Init();
}

void ReturnBonusSystem::Dispose() {
    *alive_ = false;
    // The handler captures a bare this, so the subscription is dropped here rather than left to
    // run into a disposed system.
    moduleSubscription_ = korv::Subscription();
    CancelCallbacks();
}

void ReturnBonusSystem::CancelCallbacks() {
    for (auto& [config, token] : callbackTokens) {
        if (token) token->UnregisterCallback();
    }
    callbackTokens.clear();
}

void ReturnBonusSystem::OnComebackBonusChanged() {
    const modules::ComebackBonus* module = ReturnBonusModule();
    if (module == nullptr) return;
    WorldObjectServices& services = WorldObjectServices::Current();

    // The pointer doubles as the listed flag: it is set exactly while the icon is listed, so
    // repeated module changes neither add the icon twice nor remove it twice.
    if (module->IsComeBackTomorrowVisible() && !comeBackTomorrowTemporaryEvent) {
        comeBackTomorrowTemporaryEvent = std::make_shared<ComeBackTomorrowTemporaryEvent>();
        services.addTemporaryEvent(comeBackTomorrowTemporaryEvent);
    } else if (!module->IsComeBackTomorrowVisible() && comeBackTomorrowTemporaryEvent) {
        // The services get the same object that was added, so the pointer is reset only
        // afterwards.
        services.removeTemporaryEvent(comeBackTomorrowTemporaryEvent);
        comeBackTomorrowTemporaryEvent.reset();
    }

    // Campaign icons have no flag of their own. Whether one is listed is found by comparing
    // dynamic types with the events shown now, and an icon whose state already matches is left
    // alone.
    const std::vector<std::shared_ptr<ITemporaryEvent>> listedEvents = TemporaryEventSystem::Current().GetVisibleEvents();
    for (const auto& config : RunningReturnBonuses()) {
        const auto& configData = *config;
        // typeid on a reference to a polymorphic object yields its dynamic type, the key used in
        // the constructor; typeid on the pointer would give the same type for every campaign.
        const auto found = temporaryEvents.find(std::type_index(typeid(configData)));
        if (found == temporaryEvents.end() || !found->second) {
            korv::Logger::Current().LogWarning("Unsupported ReturnBonus: no temporary event registered");
            continue;
        }
        const std::shared_ptr<IExtTemporaryEvent>& event = found->second;
        const bool visible = module->IsReturnBonusVisible(config.get());
        bool listed = false;
        const IExtTemporaryEvent& eventData = *event;
        for (const auto& shown : listedEvents) {
            if (!shown) continue;
            const ITemporaryEvent& shownData = *shown;
            if (typeid(shownData) == typeid(eventData)) listed = true;
        }
        if (visible && !listed) services.addTemporaryEvent(event);
        if (listed && !visible) services.removeTemporaryEvent(event);
    }

    UpdateReturnBonusCallbacks();
    AwaitableExtensions::Eat(TryProceedReturnBonuses());
}

void ReturnBonusSystem::UpdateReturnBonusCallbacks() {
    const modules::ComebackBonus* module = ReturnBonusModule();
    if (module == nullptr) return;
    GameCallbacks* callbacks = GameCallbacks::Instance();
    for (const auto& config : RunningReturnBonuses()) {
        // The old callback goes before the checks below, so a campaign that no longer has a step
        // to wait for ends up without an entry.
        if (const auto armed = callbackTokens.find(config); armed != callbackTokens.end()) {
            if (armed->second) armed->second->UnregisterCallback();
            callbackTokens.erase(armed);
        }
        const auto [stage, step] = module->GetReturnBonusState(config.get());
        if (step == nullptr || callbacks == nullptr) continue;
        const korv::Timestamp start = module->GetReturnBonusStepStart(config.get());
        const korv::Timestamp end = start + step->duration;
        if (start.IsNull() || end <= korv::Timestamp::Now()) continue;
        // The rule takes a step as over only once its end lies strictly behind the game time, so
        // the callback waits for the first second after the end rather than the end itself.
        const std::shared_ptr<bool> alive = alive_;
        // A step that starts at second 1000 and lasts 600 ends at 1600, and the callback is asked
        // for at 1601. The lambda holds the flag and the campaign by value and reads the flag
        // before it uses this.
        callbackTokens[config] = callbacks->WaitForTime(end + korv::Duration(1), Action([this, alive, config] {
            if (*alive) AwaitableExtensions::Eat(TryProceedBonus(config));
        }));
    }
}

korv::Task<void> ReturnBonusSystem::TryProceedReturnBonuses() {
    const std::shared_ptr<bool> alive = alive_;
    for (const auto& config : RunningReturnBonuses()) {
        const bool advanced = co_await TryProceedBonus(config);
        // The flag was copied into the coroutine because alive_ cannot be read once the system is
        // destroyed. A campaign whose step is not over yields false and the loop goes on; a
        // refused request ends the pass with its failure.
        if (!*alive || advanced) co_return;
    }
}

// The campaign is taken by value so that the coroutine owns it across its awaits, even when
// re-arming erases the map entry that also held it.
korv::Task<bool> ReturnBonusSystem::TryProceedBonus(std::shared_ptr<configs::BaseReturnBonusData> config) {
    const modules::ComebackBonus* module = ReturnBonusModule();
    if (!config || module == nullptr || !module->CanProceedReturnBonus(config.get())) co_return false;
    const std::shared_ptr<bool> alive = alive_;

    auto request = std::make_shared<modules::ComebackBonus::ProceedReturnBonus>();
    request->cfg = config;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (response && !response->rewards.empty()) {
        // Waiting for the close keeps the campaign's own screen from opening over the gift.
        co_await RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                    RewardAnimation::Box)
            .CloseTask();
    }
    // The system or the profile may have gone during the awaits. The result is still true, because
    // the request went through and the calling pass has to stop. The profile test is also what
    // makes the module below non-null.
    if (!*alive || korv::Profile::current() == nullptr) co_return true;

    module = ReturnBonusModule();
    // Read only now, after the request: the step is the one the campaign has moved to, not the one
    // that ended.
    const auto [stage, step] = module->GetReturnBonusState(config.get());
    const korv::Timestamp hideAt = module->GetReturnBonusHideTime(config.get(), ReturnStepAction::RequestAction);
    // kAutoShowLeft is 1800 seconds, so the screen opens with 1801 seconds left but not with
    // exactly 1800. A null hide time never opens it.
    const bool timeToAct = !hideAt.IsNull() && hideAt - korv::Timestamp::Now() > kAutoShowLeft;
    if (ReturnStepHas(step, ReturnStepAction::ShowWindow) && timeToAct) {
        const auto& configData = *config;
        const auto found = temporaryEvents.find(std::type_index(typeid(configData)));
        if (found != temporaryEvents.end() && found->second) co_await found->second->ShowWhenFree();
    }
    co_return true;
}

void RegisterReturnBonusSystemTypes(korv::TypeRegistrar& registrar) {
    RegisterSystem<ReturnBonusSystem>(registrar, "ReturnBonusSystem", "tamrows::client::ReturnBonusSystem");
    RegisterSystem<ComebackBonusSystem>(registrar, "ComebackBonusSystem", "tamrows::client::ComebackBonusSystem");
}

}  // namespace tamrows::client
