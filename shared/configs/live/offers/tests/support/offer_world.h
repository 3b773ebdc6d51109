#pragma once

// The world of the offer rules' tests: a brand-new profile (the A/B rules' test profile, with its
// payments stand-in) plus an "Offers" stand-in module that keeps the records, follows the start,
// payment-handling and purchase steps of the real module, records the completion events and hands
// them, the payments, spending, awards and obstacle stage clears to the offers of Active records
// that observe them, and a "Gacha" stand-in with the open draw; the player's statistics land in the
// status debug log, which the tests read back.

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_chain_config.h"
#include "shared/configs/live/offers/gacha_facts.h"
#include "shared/configs/live/offers/offer_event_observer.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/runtime/typed_module.h"
#include "shared/economy/inventory.h"
#include "shared/profile/status.h"

namespace tamrows::configs::testing {

class OffersStandIn : public korv::Module<OffersStandIn>,
                      public IOfferFacts,
                      public korv::IServerEventObserver<OfferCompletionEvent>,
                      public korv::IServerEventObserver<PaymentEvent>,
                      public korv::IServerEventObserver<Inventory::ItemStackSpending>,
                      public korv::IServerEventObserver<Inventory::ItemStackAwarding>,
                      public korv::IServerEventObserver<SceneObstacleStageClearEvent> {
public:
    static constexpr std::string_view kModuleName = "Offers";
    using ObservedEvents = std::tuple<OfferCompletionEvent, PaymentEvent, Inventory::ItemStackSpending,
                                      Inventory::ItemStackAwarding, SceneObstacleStageClearEvent>;

    std::map<const OfferBase*, OfferInfo> records;
    // The completion events received, in order.
    std::vector<OfferCompletionEvent> completions;
    // The offers whose OnPurchase ran through OfferPurchase, in order.
    std::vector<std::shared_ptr<OfferBase>> purchased;

    OfferInfo& RecordOf(const OfferBase& offer) { return records[&offer]; }

    OfferState GetState(const OfferBase& offer) const override {
        const OfferInfo* record = GetRecord(offer);
        return record ? record->state : OfferState::None;
    }
    korv::Timestamp GetLastCompletion(const OfferBase& offer) const override {
        const OfferInfo* record = GetRecord(offer);
        return record ? record->ends : korv::Timestamp::Null;
    }
    OfferInfo* GetRecord(const OfferBase& offer) const override {
        const auto it = records.find(&offer);
        return it == records.end() ? nullptr : const_cast<OfferInfo*>(&it->second);
    }
    void DoStartOffer(const OfferStartParameters& parameters) override {
        if (!parameters.offer) return;
        const OfferState state = GetState(*parameters.offer);
        if (state == OfferState::Hidden || state == OfferState::Active) return;
        OfferInfo fresh;
        fresh.startCount = GetRecord(*parameters.offer) ? GetRecord(*parameters.offer)->startCount : 0;
        fresh.starter = parameters.starter;
        fresh.version = parameters.version;
        fresh.style = parameters.style;
        fresh.ends = parameters.endTime;
        OfferInfo& record = records[parameters.offer.get()] = std::move(fresh);
        parameters.offer->OnStart(record);
    }
    void ResetOffer(const OfferBase& offer) override {
        OfferInfo* record = GetRecord(offer);
        if (!record || (record->state != OfferState::Ended && record->state != OfferState::Completed)) return;
        record->state = OfferState::None;
        record->startCount = 0;
    }
    bool TryGetOfferHandlingPayment(const IPurchaseData& purchase, std::shared_ptr<OfferBase>& offer,
                                    OfferInfo*& record) const override {
        offer = nullptr;
        record = nullptr;
        for (const auto& [config, candidate] : records) {
            if (!candidate.purchases) continue;
            const auto& list = *candidate.purchases;
            if (std::find(list.begin(), list.end(), &purchase) == list.end()) continue;
            const bool better = record == nullptr ||
                                (record->state != OfferState::Active && candidate.state == OfferState::Active) ||
                                candidate.ends > record->ends;
            if (better) {
                offer = std::static_pointer_cast<OfferBase>(
                    std::const_pointer_cast<korv::GameItemBase>(config->shared_from_this()));
                record = const_cast<OfferInfo*>(&candidate);
            }
        }
        return record != nullptr;
    }
    bool TryCalculatePreProcessInfo(const IPurchaseData& purchase, PaymentPreProcessInfo& info) override {
        std::shared_ptr<OfferBase> offer;
        OfferInfo* record = nullptr;
        if (!TryGetOfferHandlingPayment(purchase, offer, record)) return false;
        info.purchasable = offer;
        return offer->CalculatePreProcessInfo(*record, purchase, info);
    }
    std::shared_ptr<OfferBase> OfferPurchase(const IPurchaseData& purchase, PaymentPreProcessInfo& info,
                                             const TransactionInfo&) override {
        std::shared_ptr<OfferBase> offer = std::dynamic_pointer_cast<OfferBase>(info.purchasable);
        OfferInfo* record = offer ? GetRecord(*offer) : nullptr;
        if (record == nullptr && !TryGetOfferHandlingPayment(purchase, offer, record)) return nullptr;
        offer->OnPurchase(*record, purchase);
        purchased.push_back(offer);
        return offer;
    }
    // Records the event, then the module's observation step: every offer whose record is Active
    // and that observes the event gets it with its record (over a snapshot, as handlers may start
    // or end offers).
    void Event(const OfferCompletionEvent& data, bool& changed) override {
        completions.push_back(data);
        changed = true;
        Deliver(data, changed);
    }
    // Payments, spending, awards and obstacle stage clears reach the offers that observe them, as
    // the module's observation step.
    void Event(const PaymentEvent& data, bool& changed) override { Deliver(data, changed); }
    void Event(const Inventory::ItemStackSpending& data, bool& changed) override { Deliver(data, changed); }
    void Event(const Inventory::ItemStackAwarding& data, bool& changed) override { Deliver(data, changed); }
    void Event(const SceneObstacleStageClearEvent& data, bool& changed) override { Deliver(data, changed); }

    // Hands the event to every offer whose record is Active and that observes it, over a snapshot
    // (handlers may start or end offers).
    template <class T>
    void Deliver(const T& data, bool& changed) {
        std::vector<std::pair<const IOfferEventObserver<T>*, OfferInfo*>> observers;
        for (auto& [config, record] : records) {
            const auto* observer = dynamic_cast<const IOfferEventObserver<T>*>(config);
            if (observer && record.state == OfferState::Active) observers.emplace_back(observer, &record);
        }
        for (const auto& [observer, record] : observers) observer->Event(data, *record, changed);
    }

    BOOST_DESCRIBE_CLASS(OffersStandIn, (), (), (), ())
};

}  // namespace tamrows::configs::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::OffersStandIn)

namespace tamrows::configs::testing {

// The "Gacha" module as the lucky-draw purchase reads it: the open draw and its tries are plain
// fields.
class GachaStandIn : public korv::Module<GachaStandIn>, public IGachaFacts {
public:
    static constexpr std::string_view kModuleName = "Gacha";

    std::shared_ptr<GachaData> draw;
    std::int32_t tries = 0;

    std::shared_ptr<GachaData> GetCurrent() const override { return draw; }
    std::int32_t GetTryCount() const override { return tries; }
    void AddTry() override { ++tries; }

    BOOST_DESCRIBE_CLASS(GachaStandIn, (), (), (), ())
};

}  // namespace tamrows::configs::testing

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::testing::GachaStandIn)

namespace tamrows::configs::testing {

// An offer kind for the tests of what starts offers: once activated it is on sale with nothing to
// buy.
class EmptySaleOffer : public OfferBase {
public:
    void OnActivate(OfferInfo& state) const override { Activate(state, {}); }

    BOOST_DESCRIBE_CLASS(EmptySaleOffer, (OfferBase), (), (), ())
};

// A step of a chain graph: its name, offer, start delay and the names of the steps after a
// purchase and after a skip.
inline OfferChainConfig::OfferChainState MakeChainStep(std::string name, std::shared_ptr<OfferBase> offer,
                                                       korv::Duration delay, std::optional<std::string> onPurchase = {},
                                                       std::optional<std::string> onSkip = {}) {
    OfferChainConfig::OfferChainState step;
    step.name = std::move(name);
    step.offer = std::move(offer);
    step.startDelay = delay;
    step.nextOnPurchase = std::move(onPurchase);
    step.nextOnSkip = std::move(onSkip);
    return step;
}

// Country segments, one per list of login countries, in order.
inline std::shared_ptr<OfferSegmentation> MakeSegmentation(const std::vector<std::vector<Country>>& segments) {
    auto segmentation = std::make_shared<OfferSegmentation>();
    for (const auto& countries : segments) {
        segmentation->segments.emplace_back();
        segmentation->segments.back().countries = countries;
    }
    return segmentation;
}

// A current profile with the shared logic's modules, the payments stand-in and the Offers
// stand-in; its status keeps the statistics' debug lines.
class OfferWorld {
public:
    explicit OfferWorld(korv::Timestamp now = korv::Timestamp(1'000'000'000))
        : profile(std::make_unique<ABTestProfile>(now)) {
        profile->Module<Status>().logEnabled = true;
        System<ABTestsData>::CreateSystem();
    }
    ~OfferWorld() { korv::Profile::SetCurrent(nullptr); }

    // Loads the items (initialised) and builds the A/B index over them.
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
        configs.Reload(items);
        System<ABTestsData>::CreateSystem();
    }

    OffersStandIn& offers() { return profile->Module<OffersStandIn>(); }
    // Starts the offer afresh in the Offers stand-in with a sale of `left` and answers its record.
    OfferInfo& Start(const OfferBase& offer, korv::Duration left = korv::Duration::Days(1)) {
        OfferInfo& record = offers().RecordOf(offer);
        record = OfferInfo();
        record.ends = now() + left;
        offer.OnStart(record);
        return record;
    }
    GachaStandIn& gacha() { return profile->Module<GachaStandIn>(); }
    PaymentsStandIn& payments() { return profile->payments; }
    korv::Timestamp now() const { return profile->time(); }

    // The statistics debug lines sent since the last call whose event name contains `name`.
    std::vector<std::string> TakeStats(std::string_view name) {
        return TakeLinesContaining(profile->Module<Status>().debugLines, name);
    }

private:
    static bool Register() {
        RegisterSharedLogicOnce();
        static const bool registered = [] {
            korv::ModuleBase::Register<OffersStandIn>();
            korv::ModuleBase::Register<GachaStandIn>();
            return true;
        }();
        return registered;
    }

    bool registered_ = Register();
    LoadedConfigs configs{{}};

public:
    std::unique_ptr<ABTestProfile> profile;
};

// An A/B test of kind T whose player group is fixed (FinalFixedGroup), holding the actions.
template <class T>
std::shared_ptr<T> MakeFixedTest(std::int32_t id, std::int32_t group, std::vector<std::shared_ptr<ABTestAction>> actions = {}) {
    auto test = MakeItem<T>(id, "test");
    test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
    test->selector.fixedGroup = group;
    test->elements = std::move(actions);
    return test;
}

}  // namespace tamrows::configs::testing
