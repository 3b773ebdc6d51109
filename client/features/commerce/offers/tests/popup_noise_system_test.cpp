// The popup rationing over the offer system's world: the direct way with rationing off and on, a
// batch's size and its follow-up, a batch of none, the refused batch with its exceptions, the order
// of first-time and repeated offers, the session start with offers already in the profile and the
// attempt that new offers ask for while one runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/auto_screens.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "client/bundles/bundler.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/configs/live/offers/resource_spending_offers.h"
#include "shared/economy/popup_noise.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {
namespace {

using configs::OfferState;
using testing::OfferWorld;

constexpr std::int64_t kCooldown = 3600;

// The world's scene provider, with every skin download held until the test releases it.
class HeldSkinProvider final : public quarnel::bundler::BundlerProvider {
public:
    explicit HeldSkinProvider(std::shared_ptr<testing::BuiltInSceneProvider> scenes) : scenes_(std::move(scenes)) {}

    std::string ClassName() const override { return "HeldSkinProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string& guid, bool synchronous) override {
        return scenes_->LoadAsset(guid, synchronous);
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string& guid, quarnel::bundler::SceneLoadMode mode) override {
        return scenes_->LoadScene(guid, mode);
    }
    quarnel::bundler::Asset FindManifest(std::string_view name, bool (*isType)(const quarnel::bundler::Asset&), std::string_view typeName) override {
        return scenes_->FindManifest(name, isType, typeName);
    }
    void Dispose() override {}
    korv::Task<> Prefetch(const std::string&) override { return download.GetTask(); }
    bool ReferenceExists(const std::string& guid) override { return scenes_->ReferenceExists(guid); }

    korv::TaskCompletionSource<> download;

private:
    std::shared_ptr<testing::BuiltInSceneProvider> scenes_;
};

// The offer system's world with the PopupNoise and Scenes modules, the rationing settings (an hour
// between batches, `maxShownPerBatch` set by the test), the A/B test holding the rationing action
// (the player's group set by the test), five offers that need no store: four plain ones (no
// screen cooldown of their own unless the test sets one) and an obstacle discount, and the offer
// world's simple offer, which does. Offer screens open through the factory slot, which records them and notes the
// showing in the PopupNoise module as the server's answer to PopupNoise.ScreenOpened would.
class PopupNoiseWorld {
public:
    PopupNoiseWorld() {
        w.flow.profile.Add(noise);
        w.flow.profile.Add(scenes);
        settings->shownBatchCooldown = korv::Duration(kCooldown);
        settings->maxShownPerBatch = 2;
        for (int i = 0; i < 4; ++i) {
            plain.push_back(configs::testing::MakeItem<configs::RewardRushOffer>(0x6211 + i, "Offer" + std::to_string(i)));
            plain.back()->screenShowCooldown = korv::Duration::Zero;
        }
        test->selector.algorithm = ::tamrows::ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = 1;
        // The A/B index files an action under its config class.
        korv::ConfigType::Of<configs::ABTestActionEnablePopupNoiseSystem>();
        auto action = configs::testing::MakeComponent<configs::ABTestActionEnablePopupNoiseSystem>(0x6232, "rationing");
        static_cast<configs::GameItemComponent&>(*action).owner = test.get();
        test->elements = {action};
        skins->selector = test->selector;
        korv::ConfigType::Of<configs::ABTestOfferSkin>();
        Load();
        PopupNoise::SetScreenCooldownSource([](const configs::GameItem& offer) {
            return dynamic_cast<const configs::OfferBase&>(offer).screenShowCooldown;
        });
    }
    ~PopupNoiseWorld() {
        if (heldSkins != nullptr) (void)quarnel::bundler::Bundler::Initialize(w.flow.world.provider);
        if (PopupNoiseSystem* system = PopupNoiseSystem::Instance()) system->Dispose();
        if (auto* index = configs::ABTestsData::Instance()) index->Dispose();
        PopupNoise::SetScreenCooldownSource(nullptr);
    }
    PopupNoiseWorld(const PopupNoiseWorld&) = delete;
    PopupNoiseWorld& operator=(const PopupNoiseWorld&) = delete;

    // Loads the configs again (after a test changed the settings' list).
    void Load() {
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {w.flow.world.home, w.flow.world.lagoon, w.flow.pricepoints, w.flow.purchases,
                                                                  w.simple, settings, discount, test, skins};
        items.insert(items.end(), plain.begin(), plain.end());
        w.flow.world.configs->Reload(items);
        System<configs::ABTestsData>::CreateSystem();
    }
    // An Active record that ends in a day; `shownAgo` seconds since its screen was last opened
    // (none: never).
    std::shared_ptr<configs::OfferInfo> Active(const std::shared_ptr<configs::OfferBase>& offer, std::optional<std::int64_t> shownAgo = {}) {
        if (shownAgo) noise.lastShowTime.Set(offer, w.In(-*shownAgo));
        return w.Record(offer, OfferState::Active, w.In(86400));
    }
    // The offer system and the rationing, as an initialisation starts them.
    PopupNoiseSystem& Start() {
        w.Start();
        if (PopupNoiseSystem* old = PopupNoiseSystem::Instance()) old->Dispose();
        PopupNoiseSystem::CreateSystem();
        PopupNoiseSystem::Instance()->Init();
        return *PopupNoiseSystem::Instance();
    }
    // The offers whose screens the popup queue opened, in the order of their first opening (the
    // last-auto-show record keeps its entries in that order).
    std::vector<std::shared_ptr<configs::OfferBase>> Opened() const {
        std::vector<std::shared_ptr<configs::OfferBase>> found;
        for (const auto& [id, time] : OfferSystem::lastAutoScreenShowTime()) {
            for (const auto& offer : All()) {
                if (offer->itemId == id) found.push_back(offer);
            }
        }
        return found;
    }
    // The offers offered to the popup queue so far, in order: those whose screens opened, then the
    // one showing (unless its screen has opened) and the queued ones.
    std::vector<std::shared_ptr<configs::OfferBase>> Offered() const {
        std::vector<std::shared_ptr<configs::OfferBase>> found = Opened();
        const std::size_t opened = found.size();
        for (const auto& client : OfferWorld::Queued<OfferSystem::ActiveOffer>()) {
            if (std::find(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(opened), client->offer) == found.begin() + static_cast<std::ptrdiff_t>(opened)) {
                found.push_back(client->offer);
            }
        }
        return found;
    }
    // The screens opened so far recorded in the PopupNoise module, as the server's answers to
    // their PopupNoise.ScreenOpened would.
    void NoteOpenedScreens() {
        for (const auto& offer : Opened()) noise.lastShowTime.Set(offer, w.Now());
    }
    // Gives the offer a skin whose download is held (heldSkins) until the test ends it.
    HeldSkinProvider& HoldSkinOf(const std::shared_ptr<configs::OfferBase>& offer) {
        heldSkins = std::make_shared<HeldSkinProvider>(w.flow.world.provider);
        (void)quarnel::bundler::Bundler::Initialize(heldSkins);
        skins->skins = {{offer, AssetReferenceScene(korv::Guid::NewGuid())}};
        return *heldSkins;
    }
    // Forgets every showing so far: the queue, the last-auto-show record, the module's show times
    // and this run's batch.
    void Forget(PopupNoiseSystem& system) {
        AutoScreens::ResetStatic();
        OfferSystem::lastAutoScreenShowTime().clear();
        noise.lastShowTime.Clear();
        system.lastBatchShownTime = korv::Timestamp::Null;
    }
    std::vector<std::shared_ptr<configs::OfferBase>> All() const {
        std::vector<std::shared_ptr<configs::OfferBase>> all(plain.begin(), plain.end());
        all.push_back(discount);
        all.push_back(w.simple);
        return all;
    }
    std::size_t Batches() const { return w.flow.world.Sent<PopupNoise::BatchShown>().size(); }
    void Frames(int frames = 1) { w.flow.world.Frames(frames); }

    OfferWorld w;
    PopupNoise noise;
    modules::Scenes scenes;
    std::shared_ptr<configs::PopupNoiseData> settings = configs::testing::MakeItem<configs::PopupNoiseData>(0x6201, "PopupNoiseData");
    std::vector<std::shared_ptr<configs::RewardRushOffer>> plain;
    std::shared_ptr<configs::ObstacleDiscountOffer> discount = configs::testing::MakeItem<configs::ObstacleDiscountOffer>(0x6215, "Discount");
    std::shared_ptr<configs::ABTestDummy> test = configs::testing::MakeItem<configs::ABTestDummy>(0x6231, "rationing");
    // Skins of offers (none unless the test lists one), the player in its group 1.
    std::shared_ptr<configs::ABTestOfferSkin> skins = configs::testing::MakeItem<configs::ABTestOfferSkin>(0x6233, "skins");
    std::shared_ptr<HeldSkinProvider> heldSkins;
};


using Offers = std::vector<std::shared_ptr<configs::OfferBase>>;

TEST(PopupNoiseDirect, RationingDropsOrdinaryShowingsAndLetsLastChancesPass) {
    PopupNoiseWorld n;
    const struct {
        std::int32_t group;
        bool lastChance;
        bool queued;
    } cases[] = {
        {0, false, true},  // the control group: no rationing
        {0, true, true},
        {1, false, false},
        {1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.group) + (c.lastChance ? " last chance" : ""));
        n.test->selector.fixedGroup = c.group;
        auto client = std::make_shared<OfferSystem::ActiveOffer>();
        PopupNoiseSystem::TryShowDirectly(client, c.lastChance);
        const auto queued = OfferWorld::Queued<OfferSystem::ActiveOffer>();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), client), c.queued ? 1 : 0);
        AutoScreens::ResetStatic();
    }
}

TEST(PopupNoiseDirect, WithoutTheActionTheSystemStaysIdle) {
    PopupNoiseWorld n;
    n.test->selector.fixedGroup = 0;
    n.Active(n.plain[0]);
    PopupNoiseSystem& system = n.Start();
    EXPECT_EQ(system.forcedShowTimer, nullptr);
    EXPECT_TRUE(system.knownActiveOffers.empty()) << "the Offers module is not followed";
    EXPECT_EQ(n.Offered(), Offers{n.plain[0]}) << "the offer went the direct way, unrationed";
    EXPECT_EQ(n.Batches(), 0u);
}

TEST(PopupNoiseBatch, ABatchQueuesAtMostItsSizeAndFollowsUpAFirstTimeOfferLeftOut) {
    const struct {
        const char* name;
        bool thirdShownBefore;
        bool followUp;
    } cases[] = {
        {"three first-time offers", false, true},
        {"the third shown before", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopupNoiseWorld n;
        n.Active(n.plain[0]);
        n.Active(n.plain[1]);
        n.Active(n.plain[2], c.thirdShownBefore ? std::optional<std::int64_t>(7200) : std::nullopt);
        PopupNoiseSystem& system = n.Start();

        EXPECT_EQ(n.Offered(), (Offers{n.plain[0], n.plain[1]}));
        EXPECT_EQ(n.Batches(), 1u);
        EXPECT_EQ(system.lastBatchShownTime, n.w.Now());
        EXPECT_EQ(system.forcedShowTimer->curTime(), c.followUp ? n.w.In(kCooldown + 5) : korv::Timestamp::Null);
        EXPECT_FALSE(system.showingNow);
    }
}

TEST(PopupNoiseBatch, TheFollowUpShowsTheOfferLeftOutOnceTheBatchCooldownHasPassed) {
    PopupNoiseWorld n;
    for (int i = 0; i < 3; ++i) {
        n.plain[i]->screenShowCooldown = korv::Duration::Days(1);
        n.Active(n.plain[i]);
    }
    PopupNoiseSystem& system = n.Start();
    n.Frames(6);
    ASSERT_EQ(n.Opened(), (Offers{n.plain[0], n.plain[1]})) << "the batch's screens open one after the other";
    // The module records the showings and the batch, as the server's answers would.
    n.NoteOpenedScreens();
    n.noise.lastBatchTime = system.lastBatchShownTime;

    n.w.flow.clock.Advance(static_cast<std::int32_t>(kCooldown + 4));
    n.Frames(6);
    EXPECT_EQ(n.Batches(), 1u) << "not before its time";
    n.w.flow.clock.Advance(1);
    n.Frames(6);
    EXPECT_EQ(n.Opened(), (Offers{n.plain[0], n.plain[1], n.plain[2]}));
    EXPECT_EQ(n.Batches(), 2u);
}

TEST(PopupNoiseBatch, ABatchOfNoneShowsNothingAndArmsNothing) {
    PopupNoiseWorld n;
    n.settings->maxShownPerBatch = 0;
    n.Active(n.plain[0]);
    n.Active(n.plain[1]);
    PopupNoiseSystem& system = n.Start();
    n.Frames(3);
    EXPECT_TRUE(n.Offered().empty());
    EXPECT_EQ(n.Batches(), 0u);
    EXPECT_EQ(system.forcedShowTimer->curTime(), korv::Timestamp::Null);
    EXPECT_EQ(system.lastBatchShownTime, korv::Timestamp::Null);
}

TEST(PopupNoiseBatch, ARefusedBatchShowsOnlyTheNeverShownExceptionsAFrameLater) {
    PopupNoiseWorld n;
    n.noise.lastBatchTime = n.w.In(-kCooldown);  // exactly the cooldown ago: not more
    n.plain[1]->alwaysShowScreenOnActivation = true;
    n.plain[2]->alwaysShowScreenOnActivation = true;
    n.Active(n.discount);                             // an exception by kind
    n.Active(n.plain[0]);                             // no exception
    n.Active(n.plain[1]);                             // shows on activation
    n.Active(n.plain[2], 7200);                       // shows on activation, but was shown before
    n.Active(n.plain[3])->starter = std::make_shared<configs::ENodeOffer>();  // started by an expedition offer node
    PopupNoiseSystem& system = n.Start();
    EXPECT_TRUE(n.Offered().empty()) << "the exceptions wait a frame";

    n.Frames(1);
    EXPECT_EQ(n.Offered(), (Offers{n.discount, n.plain[1], n.plain[3]}));
    EXPECT_EQ(n.Batches(), 0u);
    EXPECT_EQ(system.lastBatchShownTime, korv::Timestamp::Null);
    EXPECT_TRUE(n.w.flow.world.Logged("[PopupNoiseSystem] Trying to show batch, last show " + n.noise.lastBatchTime.ToString() +
                                      ", canShowBatch False"));
}

TEST(PopupNoiseBatch, FirstTimeOffersComeByPriorityBeforeRepeatedOnesByNextShow) {
    PopupNoiseWorld n;
    n.settings->maxShownPerBatch = 5;
    // The discount has the best priority once listed; the plain offers share their class's.
    n.settings->offerTypesPriorities = {n.discount};
    n.Load();
    n.plain[3]->screenShowCooldown = korv::Duration(kCooldown);
    n.Active(n.plain[0], 600);       // next show 600 s ago
    n.Active(n.plain[1], 1800);      // next show 1800 s ago: the older comes first
    n.Active(n.plain[2]);            // never shown
    n.Active(n.plain[3], 600);       // inside its own cooldown: not ready
    n.Active(n.discount);            // never shown, listed first
    n.Start();
    EXPECT_EQ(n.Offered(), (Offers{n.discount, n.plain[2], n.plain[1], n.plain[0]}));
    const std::string firstTime = "[PopupNoiseSystem] First time offers to show: Discount:p0, Offer2:p" +
                                  std::to_string(n.settings->GetPriority(*n.plain[2])) + ", repeated offers to show: Offer1:t";
    EXPECT_TRUE(n.w.flow.world.Logged(firstTime));
}

TEST(PopupNoiseBatch, OnlyANewOfferOrANewSceneAsksForABatch) {
    PopupNoiseWorld n;
    n.settings->maxShownPerBatch = 5;
    n.Active(n.plain[0]);
    PopupNoiseSystem& system = n.Start();
    ASSERT_EQ(n.Offered(), Offers{n.plain[0]});
    n.Forget(system);

    n.w.Changed();
    n.scenes.scene = nullptr;
    n.scenes.NotifyChanges();
    EXPECT_TRUE(n.Offered().empty()) << "the offer is known and the scene the same";

    n.scenes.scene = n.w.flow.world.lagoon;
    n.scenes.NotifyChanges();
    EXPECT_EQ(n.Offered(), Offers{n.plain[0]}) << "a new scene";
    n.Forget(system);

    n.Active(n.plain[1]);
    n.w.Changed();
    EXPECT_EQ(n.Offered(), (Offers{n.plain[0], n.plain[1]})) << "a new offer";
}

TEST(PopupNoiseBatch, OffersTheStoresReadinessMakesAskForABatch) {
    PopupNoiseWorld n;
    n.Active(n.w.simple);
    PopupNoiseSystem& system = n.Start();
    EXPECT_TRUE(n.Offered().empty()) << "the monetised offer waits for the store";
    EXPECT_TRUE(system.knownActiveOffers.empty());

    n.w.StoreReady();
    EXPECT_EQ(n.Offered(), (Offers{n.w.simple})) << "the store's refresh made it without a change of the module";
}

TEST(PopupNoiseBatch, NewOffersArrivingWhileABatchWaitsForASkinGetAnotherAttempt) {
    PopupNoiseWorld n;
    n.HoldSkinOf(n.plain[0]);
    n.Active(n.plain[0]);
    PopupNoiseSystem& system = n.Start();
    ASSERT_TRUE(system.showingNow) << "the batch waits for the skin";

    // A new offer while the batch waits: its own attempt is dropped, one more follows the batch.
    n.Active(n.plain[1]);
    n.w.Changed();
    for (int i = 0; i < 6 && system.showingNow; ++i) n.w.flow.Seconds(0.25f);
    ASSERT_FALSE(system.showingNow);
    EXPECT_TRUE(n.w.flow.world.Logged("[PopupNoiseSystem] Skin for Offer0 is not ready yet, skipping"));
    EXPECT_EQ(n.Batches(), 0u) << "the batch showed nothing";

    n.w.flow.Seconds(2.0f);
    EXPECT_EQ(n.Offered(), Offers{n.plain[1]}) << "the next attempt shows the new offer; the skin still costs its slot";
    EXPECT_EQ(n.Batches(), 1u);
}

TEST(PopupNoiseBatch, ASkinDownloadErrorEndsTheBatchAndTheNextTriggerTriesAgain) {
    PopupNoiseWorld n;
    HeldSkinProvider& provider = n.HoldSkinOf(n.plain[0]);
    n.Active(n.plain[0]);
    PopupNoiseSystem& system = n.Start();
    provider.download.SetException(std::make_exception_ptr(std::runtime_error("skin download failed")));
    n.Frames(2);
    EXPECT_FALSE(system.showingNow);
    EXPECT_TRUE(n.w.flow.world.Logged("skin download failed"));
    EXPECT_TRUE(n.Offered().empty());

    n.skins->skins.clear();
    n.Active(n.plain[1]);
    n.w.Changed();
    EXPECT_EQ(n.Offered(), (Offers{n.plain[0], n.plain[1]})) << "a new trigger runs a new batch";
}

}  // namespace
}  // namespace tamrows::client
