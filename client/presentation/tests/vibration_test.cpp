/*
 * Checks which calls Vibration sends to the device, with recording doubles in place of the
 * platform's native classes and objects. The recorders write into one shared list, and the fixture
 * links them into the chain that Vibration::Init walks: player class, activity, vibrator service,
 * effect class. A test starts the platform at a chosen API level, triggers vibrations and then
 * searches the list by target name. Vibration keeps its state in a static object, so Reset must
 * come before a second Start, or Init returns without looking anything up again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/kernel/native_calls.h"
#include "client/presentation/vibration.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/profile/profile_extra.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client {
namespace {

struct NativeCall {
    std::string target;
    std::string method;
    NativeArguments arguments;
};

// A native object or class that records every call and answers what it was told.
class Recorder final : public INativeObject, public INativeClass {
public:
    // Keeps a reference to the list, not a copy, so the list must outlive any recorder that can
    // still be called.
    Recorder(std::string name, std::vector<NativeCall>& calls) : name_(std::move(name)), calls_(calls) {}
    NativeValue Call(std::string_view method, const NativeArguments& arguments) override { return Record(method, arguments); }
    NativeValue CallStatic(std::string_view method, const NativeArguments& arguments) override { return Record(method, arguments); }
    // Reading a static field is recorded like a call without arguments and answered from the same
    // map.
    NativeValue GetStatic(std::string_view field) override { return Record(field, {}); }
    std::map<std::string, NativeValue, std::less<>> answers;

private:
    NativeValue Record(std::string_view method, const NativeArguments& arguments) {
        calls_.push_back({name_, std::string(method), arguments});
        // A name without an answer yields an empty NativeValue. The map is read at call time, so a
        // test may add answers after handing the recorder out.
        const auto found = answers.find(method);
        return found == answers.end() ? NativeValue{} : found->second;
    }
    std::string name_;
    std::vector<NativeCall>& calls_;
};

class Calls final : public INativeCalls {
public:
    std::shared_ptr<INativeClass> FindClass(std::string_view name) override {
        const auto found = classes.find(std::string(name));
        return found == classes.end() ? nullptr : found->second;
    }
    std::shared_ptr<Recorder> Add(const std::string& name) { return classes[name] = std::make_shared<Recorder>(name, calls); }
    // Not entered in classes, so FindClass cannot find it; the code under test reaches it only as
    // another recorder's answer.
    std::shared_ptr<Recorder> Object(const std::string& name) { return std::make_shared<Recorder>(name, calls); }
    std::map<std::string, std::shared_ptr<Recorder>> classes;
    std::vector<NativeCall> calls;
};

class ExtraProfile final : public korv::ClientProfile {
public:
    std::string id() const override { return "player"; }
    // Returns the same module whatever type is asked for, so this profile suits only code that
    // wants ProfileExtra.
    korv::ModuleBase& GetModule(std::type_index, bool) override { return extra; }
    ProfileExtra extra;
};

class VibrationTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // Init does its lookups once per Reset; without this, state left from earlier would keep
        // this fixture's recorders from being found.
        Vibration::Reset();
        Engine::SetNativeCalls(native);
        vibrator = native->Object("vibrator");
        auto activity = native->Object("activity");
        // Answers go by method name alone, so any service name passed to the activity yields the
        // vibrator.
        activity->answers["getSystemService"] = std::shared_ptr<INativeObject>(vibrator);
        activity->answers["getApplicationContext"] = std::shared_ptr<INativeObject>(native->Object("context"));
        native->Add(std::string(NativeClassNames::Player))->answers["currentActivity"] = std::shared_ptr<INativeObject>(activity);
        auto effect = native->Add("android.os.VibrationEffect");
        effect->answers["createWaveform"] = std::shared_ptr<INativeObject>(native->Object("waveform"));
        effect->answers["createOneShot"] = std::shared_ptr<INativeObject>(native->Object("oneShot"));
    }
    void TearDown() override {
        // The static state would otherwise hold on to this test's recorders after the fixture and
        // its call list are gone.
        Vibration::Reset();
        KernelTest::TearDown();
    }
    void Start(bool mobile, int apiLevel) {
        // One argument drives both the mobile and the Android flag. With apiLevel 26 the text
        // holds "API-26", from which AndroidVersion reads 26; the 9 before it plays no part.
        Vibration::platform() = {mobile, mobile, "Android OS 9 / API-" + std::to_string(apiLevel) + " (PPR1)"};
        Vibration::Init();
        // Init itself makes recorded calls, such as getSystemService; they are dropped so that a
        // test counts only what it triggers.
        native->calls.clear();
    }
    std::vector<NativeCall> CallsTo(const std::string& target) const {
        std::vector<NativeCall> found;
        for (const auto& call : native->calls) {
            if (call.target == target) found.push_back(call);
        }
        return found;
    }

    std::shared_ptr<Calls> native = std::make_shared<Calls>();
    std::shared_ptr<Recorder> vibrator;
};

TEST_F(VibrationTest, FromApiTwentySixNopeSendsAWaveformAndBelowItThePlainPattern) {
    const std::vector<std::int64_t> nope{0, 50, 50, 50};
    Start(true, 26);
    EXPECT_EQ(Vibration::AndroidVersion(), 26);
    Vibration::VibrateNope();
    const auto effects = CallsTo("android.os.VibrationEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].method, "createWaveform");
    // The repeat value is expected as a 64-bit integer because Vibrate widens its 32-bit argument
    // before passing it on.
    EXPECT_EQ(effects[0].arguments, (NativeArguments{nope, std::int64_t{-1}}));
    const auto vibrations = CallsTo("vibrator");
    ASSERT_EQ(vibrations.size(), 1u);
    EXPECT_EQ(vibrations[0].method, "vibrate");
    ASSERT_EQ(vibrations[0].arguments.size(), 1u);
    EXPECT_NE(NativeObjectOf(vibrations[0].arguments[0]), nullptr) << "the effect object";

    // Without the reset the second Init would do nothing and the effect class found at level 26
    // would stay in place.
    Vibration::Reset();
    Start(true, 25);
    Vibration::VibrateNope();
    EXPECT_TRUE(CallsTo("android.os.VibrationEffect").empty());
    const auto plain = CallsTo("vibrator");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].method, "vibrate");
    EXPECT_EQ(plain[0].arguments, (NativeArguments{nope, std::int64_t{-1}}));
}

TEST_F(VibrationTest, DisabledInTheProfileOrOffMobileNoCallReachesTheDevice) {
    const auto everything = [] {
        Vibration::Vibrate(std::int64_t{30});
        Vibration::Vibrate(std::vector<std::int64_t>{0, 10}, 0);
        Vibration::VibrateNope();
        Vibration::VibratePop();
        Vibration::VibratePeek();
        Vibration::Vibrate();
        Vibration::Cancel();
    };
    Start(false, 26);
    EXPECT_FALSE(Vibration::Enabled());
    EXPECT_FALSE(Vibration::HasVibrator());
    everything();
    EXPECT_TRUE(native->calls.empty()) << "off mobile";

    Vibration::Reset();
    Start(true, 26);
    // Installed after Start, which works because Enabled reads the flag on each call and Init does
    // not look at it.
    ExtraProfile player;
    player.SetAsGlobal();
    player.extra.SetFlag(ProfileFlag::VibrationDisabled, true);
    EXPECT_FALSE(Vibration::Enabled());
    everything();
    EXPECT_TRUE(native->calls.empty()) << "disabled in the profile";

    player.extra.SetFlag(ProfileFlag::VibrationDisabled, false);
    // The flag is cleared by now, so the silence of these three comes from their empty bodies and
    // not from the profile.
    Vibration::VibratePop();
    Vibration::VibratePeek();
    Vibration::Vibrate();
    EXPECT_TRUE(native->calls.empty()) << "pop, peek and the plain call make no call on Android";
    // Proves that vibration is really on again, so the empty list above was no leftover of the
    // disabled state.
    Vibration::Vibrate(std::int64_t{30});
    ASSERT_EQ(CallsTo("android.os.VibrationEffect").size(), 1u);
    EXPECT_EQ(CallsTo("android.os.VibrationEffect")[0].method, "createOneShot");
    // The profile is a local of this test, so the global pointer must let go of it before it is
    // destroyed.
    korv::Profile::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tamrows::client
