/*
 * Checks how a charged decoration reacts to time, taps, refused requests and an unfinished
 * construction node. The tests build a DecorationWorld, place a decoration with a chosen config
 * and charge state, move the clock or tap, and then compare icons, sent requests, locks and the
 * stored charge state. Frames are run before results that depend on scheduled or resumed work are
 * read. Table-driven tests build a new world for each case, so that no charge state or request
 * carries over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/decor_entity_behaviour.h"
#include "client/world_objects/decor/tests/support/decoration_world.h"
#include "client/world_objects/decor/vfx_handler.h"
#include "client/widgets/item_stack_view.h"
#include "client/world_objects/tooltips/decor_entity_tooltip.h"
#include "engine/particles/particle_emitter.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {
namespace {

constexpr std::int64_t kHour = 3600;

// The cases sit on both sides of the cooldown: one second short of the hour nothing is ready, at
// the full hour one charge is. Ten or a thousand hours still give one, because the queue of 1 caps
// the count although 2 charges are left. An icon count of -1 means that no icon is shown.
TEST(DecorEntityBehaviour, ReadyChargesNeverExceedTheQueueHoweverLongItWaits) {
    // 2 charges left, chargeQueue 1, one-hour cooldown, the cooldown started now.
    struct Case {
        std::int64_t wait;
        std::int32_t icons;
    };
    for (const Case c : {Case{0, -1}, Case{kHour - 1, -1}, Case{kHour, 1}, Case{10 * kHour, 1}, Case{1000 * kHour, 1}}) {
        DecorationWorld w;
        auto config = w.DecorConfig(0x6101, 2, 1, kHour);
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, w.Charged(2, 0));
        w.Advance(c.wait);
        // Only the clock and the frames move here; the test calls nothing on the decoration before
        // it reads the icons.
        w.Frames(3);
        // The scheduled refresh redraws the icons without a tap or a module change.
        EXPECT_EQ(HomeObjectWorld::OverheadIcons(*decor.controller()), c.icons) << c.wait;
        // GetReadyCount also reports through this argument when the next charge is due; Never
        // means that no further refresh is needed.
        korv::Timestamp next;
        EXPECT_EQ(decor.GetReadyCount(next), c.icons < 0 ? 0 : 1) << c.wait;
        EXPECT_EQ(next == korv::Timestamp::Never, c.icons == 1) << "a full queue arms nothing";
        EXPECT_EQ(decor.endTime() == korv::Timestamp::Null, c.icons == 1);
    }
}

// An object with a particle system in an active and in an inactive child, played by one handler.
struct Effects {
    VFXHandler* handler = nullptr;
    engine::particles::ParticleEmitter* shown = nullptr;
    engine::particles::ParticleEmitter* hidden = nullptr;
};

Effects AddEffects(DecorationWorld& w, DecorEntityBehaviour& decor) {
    Effects effects;
    engine::core::SceneObject& root = w.world.table().Create("Effects", &decor.Owner());
    // The root stays inactive until both emitters and the handler are in place, and is switched on
    // last, so nothing starts on a half-built tree.
    root.SetActive(false);
    engine::core::SceneObject& shown = w.world.table().Create("Sparks", &root);
    engine::core::SceneObject& hidden = w.world.table().Create("Smoke", &root);
    hidden.SetActive(false);
    effects.shown = &shown.Add<engine::particles::ParticleEmitter>();
    effects.hidden = &hidden.Add<engine::particles::ParticleEmitter>();
    // With playOnAwake off, an emitter found playing later was started by the tap and not by the
    // activation of the root.
    effects.shown->playOnAwake = false;
    effects.hidden->playOnAwake = false;
    effects.handler = &root.Add<VFXHandler>();
    root.SetActive(true);
    decor.vfxHandlers = {effects.handler};
    return effects;
}

// The decoration has no charge state and its config no recharge price, so the tap has nothing to
// collect or sell and only gives feedback. The second pass uses an empty text, for which nothing
// may float while the effects still play.
TEST(DecorEntityBehaviour, TappingAnEmptyDecorationWithoutRechargePriceFloatsItsTapTextAndPlaysItsEffects) {
    for (const std::string text : {"Splash!", ""}) {
        DecorationWorld w;
        auto config = w.DecorConfig(0x6102, 2, 1, kHour);
        config->tapText = korv::localization::Lkey<>(text, text);
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config);
        const Effects effects = AddEffects(w, decor);
        ASSERT_EQ(effects.handler->particles().size(), 2u) << "inactive systems are gathered too";
        decor.controller()->Tap(nullptr);
        w.Frames(1);
        EXPECT_EQ(w.floated.size(), text.empty() ? 0u : 1u);
        EXPECT_TRUE(effects.shown->playing());
        EXPECT_FALSE(effects.hidden->playing()) << "a system whose own object is inactive stays off";
        EXPECT_TRUE(w.world.sender->sent.empty());
    }
}

// Four charge states lead to four different outcomes. With 2 charges and a full hour passed the
// tap collects; after only 60 seconds it opens the tooltip. Without a charge state but with a
// price it opens the resources screen. A state with 0 charges does none of these, even though a
// price is set, so a spent state is not the same as a missing one.
TEST(DecorEntityBehaviour, TheTapCollectsRechargesOrOpensTheTooltipByTheChargeState) {
    engine::core::SceneObject* templ = nullptr;
    struct Case {
        const char* name;
        std::optional<std::int32_t> charges;  // none: no charge state
        std::int64_t ago;
        bool priced;
        std::size_t collects, screens;
        bool tooltip;
    };
    for (const Case c : {Case{"ready", 2, kHour, false, 1, 0, false}, Case{"charging", 2, 60, false, 0, 0, true},
                         Case{"empty with a price", std::nullopt, 0, true, 0, 1, false},
                         Case{"spent charge state", 0, kHour, true, 0, 0, false}}) {
        DecorationWorld w;
        templ = &w.world.table().Create("Decor tooltip");
        templ->SetActive(false);
        auto& tooltip = templ->Add<DecorEntityTooltip>();
        tooltip.rewardList = ItemStackList(&w.world.table().Create("Reward", templ).Add<ItemStackView>());
        // The tooltip is found by its type in a table that outlives this world. The entry is
        // erased at the end of the pass, since it would otherwise point to an object of a world
        // that is gone.
        GUIProvider::LoadedUIElements()[typeid(DecorEntityTooltip)] = &tooltip;
        std::size_t screens = 0;
        DecorObjectServices::Current().needResourcesScreen = [&screens](const NeedResourcesData& data) {
            ++screens;
            EXPECT_EQ(data.list, std::vector<configs::ItemStack>{configs::ItemStack::Cash(4)});
            EXPECT_NE(data.entity, nullptr);
            return korv::Task<bool>::FromResult(false);
        };
        auto config = w.DecorConfig(0x6103, 2, 1, kHour);
        if (c.priced) config->rechargePrice = {configs::ItemStack::Cash(4)};
        std::optional<configs::PlayerMapObjectExtra> extra;
        // Zero charges still create a charge state; only an empty optional leaves the decoration
        // without one.
        if (c.charges) extra = w.Charged(*c.charges, c.ago);
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, extra);
        decor.controller()->Tap(nullptr);
        w.Frames(1);
        EXPECT_EQ(w.Sent<modules::PlayerMap::CollectDecorAward>().size(), c.collects) << c.name;
        EXPECT_EQ(screens, c.screens) << c.name;
        auto* shown = decor.GetTooltipContainer()->Owner().FindInChildren<DecorEntityTooltip>(true);
        EXPECT_EQ(shown != nullptr, c.tooltip) << c.name;
        if (shown != nullptr) {
            EXPECT_EQ(shown->rewardList.itemsCount(), 1) << "the decoration's first reward";
        }
        EXPECT_TRUE(w.Sent<modules::PlayerMap::RechargeDecor>().empty()) << "a refused screen sends nothing";
        // Lets the collect of the first case finish before its world is destroyed.
        w.world.AnswerRequests();
        w.Frames(1);
        GUIProvider::LoadedUIElements().erase(typeid(DecorEntityTooltip));
    }
}

// The reward list holds Money 7 and then Cash 1, and the tooltip takes the first. The cooldown
// started 60 seconds ago, so it ends at now - 60 + 3600, which is 3540 seconds ahead. The
// decoration offers the timer data of a speed-up but refuses the speed-up itself with an
// exception.
TEST(DecorEntityBehaviour, TheTooltipListsTheFirstRewardAndTheChargesLeft) {
    DecorationWorld w;
    auto config = w.DecorConfig(0x6104, 5, 1, kHour, 7);
    config->chargeRewards.push_back(configs::ItemStack::Cash(1));
    auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, w.Charged(3, 60));
    EXPECT_EQ(decor.decorTooltipReward(), configs::ItemStack::Money(7));
    EXPECT_EQ(decor.type(), configs::SpeedupType::Invalid);
    EXPECT_EQ(decor.duration(), korv::Duration(kHour));
    EXPECT_EQ(decor.endTime(), korv::Timestamp(static_cast<std::int32_t>(w.clock.now - 60 + kHour)));
    EXPECT_THROW(decor.Speedup(5), korv::NotSupportedException);
    // The decoration shares this config object, so emptying the list is seen by the next call
    // without placing it again.
    config->chargeRewards.clear();
    EXPECT_EQ(decor.decorTooltipReward(), configs::ItemStack::None) << "no rewards: the list stays empty";
}

TEST(DecorEntityBehaviour, AChargedDecorationIsStorableOnlyOnceItsChargeStateIsGone) {
    DecorationWorld w;
    // Requests are carried out by the local rules here, so the test can follow the collect into
    // the inventory and the map record instead of only seeing that it was sent.
    w.world.sender->runLocally = true;
    auto config = w.DecorConfig(0x6105, 1, 1, kHour);
    w.Load({config});
    auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, w.Charged(1, kHour));
    EXPECT_FALSE(decor.canStore()) << "charged";
    decor.controller()->Tap(nullptr);
    w.Frames(2);
    ASSERT_EQ(w.Sent<modules::PlayerMap::CollectDecorAward>().size(), 1u);
    EXPECT_EQ(w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 3) << "played by the local rules";
    EXPECT_FALSE(w.RecordExtra(-1)) << "the last charge clears the record's state";
    EXPECT_FALSE(decor.extra);
    EXPECT_TRUE(decor.canStore());
    EXPECT_EQ(decor.controller()->locks(), 0);
}

// Storing needs a negative id and no charge state at all. With id -3 the object is storable
// without a state, but neither with 0 nor with 2 charges left; ids 0 and 7 fail even without a
// state.
TEST(DecorEntityBehaviour, StorabilityByIdAndChargeState) {
    struct Case {
        std::int32_t id;
        std::optional<std::int32_t> charges;
        bool storable;
    };
    // A spent charge state still makes the server refuse the store.
    for (const Case c : {Case{-3, std::nullopt, true}, Case{-3, 0, false}, Case{-3, 2, false}, Case{0, std::nullopt, false},
                         Case{7, std::nullopt, false}}) {
        DecorationWorld w;
        auto config = w.DecorConfig(0x6106, 2, 1, kHour);
        std::optional<configs::PlayerMapObjectExtra> extra;
        if (c.charges) extra = w.Charged(*c.charges, 0);
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", c.id, config, extra);
        EXPECT_EQ(decor.canStore(), c.storable) << c.id;
        // The second object needs an id of its own with the same storability: -3 becomes -13, 0
        // becomes 10 and 7 becomes 17.
        auto& plain = w.Decoration<PlayerNonPersistentEntityBehaviour>("Bench", c.id < 0 ? c.id - 10 : c.id + 10, config);
        EXPECT_EQ(plain.canStore(), c.id < 0) << "a plain decoration: only the id counts";
    }
}

// Both halves tap, find one lock held while the request is pending, let the request fail and
// expect the lock to be gone. The first half covers a collect, the second a recharge after the
// player accepted the price.
TEST(DecorEntityBehaviour, AFailedCollectOrRechargeReleasesTheLockAndKeepsTheChargeState) {
    {
        DecorationWorld w;
        auto config = w.DecorConfig(0x6107, 2, 1, kHour);
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, w.Charged(2, kHour));
        decor.controller()->Tap(nullptr);
        EXPECT_EQ(decor.controller()->locks(), 1);
        // The map record loses its charge state while the request is under way. The decoration
        // keeps its own copy, which must still say 2 charges after the failure.
        w.map.Find(SceneId{-1})->extra.reset();
        w.AnswerNext(true);
        w.Frames(1);
        EXPECT_EQ(decor.controller()->locks(), 0);
        ASSERT_TRUE(decor.extra) << "a refused collect keeps the copy";
        EXPECT_EQ(decor.extra->charges, 2);
    }
    {
        DecorationWorld w;
        DecorObjectServices::Current().needResourcesScreen = [](const NeedResourcesData&) { return korv::Task<bool>::FromResult(true); };
        auto config = w.DecorConfig(0x6108, 2, 1, kHour);
        config->rechargePrice = {configs::ItemStack::Cash(4)};
        auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config);
        decor.controller()->Tap(nullptr);
        // The screen's task is already complete with true, so the recharge goes out within the tap
        // and no frame is needed before looking for it.
        const auto sent = w.Sent<modules::PlayerMap::RechargeDecor>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->id, SceneId{-1});
        EXPECT_EQ(sent[0]->data, config);
        EXPECT_EQ(decor.controller()->locks(), 1);
        w.AnswerNext(true);
        w.Frames(1);
        EXPECT_EQ(decor.controller()->locks(), 0);
        // There was no charge state before the recharge, and a failed one must not create it.
        EXPECT_FALSE(decor.extra);
    }
}

// A quest node completed when the test says so.
class SettableNode final : public configs::ExpeditionNode {
public:
    bool done = false;
    bool completed() const override { return done; }
};

// The same decoration is asked three times: without a node, with an unfinished one and with a
// finished one. Only the overhead icons handler is also found while the node is unfinished.
TEST(DecorEntityBehaviour, AnIncompleteConstructionNodeTurnsOffTheViewHandlerAndRotationButNotTheOverheadIcons) {
    DecorationWorld w;
    auto config = w.DecorConfig(0x6109, 2, 1, kHour);
    auto& decor = w.Decoration<DecorEntityBehaviour>("Fountain", -1, config, w.Charged(2, kHour));
    // Rotation has to be possible to begin with, otherwise the later false would prove nothing
    // about the node.
    decor.rotationMode = RotationMode::Flip;
    EXPECT_TRUE(decor.canRotate());
    EXPECT_EQ(decor.controller()->GetHandler<IEntityViewHandler>(), &decor);
    auto node = std::make_shared<SettableNode>();
    decor.constructionNode = node;
    EXPECT_FALSE(decor.canRotate());
    EXPECT_EQ(decor.controller()->GetHandler<IEntityViewHandler>(), nullptr);
    EXPECT_EQ(decor.controller()->GetHandler<IEntityOverheadUi>(), &decor);
    // Only the flag changes and nothing is notified, so both answers must be worked out from the
    // node at each call.
    node->done = true;
    EXPECT_TRUE(decor.canRotate());
    EXPECT_EQ(decor.controller()->GetHandler<IEntityViewHandler>(), &decor);
}

}  // namespace
}  // namespace tamrows::client::testing
