/*
 * Tests modules against a minimal client profile: registration by name, access through the current
 * profile, change notification and the version upgrade hook. Typed access asks the current profile
 * for the module, and write access marks it dirty. Listeners belong to a module class and not to
 * one object, which is why they must be cleared between tests. The remaining tests cover game time
 * with and without a profile and the reuse of scratch objects.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/profile_data.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/temp.h"
#include "shared/runtime/typed_module.h"

namespace korv::testing {
// Local to this file: the other tests of this folder share its program and define their own
// Journal, Garden and shared-logic stand-ins (support/profile_test_world.h).
namespace {

class Garden : public Module<Garden> {
public:
    int flowers = 0;
};

// A module of the bare base: no listener list of its own.
class Plain final : public ModuleBase {
public:
    std::string_view name() const override { return "Plain"; }
};

// A module that upgrades older stored data through the hook.
class Orchard : public Module<Orchard> {
public:
    std::int32_t trees = 0;
    void VersionUpdate(std::int32_t from, BsonDocument data) override {
        // Upgrades data stored at version 0 alone; a missing treeCount falls back to an empty
        // value.
        if (from == 0) trees = data.Get("treeCount").value_or(BsonValue()).Value().value.v_int32;
    }
};

class FakeClientProfile final : public ClientProfile {
public:
    // Becomes the current profile on construction, so Garden::Instance and GameTime reach this
    // object without further setup.
    FakeClientProfile() { Profile::SetCurrent(this); }
    using Profile::GetModule;
    std::string id() const override { return "client"; }
    // Answers the same garden whatever type is asked for, which suffices because Garden is the one
    // registered module.
    ModuleBase& GetModule(std::type_index, bool readOnly) override {
        if (!readOnly) MarkAsDirty(garden);
        return garden;
    }
    Timestamp time() const override { return Timestamp(777); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const ProfileData&) override {}
    Garden garden;
};

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole program. Emptying it first leaves Garden alone in
        // it, so Orchard is reliably unknown.
        ModuleBase::ResetRegistry();
        ModuleBase::Register<Garden>();
        Logger::SetCurrent(logger);
    }
    void TearDown() override {
        ModuleBase::ClearAllEventListeners();
        Logger::SetCurrent(nullptr);
        GameClock::SetDeviceClock(nullptr);
    }
    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
};

TEST_F(ModuleTest, RegistryAndTypedAccess) {
    EXPECT_EQ(ModuleBase::GetModuleType("Garden")->type, std::type_index(typeid(Garden)));
    EXPECT_FALSE(ModuleBase::ModuleExists("Orchard"));
    FakeClientProfile profile;
    Garden::InstanceReadonly();
    EXPECT_FALSE(profile.garden.markedAsDirty);
    Garden::Instance().flowers = 2;
    EXPECT_TRUE(profile.garden.markedAsDirty);
    EXPECT_EQ(profile.garden.name(), "Garden");
    EXPECT_THROW(profile.GetModule("Orchard", true), KeyNotFoundException);
    // The current profile is a client's, so the server assertion must throw.
    EXPECT_THROW(Profile::AssertServer(), InvalidOperationException);
    EXPECT_EQ(GameTime::time().value, 777);
}

TEST_F(ModuleTest, LateSubscriberIsCalledAtOnceOnlyWhenLoaded) {
    FakeClientProfile profile;
    int calls = 0;
    auto early = Garden::Changed([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    profile.initialized = true;
    auto late = Garden::Changed([&] { ++calls; });
    // Only the new listener is called on subscribing. The notification then runs both, 1 + 2 = 3,
    // and after the reset just the early one, giving 4.
    EXPECT_EQ(calls, 1);
    profile.garden.NotifyChanges();
    EXPECT_EQ(calls, 3);
    late.Reset();
    profile.garden.NotifyChanges();
    EXPECT_EQ(calls, 4);
    // A null listener is logged and yields an empty subscription instead of throwing.
    EXPECT_FALSE(Garden::Changed(nullptr));
    EXPECT_TRUE(logger->Contains("Adding 'null' module change listener"));
}

TEST_F(ModuleTest, FailingListenerIsLoggedAndOthersRun) {
    FakeClientProfile profile;
    int calls = 0;
    Subscription self;
    auto failing = Garden::Changed([] { throw std::runtime_error("view broke"); }, "FlowerView");
    self = Garden::Changed([&] {
        ++calls;
        // Unsubscribes while the notification is still running; the listener after it must not be
        // skipped.
        self.Reset();
    });
    auto other = Garden::Changed([&] { ++calls; });
    profile.garden.NotifyChanges();
    // The throwing listener does not count, so the first round gives 2. In the second round just
    // the last listener adds one, giving 3.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(logger->Contains("Exception in NotifyChanges for module Garden in handler FlowerView"));
    EXPECT_TRUE(logger->Contains("view broke"));
    profile.garden.NotifyChanges();
    EXPECT_EQ(calls, 3);
}

TEST_F(ModuleTest, InstanceChangeHooks) {
    FakeClientProfile profile;
    Plain plain;
    // The three numbers are running totals of calls, so an unchanged last number means that
    // removal worked.
    struct Case {
        const char* name;
        ModuleBase* module;
        bool loaded;
        int afterAdd, afterNotify, afterRemoveAndNotify;
    };
    // The bare base calls once at once and keeps nothing; a typed module joins its class's list and
    // calls at once only when the client profile is loaded.
    const Case cases[] = {
        {"base", &plain, false, 1, 1, 1},
        {"typed, not loaded", &profile.garden, false, 0, 1, 1},
        {"typed, loaded", &profile.garden, true, 1, 2, 2},
    };
    for (const Case& c : cases) {
        profile.initialized = c.loaded;
        int calls = 0;
        Subscription token = c.module->OnChange([&] { ++calls; });
        EXPECT_EQ(calls, c.afterAdd) << c.name;
        c.module->NotifyChanges();
        EXPECT_EQ(calls, c.afterNotify) << c.name;
        c.module->RemoveOnChange(token);
        c.module->NotifyChanges();
        EXPECT_EQ(calls, c.afterRemoveAndNotify) << c.name;
    }

    // The upgrade hook is reached through the base; the base's own does nothing.
    Orchard orchard;
    ModuleBase& asBase = orchard;
    EXPECT_EQ(asBase._v(), 0);
    // Called through the base reference to show that the hook is virtual: Orchard takes 4 from the
    // old field name, while the same call on Plain has no effect.
    asBase.VersionUpdate(0, BsonDocument::Of({{"treeCount", BsonValue::Int32(4)}}));
    EXPECT_EQ(orchard.trees, 4);
    plain.VersionUpdate(0, BsonDocument::Of({{"treeCount", BsonValue::Int32(4)}}));
}

TEST_F(ModuleTest, GameTimeWithoutProfileAndMonths) {
    // With no profile current, game time comes from the device clock.
    GameClock::SetDeviceClock([] { return 40 * 86400; });
    EXPECT_EQ(GameTime::time().value, 40 * 86400);
    EXPECT_EQ(GameTime::CurrentMonth(Duration(0)), 1);
    GameClock::SetDeviceClock([] { return 10 * 86400; });
    EXPECT_EQ(GameTime::CurrentMonth(Duration(0)), 0);
    GameClock::SetDeviceClock([] { return 400 * 86400; });
    // Months count from zero and do not wrap after twelve: day 10 gives 0, day 40 gives 1 and day
    // 400 gives 13.
    EXPECT_EQ(GameTime::CurrentMonth(Duration(0)), 13);
    // The clock stands exactly at the start of day 400, so subtracting the hour would give 399.
    EXPECT_EQ(GameTime::CurrentDay(Duration(3600)), 400);
}

TEST_F(ModuleTest, TempHandsOutDistinctObjects) {
    auto first = Temp::Get<std::string>();
    // The first object has not been returned, so the slot is empty and a new one is made.
    auto second = Temp::Get<std::string>();
    EXPECT_NE(first.get(), second.get());
    std::string* kept = first.get();
    Temp::Return(std::move(first));
    // Just the address is compared: the object returned last is the one handed out next.
    EXPECT_EQ(Temp::Get<std::string>().get(), kept);
}

}  // namespace
}  // namespace korv::testing
