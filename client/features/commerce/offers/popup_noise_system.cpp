/*
 * Decides when offer screens may open by themselves, in limited batches instead of one by one.
 * With the A/B action on, Init listens to offer refreshes and scene changes; a new active offer,
 * another scene or the forced-show timer leads to TryActivate. Its flow waits until AutoScreens is
 * free, sorts the ready offers into never-shown and repeated ones, and queues some of them. One
 * batch attempt runs at a time, marked by showingNow, and the shared alive_ flag tells a suspended
 * flow that the system has gone.
 */
#include "client/features/commerce/offers/popup_noise_system.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/gui/core/auto_screens.h"
#include "client/kernel/await.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/reward_offers.h"
#include "shared/economy/popup_noise.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

korv::ILogger& PopupNoiseLog() { return korv::Logger::Current(); }

// The current profile's PopupNoise module for reading; null without a profile.
const PopupNoise* PopupNoiseModule() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &korv::Module<PopupNoise>::InstanceReadonly();
}

// The current scene of the Scenes module; null without a profile.
std::shared_ptr<configs::SceneData> PopupNoiseCurrentScene() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return korv::Module<modules::Scenes>::InstanceReadonly().scene;
}

// A never-shown offer of these kinds shows even when no batch may.
bool PopupNoiseIsException(const configs::OfferBase& offer, const configs::OfferInfo& info) {
    // The last test looks at what started the offer, not at the offer's own type; a null starter
    // gives a null cast and so no match.
    return offer.alwaysShowScreenOnActivation || dynamic_cast<const configs::ObstacleDiscountOffer*>(&offer) != nullptr ||
           dynamic_cast<const configs::BonusObstacleDropOffer*>(&offer) != nullptr ||
           dynamic_cast<const configs::ENodeOffer*>(info.starter.get()) != nullptr;
}

}  // namespace

PopupNoiseSystem::PopupNoiseSystem() = default;

PopupNoiseSystem::~PopupNoiseSystem() { *alive_ = false; }

bool PopupNoiseSystem::RationingEnabled() {
    const configs::ABTestActionEnablePopupNoiseSystem* action = nullptr;
    return configs::ABTestsData::GetAbTestByType<configs::ABTestActionEnablePopupNoiseSystem>(action, nullptr);
}

void PopupNoiseSystem::TryShowDirectly(const ActiveOfferPtr& activeOffer, bool lastChance) {
    if (activeOffer == nullptr) return;
    // With rationing on, an ordinary offer is left to the batches; a last chance is queued at once
    // either way.
    if (lastChance || !RationingEnabled()) AutoScreens::ShowLater(activeOffer, true, false);
}

const modules::Offers* PopupNoiseSystem::OffersModule() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &korv::Module<modules::Offers>::InstanceReadonly();
}

void PopupNoiseSystem::Init() {
    System<PopupNoiseSystem>::Init();
    if (!RationingEnabled()) return;
    // Noted before the subscription, so a call made for the scene already current starts no
    // attempt.
    lastScene = PopupNoiseCurrentScene();
    forcedShowTimer = std::make_unique<Timer>(Action([this, alive = alive_] {
        if (*alive) TryActivate();
    }));
    sceneChanged_ = korv::Module<modules::Scenes>::Changed(
        [this, alive = alive_] {
            if (*alive) OnSceneChanged();
        },
        "PopupNoiseSystem.OnSceneChanged");
    // The offer system's refreshes, not the Offers module's changes: a refresh also follows the
    // store's readiness, which makes the monetised client offers without a change of the module,
    // and it has updated the registry by the time it is raised.
    if (OfferSystem* offers = OfferSystem::Instance()) {
        offersChanged_ = offers->offersRefreshed.Subscribe(
            [this, alive = alive_] {
                if (*alive) OnOffersChanged();
            },
            "PopupNoiseSystem.OnOffersChanged");
    }
    // Offers already active count as new here and start the first attempt, which is why the timer
    // is made earlier.
    OnOffersChanged();
}

void PopupNoiseSystem::Dispose() {
    *alive_ = false;
    // The cleared flag stops flows already waiting once they resume; the resets and the
    // unscheduling stop new calls. The timer is null when Init returned early.
    offersChanged_.Reset();
    sceneChanged_.Reset();
    if (forcedShowTimer) forcedShowTimer->Unschedule();
}

void PopupNoiseSystem::OnOffersChanged() {
    nowActiveOffers.clear();
    bool anyNew = false;
    ForActiveOffers([&](const OfferPtr& offer, const ActiveOfferPtr&, const configs::OfferInfo&) {
        nowActiveOffers.insert(offer);
        // An offer stays known while it is active, so later refreshes do not count it as new; once
        // dropped below, it counts again if it returns.
        if (knownActiveOffers.insert(offer).second) anyNew = true;
    });
    // Every active offer is known now, so equal sizes mean nothing else is.
    if (knownActiveOffers.size() != nowActiveOffers.size()) {
        // Gathered first, because erasing inside the loop would change the set being walked.
        std::vector<OfferPtr> gone;
        for (const OfferPtr& known : knownActiveOffers) {
            if (!nowActiveOffers.contains(known)) gone.push_back(known);
        }
        for (const OfferPtr& offer : gone) knownActiveOffers.erase(offer);
    }
    if (!anyNew) return;
    // The running attempt may have chosen its offers already: these get one more attempt.
    if (showingNow) retryAfterAttempt_ = true;
    TryActivate();
}

void PopupNoiseSystem::OnSceneChanged() {
    std::shared_ptr<configs::SceneData> scene = PopupNoiseCurrentScene();
    if (scene == lastScene) return;
    lastScene = std::move(scene);
    TryActivate();
}

void PopupNoiseSystem::TryActivate() { AwaitableExtensions::Eat(TryActivateFlow()); }

korv::Task<void> PopupNoiseSystem::TryActivateFlow() {
    if (showingNow) co_return;
    // This copy in the coroutine's frame outlives the system, so it can be checked after each wait
    // before a member is touched.
    const std::shared_ptr<bool> alive = alive_;
    const PopupNoise* noise = PopupNoiseModule();
    if (noise == nullptr) co_return;
    const bool canShowBatch = noise->CanShowBatch(lastBatchShownTime);
    PopupNoiseLog().Log("[PopupNoiseSystem] Trying to show batch, last show " + noise->lastBatchTime.ToString() + ", canShowBatch " +
                        (canShowBatch ? "True" : "False"));
    if (!canShowBatch) {
        co_await Await::GetAwaiter(0.0f);
        if (*alive) TryShowExceptions();
        co_return;
    }

    // Set before the first wait, so attempts started meanwhile return at the top instead of
    // rebuilding the lists this one walks.
    showingNow = true;
    try {
        co_await AutoScreens::WaitFree();
        if (!*alive) co_return;
        // This attempt takes the place of the forced one. The lists are built only now, after the
        // wait, from the offers active at this moment.
        if (forcedShowTimer) forcedShowTimer->Unschedule();
        UpdateReadyToShow();

        const configs::PopupNoiseData* data = configs::PopupNoiseData::Instance();
        std::int32_t leftToShow = data != nullptr ? data->maxShownPerBatch : 0;
        bool shownAny = false;
        nowActiveOffers.clear();
        // The offers shown in this batch, apart from nowActiveOffers, which a change of the
        // Offers module during the skin waits refills with every active offer.
        OfferSet shown;
        const std::size_t count = firstTimeOffers.size() + repeatedOffers.size();
        // The lists stay as they are while the attempt runs: only an attempt rebuilds them.
        for (std::size_t i = 0; i < count; ++i) {
            // The limit counts offers tried, not offers shown: with a limit of 2, one whose skin
            // is not ready still uses up one of the two. Without data the limit is 0 and nothing
            // shows.
            if (leftToShow-- < 1) break;
            // One index runs over both lists, first-time offers first: with 2 of those, i = 2
            // takes repeatedOffers[0]. The copied pointer keeps the client offer alive across the
            // wait.
            const ActiveOfferPtr client = i < firstTimeOffers.size() ? firstTimeOffers[i].first : repeatedOffers[i - firstTimeOffers.size()].first;
            const bool ready = co_await OfferScreen::IsSkinAvailable(client->offer.get(), 0.5f);
            if (!*alive) co_return;
            if (ready) {
                shownAny = true;
                AutoScreens::ShowLater(client, true, false);
                nowActiveOffers.insert(client->offer);
                shown.insert(client->offer);
            } else {
                PopupNoiseLog().Log("[PopupNoiseSystem] Skin for " + (client->offer != nullptr ? client->offer->name() : std::string()) +
                                    " is not ready yet, skipping");
            }
        }

        if (shownAny) {
            // The batch is reported and timed once, however many offers it held; an attempt that
            // showed nothing does neither.
            korv::RequestClientExtensions::Run(*std::make_shared<PopupNoise::BatchShown>());
            lastBatchShownTime = korv::Timestamp::Now();
            const bool firstTimeLeftOut = std::any_of(firstTimeOffers.begin(), firstTimeOffers.end(),
                                                      [&](const auto& entry) { return !shown.contains(entry.first->offer); });
            // Only first-time offers left out arm the timer; repeated ones wait for another
            // trigger. The added 5 puts the call past the cooldown's end rather than right on it.
            if (firstTimeLeftOut && forcedShowTimer && data != nullptr) {
                forcedShowTimer->Schedule(korv::Timestamp::Now() + data->shownBatchCooldown + korv::Duration(5));
            }
        }
    } catch (const std::exception& error) {
        if (*alive) PopupNoiseLog().LogException(error);
    }
    // Reached after a caught exception too; otherwise showingNow would stay set and block later
    // attempts.
    if (*alive) EndAttempt();
}

void PopupNoiseSystem::EndAttempt() {
    showingNow = false;
    if (!retryAfterAttempt_) return;
    // Cleared before the retry is launched, so refreshes during one attempt lead to a single
    // retry, not a chain of them.
    retryAfterAttempt_ = false;
    // The system and the flag are parameters because those are copied into the coroutine's frame;
    // captures would live in the temporary lambda, which is gone by the time the wait ends.
    AwaitableExtensions::Eat([](PopupNoiseSystem* system, std::shared_ptr<bool> alive) -> korv::Task<void> {
        co_await Await::GetAwaiter(0.0f);
        if (*alive) system->TryActivate();
    }(this, alive_));
}

void PopupNoiseSystem::UpdateReadyToShow() {
    firstTimeOffers.clear();
    repeatedOffers.clear();
    const PopupNoise* noise = PopupNoiseModule();
    if (noise == nullptr) return;
    const configs::PopupNoiseData* data = configs::PopupNoiseData::Instance();
    const korv::Timestamp now = korv::Timestamp::Now();
    ForActiveOffers([&](const OfferPtr& offer, const ActiveOfferPtr& client, const configs::OfferInfo&) {
        // PopupNoise::GetNextShow's answer, with the offer's cooldown read from the offer itself
        // (the module's source reaches it from a plain config item).
        korv::Timestamp shown;
        if (!noise->TryGetLastShowTime(*offer, shown)) {
            firstTimeOffers.emplace_back(client, data != nullptr ? data->GetPriority(*offer) : 0);
            return;
        }
        // An offer shown at 10:00 with a cooldown of two hours is left out at 11:59 and ready from
        // 12:00.
        const korv::Timestamp next = shown + OfferSystem::ScreenShowCooldown(*offer);
        if (next <= now) repeatedOffers.emplace_back(client, next);
    });
    // Lower numbers go first and equal ones keep the order they were met in: priorities 2, 0, 2
    // become 0 and then the two 2s as they stood. Repeated offers go by the time their cooldown
    // ended, longest waiting first.
    std::stable_sort(firstTimeOffers.begin(), firstTimeOffers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::stable_sort(repeatedOffers.begin(), repeatedOffers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    // The line names every ready offer: built only for a logger that keeps information entries.
    if (!korv::Logger::IsEnabled(korv::LogLevel::Info)) return;
    std::string line = "[PopupNoiseSystem] First time offers to show: ";
    for (std::size_t i = 0; i < firstTimeOffers.size(); ++i) {
        if (i > 0) line += ", ";
        line += firstTimeOffers[i].first->offer->name() + ":p" + std::to_string(firstTimeOffers[i].second);
    }
    line += ", repeated offers to show: ";
    for (std::size_t i = 0; i < repeatedOffers.size(); ++i) {
        if (i > 0) line += ", ";
        line += repeatedOffers[i].first->offer->name() + ":t" + repeatedOffers[i].second.ToString();
    }
    PopupNoiseLog().Log(line);
}

void PopupNoiseSystem::TryShowExceptions() {
    const PopupNoise* noise = PopupNoiseModule();
    if (noise == nullptr) return;
    // No count limit or skin check applies here, and the batch time is not touched, so the batch
    // cooldown runs on as before.
    ForActiveOffers([&](const OfferPtr& offer, const ActiveOfferPtr& client, const configs::OfferInfo& info) {
        if (!noise->WasShownBefore(*offer) && PopupNoiseIsException(*offer, info)) AutoScreens::ShowLater(client, true, false);
    });
}

void PopupNoiseSystem::CheatClear() {
    // With nothing known, the next refresh treats the active offers as new and tries again; the
    // PopupNoise module's own show times stay as they are.
    knownActiveOffers.clear();
    lastBatchShownTime = korv::Timestamp::Null;
}

void RegisterPopupNoiseSystemReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<PopupNoiseSystem>(registrar, "PopupNoiseSystem", "tamrows::client::PopupNoiseSystem");
}

}  // namespace tamrows::client
