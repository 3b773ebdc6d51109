#pragma once

#include <memory>
#include <set>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/local_storage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/modules/commerce/offers.h"
#include "shared/profile/status.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client::testing {

// The "Expedition" module as the rules read it: the nodes the test marks completed (every node it
// knows is unlocked). Register it with the profile; ClearAllEventListeners ends its listeners.
class AdminNodeProgress final : public korv::Module<AdminNodeProgress>, public configs::IExpeditionFacts {
public:
    static constexpr const char* kModuleName = "Expedition";

    configs::NodeState GetNodeState(const configs::ExpeditionNode&, configs::ExpeditionNodeProgress*& record) const override {
        record = nullptr;
        return configs::NodeState{};
    }
    bool IsNodeUnlocked(const configs::ExpeditionNode* node) const override { return node != nullptr; }
    bool IsNodeCompleted(const configs::ExpeditionNode* node) const override {
        return node == nullptr || completed.count(node) > 0;
    }
    configs::ExpeditionNodeProgress* GetNodeProgress(const configs::ExpeditionNode&) const override { return nullptr; }
    configs::ExpeditionProgress* GetExpeditionProgress(const configs::ExpeditionData&) const override { return nullptr; }
    korv::Timestamp GetGameEventCloseTimer(const configs::ExpeditionGameEventData&) const override {
        return korv::Timestamp::Null;
    }
    void ExternalCompleteNode(const configs::ExpeditionNode& node) override { completed.insert(&node); }
    std::vector<std::shared_ptr<configs::ExpeditionNode>> AllAccessibleNodes() const override { return {}; }

    // Marks the node completed and tells the module's listeners.
    void Complete(const configs::ExpeditionNode& node) {
        completed.insert(&node);
        NotifyChanges();
    }

    std::set<const configs::ExpeditionNode*> completed;
    BOOST_DESCRIBE_CLASS(AdminNodeProgress, (), (), (), ())
};

// The administrator start-ups on the test world: a profile with the Offers, Status and Expedition
// modules on a clock the test moves, the game callbacks (the node waits read the Expedition
// module), the offer system on demand (its requests recorded, none answered), and the configs: an
// offer "AdminOffer" (a simple offer without conditions), a game event with an administrator
// start-up, one without, and a plain item. The event start-ups handed to the game event system's
// slot are recorded, one list per hand-over.
class AdminStartupWorld {
public:
    static constexpr std::int32_t kNow = 1'704'067'200;
    static constexpr std::int32_t kOfferId = 0x5101;
    static constexpr std::int32_t kAdminEventId = 0x5201;
    static constexpr std::int32_t kPlainEventId = 0x5202;
    static constexpr std::int32_t kItemId = 0x5301;
    static constexpr std::int32_t kMissingId = 0x5399;

    AdminStartupWorld() {
        CommerceServices::Reset();
        LocalStorage::Clear();
        GlobalPaymentSystem::ResetInstance();
        profile.Add(offers);
        profile.Add(status);
        profile.Add(expedition);
        status.currentBuild = korv::BuildVersion::Build::Global;
        offer = configs::testing::MakeItem<configs::SimpleOffer>(kOfferId, "AdminOffer");
        adminEvent = configs::testing::MakeItem<configs::GameEventData>(kAdminEventId, "AdminEvent");
        adminEvent->minLevel = 0;
        adminEvent->elements = {configs::testing::MakeComponent<configs::AdminGameEventStartup>(1, "Admin")};
        plainEvent = configs::testing::MakeItem<configs::GameEventData>(kPlainEventId, "PlainEvent");
        plainEvent->elements = {configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "Builtin")};
        item = configs::testing::MakeItem<configs::ItemData>(kItemId, "Item");
        world.configs->Reload({world.home, world.lagoon, offer, adminEvent, plainEvent, item});
        CommerceServices::Current().registerAdminEventStartups =
            [this](std::vector<std::shared_ptr<const AdminEventStartup>> startups) { handedEvents.push_back(std::move(startups)); };
        GameCallbacks::SetNodeRequirementType(&RequirementType::Expedition);
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
    }
    ~AdminStartupWorld() {
        if (AdminStartupSystem* system = AdminStartupSystem::Instance()) system->Dispose();
        if (OfferSystem* system = OfferSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        GameCallbacks::SetNodeRequirementType(nullptr);
        CommerceServices::Reset();
        GlobalPaymentSystem::ResetInstance();
        LocalStorage::Unload();
    }
    AdminStartupWorld(const AdminStartupWorld&) = delete;
    AdminStartupWorld& operator=(const AdminStartupWorld&) = delete;

    // A published entry for the config id, open from `from` to `to` (seconds from kNow).
    static configs::ClientAdminOffer Entry(std::int32_t id, std::int32_t from, std::int32_t to, korv::Duration duration = {},
                                           korv::Duration repeat = {}) {
        configs::ClientAdminOffer entry;
        entry.offer = static_cast<korv::ItemId>(id);
        entry.version = 3;
        entry.from = korv::Timestamp(kNow + from);
        entry.to = korv::Timestamp(kNow + to);
        entry.duration = duration;
        entry.repeat = repeat;
        entry.style = "admin";
        return entry;
    }
    // The offer's record as a finished sale that ended at `ends` (seconds from kNow).
    void Completed(std::int32_t ends) {
        auto record = std::make_shared<configs::OfferInfo>();
        record->state = configs::OfferState::Completed;
        record->ends = korv::Timestamp(kNow + ends);
        offers.offers.Set(offer, std::move(record));
    }
    // A fresh system, as an initialisation makes it (its Init reads the login answer, none here).
    AdminStartupSystem& StartSystem() {
        if (AdminStartupSystem* old = AdminStartupSystem::Instance()) old->Dispose();
        AdminStartupSystem::CreateSystem();
        AdminStartupSystem::Instance()->Init();
        return *AdminStartupSystem::Instance();
    }
    // A fresh offer system, created (as an initialisation creates every system first) and, with
    // `init`, initialised.
    OfferSystem& StartOffers(bool init = true) {
        if (OfferSystem* old = OfferSystem::Instance()) old->Dispose();
        OfferSystem::CreateSystem();
        if (init) OfferSystem::Instance()->Init();
        return *OfferSystem::Instance();
    }
    // The offer start requests sent so far for the admin offer.
    std::vector<modules::Offers::StartOffer*> Starts() const {
        std::vector<modules::Offers::StartOffer*> found;
        for (auto* start : world.Sent<modules::Offers::StartOffer>()) {
            if (start->parameters.offer == offer) found.push_back(start);
        }
        return found;
    }
    // Moves the clock and runs a frame, so the time waits due by then run.
    void Advance(std::int32_t seconds) {
        clock.Advance(seconds);
        world.Frames(1);
    }

    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, kNow};
    modules::Offers offers;
    Status status;
    AdminNodeProgress expedition;
    std::shared_ptr<configs::SimpleOffer> offer;
    std::shared_ptr<configs::GameEventData> adminEvent, plainEvent;
    std::shared_ptr<configs::ItemData> item;
    std::vector<std::vector<std::shared_ptr<const AdminEventStartup>>> handedEvents;
};

}  // namespace tamrows::client::testing

template <>
struct korv::SerializationTraits<tamrows::client::testing::AdminNodeProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
