/*
 * Plays several kinds of chest from the first tap to the opened state and checks what is shown,
 * dug and sent. ChestWorld places a chest under one screen point; a tap there opens the tooltip
 * and a second one queues a dig job. The test then ends the job through the digger, and the clear
 * request waits until AnswerNext, or PlayNext in local play, settles it. Frames between these
 * steps let the waiting flows go on. Services such as ads and offers are replaced by lambdas
 * before the taps that reach them.
 */
#include "client/world_objects/clearing/chest_entity_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/presentation_services.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/tooltips/chest_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/offer_info.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/currency_amount.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

// The screen point shared by placing and tapping: objects are put on the ray through it, so a tap
// here hits them.
constexpr engine::math::Vector2 kSpot{960, 540};
using configs::ItemStack;

// The obstacle world with the chest tooltip's and the shortage screen's templates, an excavator
// that digs when told, and chests in front of the camera.
class ChestWorld : public ObstacleWorld {
public:
    // The members are initialized before this body runs, so the digger already exists when it is
    // registered at the end. Without a registered excavator the queue would cancel a job at once
    // and no chest could be dug.
    ChestWorld() {
        engine::core::ObjectTable& table = entities.world.table();
        engine::core::SceneObject& templ = table.Create("Chest tooltip");
        templ.SetActive(false);
        tooltip = &templ.Add<ChestTooltip>();
        tooltip->count = &table.Create("Count", &templ).Add<LText>();
        tooltip->enoughGroup = &table.Create("Enough", &templ);
        tooltip->notEnoughGroup = &table.Create("Short", &templ);
        // The table of loaded elements outlives this world, so the destructor takes the entry out
        // again; otherwise it would keep naming a tooltip of a world that is gone.
        GUIProvider::LoadedUIElements()[typeid(ChestTooltip)] = tooltip;

        LoadScreen<NotEnoughForChestsScreen>("Chests");

        ObstacleQueueSystem::Instance()->RegisterExcavator(digger);
    }
    ~ChestWorld() { GUIProvider::LoadedUIElements().erase(typeid(ChestTooltip)); }

    // The type_identity_t keeps the setup parameter out of type deduction, so a plain lambda can
    // be passed and T comes from the explicit argument or the default. Object 3 gets config id
    // 30003. The reward is fixed at 7 money, a number that later expectations rely on.
    template <class T = ChestEntityBehaviour>
    T& Chest(std::vector<ItemStack> cost, std::type_identity_t<std::function<void(T&)>> setup = {}, std::int32_t id = 3) {
        auto config = configs::testing::MakeItem<configs::MapChestData>(30000 + id, "Chest");
        config->cost = std::move(cost);
        config->rewards = {ItemStack::Money(7)};
        return Place<T>("Chest", id, config, AlongRay(kSpot, 100), setup);
    }
    // Gives null until the chest has a container with a tooltip in it, which is how the tests tell
    // that no tooltip was opened.
    ChestTooltip* OpenTooltip(const ChestEntityBehaviour& chest) const {
        return chest.GetTooltipContainer() != nullptr ? chest.GetTooltipContainer()->Owner().FindInChildren<ChestTooltip>(false) : nullptr;
    }
    // The excavator digs the last job out, and the server's answer marks the chest opened.
    void DigAndOpen(SceneId id) {
        // Needs at least one job: with none, size() - 1 wraps around to a huge index.
        digger.Finish(digger.jobs.size() - 1);
        Frames(2);
        // The record is changed before the answer is given, so the flow that the answer resumes
        // already finds the chest cleared.
        record->cleared.Set(id, true);
        AnswerNext();
        Frames(3);
    }
    // Replaces the stored amount with a new object, then notifies the inventory's listeners, as a
    // change to the map alone does not call them here.
    void SetMoney(std::int32_t amount) {
        auto stored = std::make_shared<CurrencyAmount>();
        stored->count = amount;
        profile.inventory.currency[configs::CurrencyType::Money] = stored;
        profile.inventory.NotifyChanges();
    }
    std::int32_t Money() const {
        const auto& stored = profile.inventory.currency[configs::CurrencyType::Money];
        return stored ? stored->count : 0;
    }

    ChestTooltip* tooltip = nullptr;
    // Must stay declared before the digger, which is built from this entity; members are
    // initialized in the order of their declaration.
    EntityController& diggerEntity = Character("Digger");
    TestExcavator digger{diggerEntity, 1};
};

TEST(ChestEntityBehaviour, TheFirstTapOpensTheTooltipTheSecondOpensTheChestWhichReportsChestOpened) {
    ChestWorld w;
    // An empty cost makes the chest free, so the second tap goes straight to digging without a
    // payment.
    ChestEntityBehaviour& chest = w.Chest({});
    w.Tap(kSpot);
    ASSERT_NE(w.OpenTooltip(chest), nullptr);
    EXPECT_TRUE(w.OpenTooltip(chest)->Owner().ActiveSelf());
    EXPECT_TRUE(w.digger.jobs.empty()) << "the first tap only shows what the chest holds";
    w.Tap(kSpot);
    ASSERT_EQ(w.digger.jobs.size(), 1u) << "the second tap opens it, dug out by the excavator";
    w.DigAndOpen(SceneId{3});
    ASSERT_EQ(w.Clears().size(), 1u);
    EXPECT_EQ(w.Clears()[0]->obstacle.id, SceneId{3});
    const auto events = w.Sent<Status::SendEvent>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->action, std::optional<std::string>("ChestOpened"));
    EXPECT_EQ(events[0]->detail, std::optional<std::string>("Chest"));
    EXPECT_EQ(events[0]->item, w.entities.world.lagoon->itemId);
    // The event names the place by two values: the scene's item id, and the chest's id within that
    // scene, 3 by default in Chest().
    EXPECT_EQ(events[0]->itemExtra, 3);
    EXPECT_FALSE(chest.controller()->spawned());
}

TEST(ChestEntityBehaviour, OnCameraTheClosedChestTakesAHighlightFromThePoolAndGivesItBackWhenItOpens) {
    ChestWorld w;
    engine::core::SceneObject& glow = w.entities.world.table().Create("Glow");
    ChestEntityBehaviour& chest = w.Chest({}, [&](ChestEntityBehaviour& b) { b.highlightBlueprint = &glow; });
    chest.OnBecameVisible();
    engine::core::SceneObject* shown = chest.highlightInstance.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Parent(), &chest.Owner()) << "under the chest";
    // Becoming visible twice must not take a second instance, since only one is remembered and the
    // first would never go back to the pool.
    chest.OnBecameVisible();
    EXPECT_EQ(chest.highlightInstance.Get(), shown) << "one highlight at a time";
    // Starts the opening directly, without the two taps on the tooltip; the frames after it let
    // the job reach the digger before DigAndOpen finishes it.
    chest.CollectClick();
    w.Frames(2);
    w.DigAndOpen(SceneId{3});
    EXPECT_EQ(chest.highlightInstance.Get(), nullptr);
    ASSERT_NE(w.scene->objectPool()->Find(&glow), nullptr);
    // The pool is looked up by blueprint. One free instance shows that the highlight was returned
    // and not destroyed.
    EXPECT_EQ(w.scene->objectPool()->Find(&glow)->freeCount(), 1u) << "back in the pool";
}

TEST(AdsChestEntityBehaviour, ItStaysUnspawnedUntilARewardedAdIsReadyAndAWatchedAdOpensItWithTheAdFlag) {
    ChestWorld w;
    std::function<void()> adsBecameReady;
    bool ready = false;
    // The lambda reads the local flag by reference, so setting it later changes the answer. The ad
    // services are in place before the chest is created, because the chest asks for them while it
    // is being placed.
    WorldObjectServices::Current().rewardedAvailable = [&] { return ready; };
    WorldObjectServices::Current().onAdsAvailable = [&](std::function<void()> listener) {
        adsBecameReady = std::move(listener);
        // The handle holds a null pointer, yet its deleter still runs when the last copy goes, so
        // dropping the handle also drops the listener.
        return std::shared_ptr<void>(nullptr, [&](void*) { adsBecameReady = nullptr; });
    };
    std::function<void(const WatchedAdInfo&)> finish;
    WorldObjectServices::Current().showRewarded = [&](const std::shared_ptr<configs::AdvertisementData>&,
                                                       std::function<void(const WatchedAdInfo&)> callback) { finish = std::move(callback); };
    AdsChestEntityBehaviour& chest = w.Chest<AdsChestEntityBehaviour>({});
    EXPECT_FALSE(chest.controller()->spawned()) << "no ad ready";
    ready = true;
    ASSERT_TRUE(adsBecameReady);
    // The flag alone wakes nobody: the chest looks again when this listener is called.
    adsBecameReady();
    w.Frames(2);
    ASSERT_TRUE(chest.controller()->spawned());
    chest.CollectClick();
    ASSERT_TRUE(finish);
    finish(WatchedAdInfo{AdsRewardResult::Failure, std::nullopt, 0, {}});
    w.Frames(2);
    EXPECT_TRUE(w.Clears().empty()) << "a failed ad does nothing";
    // The same callback is used a second time, so the failure before it must not have used up the
    // chest. A skipped ad still opens the chest, and the reward request carries the skip and the
    // network name.
    finish(WatchedAdInfo{AdsRewardResult::Skip, std::string("net"), 0.5f, {}});
    w.Frames(2);
    ASSERT_EQ(w.Clears().size(), 1u);
    EXPECT_TRUE(w.Clears()[0]->adsChest);
    const auto rewards = w.Sent<modules::Advertisement::TakeReward>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(rewards[0]->isSkipped);
    EXPECT_EQ(rewards[0]->networkName, std::optional<std::string>("net"));
    // The reward request fails: logged, the chest's own opening goes on.
    w.AnswerNext();
    w.AnswerNext(true);
    w.Frames(3);
}

struct TooltipCase {
    const char* name;
    bool showReward;
    std::vector<ItemStack> cost;
    std::int32_t money;
    std::string count;  // empty: hidden
    bool enough;
};

// The count is the cost, or the reward if the chest asks for that. With 2 money and a cost of 5 it
// reads 5 beside the short group. In the last case it reads 7, the reward set by Chest(), and the
// enough group shows although 0 money does not cover the cost of 5.
TEST(ChestTooltip, ItShowsTheMainRewardOrTheCostWithTheEnoughOrShortGroup) {
    const std::vector<TooltipCase> cases = {
        {"free chest: the gift, enough", false, {}, 0, "", true},
        {"a cost the player holds", false, {ItemStack::Money(5)}, 9, "5", true},
        {"a cost the player lacks", false, {ItemStack::Money(5)}, 2, "5", false},
        {"the reward instead of the cost", true, {ItemStack::Money(5)}, 0, "7", true},
    };
    for (const TooltipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestWorld w;
        w.SetMoney(c.money);
        ChestEntityBehaviour& chest = w.Chest(c.cost, [&](ChestEntityBehaviour& b) { b.showRewardInTooltip = c.showReward; });
        w.Tap(kSpot);
        ChestTooltip* shown = w.OpenTooltip(chest);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->enoughGroup.Get()->ActiveSelf(), c.enough);
        EXPECT_EQ(shown->notEnoughGroup.Get()->ActiveSelf(), !c.enough);
        // The text is compared only when a count is expected; for a free chest it is enough that
        // the label is hidden.
        EXPECT_EQ(shown->count.Get()->Owner().ActiveSelf(), !c.count.empty());
        if (!c.count.empty()) {
            EXPECT_EQ(shown->count.Get()->RawText(), c.count);
        }
    }
}

struct ShortCase {
    const char* name;
    bool flashOfferShows;
    bool shortageScreen;
};

// The flash offer is asked first, and its answer decides: true means that something was shown,
// false leads to the shortage screen. Either way the chest sends no clear and queues no job.
TEST(ChestEntityBehaviour, AChestThePlayerCannotPayOffersTheFlashOfferOrTheShortageScreenAndStaysClosed) {
    const std::vector<ShortCase> cases = {
        {"no flash offer shows: the shortage screen", false, true},
        {"the flash offer shows instead", true, false},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestWorld w;
        modules::Payments payments;
        w.profile.Add(payments);
        int offered = 0;
        WorldObjectServices::Current().tryShowFlashOffer = [&](const std::shared_ptr<configs::OfferPurchaseData>&) {
            ++offered;
            return c.flashOfferShows;
        };
        ChestEntityBehaviour& chest = w.Chest({ItemStack::Money(50)});
        // Without an offer in the chest's config there would be nothing to pass to
        // tryShowFlashOffer. It is added before the taps, which is when it is needed.
        chest.chest->flashOfferIfNotEnoughSegmented = {std::make_shared<configs::OfferPurchaseData>()};
        // The first tap opens the tooltip and the second tries to pay the 50. The offer must
        // therefore be asked once, not once per tap.
        w.Tap(kSpot);
        w.Tap(kSpot);
        EXPECT_EQ(offered, 1);
        UIScreen<>* top = ScreenController::Instance()->GetTopScreen();
        EXPECT_EQ(dynamic_cast<NotEnoughForChestsScreen*>(top) != nullptr, c.shortageScreen);
        if (c.shortageScreen) {
            top->Close();
            w.Frames(3);
            EXPECT_FALSE(ScreenController::Instance()->HasInStack(*top)) << "closed before its activation, it is gone";
        }
        EXPECT_TRUE(w.digger.jobs.empty()) << "nothing is dug";
        EXPECT_TRUE(w.Clears().empty());
        EXPECT_TRUE(chest.controller()->spawned()) << "it stays closed";
    }
}

struct DropCase {
    const char* name;
    bool cashback;
    RewardSpawnAnimation animation;
};

// Both kinds of chest run through the same steps, so the animation of the drop is the only
// expected difference.
TEST(CashbackChestEntityBehaviour, ItOpensLikeACommonChestButItsRewardIconsUseTheCashbackDrop) {
    const std::vector<DropCase> cases = {
        {"common chest", false, RewardSpawnAnimation::Drop},
        {"cashback chest", true, RewardSpawnAnimation::DropCasbhackChest},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChestWorld w;
        engine::core::ObjectTable& table = w.entities.world.table();
        engine::core::SceneObject& overlay = table.Create("Overlay");
        // The flying icons are created under this canvas, and the check at the end searches there
        // for them.
        ScreenController::Instance()->overayCanvas = &overlay;
        engine::core::SceneObject& templ = table.Create("ItemDrop");
        templ.SetActive(false);
        PresentationContent content;
        content.itemDrop = &templ.Add<ItemDropView>();
        PresentationServices::Current().globalContent = [&content]() -> const PresentationContent& { return content; };
        // From here the shared rules settle requests, so PlayNext takes the place of AnswerNext
        // and the rewards really reach the profile.
        w.PlayLocally();
        // An expedition item found in the chest flies out as the chest's reward icons do.
        WorldObjectServices::Current().chestExpeditionDrops = [](const ChestEntityBehaviour&) {
            return std::vector<ItemStack>{ItemStack::Money(1)};
        };
        ChestEntityBehaviour& chest = c.cashback ? w.Chest<CashbackChestEntityBehaviour>({}) : w.Chest({});
        chest.CollectClick();
        w.Frames(2);
        w.digger.Finish(0);
        w.Frames(2);
        w.PlayNext();
        w.Frames(1);
        ASSERT_EQ(w.Clears().size(), 1u);
        // The 7 is the chest's configured reward alone; the 1 from the expedition drop is shown as
        // an icon but is not added to the money.
        EXPECT_EQ(w.Money(), 7) << "the shared rule awarded the chest's rewards";
        std::vector<RewardSpawnAnimation> drops;
        for (ItemDropView* view : overlay.FindAllInChildren<ItemDropView>(true)) {
            if (view != content.itemDrop.Get()) drops.push_back(view->dropAnimation);
        }
        // Comparing whole lists checks the number too: exactly one icon, with the animation of the
        // case.
        EXPECT_EQ(drops, std::vector<RewardSpawnAnimation>{c.animation});
        // The content service captured a local by reference, so it is reset before that local goes
        // out of scope at the end of the case.
        PresentationServices::Reset();
    }
}

// Adds a clock that the test moves by hand. The reference to its current time is declared after
// the clock it binds to, and follows each Advance.
class RespawnChestWorld : public ChestWorld {
public:
    void Advance(std::int32_t seconds) { clock.Advance(seconds); }
    TestGameClock clock{profile, 1'700'000'000};
    std::int32_t& now = clock.now;
};

TEST(RespawnableChestBehaviour, TappedBeforeItsCooldownItDoesNothingAfterItAsksTheServerToRestoreIt) {
    RespawnChestWorld w;
    // The record is written before the chest is placed, so the chest starts out as already opened,
    // with 60 seconds left until it may return.
    w.record->cleared.Set(SceneId{3}, true);
    w.record->respawnObjects.Set(SceneId{3}, korv::Timestamp(static_cast<std::int32_t>(w.now + 60)));
    RespawnableChestBehaviour& chest = w.Chest<RespawnableChestBehaviour>({});
    ASSERT_TRUE(chest.controller()->spawned()) << "always shown";
    EXPECT_EQ(chest.GetOverriddenViewState(), std::optional<std::string>("Inactive"));
    w.Tap(kSpot);
    EXPECT_EQ(w.OpenTooltip(chest), nullptr);
    EXPECT_TRUE(w.entities.floated.empty());
    EXPECT_TRUE(w.Sent<modules::Scenes::RespawnObstacle>().empty());
    // One second past the 60 set above, so the cooldown is over whichever way the exact boundary
    // is treated.
    w.Advance(61);
    w.Frames(3);
    const auto respawns = w.Sent<modules::Scenes::RespawnObstacle>();
    ASSERT_EQ(respawns.size(), 1u) << "the cooldown's end asks for the chest back";
    EXPECT_EQ(respawns[0]->target, SceneId{3});
    // The view is already Active although the test has not answered the respawn request.
    EXPECT_EQ(chest.GetOverriddenViewState(), std::optional<std::string>("Active"));
}

// Both ways of naming the hiding object must end in the same reference, to object 1, which is
// checked before the clearing.
TEST(SecretChestEntityBehaviour, ItIsShownOnlyAfterItsHidingObjectHasBeenCleared) {
    // The hiding object set by code, or named by its id in the chest's scene as a scene file does.
    for (const bool authoredById : {false, true}) {
        SCOPED_TRACE(authoredById ? "obstacleId" : "obstacle");
        ChestWorld w;
        w.Obstacle("Rock", 1, 5);
        SecretChestEntityBehaviour& chest = w.Chest<SecretChestEntityBehaviour>({}, [&](SecretChestEntityBehaviour& b) {
            if (authoredById) {
                b.obstacleId = 1;
            } else {
                b.obstacle = configs::SceneIdRef(w.entities.world.lagoon, 1);
            }
        });
        EXPECT_EQ(chest.obstacle.id, SceneId{1});
        EXPECT_FALSE(chest.controller()->spawned());
        w.record->cleared.Set(SceneId{1}, true);
        // Changing the record is silent; the chest learns that the rock is gone through this
        // notification.
        w.scenes.NotifyChanges();
        w.Frames(2);
        EXPECT_TRUE(chest.controller()->spawned());
    }
}

struct OfferCase {
    configs::OfferState state;
    bool handled;
};

// Only Ended and Completed close the tap. None and Hidden still accept it, so a missing or unseen
// offer state does not block the chest.
TEST(OfferChestEntityBehaviour, AnEndedOrCompletedOfferIgnoresTaps) {
    const std::vector<OfferCase> cases = {
        {configs::OfferState::None, true},      {configs::OfferState::Hidden, true},  {configs::OfferState::Active, true},
        {configs::OfferState::Ended, false},    {configs::OfferState::Completed, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ChestWorld w;
        auto offer = configs::testing::MakeItem<configs::SimpleOffer>(60001, "Offer");
        configs::testing::LoadedConfigs loaded{{offer}};
        modules::Offers offers;
        w.profile.Add(offers);
        auto info = std::make_shared<configs::OfferInfo>();
        info->state = c.state;
        // The state is stored before the chest is placed, so it is known when the chest is first
        // asked whether it handles taps.
        offers.offers.Set(offer, info);
        int started = 0;
        WorldObjectServices::Current().startOffer = [&](const std::shared_ptr<configs::SimpleOffer>&, korv::Duration) { ++started; };
        OfferChestEntityBehaviour& chest = w.Place<OfferChestEntityBehaviour>("Offer", 4, nullptr, w.AlongRay(kSpot, 100),
                                                                              [&](OfferChestEntityBehaviour& b) { b.offer = offer; });
        chest.activeView = chest.controller()->GetActiveView();
        // Two checks belong together: the entity must choose or refuse this chest as its tap
        // handler, and a tap through the world must then start the offer once or not at all.
        EXPECT_EQ(chest.controller()->GetHandler<IEntityTapHandler>() == &chest, c.handled);
        w.Tap(kSpot);
        EXPECT_EQ(started, c.handled ? 1 : 0);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
