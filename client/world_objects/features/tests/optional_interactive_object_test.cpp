/*
 * Checks objects that are on the map just while their condition holds: the come-back-tomorrow gift
 * and the partner promo. OptionalWorld loads their configs, adds the comeback module to the
 * profile and replaces the window services with counters. The tests change the level, the module's
 * fields or the clock, send out the change notice where one is needed and let frames pass. They
 * then look at the requests sent, the windows opened, and the visibility and destroy effect of the
 * object.
 */
#include "client/world_objects/features/optional_interactive_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/world_objects/features/come_back_tomorrow_gift_entity_behaviour.h"
#include "client/world_objects/features/partner_promo_entity_behaviour.h"
#include "client/world_objects/features/tests/support/node_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/return_bonuses.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/modules/bonuses/comeback_bonus.h"

namespace tamrows::client::testing {
namespace {

// Links the two ends of the effect: OptionalWorld registers the "Poof" template under this key,
// and the hiding test sets destroyVfx to the same key.
const korv::Guid kPoofGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f40");

// The node world with the comeback-bonus module, the come-back-tomorrow config (level 3, a day's
// delay) and its A/B test (everyone in group 1), a destroy effect "Poof", and window slots that
// count what opens.
struct OptionalWorld {
    // `extra` lets a test load items of its own, such as a promo, together with the standard ones.
    OptionalWorld(std::vector<std::shared_ptr<korv::GameItemBase>> extra = {}) {
        w.profile.Add(comeback);
        data = configs::testing::MakeItem<configs::ComeBackTomorrowData>(0x950, "tomorrow");
        data->activateAtLevel = 3;
        data->giftDelay = korv::Duration::Days(1);
        auto test = configs::testing::MakeItem<configs::ABTestComeBackTomorrowActive>(0x951, "tomorrow.test");
        test->selector.algorithm = ABTestGroupSelector::Algorithm::FinalFixedGroup;
        test->selector.fixedGroup = 1;
        std::vector<std::shared_ptr<korv::GameItemBase>> items{w.entities.world.home, w.entities.world.lagoon, data, test};
        items.insert(items.end(), extra.begin(), extra.end());
        w.entities.world.configs->Reload(items);
        // Created after the reload, so that the A/B test item is already among the configs.
        System<configs::ABTestsData>::CreateSystem();
        poof = &w.entities.world.table().Create("Poof");
        poof->SetActive(false);
        w.AddTemplate(kPoofGuid, *poof);
        WorldObjectServices& services = WorldObjectServices::Current();
        // The flag is read when the service is called, so a test can still set windowOnTop after
        // the world is built.
        services.comeBackTomorrowScreenOnTop = [this] { return windowOnTop; };
        services.showComeBackTomorrowScreen = [this] {
            ++windows;
            // The task is already finished, so a caller that waits for the window to close goes on
            // at once.
            return korv::Task<void>::Completed();
        };
        services.showPartnerOfferScreen = [this] {
            ++windows;
            return korv::Task<void>::Completed();
        };
    }
    // Matches by dynamic_cast, so a request of a type derived from T would count as well.
    template <class T>
    std::size_t Sent() const {
        std::size_t count = 0;
        for (const auto& request : w.sender->sent) count += dynamic_cast<T*>(request.get()) != nullptr ? 1 : 0;
        return count;
    }
    void SetLevel(std::int32_t level) {
        w.profile.inventory.level = level;
        // Setting the field alone tells nobody; the notice is what lets the objects react to the
        // new level, within the frames that follow.
        w.profile.inventory.NotifyChanges();
        w.Frames(3);
    }
    // The gift activated now (visible).
    void Activated() {
        // Writes the module's field directly, so an object becomes visible without an activation
        // request.
        comeback.ComeBackTomorrowActivatedAt = korv::Timestamp(w.clock.now);
        comeback.NotifyChanges();
    }

    NodeWorld w;
    modules::ComebackBonus comeback;
    std::shared_ptr<configs::ComeBackTomorrowData> data;
    engine::core::SceneObject* poof = nullptr;
    bool windowOnTop = false;
    int windows = 0;
};

TEST(ComeBackTomorrowGiftEntityBehaviour, ItActivatesForAPlayerReachingExactlyTheLevelNotForOneAlreadyPast) {
    struct Case {
        const char* name;
        std::int32_t levelAtLoad, levelAfter;
        std::size_t activations;
    };
    // The config's level is 3, and the player must arrive at just that number. Going from 2 to 3
    // activates the gift, while going from 2 to 4 skips it and sends nothing, like starting at 4.
    for (const Case c : {Case{"reaches level 3", 2, 3, 1}, Case{"loads at level 4", 4, 4, 0}, Case{"jumps past to 4", 2, 4, 0}}) {
        SCOPED_TRACE(c.name);
        OptionalWorld o;
        o.w.profile.inventory.level = c.levelAtLoad;
        o.w.Object<ComeBackTomorrowGiftEntityBehaviour>("Gift");
        EXPECT_EQ(o.Sent<modules::ComebackBonus::ActivateComeBackTomorrow>(), 0u);
        o.SetLevel(c.levelAfter);
        ASSERT_EQ(o.Sent<modules::ComebackBonus::ActivateComeBackTomorrow>(), c.activations);
        if (c.activations == 0) continue;
        // The request is run against the module here, which sets the activation time; the window
        // opens in the frames after that.
        o.w.PlayNext();
        o.w.Frames(3);
        EXPECT_FALSE(o.comeback.ComeBackTomorrowActivatedAt.IsNull()) << "the module's rule activated it";
        EXPECT_EQ(o.windows, 1) << "its window follows the activation";
    }
}

TEST(ComeBackTomorrowGiftEntityBehaviour, ItsWindowOpensByItselfAtTheClaimTimeOnce) {
    struct Case {
        const char* name;
        std::int64_t activatedAgo;
        int windowsAtLoad;
    };
    // The gift's delay is one day, 86400 seconds. Activated now, its claim time is a day ahead and
    // no window opens at load; activated two days ago, the claim time passed a day ago and the
    // window opens at once.
    for (const Case c : {Case{"claim time ahead", 0, 0}, Case{"claim time passed at load", 2 * 86400, 1}}) {
        SCOPED_TRACE(c.name);
        OptionalWorld o;
        o.w.profile.inventory.level = 5;
        o.comeback.ComeBackTomorrowActivatedAt = korv::Timestamp(o.w.clock.now - c.activatedAgo);
        ComeBackTomorrowGiftEntityBehaviour& gift = o.w.Object<ComeBackTomorrowGiftEntityBehaviour>("Gift");
        EXPECT_EQ(o.windows, c.windowsAtLoad);
        // One second past the delay. The first case opens its window here, while the second must
        // not open another.
        o.w.Advance(86400 + 1);
        EXPECT_EQ(o.windows, 1);
        // Asks for the window a second time on the same object; a whole further day must bring no
        // second one.
        gift.ScheduleWindowOpen();
        o.w.Advance(86400);
        EXPECT_EQ(o.windows, 1) << "one object schedules its window once";
    }
}

TEST(OptionalInteractiveObject, OnlyAVisibleObjectOpensItsWindowOnTapAndNotOverItself) {
    struct Case {
        const char* name;
        bool visible, onTop;
        int windows;
    };
    for (const Case c : {Case{"hidden", false, false, 0}, Case{"visible", true, false, 1}, Case{"its window on top", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        OptionalWorld o;
        // Level 5 is past the activation level of 3, so visibility depends on Activated alone.
        o.w.profile.inventory.level = 5;
        if (c.visible) o.Activated();
        o.windowOnTop = c.onTop;
        ComeBackTomorrowGiftEntityBehaviour& gift = o.w.Object<ComeBackTomorrowGiftEntityBehaviour>("Gift");
        // The case with its window on top is spawned too, so there the missing window comes from
        // the on-top check and not from the object being hidden.
        EXPECT_EQ(gift.controller()->spawned(), c.visible);
        o.w.TapCentre();
        EXPECT_EQ(o.windows, c.windows);
    }
}

TEST(OptionalInteractiveObject, HidingLeavesOneDestroyEffectUntilTheObjectGoesOrHidesAgain) {
    OptionalWorld o;
    o.w.profile.inventory.level = 5;
    o.Activated();
    ComeBackTomorrowGiftEntityBehaviour& gift = o.w.Object<ComeBackTomorrowGiftEntityBehaviour>("Gift");
    gift.destroyVfx = ObjectTemplateReference(kPoofGuid);
    const auto hide = [&] {
        // A claimed gift is no longer visible, so the notice that follows hides it.
        o.comeback.ComeBackTomorrowClaimed = true;
        o.comeback.NotifyChanges();
        o.w.Frames(3);
    };
    hide();
    // Keeps its own reference, because gift.spawned will later point to another effect. It reads
    // null once the effect is destroyed.
    const engine::core::ObjectRef<engine::core::SceneObject> first = gift.spawned;
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->name, "Poof");
    // The effect is there within three frames, but the controller's view follows half a second
    // later, which these 40 frames cover.
    o.w.Frames(40);
    EXPECT_FALSE(gift.controller()->spawned()) << "the view refreshed half a second later";
    // The gift is already claimed, so this sends a notice without a change of visibility.
    hide();
    EXPECT_EQ(gift.spawned.Get(), first.Get()) << "no change of visibility, no new effect";
    // Makes the gift visible again, so that the next hide is a real change and must bring a second
    // effect.
    o.comeback.ComeBackTomorrowClaimed = false;
    o.comeback.NotifyChanges();
    o.w.Frames(3);
    hide();
    const engine::core::ObjectRef<engine::core::SceneObject> second = gift.spawned;
    ASSERT_NE(second.Get(), nullptr);
    o.w.Frames(1);
    EXPECT_EQ(first.Get(), nullptr) << "hidden again: the earlier effect goes";
    // Destroys the object while its effect is still standing, to show that the effect does not
    // outlive it.
    o.w.entities.world.table().Destroy(&gift.controller()->Owner());
    o.w.Frames(2);
    EXPECT_EQ(second.Get(), nullptr) << "the object's end takes its effect";
    o.w.Frames(40);  // the half-second waits of the last changes end with nothing left to refresh
}

TEST(PartnerPromoEntityBehaviour, AStepWithoutShowWindowActivatesTheBonusWithoutItsWindow) {
    using StepAction = configs::BaseReturnBonusData::StepAction;
    for (const StepAction action : {StepAction::ShowWindow, StepAction::RequestAction}) {
        SCOPED_TRACE(static_cast<int>(action));
        auto promo = configs::testing::MakeItem<configs::YandexPromoReturnBonusData>(0x960, "promo");
        configs::BaseReturnBonusData::ReturnBonusStage stage;
        // The action of this single step is the one thing that differs between the two runs.
        stage.steps.push_back({action, {}, korv::Duration::Days(1)});
        promo->stages.push_back(stage);
        OptionalWorld o({promo});
        o.w.Object<PartnerPromoEntityBehaviour>("Promo");
        o.w.Frames(3);
        ASSERT_EQ(o.Sent<modules::ComebackBonus::ActivateReturnBonus>(), 1u);
        o.w.PlayNext();
        o.w.Frames(3);
        EXPECT_TRUE(o.comeback.HasRecord(*promo));
        // Both actions send the activation and leave a record; the window comes with ShowWindow
        // alone.
        EXPECT_EQ(o.windows, action == StepAction::ShowWindow ? 1 : 0);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
