// The passport's purchase played in the client's window over local play: the sample passport is
// started, its screen opened over the home, and a tap on its purchase button buys
// "passport.unlock" through the fake store and the local billing service, after which the
// purchase-complete screen shows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/tests/support/log_lines.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/payments/payment_result_screens.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/stations/passport_screen.h"
#include "client/widgets/item_stack_view.h"
#include "engine/ui/pointer_data.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/modules/progression/passport.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

using testing::TopScreen;

// The sample content's passport, whose purchase is "passport.unlock".
constexpr korv::ItemId kSamplePassport = static_cast<korv::ItemId>(20747);

class PassportPurchaseWindowTest : public testing::ScreenWindowTest {
protected:
    PassportPurchaseWindowTest() : ScreenWindowTest("passport-purchase-window") {}
};

// The passport's state in the player's profile; null before its start.
const configs::PassportProgress* PassportPurchaseRecord() {
    if (korv::Profile::current() == nullptr) return nullptr;
    const auto passport = configs::GameData::Get<configs::PassportData>(kSamplePassport);
    return modules::Passport::InstanceReadonly().GetProgress(passport.get());
}

// The steps of the run, one a frame at most: start the passport and open its screen (while the
// main screen is free: Open), then wait for the store's price on the button and tap it (once the
// screen was asked for: TapWhenPriced).
struct PassportPurchaseSteps {
    enum class Step { Start, Open, Tap, Tapped } step = Step::Start;

    // True once the screen was asked for.
    bool Open() {
        switch (step) {
            case Step::Start:
                if (PassportPurchaseRecord() == nullptr) {
                    auto start = std::make_shared<modules::Passport::Start>();
                    start->data = configs::GameData::Get<configs::PassportData>(kSamplePassport);
                    korv::RequestClientExtensions::Run(*start);
                }
                step = Step::Open;
                return false;
            case Step::Open:
                if (PassportPurchaseRecord() == nullptr) return false;
                (void)PassportScreen::Show(configs::GameData::Get<configs::PassportData>(kSamplePassport));
                step = Step::Tap;
                return true;
            default:
                return true;
        }
    }

    // The purchase-complete screen once it is up (noting what it and the passport screen below
    // show: the last note is of the run's last frame); until then taps the purchase button once
    // it shows the store's price.
    engine::core::SceneObject* TapWhenPriced() {
        if (engine::core::SceneObject* complete = TopScreen<PaymentComplete>()) {
            NoteShown(*complete);
            return complete;
        }
        if (step == Step::Tap && Tap()) step = Step::Tapped;
        return nullptr;
    }

    // The shown pictures without a sprite (the purchase picture, a reward's icon, an exercise's
    // picture on the passport screen), by name.
    std::vector<std::string> blankPictures;
    // The texts the passport screen below shows.
    std::set<std::string> passportTexts;

private:
    void NoteShown(engine::core::SceneObject& complete) {
        blankPictures.clear();
        // Shown with no sprite, or still (or for good) with the white placeholder of an image
        // whose sprite never came.
        const auto blank = [](const engine::ui::SpriteImage* image) {
            if (image == nullptr || !image->Owner().ActiveInHierarchy()) return false;
            const engine::render::Sprite* sprite = image->ActiveSprite();
            return sprite == nullptr || sprite == &BundlerImageUtils::EmptySprite();
        };
        if (blank(complete.Get<PaymentComplete>()->icon.Get())) blankPictures.push_back("the purchase picture");
        for (const ItemStackView* view : complete.FindAllInChildren<ItemStackView>()) {
            if (blank(view->icon.Get())) blankPictures.push_back("the icon of reward type " + std::to_string(static_cast<int>(view->stack().type)));
        }
        passportTexts.clear();
        if (auto* controller = ScreenController::Instance()) {
            if (PassportScreen* passport = controller->GetScreenNow<PassportScreen>()) {
                for (LText* label : passport->Owner().FindAllInChildren<LText>()) passportTexts.insert(label->RawText());
                for (const PassportExerciseView* view : passport->Owner().FindAllInChildren<PassportExerciseView>()) {
                    if (blank(view->locationIcon.Get())) blankPictures.push_back("the picture of passport exercise " + view->Owner().name);
                }
            }
        }
    }

    bool Tap() {
        engine::core::SceneObject* screen = TopScreen<PassportScreen>();
        if (screen == nullptr) return false;
        engine::core::SceneObject* object = screen->Get<PassportScreen>()->purchaseButton.Get();
        PurchaseButtonPair* pair = object != nullptr ? object->Get<PurchaseButtonPair>() : nullptr;
        PurchaseButton* button = pair != nullptr ? pair->purchaseButton.Get() : nullptr;
        if (button == nullptr || !button->Owner().ActiveInHierarchy()) return false;
        // The fake store describes its products some seconds after the start.
        pair->SetProduct(pair->product());
        if (button->price->RawText() == "-") return false;
        engine::ui::PointerData tap;
        button->OnPointerClick(tap);
        return true;
    }
};

// TAMROWS_PURCHASE_SCREENSHOTS names a folder to keep the picture in, for a look at it.
TEST_F(PassportPurchaseWindowTest, TappingThePurchaseButtonBuysThePassportAndShowsTheCompleteScreen) {
    const testing::LogLines log;
    PassportPurchaseSteps steps;
    const testing::ScreenCase c{"passport_purchase_complete", [&] { return steps.Open(); },
                                [&] { return steps.TapWhenPriced(); },
                                {"Thank you for your purchase!", "You got:", "Great"}};
    testing::RunScreenCase(c, folder, "TAMROWS_PURCHASE_SCREENSHOTS");
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_TRUE(log.Contains("Payments.PreProcessPayment")) << "the purchase was never announced";
    EXPECT_TRUE(log.Contains("Payments.ProcessPayment")) << "the store's receipt never reached the billing service";
    EXPECT_TRUE(log.Contains("Top screen is now PaymentComplete"));
    // Every picture shows (the purchase's own, the Tamrower points' icon, the passport's exercises').
    EXPECT_TRUE(steps.blankPictures.empty()) << ::testing::PrintToString(steps.blankPictures);
    EXPECT_FALSE(steps.passportTexts.empty()) << "the passport screen was not below";
    for (const std::string& text : steps.passportTexts) {
        EXPECT_EQ(text.find("???"), std::string::npos) << text;
        EXPECT_EQ(text.find("localization"), std::string::npos) << "the passport screen shows " << text;
    }
}

}  // namespace
}  // namespace tamrows::client
