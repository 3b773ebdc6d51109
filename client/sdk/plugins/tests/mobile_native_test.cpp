/*
 * Tests the native helper, its dialogs, the board information, the device identifiers and the
 * package lookup against a scripted bridge. The fixture scripts the pop-ups class so that dialog
 * calls are recorded; tests then send button reports back by object name and run frames before
 * they check the answer. The board cases swap in bridges of their own, and the package lookup
 * replaces the native calls with small hand-made objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/engine_seams.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_registration.h"
#include "client/sdk/plugins/tests/support/sdk_world.h"

namespace tamrows::client {
namespace {

using engine::platform::NativeValue;
using Code = MobileNative::ButtonCode;
constexpr const char* kPopUps = "com.quarnel.nativemessage.AndroidNativePopUpsManager";

class MobileNativeTest : public ::testing::Test {
protected:
    MobileNativeTest() {
        // The methods answer an empty value, since the tests read the recorded calls and not their
        // results.
        for (const char* method : {"showDialogNeutral", "showDialogConfirm", "showInfoPopup", "dismissCurrentAlert"}) {
            world.bridge->ScriptMethod(kPopUps, method, [](const std::vector<NativeValue>&) { return NativeValue(); });
        }
    }
    // The calls of the pop-ups class, without the class name.
    std::vector<std::string> PopUpCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : world.bridge->Calls()) {
            // The extra 1 skips the dot after the class name, so a recorded
            // "<class>.showInfoPopup(...)" is kept as "showInfoPopup(...)".
            if (call.starts_with(kPopUps)) calls.push_back(call.substr(std::string(kPopUps).size() + 1));
        }
        return calls;
    }
    void Press(const std::string& text) {
        // The report is addressed to the scene object's name, not to a C++ pointer; the frames let
        // its effect show before the caller checks anything.
        world.bridge->SendNamed("MobileNative", "OnButton", text);
        world.Frames(2);
    }
    testing::SdkWorld world;
};

// Counts instead of looking one up, so a second helper would show as 2. Only roots of the kept
// scene are seen; a child object of that name would not count.
std::size_t KeptObjectsNamed(engine::host::Host& host, const std::string& name) {
    std::size_t count = 0;
    for (const engine::core::SceneObject* root : host.Table().Roots(engine::core::ObjectTable::KeptScene())) {
        if (root->name == name) ++count;
    }
    return count;
}

TEST(MobileNativeInit, MakesOneHelperOfTheBridgesPlatform) {
    struct Case {
        engine::platform::DeviceInfo::PlatformKind platform;
        const char* helper;
    };
    for (const Case& c : {Case{engine::platform::DeviceInfo::PlatformKind::Android, "MobileNativeAndroid"},
                          Case{engine::platform::DeviceInfo::PlatformKind::LinuxDesktop, "MobileNative"}}) {
        // A world for each case, so the second platform starts without the first one's helper.
        testing::SdkWorld world;
        world.bridge->platform = c.platform;
        // Set before Init so that the helper finds it when it asks. The expected log line prints
        // the three fields in this order: the id, "te:True" and an empty error.
        world.bridge->advertisingId = {"ad-7", true, ""};
        MobileNative::Init();
        MobileNative* first = MobileNative::instance();
        // The second Init must neither replace the helper nor log again, which the pointer
        // comparison and the count of 1 check.
        MobileNative::Init();
        world.Frames(2);
        EXPECT_EQ(MobileNative::instance(), first);
        EXPECT_EQ(MobileNative::instance()->ClassName(), c.helper);
        EXPECT_EQ(world.LoggedCount("Using MobileNative "), 1u);
        EXPECT_TRUE(world.Logged(std::string("Using MobileNative ") + c.helper));
        // The scene object has the same name on both platforms although ClassName differs; reports
        // from the native side rely on that name.
        EXPECT_EQ(KeptObjectsNamed(world.host(), "MobileNative"), 1u) << c.helper;
        EXPECT_TRUE(world.Logged("Advertising ID received: ad-7 te:True error:"));
        EXPECT_EQ(first->GetIdentifierForAdvertising(), "ad-7") << c.helper;
    }
}

TEST_F(MobileNativeTest, TheDeviceRecordTakesTheIdentifiersOfTheHelperAndTheAnalyticsPlugin) {
    // Without an inner platform the facts start from their defaults, so an identifier found here
    // can only come from the helper or a plug-in.
    const MobileDevicePlatform platform(nullptr);
    EXPECT_EQ(platform.Refresh().advertisingId, std::nullopt);  // no helper yet
    // The second field is false here and the id is still expected in the record: that flag does
    // not hold it back.
    world.bridge->advertisingId = {"ad-9", false, ""};
    MobileNative::Init();
    world.Frames(2);
    const ChangingDeviceFacts facts = platform.Refresh();
    EXPECT_EQ(facts.advertisingId, "ad-9");
    EXPECT_EQ(facts.vendorId, std::nullopt);  // the bridge carries no activity: logged, none
    EXPECT_EQ(facts.firebaseId, std::nullopt);
}

TEST_F(MobileNativeTest, AForcedPopupIsShownAgainAndNeverCompletes) {
    MobileNative::Init();
    // With no button text at all the dialog becomes an info pop-up with an empty button label, the
    // form that cannot be answered.
    korv::Task<Code> answer = MobileNative::instance()->Dialog("Update", "Please update", std::nullopt, std::nullopt, std::nullopt);
    // Two different codes both bring the pop-up back: one call from Dialog and one for each press
    // make the three expected below.
    Press("0");
    Press("1");
    EXPECT_EQ(PopUpCalls(), (std::vector<std::string>{R"(showInfoPopup("Update", "Please update", ""))",
                                                      R"(showInfoPopup("Update", "Please update", ""))",
                                                      R"(showInfoPopup("Update", "Please update", ""))"}));
    EXPECT_FALSE(answer.IsCompleted());
}

TEST_F(MobileNativeTest, OnlyTheLastDialogCompletesAndOnlyWithAButtonCode) {
    MobileNative::Init();
    MobileNative& helper = *MobileNative::instance();
    // The texts choose the native method: without a neutral text it is showDialogConfirm, with one
    // showDialogNeutral, whose arguments go accept, neutral, decline.
    korv::Task<Code> first = helper.Dialog("A", "a", "Yes", "No", std::nullopt);
    // A missing decline text is still passed, as none in the last place, so the other arguments
    // keep their positions.
    korv::Task<Code> missingDecline = helper.Dialog("C", "c", "Yes", std::nullopt, "Later");
    korv::Task<Code> second = helper.Dialog("B", "b", "Yes", "No", "Later");
    EXPECT_EQ(PopUpCalls(), (std::vector<std::string>{R"(showDialogConfirm("A", "a", "Yes", "No"))",
                                                      R"(showDialogNeutral("C", "c", "Yes", "Later", none))",
                                                      R"(showDialogNeutral("B", "b", "Yes", "Later", "No"))"}));
    // Texts that must not count as a button: empty, signed, above the highest code 2, a word, a
    // trailing blank, and a number too large for 32 bits. The dialog stays open after each, and
    // the seven texts give the seven log lines checked below.
    for (const char* text : {"", "-1", "3", "one", "1 ", "+1", "99999999999"}) {
        Press(text);
        EXPECT_FALSE(second.IsCompleted()) << '"' << text << '"';
    }
    EXPECT_EQ(world.LoggedCount("[MobileNative] A button report that is no button code"), 7u);
    Press("02");  // decimal digits, worth 2
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.GetResult(), Code::Neutral);
    // Opening a dialog takes the pending answer away from the one before it, so the earlier tasks
    // stay incomplete even after the last dialog is answered.
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(missingDecline.IsCompleted());
    Press("0");  // nothing pending any more
    EXPECT_FALSE(first.IsCompleted());
}

// Levels 31 and 33 take the pair from the Build chip fields, level 30 from two system properties.
// A throw anywhere turns both values into "Exception", even when one had been read: the last case
// has a manufacturer but no model and still loses both.
TEST_F(MobileNativeTest, BoardInformationByApiLevel) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        int apiLevel;  // -1: SDK_INT throws
        Fields build;  // android.os.Build fields
        Fields properties;  // system properties (none: the call throws)
        std::pair<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {"chip fields", 31, {{"SOC_MANUFACTURER", "Chipmaker"}, {"SOC_MODEL", "X1"}}, {}, {"Chipmaker", "X1"}},
        {"properties", 30, {}, {{"ro.hardware", "qcom"}, {"ro.board.platform", "taro"}}, {"qcom", "taro"}},
        {"device lacking them", 30, {}, {{"ro.hardware", "unknown"}, {"ro.board.platform", "unknown"}}, {"unknown", "unknown"}},
        {"throwing level", -1, {}, {}, {"Exception", "Exception"}},
        {"throwing properties", 30, {}, {}, {"Exception", "Exception"}},
        {"chip field missing", 33, {{"SOC_MANUFACTURER", "Chipmaker"}}, {}, {"Exception", "Exception"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh bridge, so nothing scripted for an earlier device answers for a
        // later one.
        auto bridge = std::make_unique<engine::platform::ScriptedDeviceBridge>(world.host().Loop().queue, world.host().Table());
        // Static fields are scripted like methods. A negative level stands for a device on which
        // even this read fails.
        bridge->ScriptMethod("android.os.Build$VERSION", "SDK_INT", [level = c.apiLevel](const std::vector<NativeValue>&) {
            if (level < 0) throw std::runtime_error("no level");
            return NativeValue(level);
        });
        // Only the listed fields are scripted, so reading another one fails; "chip field missing"
        // depends on that.
        for (const auto& [field, value] : c.build) {
            bridge->ScriptMethod("android.os.Build", field, [value](const std::vector<NativeValue>&) { return NativeValue(value); });
        }
        Fields properties = c.properties;
        bridge->ScriptMethod("android.os.SystemProperties", "get", [properties](const std::vector<NativeValue>& args) {
            for (const auto& [key, value] : properties) {
                // Answers only a call with two text arguments whose second is the fallback
                // "unknown". A helper that left the fallback out would get the throw below, and
                // the "properties" case would fail with "Exception".
                if (args.size() == 2 && args[0].Text() && *args[0].Text() == key && args[1].Text() && *args[1].Text() == "unknown")
                    return NativeValue(value);
            }
            throw std::runtime_error("no property");
        });
        // Ownership moves to the host here, so all scripting has to be done before this line and
        // the helper is made after it.
        world.host().SetBridge(std::move(bridge));
        MobileNativeAndroid helper;
        const auto [manufacturer, model] = helper.GetBoardInfo();
        EXPECT_EQ(manufacturer, c.expected.first) << c.name;
        EXPECT_EQ(model, c.expected.second) << c.name;
    }
}

// A native object whose instance methods answer from one function.
class AnsweringObject final : public INativeObject {
public:
    explicit AnsweringObject(std::function<client::NativeValue(std::string_view, const NativeArguments&)> answer)
        : answer_(std::move(answer)) {}
    client::NativeValue Call(std::string_view method, const NativeArguments& arguments) override { return answer_(method, arguments); }

private:
    std::function<client::NativeValue(std::string_view, const NativeArguments&)> answer_;
};

// Native calls with only the player class, whose current activity has a package manager that
// knows one package.
class OnePackageCalls final : public INativeCalls, public INativeClass {
public:
    std::shared_ptr<INativeClass> FindClass(std::string_view name) override {
        // Null stands for a class the device does not have.
        if (name != NativeClassNames::Player) return nullptr;
        // An alias of an empty shared_ptr: it points at this object but owns nothing, so releasing
        // it never deletes the object. The owner, `calls` in the test below, must outlive whatever
        // keeps this pointer.
        return std::shared_ptr<INativeClass>(std::shared_ptr<INativeClass>{}, this);
    }
    client::NativeValue CallStatic(std::string_view, const NativeArguments&) override { return {}; }
    // Start of the chain the lookup follows: the current activity answers getPackageManager, and
    // that object answers getPackageInfo. Other fields and other activity methods give an empty
    // value.
    client::NativeValue GetStatic(std::string_view field) override {
        if (field != "currentActivity") return {};
        auto packages = std::make_shared<AnsweringObject>([](std::string_view method, const NativeArguments& args) -> client::NativeValue {
            // A missing or non-text first argument leaves `name` null and is treated like an
            // unknown package.
            const auto* name = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
            // An unknown package is reported by a throw, not by an empty value, so the lookup has
            // to turn an exception into false.
            if (method != "getPackageInfo" || name == nullptr || *name != "com.partner.game")
                throw std::runtime_error("NameNotFoundException");
            // The package object answers its calls with nothing; for the lookup it is enough that
            // it exists.
            return std::shared_ptr<INativeObject>(std::make_shared<AnsweringObject>(
                [](std::string_view, const NativeArguments&) { return client::NativeValue(); }));
        });
        return std::shared_ptr<INativeObject>(std::make_shared<AnsweringObject>(
            [packages](std::string_view method, const NativeArguments&) -> client::NativeValue {
                if (method == "getPackageManager") return std::shared_ptr<INativeObject>(packages);
                return {};
            }));
    }
};

TEST_F(MobileNativeTest, AppCheckerAsksThePackageManager) {
    EXPECT_FALSE(AppChecker::IsAppInstalled("com.partner.game"));  // the bridge carries no activity
    auto calls = std::make_shared<OnePackageCalls>();
    // Takes the place of the bridge's native calls, so the same package name that was not found
    // above is found now.
    Engine::SetNativeCalls(calls);
    EXPECT_TRUE(AppChecker::IsAppInstalled("com.partner.game"));
    EXPECT_FALSE(AppChecker::IsAppInstalled("com.missing.game"));
    // Taken out again so that later code does not reach this test's object.
    Engine::SetNativeCalls(nullptr);
}

}  // namespace
}  // namespace tamrows::client
