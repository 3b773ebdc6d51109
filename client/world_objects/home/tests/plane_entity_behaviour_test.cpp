/*
 * Drives a plane's behaviour in a small home world and reads back what a player would see: the
 * timer digits, the running clip, the cargo boxes, the model and the overhead content. A test
 * writes the plane module's end time, slots and rewards, usually before `Plane()` attaches the
 * entity, so that the first state shown already follows from them. Time then moves with `Advance`,
 * after which `Frames` or `NotifyChanges` lets the behaviour react. Where requests matter, the
 * test plays the server: it writes the outcome into the module and then releases the waiting
 * request with `AnswerNext`.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/home/plane_entity_behaviour.h"
#include "client/world_objects/home/plane_system.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/world_object_services.h"
#include "engine/anim/clip.h"
#include "engine/render/shader.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/framework/core/guid.h"
#include "shared/modules/home/plane.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {
namespace {

// The tests tell clips apart by pointer, not by name, so each call has to make a new object.
SimpleAnimation::ClipPtr Clip(const char* name) {
    auto clip = std::make_shared<engine::anim::Clip>();
    clip->name = name;
    clip->length = 1;
    return clip;
}

// The home world with the Plane module and a plane config (a 2-hour order, a 1-hour flight, open
// from level 15; the player is level 20), the icon rows, a gift icon and an exclamation view in
// the global content, and a plane with its model, two cargo boxes, its clips and four digit plates
// whose renderers share one material.
class PlaneWorld : public HomeObjectWorld {
public:
    PlaneWorld() {
        profile.Add(planeModule);
        profile.inventory.level = 20;
        // Both durations go into the config before `Reload` receives it below. The expected digits
        // depend on them: an hour to the return, then two hours as the length of a new order.
        data->activeDuration = korv::Duration::Hours(2);
        data->timeout = korv::Duration::Hours(1);
        world.configs->Reload({world.home, world.lagoon, data});
        InstallIconRows();
        InstallExclamationView();
        GlobalContent::Loaded()->giftIcon = std::make_shared<engine::render::Sprite>();
    }

    // The plane (entity 30), attached and spawned.
    PlaneEntityBehaviour& Plane() {
        // Everything the behaviour refers to is filled in before `Attach` at the end, because
        // spawning already chooses a clip, shows or hides the model and sets the digits. One call
        // per world is intended: a second would reuse id 30 and point `model` at the newer plane.
        EntityController& entity = Entity("Plane", 30);
        auto& plane = entity.Owner().Add<PlaneEntityBehaviour>();
        model = &world.table().Create("Model", &entity.Owner());
        plane.planeObject = model;
        for (int i = 0; i < 2; ++i) plane.cargo.emplace_back(&world.table().Create("Box", model));
        plane.animation = &entity.Owner().Add<SimpleAnimation>();
        // Nothing plays by itself, so a clip found on the player later is one the behaviour chose.
        plane.animation->autoPlay = false;
        plane.idle = idle;
        plane.sendPlane = send;
        plane.arrivePlane = arrive;
        for (int i = 0; i < 4; ++i) {
            engine::core::SceneObject& digit = world.table().Create("Digit", &entity.Owner());
            auto& plate = digit.Add<PlaneTimerPlate>();
            plate.animation = &digit.Add<SimpleAnimation>();
            plate.animation->autoPlay = false;
            auto& display = digit.Add<engine::render::MeshDisplay>();
            // All four plates start from the same material. A digit is shown by moving the texture
            // offset, so a plate writing to this object directly would move the other three as
            // well.
            display.materials = {&sharedDigits};
            plate.renderer = &display;
            plane.timerPlates.emplace_back(&plate);
        }
        Attach(entity);
        return plane;
    }

    // The digits the plates show, left to right.
    static std::array<std::int32_t, 4> Digits(const PlaneEntityBehaviour& plane) {
        // Reads the digit each plate last accepted, not the texture. A plate that has accepted
        // none reports 0, so zeros alone do not prove that a time was set.
        std::array<std::int32_t, 4> digits{};
        for (std::size_t i = 0; i < 4; ++i) digits[i] = plane.timerPlates[i]->prev();
        return digits;
    }
    // A slot asking for `amount` coins (0: delivered).
    static std::shared_ptr<modules::PlaneSlot> Slot(std::int32_t amount) {
        // An amount of 0 makes the slot count as completed and fills one cargo box. A positive
        // amount leaves it open, and it raises the exclamation only if the player has enough, as
        // with 5 asked and 10 owned.
        auto slot = std::make_shared<modules::PlaneSlot>();
        slot->requiredItems = {configs::ItemStack::Money(amount)};
        return slot;
    }
    // The overhead content: "gift" (one icon), "exclamation" (the view), "none".
    std::string Overhead(const PlaneEntityBehaviour& plane) const {
        // The null check comes first since the later steps need content. Content of an unexpected
        // kind gives "other", so it fails a comparison visibly and cannot pass for "none".
        const engine::core::Component* content = plane.controller()->ui().content();
        if (content == nullptr) return "none";
        if (HomeObjectWorld::OverheadIcons(*plane.controller()) == 1) return "gift";
        if (dynamic_cast<const LText*>(content) != nullptr) return "exclamation";
        return "other";
    }

    modules::Plane planeModule;
    std::shared_ptr<configs::PlaneData> data = configs::testing::MakeItem<configs::PlaneData>(0x7101, "Plane");
    engine::render::Material sharedDigits{nullptr, "digits"};
    engine::core::SceneObject* model = nullptr;
    SimpleAnimation::ClipPtr idle = Clip("idle");
    SimpleAnimation::ClipPtr send = Clip("send");
    SimpleAnimation::ClipPtr arrive = Clip("arrive");
};

// Disposes the plane system before the world goes, however the test ends.
struct SystemGuard {
    ~SystemGuard() {
        if (PlaneSystem* system = PlaneSystem::Instance()) system->Dispose();
    }
};

TEST(PlaneEntityBehaviour, ThePlatesShowHoursAndMinutesFromAnHourOnElseMinutesAndSeconds) {
    struct Case {
        std::int32_t seconds;
        std::array<std::int32_t, 4> digits;
    };
    PlaneWorld w;
    PlaneEntityBehaviour& plane = w.Plane();
    const int mainTex = engine::render::PropertyId("_MainTex");
    // The first two cases sit on either side of the format change: 3600 is 01:00 in hours and
    // minutes, 3599 is 59:59 in minutes and seconds. 45296 is 12 h 34 min 56 s and shows 12:34,
    // the seconds dropped. A negative time shows zeros. All cases run on one plane, so each also
    // overwrites the digits of the case before.
    for (const Case c : {Case{3600, {0, 1, 0, 0}}, Case{3599, {5, 9, 5, 9}}, Case{45296, {1, 2, 3, 4}}, Case{59, {0, 0, 5, 9}},
                         Case{0, {0, 0, 0, 0}}, Case{-7200, {0, 0, 0, 0}}}) {
        plane.SetTime(korv::Duration(c.seconds));
        EXPECT_EQ(PlaneWorld::Digits(plane), c.digits) << c.seconds;
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::render::Material* material = plane.timerPlates[i]->material();
            ASSERT_NE(material, nullptr);
            // The offset is one tenth further than the digit itself: 0 sits at 0.1, 5 at 0.6 and 9
            // at 1.0.
            EXPECT_FLOAT_EQ(material->GetTextureSlot(mainTex).offset.x, static_cast<float>(c.digits[i] + 1) / 10.0f) << c.seconds;
        }
    }
    EXPECT_FALSE(w.sharedDigits.Has(mainTex)) << "each plate moves its own copy of the shared material";
}

TEST(PlaneTimerPlate, OnlyAChangedDigitAfterTheFirstFlipsAndAPlateWithoutMaterialKeepsItsDigit) {
    PlaneWorld w;
    engine::core::SceneObject& object = w.world.table().Create("Digit", w.root);
    auto& plate = object.Add<PlaneTimerPlate>();
    plate.animation = &object.Add<SimpleAnimation>();
    plate.animation->autoPlay = false;
    auto& display = object.Add<engine::render::MeshDisplay>();
    display.materials = {&w.sharedDigits};
    plate.renderer = &display;
    w.Frames(1);
    // Whether the flip clip was asked to play by the call (the clip-less player notes the frame).
    const auto flips = [&](std::int32_t digit) {
        // Cleared before each call, so a non-zero frame afterwards can come only from this digit
        // and not from an earlier flip.
        plate.animation->playRequestedFrame = 0;
        plate.SetTime(digit);
        w.Frames(1);
        return plate.animation->playRequestedFrame != 0;
    };
    EXPECT_FALSE(flips(4)) << "the first digit set never flips";
    EXPECT_FALSE(plate.first());
    EXPECT_FALSE(flips(4)) << "the digit shown again";
    EXPECT_TRUE(flips(5));
    EXPECT_EQ(plate.prev(), 5);

    engine::core::SceneObject& bare = w.world.table().Create("Bare digit", w.root);
    auto& noMaterial = bare.Add<PlaneTimerPlate>();
    noMaterial.animation = &bare.Add<SimpleAnimation>();
    // This renderer has no materials, so the 7 is turned down before it is recorded: `prev()`
    // stays 0 and the plate still waits for its first digit.
    noMaterial.renderer = &bare.Add<engine::render::MeshDisplay>();
    noMaterial.SetTime(7);
    EXPECT_EQ(noMaterial.prev(), 0);
    EXPECT_TRUE(noMaterial.first()) << "nothing was shown";
    EXPECT_TRUE(w.world.Logged("[PlaneTimerPlate] No material")) << "the missing material is reported";
}

TEST(PlaneEntityBehaviour, LeavingLetsGoBeforeTheSendClipAndArrivingAnnouncesOnlyAfterTheArriveClip) {
    PlaneWorld w;
    // The order has 100 seconds left, so the plane stands at home with its idle clip. Of the two
    // slots only the one asking for 0 counts as completed, hence one box shown and one hidden.
    w.planeModule.endTime = korv::Timestamp(w.clock.now + 100);
    w.planeModule.slots = std::vector<std::shared_ptr<modules::PlaneSlot>>{PlaneWorld::Slot(0), PlaneWorld::Slot(5)};
    PlaneEntityBehaviour& plane = w.Plane();
    ASSERT_TRUE(plane.isPlainActive());
    EXPECT_TRUE(plane.CanAttract());
    EXPECT_TRUE(w.model->ActiveSelf());
    EXPECT_EQ(plane.animation->clip(), w.idle);
    EXPECT_TRUE(plane.cargo[0]->ActiveSelf()) << "one completed slot, one box";
    EXPECT_FALSE(plane.cargo[1]->ActiveSelf());

    std::vector<std::pair<bool, SimpleAnimation::ClipPtr>> told;
    // The callback notes the clip at the moment it is told. Looking after the call would find the
    // send clip either way and could not show that listeners heard of the departure first. `told`
    // is declared before the subscription, so it outlives it.
    const korv::Subscription listening = plane.Changed([&](bool active) { told.emplace_back(active, plane.animation->clip()); });
    w.Advance(100);
    // The clock now stands exactly on the end time, which already counts as ended. The
    // notification makes the behaviour look again at once, with no frame run in between.
    w.planeModule.NotifyChanges();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].first);
    EXPECT_EQ(told[0].second, w.idle) << "told before the send clip started";
    EXPECT_EQ(plane.animation->clip(), w.send);
    EXPECT_FALSE(plane.CanAttract());
    EXPECT_TRUE(w.model->ActiveSelf()) << "hidden only when the send clip ends";
    // The test calls this itself to mark the end of a clip. The same method serves both
    // directions: after the send clip it hides the model and tells nobody, after the arrive clip
    // it announces `true` and goes back to idle.
    plane.OnPlaneAnimationFinish();
    EXPECT_FALSE(w.model->ActiveSelf());
    EXPECT_EQ(told.size(), 1u);

    // The flight is counted from the order's end: 100 + 3600 seconds after the start the plane is
    // due back. No notification is sent here, so the return has to come from the behaviour's own
    // timer.
    w.Advance(3600);
    w.Frames(2);
    // `isPlainActive` turns true as soon as the arrive clip starts, while listeners hear of it
    // only when that clip ends. Code that needs a plane standing still must wait for the
    // announcement.
    EXPECT_TRUE(plane.isPlainActive()) << "the return timer brought it back";
    EXPECT_TRUE(w.model->ActiveSelf());
    EXPECT_EQ(plane.animation->clip(), w.arrive);
    EXPECT_EQ(told.size(), 1u) << "nothing before the arrive clip has ended";
    plane.OnPlaneAnimationFinish();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].first);
    EXPECT_EQ(plane.animation->clip(), w.idle);
}

TEST(PlaneEntityBehaviour, AtTheEndWithRewardsWaitingThePlaneLeavesFirstAndShowsTheGiftOnlyBack) {
    PlaneWorld w;
    // Requests wait for `AnswerNext`, which lets the test look at the plane between the order's
    // end and the server's answer.
    w.world.sender->runLocally = false;
    w.planeModule.endTime = korv::Timestamp(w.clock.now + 60);
    w.planeModule.slots = std::vector<std::shared_ptr<modules::PlaneSlot>>{PlaneWorld::Slot(5)};
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 10;
    PlaneSystem::CreateSystem();
    // Declared after `w` and therefore destroyed before it, also when a failed ASSERT returns from
    // the test early.
    const SystemGuard guard;
    PlaneSystem::Instance()->Init();
    ASSERT_EQ(w.Sent<modules::Plane::Update>().size(), 1u) << "an update at every initialisation";
    w.AnswerNext();
    PlaneEntityBehaviour& plane = w.Plane();
    EXPECT_EQ(w.Overhead(plane), "exclamation") << "a slot the player can fill";
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{0, 1, 0, 0})) << "one minute to the end";

    w.Advance(60);
    w.Frames(2);
    ASSERT_EQ(w.Sent<modules::Plane::Update>().size(), 2u) << "the system asks the server at the order's end";
    // The server settles the order: the rewards wait to be collected.
    w.planeModule.unreceivedRewards = std::vector<configs::ItemStack>{configs::ItemStack::Money(3)};
    // The settled state is written before the answer is released, so whatever continues after the
    // answer already finds it. The notification afterwards makes the plane react to the rewards.
    w.planeModule.planeSended = true;
    w.AnswerNext();
    w.planeModule.NotifyChanges();
    w.Frames(1);
    EXPECT_FALSE(plane.isPlainActive()) << "it leaves first";
    EXPECT_EQ(w.Overhead(plane), "none") << "no gift while away";
    // These are the same digits as a minute before the end, but in the other format: 60 seconds
    // read 01:00 as minutes and seconds, 3600 seconds read 01:00 as hours and minutes.
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{0, 1, 0, 0})) << "an hour to the return";

    w.Advance(3600);
    w.Frames(2);
    EXPECT_TRUE(plane.isPlainActive());
    EXPECT_EQ(w.Overhead(plane), "gift");
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{0, 2, 0, 0})) << "a new order may start: its length";
    EXPECT_EQ(w.Sent<modules::Plane::Update>().size(), 2u) << "no update once the end has passed";
}

TEST(PlaneEntityBehaviour, BeforeTheFirstOrderThePlaneIsAwayAndThePlatesShowZero) {
    PlaneWorld w;
    PlaneEntityBehaviour& plane = w.Plane();
    // No end time was ever set, which differs from an end time long past: an order that ended more
    // than a flight ago has its plane back home.
    EXPECT_FALSE(plane.isPlainActive());
    EXPECT_FALSE(w.model->ActiveSelf());
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(plane.animatedTimer()->curTime(), korv::Timestamp::Null) << "nothing to count down";
}

TEST(PlaneEntityBehaviour, ThePlatesTickWhenTheShownTextChanges) {
    PlaneWorld w;
    w.planeModule.endTime = korv::Timestamp(w.clock.now + 3600);
    PlaneEntityBehaviour& plane = w.Plane();
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{0, 1, 0, 0}));
    w.Advance(1);
    w.Frames(2);
    // One second takes the time from 3600 to 3599, which crosses the format change and alters all
    // four digits. The next second alters only the last one.
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{5, 9, 5, 9}));
    w.Advance(1);
    w.Frames(2);
    EXPECT_EQ(PlaneWorld::Digits(plane), (std::array<std::int32_t, 4>{5, 9, 5, 8}));
}

TEST(PlaneEntityBehaviour, BelowItsRequirementThePlaneNeitherShowsIconsNorTakesTaps) {
    PlaneWorld w;
    w.profile.inventory.level = 3;
    // The order ended 4000 seconds ago, 400 more than the flight takes, so the plane is back with
    // rewards waiting. Only the level of 3 against the required 15 can hold back the gift and the
    // tap.
    w.planeModule.endTime = korv::Timestamp(w.clock.now - 4000);
    w.planeModule.unreceivedRewards = std::vector<configs::ItemStack>{configs::ItemStack::Money(3)};
    int screens = 0;
    WorldObjectServices::Current().showPlaneScreen = [&screens] { ++screens; };
    PlaneEntityBehaviour& plane = w.Plane();
    EXPECT_EQ(w.Overhead(plane), "none");
    plane.controller()->Tap(nullptr);
    w.Frames(1);
    EXPECT_TRUE(w.world.sender->sent.empty());
    EXPECT_EQ(screens, 0);

    // Exactly the required level is enough. `UpdateState` has the overhead content chosen again
    // without attaching the plane anew.
    w.profile.inventory.level = 15;
    plane.controller()->UpdateState();
    EXPECT_EQ(w.Overhead(plane), "gift");
}

TEST(PlaneEntityBehaviour, TheTapCollectsThenStartsThenOpensTheScreenAndAFailureEndsTheFlow) {
    // Each pass builds its own world, so the lock, the requests and the screen count of one cannot
    // leak into the other.
    for (const bool fail : {false, true}) {
        PlaneWorld w;
        w.planeModule.endTime = korv::Timestamp(w.clock.now - 4000);
        w.planeModule.unreceivedRewards = std::vector<configs::ItemStack>{configs::ItemStack::Money(3)};
        int screens = 0;
        WorldObjectServices::Current().showPlaneScreen = [&screens] { ++screens; };
        PlaneEntityBehaviour& plane = w.Plane();
        plane.controller()->Tap(nullptr);
        ASSERT_EQ(w.Sent<modules::Plane::CollectReward>().size(), 1u);
        EXPECT_TRUE(ScreenController::Instance()->locked());
        // On success the rewards are cleared before the answer, because the flow goes on from
        // there and must find nothing left to collect. On failure they stay, and the flow stops
        // without a start or a screen.
        if (!fail) w.planeModule.unreceivedRewards.reset();
        w.AnswerNext(fail);
        w.Frames(1);
        if (fail) {
            EXPECT_FALSE(ScreenController::Instance()->locked()) << "a failed collect releases the lock";
            EXPECT_TRUE(w.Sent<modules::Plane::Start>().empty());
            EXPECT_EQ(screens, 0);
            continue;
        }
        const auto starts = w.Sent<modules::Plane::Start>();
        ASSERT_EQ(starts.size(), 1u) << "a new order may start";
        EXPECT_EQ(starts[0]->cash, 0);
        EXPECT_EQ(screens, 0) << "the screen waits for the start";
        // The lock taken by the tap spans both requests. It is released only after this second
        // answer, once the screen has been asked for.
        w.AnswerNext();
        w.Frames(1);
        EXPECT_EQ(screens, 1);
        EXPECT_FALSE(ScreenController::Instance()->locked());
    }
}

}  // namespace
}  // namespace tamrows::client::testing
