/*
 * Opens the screens that end a purchase, through the service slots or their own Show, and checks
 * what they display and when their tasks complete. The fixture builds each screen from bare scene
 * objects and fills the fields a real scene would hold. Opening and closing take effect over
 * frames, so a test runs some after each step before it looks. The edition flag, the plugin
 * registry and the world camera are shared by the whole program, so the fixture resets them around
 * each test.
 */
#include "client/features/commerce/payments/payment_result_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/tests/support/installed_commerce.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// Records the support chat's openings.
class ResultSupportChat final : public Helpshift {
public:
    static std::string ClassName() { return "ResultSupportChat"; }
    void Show(const std::optional<std::string>&, const std::optional<std::string>&) override { ++shown; }
    int shown = 0;
};

// The result screens as their scenes hold them, opened through the slots commerce fills.
class PaymentResultTest : public PopupTest {
protected:
    PaymentResultTest() {
        // An earlier world of this program may have left its camera behind; the reward icons of a
        // closing screen would look at it.
        SceneUtils::SetWorldCamera(nullptr);
        // Cleared before registering, so that an implementation left by an earlier test cannot be
        // the one the support button finds.
        OptionalPluginBase::ResetRegistry();
        chat = &OptionalPlugin<Helpshift>::RegisterImplementation<ResultSupportChat>();
        complete = &Screen<PaymentComplete>("PaymentComplete", [this](PaymentComplete& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& main = world.gui.Object("Default", &o);
            s.defaultParent = &main;
            s.onlyTextParent = &world.gui.Object("OnlyText", &o);
            engine::core::SceneObject& group = world.gui.Object("IconGroup", &main);
            s.iconGroup = &group;
            s.icon = &world.gui.Object("Icon", &group).Add<engine::ui::SpriteImage>();
            s.iconText = &world.gui.Object("IconText", &group).Add<LText>();
            engine::core::SceneObject& rewards = world.gui.Object("Rewards", &main);
            s.rewardsGroup = &rewards;
            s.resources.view = ListTemplate(rewards, "List");
            s.rewardText = &world.gui.Object("RewardText", &main);
        });
        reject = &Screen<PaymentRejectScreen>("PaymentRejectScreen", [this](PaymentRejectScreen& s, engine::core::SceneObject& o) {
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.message = &world.gui.Object("Message", &o).Add<LText>();
            // Walks over the addresses of both fields, so one body builds both objects and stores
            // them in the screen. The Button component is needed because a test presses support
            // through its onClick.
            for (auto* field : {&s.support, &s.ok}) {
                engine::core::SceneObject& button = world.gui.Object(field == &s.ok ? "Ok" : "Support", &o);
                button.Add<engine::ui::UiRect>();
                button.Add<engine::ui::Button>();
                *field = &button;
            }
        });
        power = &Screen<PowerBoughtMessageBox>("PowerBoughtMessageBox", [this](PowerBoughtMessageBox& s, engine::core::SceneObject& o) {
            s.message = &world.gui.Object("Message", &o).Add<LText>();
        });
    }
    // Puts back the edition a test may have changed, and drops the chat from the registry so later
    // tests do not reach it.
    ~PaymentResultTest() override {
        korv::BuildVersion::Chinese = chinese_;
        OptionalPluginBase::ResetRegistry();
    }
    // Compares the key, not the translated text, so the result does not depend on a language. A
    // label without text gives a null pointer, which dynamic_cast passes on, so it reads as not
    // showing the key.
    static bool Shows(const engine::core::ObjectRef<LText>& label, const korv::localization::Lkey<>& key) {
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(label->text().get());
        return shown != nullptr && shown->SameKey(key);
    }

    PaymentComplete* complete = nullptr;
    PaymentRejectScreen* reject = nullptr;
    PowerBoughtMessageBox* power = nullptr;
    ResultSupportChat* chat = nullptr;
    InstalledCommerce installed;
    // Has to stay above configs, whose initialiser reads it: members are initialised in the order
    // they are declared.
    std::shared_ptr<configs::PlayerDecorData> bench = configs::testing::MakeItem<configs::PlayerDecorData>(0x7701, "bench");
    configs::testing::LoadedConfigs configs{{bench}};

private:
    // Read while the fixture is being constructed, before a test body can change the flag.
    bool chinese_ = korv::BuildVersion::Chinese;
};

// A placeable object among the rewards becomes the picture, with its text, and leaves the list:
// {cash, object} lists only {cash}. With points alone, or nothing, the picture has no text. Cash
// without an object gets no picture, and the rewards then stand at full size, not 0.8.
TEST_F(PaymentResultTest, ThePictureIsThePurchasesForPointsOnlyAndThePlaceableObjectOtherwise) {
    const auto points = configs::ItemStack::TamrowerPoints(30);
    const auto cash = configs::ItemStack::Cash(50);
    const auto object = configs::ItemStack::Special(bench.get(), 1);
    const struct {
        const char* name;
        std::vector<configs::ItemStack> rewards;
        bool iconShown;
        bool iconTextEmpty;
        std::vector<configs::ItemStack> listed;
        float scale;
    } cases[] = {
        {"points only", {points}, true, true, {points}, 0.8f},
        {"nothing", {}, true, true, {}, 0.8f},
        {"an object and cash", {cash, object}, true, false, {cash}, 0.8f},
        {"cash only", {cash, points}, false, true, {cash, points}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)PaymentComplete::Show({}, c.rewards, false);
        world.Frames(3);
        EXPECT_EQ(complete->iconGroup->ActiveSelf(), c.iconShown);
        // The text matters only while its group is visible. In the cash-only row the group is
        // hidden, so that row's iconTextEmpty is not checked.
        if (c.iconShown) {
            EXPECT_EQ(complete->iconText->text() == nullptr, c.iconTextEmpty);
        }
        EXPECT_EQ(Shown(complete->resources), c.listed);
        EXPECT_EQ(complete->rewardText->ActiveSelf(), !c.listed.empty());
        EXPECT_FLOAT_EQ(complete->rewardsGroup->localScale.x, c.scale);
        EXPECT_TRUE(complete->defaultParent->ActiveSelf());
        EXPECT_FALSE(complete->onlyTextParent->ActiveSelf());
        // All rows share one screen object, so it must be closed, with frames for the closing to
        // finish, before the next row opens it again.
        complete->Close();
        world.Frames(3);
    }
}

// The last argument selects the text-only layout. The cash is passed in to show that this mode
// leaves it out of the list, and there is no purchase behind the call.
TEST_F(PaymentResultTest, TextOnlyModeClosesByItselfAndListsNothing) {
    korv::Task<void> shown = CommerceServices::Current().showPaymentComplete(nullptr, {configs::ItemStack::Cash(50)}, true);
    world.Frames(5);
    EXPECT_TRUE(complete->onlyTextParent->ActiveSelf());
    EXPECT_FALSE(complete->defaultParent->ActiveSelf());
    EXPECT_TRUE(Shown(complete->resources).empty());
    EXPECT_TRUE(shown.IsCompleted()) << "without an animation the message ends at once";
}

// One of the two buttons is shown in each row. Support appears only for a real failure outside the
// partner edition; the header and message depend on the cancel alone.
TEST_F(PaymentResultTest, AFailureOffersSupportOutsideThePartnerEditionAndACancelOnlyOk) {
    const struct {
        bool canceled;
        bool partner;
        bool support;
        bool ok;
    } cases[] = {
        {false, false, true, false},
        {true, false, false, true},
        {false, true, false, true},
        {true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.canceled ? "cancel" : "failure") + (c.partner ? " partner" : ""));
        // Set before the screen opens, as the choice of button is made from it.
        korv::BuildVersion::Chinese = c.partner;
        korv::Task<void> closed = CommerceServices::Current().showPaymentReject(c.canceled);
        world.Frames(3);
        EXPECT_EQ(reject->support->ActiveSelf(), c.support);
        EXPECT_EQ(reject->ok->ActiveSelf(), c.ok);
        EXPECT_TRUE(Shows(reject->header, c.canceled ? PaymentRejectScreen::HeaderCanceled : PaymentRejectScreen::HeaderError));
        EXPECT_TRUE(Shows(reject->message, c.canceled ? PaymentRejectScreen::MessageCanceled : PaymentRejectScreen::MessageError));
        reject->Close();
        world.Frames(3);
        EXPECT_TRUE(closed.IsCompleted());
    }
    // The last row left the partner edition on, which would hide the support button pressed below.
    korv::BuildVersion::Chinese = false;
    (void)PaymentRejectScreen::Show(false);
    world.Frames(3);
    reject->support->Get<engine::ui::Button>()->onClick.Invoke();
    EXPECT_EQ(chat->shown, 1);
}

TEST_F(PaymentResultTest, PowerBoughtShowsPlusTheAmount) {
    korv::Task<void> closed = HomeServices::Current().showPowerBought(25);
    world.Frames(3);
    using Bound = korv::localization::LParamString<float>;
    // The label holds a key with its value bound to it, so both halves are checked apart instead
    // of a formatted string. The cast gives null for another kind of text, hence the ASSERT before
    // the pointer is used.
    const auto* shown = dynamic_cast<const Bound*>(power->message->text().get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->source().SameKey(GlobalKeys::PlusValue));
    EXPECT_FLOAT_EQ(shown->data(), 25.0f);
    power->Close();
    world.Frames(3);
    EXPECT_TRUE(closed.IsCompleted());
}

// The task's result tells the caller whether something was bought: false when the box is merely
// closed, true when its button pair reports a purchase.
TEST_F(PaymentResultTest, APurchaseMessageBoxClosesWithTrueOnItsPairsPurchase) {
    PurchaseMessageBox& box = Screen<PurchaseMessageBox>("PurchaseMessageBox", [this](PurchaseMessageBox& s, engine::core::SceneObject& o) {
        s.title = &world.gui.Object("Title", &o).Add<LText>();
        s.message = &world.gui.Object("Message", &o).Add<LText>();
        s.button = &world.gui.Object("Pair", &o).Add<PurchaseButtonPair>();
        s.advWidget = &world.gui.Object("Bonus", &o).Add<TamrowerBonusWidget>();
    });
    korv::Task<bool> closed = PurchaseMessageBox::Show(nullptr, nullptr, nullptr);
    world.Frames(3);
    box.Close();
    world.Frames(3);
    // The result is read only once the task is known to have completed, so this check must end the
    // test when it fails.
    ASSERT_TRUE(closed.IsCompleted());
    EXPECT_FALSE(closed.GetResult()) << "closed without a purchase";

    korv::Task<bool> bought = PurchaseMessageBox::Show(nullptr, nullptr, nullptr);
    world.Frames(3);
    box.button->purchased().Invoke();
    // A second report before a frame has run, when the box has not yet had time to close. It must
    // not disturb the task, which still completes with true.
    box.button->purchased().Invoke();
    world.Frames(3);
    ASSERT_TRUE(bought.IsCompleted());
    EXPECT_TRUE(bought.GetResult());
}

}  // namespace
}  // namespace tamrows::client::testing
