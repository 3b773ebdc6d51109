/*
 * Plays a pinata on the map from its appear clip through its tooltip to its hits and its end.
 * ScriptedPinataEvent stands for the event and holds the records, while PinataWorld builds the
 * tooltip and timer templates and the clips in code. Spawn writes a record and hands it to the
 * behaviour; a first tap then opens the tooltip, and a tap with it open, or ClearClick, sends a
 * hit. The tests answer that request, often after changing the records as a server would, and
 * check boxes, energy and lock.
 */
#include "client/world_objects/features/pinata_entity_behaviour.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/kernel/user_global.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/features/pinata_game_event.h"
#include "client/world_objects/features/tests/support/node_world.h"
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"
#include "engine/anim/clip.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client::testing {
namespace {

// A scripted pinata event: one kind of three stages "s1" to "s3" of 10 energy each; its
// spawned-pinata tutorial is done or not, and its starts are counted.
class ScriptedPinataEvent final : public IPinataGameEvent {
public:
    ScriptedPinataEvent() {
        configs::PinataObstacleConfig kind;
        for (const char* name : {"s1", "s2", "s3"}) kind.stages.push_back({std::string(name), 10, {}});
        event->obstacles.push_back(kind);
    }
    std::shared_ptr<configs::PinataGameEventData> data() const override { return event; }
    // Hands out a copy of the record, so later changes to `records` are seen only by asking again.
    // A key without a record gives nullopt.
    std::optional<configs::SpawnedPinataObject> FindPinata(std::int32_t key) const override {
        if (const auto found = records.find(key); found != records.end()) return found->second;
        return std::nullopt;
    }
    // Index 1 alone follows tutorialDone; any other index counts as not completed.
    bool IsTutorialCompleted(std::int32_t index) const override { return index == 1 && tutorialDone; }
    void StartSpawnedObjectTutorial(PinataEntityBehaviour&) override { ++tutorials; }

    std::shared_ptr<configs::PinataGameEventData> event = std::make_shared<configs::PinataGameEventData>();
    bool tutorialDone = true;
    int tutorials = 0;
    // The module's records by key, as the server leaves them.
    std::map<std::int32_t, configs::SpawnedPinataObject> records;
};

// A clip without any motion: the tests need its length for the timing and its pointer to tell
// which clip is playing.
SimpleAnimation::ClipPtr Clip(const char* name, float length) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

// The node world with the pinata tooltip's template (three boxes, a price) and a pinata object
// whose clips last 1 s (appear), 0.5 s (hit) and 0.5 s (final); Spawn sets it up as the event does.
struct PinataWorld {
    PinataWorld() {
        engine::core::ObjectTable& table = w.entities.world.table();
        engine::core::SceneObject& templ = table.Create("Pinata tooltip");
        templ.SetActive(false);
        engine::core::SceneObject& box = table.Create("Box", &templ);
        box.SetActive(false);
        CheckBoxProgressBarElement& element = AddRead<CheckBoxProgressBarElement>(box);
        element.stateOn = &table.Create("On", &box);
        element.stateOff = &table.Create("Off", &box);
        PinataObstacleTooltip& tooltip = AddRead<PinataObstacleTooltip>(templ);
        // A single inactive box is the pattern the list makes its boxes from; the event's three
        // stages give three of them.
        tooltip.elements = SimpleList<CheckBoxProgressBarElement>(&element, nullptr);
        tooltip.clearPrice = &table.Create("Price", &templ).Add<LText>();
        // The provider finds the tooltip's template by its type, and the entry points into this
        // world's object table.
        GUIProvider::LoadedUIElements()[typeid(PinataObstacleTooltip)] = &tooltip;
        timerTemplate = &table.Create("Pinata timer");
        timerTemplate->SetActive(false);
        timerTemplate->Add<PermanentTimerEntityUi>().timer = &table.Create("Time", timerTemplate).Add<LText>();
        w.setUp = [this](engine::core::Component& component) {
            auto& pinata = static_cast<PinataEntityBehaviour&>(component);
            auto& player = pinata.Owner().Add<SimpleAnimation>();
            // Without this the player could start a clip by itself, and the tests could not tell
            // which clip the behaviour chose.
            player.autoPlay = false;
            pinata.animation = &player;
            pinata.appearClip = appear;
            pinata.interactionClip = hit;
            pinata.destroyClip = burst;
            pinata.timerUi = timerTemplate->Get<PermanentTimerEntityUi>();
        };
        UserGlobal::Screens().energyForCash = [this] {
            ++energyOffers;
            // Answers as a player who declines the offer, so no energy is gained and the tap ends
            // without a hit.
            return korv::Task<bool>::FromResult(false);
        };
    }
    // The provider's map outlives this world, so the entry must go before the tooltip it points to
    // is destroyed.
    ~PinataWorld() { GUIProvider::LoadedUIElements().erase(typeid(PinataObstacleTooltip)); }

    // A pinata at `stage` with `energy` put in, expiring in an hour, set up and its appear clip over.
    PinataEntityBehaviour& Spawn(std::int32_t stage, std::int32_t energy = 0, bool waitAppear = true) {
        PinataEntityBehaviour& pinata = w.Object<PinataEntityBehaviour>("Pinata");
        configs::SpawnedPinataObject record;
        record.expire = korv::Timestamp(w.clock.now + 3600);
        record.stage = stage;
        record.energy = energy;
        // The event must hold the same record under the key given to Setup, since a later look-up
        // goes by that key.
        event.records[17] = record;
        pinata.Setup(event, record, event.event->obstacles[0], 17);
        // 80 frames outlast the appear clip of 1 s, so the tests start with no clip in the way
        // unless they ask for it.
        if (waitAppear) w.Frames(80);
        return pinata;
    }
    // With 50 energy in stock, a pinata at `stage` tapped once: its open tooltip (null: none).
    PinataObstacleTooltip* OpenTooltip(std::int32_t stage, PinataEntityBehaviour*& pinata) {
        // The energy is put in stock before the tap, so that a following hit has something to
        // spend.
        w.SetEnergy(50);
        pinata = &Spawn(stage);
        w.TapCentre();
        return pinata->activeTooltip.Get();
    }
    // The pointers are borrowed from the sender's requests and last no longer than those do.
    std::vector<modules::GameEvents::Interact*> Hits() const {
        std::vector<modules::GameEvents::Interact*> found;
        for (const auto& request : w.sender->sent) {
            if (auto* hitRequest = dynamic_cast<modules::GameEvents::Interact*>(request.get())) found.push_back(hitRequest);
        }
        return found;
    }
    static int BoxesOn(PinataObstacleTooltip& tooltip) {
        int on = 0;
        for (CheckBoxProgressBarElement* box : tooltip.elements.Elements()) {
            // A box counts when it is shown and its "On" object is active, so hidden boxes never
            // add to the number.
            if (box->Owner().ActiveSelf() && box->stateOn.Get() != nullptr && box->stateOn->ActiveSelf()) ++on;
        }
        return on;
    }
    static int Boxes(PinataObstacleTooltip& tooltip) {
        int shown = 0;
        for (CheckBoxProgressBarElement* box : tooltip.elements.Elements()) shown += box->Owner().ActiveSelf() ? 1 : 0;
        return shown;
    }

    NodeWorld w;
    ScriptedPinataEvent event;
    engine::core::SceneObject* timerTemplate = nullptr;
    SimpleAnimation::ClipPtr appear = Clip("appear", 1);
    SimpleAnimation::ClipPtr hit = Clip("hit", 0.5f);
    SimpleAnimation::ClipPtr burst = Clip("burst", 0.5f);
    int energyOffers = 0;
};

TEST(PinataEntityBehaviour, ItShowsItsStagesNameClampedAndTheLastOneWithoutARecord) {
    struct Case {
        std::optional<std::int32_t> stage;
        const char* view;
    };
    // Stages count from 0, so 0 is "s1" and 1 is "s2". Stage 7 lies past the last index, 2, and is
    // held to "s3"; a missing record also shows "s3".
    for (const Case c : {Case{0, "s1"}, Case{1, "s2"}, Case{7, "s3"}, Case{std::nullopt, "s3"}}) {
        PinataWorld p;
        PinataEntityBehaviour& pinata = p.Spawn(c.stage.value_or(0));
        // Setup needs a record, so the pinata is spawned at stage 0 first and loses its record
        // afterwards.
        if (!c.stage) pinata.pinata.reset();
        EXPECT_EQ(pinata.GetOverriddenViewState(), std::optional<std::string>(c.view)) << c.view;
    }
}

TEST(PinataEntityBehaviour, TheFirstTapOpensTheTooltipAndATapWhileItIsOpenHits) {
    PinataWorld p;
    p.w.SetEnergy(50);
    PinataEntityBehaviour& pinata = p.Spawn(0);
    // Off the screen's centre, so that centring shows.
    constexpr engine::math::Vector2 kAside{700, 400};
    // Placed along the ray through that screen point, so that a tap at kAside hits it.
    pinata.controller()->Owner().localPosition = p.w.AlongRay(kAside, 100);
    p.w.Frames(2);
    const auto camera = [&] { return p.w.entities.world.camera->Owner().Position(); };
    const engine::math::Vector3 before = camera();
    p.w.Tap(kAside);
    // Gives the camera time to finish its move before its position is read.
    p.w.Frames(120);
    ASSERT_NE(pinata.activeTooltip.Get(), nullptr);
    EXPECT_TRUE(p.Hits().empty());
    const engine::math::Vector3 centred = camera();
    EXPECT_GT(engine::math::SquaredLength(centred - before), 0.01f) << "the first tap centres the camera";
    // Moved a little off the centre again, where a second centring would show.
    constexpr engine::math::Vector2 kNear{860, 480};
    pinata.controller()->Owner().localPosition = p.w.AlongRay(kNear, 100);
    p.w.Frames(2);
    ASSERT_NE(pinata.activeTooltip.Get(), nullptr);
    p.w.Tap(kNear);
    p.w.Frames(120);
    // The limit is on the squared distance: 0.0001 allows a drift of 0.01 units, against the more
    // than 0.1 units asked of the first tap.
    EXPECT_LT(engine::math::SquaredLength(camera() - centred), 0.0001f) << "the hit leaves the camera";
    const auto hits = p.Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->action, std::optional<std::string>("ActionHitObstacle"));
    EXPECT_EQ(hits[0]->p, 17);
    // The stage still needs 10 and 50 are in stock, so the hit spends 10.
    EXPECT_EQ(hits[0]->p2, 10);
    EXPECT_EQ(hits[0]->gameEvent, p.event.event);
    // The request has not been answered, so the lock must still hold.
    EXPECT_TRUE(pinata.controller()->locked()) << "locked while the hit is sent";
}

TEST(PinataEntityBehaviour, AHitDuringTheAppearClipIsNotPlayedButTheFinalClipAlwaysIs) {
    PinataWorld p;
    // Passing false skips the wait, so the appear clip is still running when the hit comes.
    PinataEntityBehaviour& pinata = p.Spawn(0, 0, false);
    EXPECT_EQ(pinata.animation->clip(), p.appear);
    (void)pinata.AnimateInteraction();
    EXPECT_EQ(pinata.animation->clip(), p.appear) << "not forced over the running clip";
    engine::core::SceneObject& object = pinata.controller()->Owner();
    // The task is kept and not yet run to its end, so the checks below see the state while the
    // final clip plays.
    auto destroying = pinata.AnimateAndDestroy();
    EXPECT_EQ(pinata.animation->clip(), p.burst);
    // The record is dropped at the start of the ending, not after the clip.
    EXPECT_FALSE(pinata.pinata.has_value());
    EXPECT_FALSE(object.IsMarkedForDestroy()) << "the final clip plays first";
    const engine::core::ObjectRef<engine::core::SceneObject> ref(&object);
    p.w.entities.world.Run(destroying);
    // The object may be gone already or just marked, and both are accepted. The null check comes
    // first, so the later parts never touch a destroyed object.
    EXPECT_TRUE(ref.Get() == nullptr || ref->IsMarkedForDestroy() || ref->IsBeingDestroyed());
    p.w.Frames(120);  // the appear clip's wait ends with its pinata gone
}

TEST(PinataEntityBehaviour, TheAppearClipStartsTheSpawnedPinataTutorialOnlyWhenNotDone) {
    for (const bool done : {true, false}) {
        PinataWorld p;
        p.event.tutorialDone = done;
        // Spawn waits out the appear clip, at whose end the tutorial is started or left alone.
        p.Spawn(0);
        EXPECT_EQ(p.event.tutorials, done ? 0 : 1) << done;
    }
}

TEST(PinataEntityBehaviour, APinataPastItsExpiryLeavesTheMap) {
    PinataWorld p;
    PinataEntityBehaviour& pinata = p.Spawn(0);
    EXPECT_TRUE(pinata.controller()->spawned());
    // The record expires 3600 seconds after Spawn, so this step ends one second past it.
    p.w.Advance(3601);
    EXPECT_FALSE(pinata.controller()->spawned());
}

TEST(PinataObstacleTooltip, TheLastStageShowsOneBoxOfThreeAndTheTooltipClosesAfterItsHit) {
    PinataWorld p;
    PinataEntityBehaviour* opened = nullptr;
    PinataObstacleTooltip* tooltip = p.OpenTooltip(2, opened);
    ASSERT_NE(tooltip, nullptr);
    PinataEntityBehaviour& pinata = *opened;
    EXPECT_EQ(PinataWorld::Boxes(*tooltip), 3);
    // The lit boxes are the stages still to break: 3 stages less the 2 already broken leave 1.
    EXPECT_EQ(PinataWorld::BoxesOn(*tooltip), 1);
    EXPECT_TRUE(tooltip->oneDigLeft);
    EXPECT_EQ(tooltip->clearEnergy, 10);
    // The click is started first so that its request exists to be answered; running the task then
    // takes it through what follows the answer.
    auto click = tooltip->ClearClick();
    p.w.AnswerNext();
    p.w.entities.world.Run(click);
    p.w.Frames(3);
    // The last stage is broken, so there is nothing left to show and the tooltip closes by itself.
    EXPECT_EQ(pinata.activeTooltip.Get(), nullptr);
    EXPECT_FALSE(pinata.controller()->locked());
}

TEST(PinataObstacleTooltip, AHitSpendsWhatIsInStockUpToWhatTheStageStillNeeds) {
    struct Case {
        const char* name;
        std::int32_t stock, putIn;
        std::optional<std::int32_t> p2;  // none: nothing sent
        int energyOffers;
    };
    // A hit spends the smaller of the stock and what the stage of 10 still needs. With 4 in stock
    // that is 4; with 50 in stock and 3 put in it is 10 - 3 = 7. An empty stock brings the energy
    // offer instead, and a full stage needs 10 - 10 = 0, so neither a hit nor an offer follows.
    const std::vector<Case> cases = {
        {"less in stock than needed", 4, 0, 4, 0},
        {"more in stock than needed", 50, 3, 7, 0},
        {"no energy", 0, 0, std::nullopt, 1},
        {"the stage needs nothing more", 50, 10, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinataWorld p;
        p.w.SetEnergy(c.stock);
        PinataEntityBehaviour& pinata = p.Spawn(0, c.putIn);
        p.w.TapCentre();
        ASSERT_NE(pinata.activeTooltip.Get(), nullptr);
        // The first tap opened the tooltip; this one is the hit.
        p.w.TapCentre();
        const auto hits = p.Hits();
        // Asserted rather than expected, because hits[0] is read below.
        ASSERT_EQ(hits.size(), c.p2 ? 1u : 0u);
        if (c.p2) {
            EXPECT_EQ(hits[0]->p2, *c.p2);
        }
        EXPECT_EQ(p.energyOffers, c.energyOffers);
    }
}

TEST(PinataObstacleTooltip, AfterAHitThatBreaksAStageTheTooltipShowsTheEventsNewRecord) {
    PinataWorld p;
    PinataEntityBehaviour* opened = nullptr;
    PinataObstacleTooltip* tooltip = p.OpenTooltip(0, opened);
    ASSERT_NE(tooltip, nullptr);
    PinataEntityBehaviour& pinata = *opened;
    EXPECT_EQ(PinataWorld::BoxesOn(*tooltip), 3);
    auto click = tooltip->ClearClick();
    // The server broke stage 1 and put 2 energy into stage 2.
    p.event.records[17].stage = 1;
    p.event.records[17].energy = 2;
    // The record changes after the click has started but before its answer, so the tooltip can
    // show the new numbers only by asking the event again afterwards.
    p.w.AnswerNext();
    p.w.entities.world.Run(click);
    ASSERT_EQ(pinata.activeTooltip.Get(), tooltip) << "stages are left: it stays open";
    // One stage of three is broken, so 2 boxes stay lit; the new stage needs 10 and has 2, which
    // leaves the 8 checked next.
    EXPECT_EQ(PinataWorld::BoxesOn(*tooltip), 2);
    EXPECT_EQ(tooltip->clearEnergy, 8);
    EXPECT_EQ(pinata.GetOverriddenViewState(), std::optional<std::string>("s2"));
}

TEST(PinataObstacleTooltip, AFailedHitReleasesTheLockAndLeavesTheTooltipAsItWas) {
    PinataWorld p;
    PinataEntityBehaviour* opened = nullptr;
    PinataObstacleTooltip* tooltip = p.OpenTooltip(0, opened);
    ASSERT_NE(tooltip, nullptr);
    PinataEntityBehaviour& pinata = *opened;
    auto click = tooltip->ClearClick();
    p.w.AnswerNext(true);
    p.w.Frames(3);
    // The fault can be read only from a finished task, so the test stops here if three frames were
    // not enough.
    ASSERT_TRUE(click.IsCompleted());
    EXPECT_TRUE(click.IsFaulted()) << "the failure is raised";
    EXPECT_FALSE(pinata.controller()->locked());
    EXPECT_EQ(pinata.activeTooltip.Get(), tooltip);
    // The record is unchanged, so all three stages still stand and the player can try the hit
    // again.
    EXPECT_EQ(PinataWorld::BoxesOn(*tooltip), 3);
    EXPECT_FALSE(tooltip->oneDigLeft);
}

}  // namespace
}  // namespace tamrows::client::testing
