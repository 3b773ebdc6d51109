/*
 * Shows the partner offer of the active return bonus campaign and handles its two actions, opening
 * the partner's page and applying a promo code. The campaign and its stage are read afresh from
 * the comeback bonus module on each call, and UpdateState redraws from them whenever the module
 * changes or the countdown ends. Both actions need ActionRequested to hold and busy_ to be clear,
 * and they lock the buttons while they work. The promo code path suspends, so it keeps an object
 * reference and the opening's showId to tell whether its answer still belongs to what is on
 * display.
 */
#include "client/features/retention/bonuses/partner_offer_screen.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using PartnerStepAction = configs::BaseReturnBonusData::StepAction;

// Null while no profile is loaded; PartnerOfferCampaign passes that on as a null campaign.
const modules::ComebackBonus* PartnerOfferModule() {
    return korv::Profile::current() != nullptr ? &modules::ComebackBonus::InstanceReadonly() : nullptr;
}

std::shared_ptr<configs::YandexPromoReturnBonusData> PartnerOfferCampaign() {
    const modules::ComebackBonus* module = PartnerOfferModule();
    return module != nullptr ? module->GetActiveReturnBonusConfig<configs::YandexPromoReturnBonusData>() : nullptr;
}

// A reference that resolves to nothing is skipped, so a layout may leave out parts.
void SetPartnerObjectActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* found = object.Get()) found->SetActive(active);
}

engine::ui::UiRect* PartnerOfferRect(engine::core::SceneObject* object) {
    return object != nullptr ? object->Get<engine::ui::UiRect>() : nullptr;
}

// The screen still shows the opening `opening` (not closing, not closed, not opened again).
bool PartnerOfferStillShowing(const PartnerOfferScreen* screen, std::int32_t opening) {
    // The opening number tells two showings of the same object apart: an answer for opening 4 is
    // ignored once the screen is at opening 5.
    return screen != nullptr && screen->visible() && !screen->shouldClose && screen->showId == opening;
}

// Blank means nothing but spaces and the control characters from tab to carriage return. A code
// with no characters is blank too, because all_of holds for an empty range.
bool PartnerCodeBlank(const std::string& code) {
    return std::all_of(code.begin(), code.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Gives the two action buttons back when the operation leaves, however it leaves, unless the
// screen is gone.
struct PartnerOfferButtonsGuard {
    engine::core::ObjectRef<PartnerOfferScreen> screen;
    std::function<void(PartnerOfferScreen&)> release;
    ~PartnerOfferButtonsGuard() {
        // The reference is resolved at the moment of release, so a screen destroyed during the
        // request is left alone.
        if (PartnerOfferScreen* found = screen.Get()) release(*found);
    }
};

}  // namespace

korv::localization::StaticKeyClass PartnerOfferScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "PartnerOfferScreen";
    type.fields = {StaticKeyField::Key("RewardTooltipTitle", RewardTooltipTitle), StaticKeyField::Key("WrongPromoCode", WrongPromoCode)};
    return type;
}

GUIPromise<PartnerOfferScreen> PartnerOfferScreen::Show() { return ShowRaw<PartnerOfferScreen>(); }

// Waits for its turn among the automatic screens before showing, and completes when the offer
// closes.
korv::Task<void> PartnerOfferScreen::ShowWhenFree() {
    (void)co_await AutoScreens::WaitFree();
    co_await Show().CloseTask();
}

bool PartnerOfferScreen::OnTop() { return ScreenController::Current<PartnerOfferScreen>() != nullptr; }

std::string PartnerOfferScreen::TargetUrl(const configs::BaseReturnBonusData::ReturnBonusStage& stage) {
    std::string url = stage.actionTargetUrl;
    const korv::Profile* profile = korv::Profile::current();
    const std::string id = profile != nullptr ? profile->id() : std::string();
    static constexpr std::string_view kPlace = "{0}";
    // The search goes on after the inserted id, so an id that itself contained the placeholder
    // would not be expanded again. With id 42, "a?u={0}&v={0}" is changed at position 4, searched
    // on from 6, and ends as "a?u=42&v=42". Without a profile the placeholder is simply removed.
    for (std::size_t at = url.find(kPlace); at != std::string::npos; at = url.find(kPlace, at + id.size())) {
        url.replace(at, kPlace.size(), id);
    }
    return url;
}

korv::Task<void> PartnerOfferScreen::OnOpen() {
    // The callback holds `this`, so the subscription lasts only while the screen is open; Close
    // drops it.
    if (korv::Profile::current() != nullptr) moduleChanged_ = modules::ComebackBonus::Changed([this] { UpdateState(); });
    return UIScreen<>::OnOpen();
}

void PartnerOfferScreen::Close() {
    moduleChanged_ = korv::Subscription();
    UIScreen<>::Close();
}

// True when the present step asks for the action and its window is still open. A true result also
// proves that module, campaign, stage and step exist, which the click handlers rely on.
bool PartnerOfferScreen::ActionRequested() const {
    const modules::ComebackBonus* module = PartnerOfferModule();
    const auto campaign = PartnerOfferCampaign();
    if (module == nullptr || !campaign) return false;
    const auto [stage, step] = module->GetReturnBonusState(campaign.get());
    if (stage == nullptr || step == nullptr) return false;
    // The action is a set of flags, so a step that combines RequestAction with others passes as
    // well.
    if ((static_cast<std::int32_t>(step->action) & static_cast<std::int32_t>(PartnerStepAction::RequestAction)) == 0) return false;
    // A window whose end has come is over, even before the campaign has been advanced past it.
    const korv::Timestamp hideAt = module->GetReturnBonusHideTime(campaign.get(), PartnerStepAction::RequestAction);
    // A null hide time means a window without an end; a hide time equal to now is already over.
    return hideAt.IsNull() || hideAt > korv::Timestamp::Now();
}

void PartnerOfferScreen::SetButtonsInteractable(bool interactable) {
    // busy_ is set even when a button is missing, so the handlers refuse a second action whatever
    // the layout holds.
    busy_ = !interactable;
    for (const auto* part : {&activateButton, &applyPromoButton}) {
        engine::core::SceneObject* object = part->Get();
        if (engine::ui::Button* button = object != nullptr ? object->Get<engine::ui::Button>() : nullptr) button->interactable = interactable;
    }
}

void PartnerOfferScreen::UpdateState() {
    const modules::ComebackBonus* module = PartnerOfferModule();
    const auto campaign = PartnerOfferCampaign();
    modules::ReturnBonusData* record = nullptr;
    const configs::BaseReturnBonusData::ReturnBonusStage* stage = nullptr;
    const configs::BaseReturnBonusData::StageStep* step = nullptr;
    // The three pointers stay null unless this call fills them, so the test below also covers a
    // missing module or campaign.
    if (module != nullptr && campaign) module->GetReturnBonusFullStatus(campaign.get(), record, stage, step);

    const bool requested = ActionRequested();
    // The two halves are switched before the early return, so without a campaign the screen still
    // shows its not activated half.
    SetPartnerObjectActive(activatedParent, requested);
    SetPartnerObjectActive(notActivatedParent, !requested);
    if (record == nullptr || stage == nullptr || step == nullptr) return;

    if (engine::ui::SpriteImage* picture = partnerPicture.Get()) GlobalContentExtensions::SetIcon(*picture, campaign->icon);
    // Only the first item of the gift is pictured; a stage without a gift passes a null icon.
    const std::shared_ptr<Icon> gift = stage->gift.empty() ? nullptr : ItemStackExtensions::GetIcon(stage->gift.front());
    for (const auto* part : {&firstGiftPicture, &otherGiftPicture}) {
        if (engine::ui::SpriteImage* picture = part->Get()) GlobalContentExtensions::SetIcon(*picture, gift);
    }
    // Stage number 0 shows the first gift's block and text, any other number the other pair.
    const bool first = record->stageNum == 0;
    SetPartnerObjectActive(firstGiftParent, first);
    SetPartnerObjectActive(firstDescription, first);
    SetPartnerObjectActive(otherGiftParent, !first);
    SetPartnerObjectActive(otherDescription, !first);

    const korv::Timestamp hideAt = module->GetReturnBonusHideTime(campaign.get(), PartnerStepAction::RequestAction);
    const engine::core::ObjectRef<PartnerOfferScreen> self(this);
    std::function<void()> ended;
    // The callback is attached only while the end lies ahead. A window already over would
    // otherwise risk calling UpdateState again from within its own refresh.
    if (!hideAt.IsNull() && hideAt > korv::Timestamp::Now()) {
        // Holds a reference and the opening number instead of `this`, as the label may outlast the
        // screen or this showing. When it fires, the window has ended, so ActionRequested turns
        // false and the halves swap.
        ended = [self, opening = showId] {
            if (PartnerOfferScreen* screen = self.Get(); PartnerOfferStillShowing(screen, opening)) screen->UpdateState();
        };
    }
    if (LText* label = timerTextActive.Get()) label->SetText(std::make_shared<LTimeLeft>(hideAt, std::move(ended)));
    // This label gets no callback: the active one already brings the single refresh needed at the
    // end.
    if (LText* label = timerTextNotActive.Get()) label->SetText(std::make_shared<LTimeLeft>(hideAt));
}

void PartnerOfferScreen::OnGotoUrlClicked() {
    const modules::ComebackBonus* module = PartnerOfferModule();
    const auto campaign = PartnerOfferCampaign();
    // Passing this test is what makes the dereferences of module, campaign and stage below valid.
    if (busy_ || !ActionRequested()) return;
    const auto* stage = module->GetReturnBonusState(campaign.get()).first;
    // The whole handler runs without suspending, so the buttons are locked and released within one
    // click.
    SetButtonsInteractable(false);
    const std::string url = TargetUrl(*stage);
    try {
        auto event = std::make_shared<Status::SendEvent>();
        event->action = "YandexOfferOpenUrl";
        event->detail = url;
        korv::RequestClientExtensions::Run(*event);
    } catch (const std::exception& error) {
        // The page opens whether the event goes out or not.
        korv::Logger::Current().LogException(error);
    }
    // Without the native plugin nothing is opened, yet the buttons still come back.
    if (MobileNative* native = MobileNative::instance()) native->OpenURL(url);
    korv::Logger::Current().Log("YandexPromo is sending user to " + url);
    SetButtonsInteractable(true);
}

korv::Task<void> PartnerOfferScreen::OnApplyPromocodeClicked() {
    engine::ui::TextInput* input = promocodeInput.Get();
    // The text is copied before the request, so edits made while it runs do not change what was
    // sent.
    const std::string code = input != nullptr ? input->text() : std::string();
    if (busy_ || !ActionRequested() || PartnerCodeBlank(code)) co_return;
    // Taken before the await: afterwards `this` may be gone, so the code below goes through `self`
    // and compares `opening`.
    const engine::core::ObjectRef<PartnerOfferScreen> self(this);
    const std::int32_t opening = showId;
    SetButtonsInteractable(false);
    // Lives until the coroutine ends, so after a success the buttons stay locked until the reward
    // screen has closed.
    const PartnerOfferButtonsGuard guard{self, [](PartnerOfferScreen& screen) { screen.SetButtonsInteractable(true); }};
    korv::Logger::Current().Log("Trying to apply promocode '" + code + "'");

    auto request = std::make_shared<modules::ComebackBonus::ProceedReturnBonus>();
    // Read again, but still present: ActionRequested has just confirmed it and nothing has
    // suspended since.
    request->cfg = PartnerOfferCampaign();
    request->promoCode = code;
    std::shared_ptr<Inventory::RewardsResponse> response;
    bool failed = false;
    try {
        response = co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[PartnerOfferScreen] The promo code was not applied: ") + error.what());
        // Only noted here, so that a failed request and a reply without rewards end in the same
        // tooltip below.
        failed = true;
    }
    // An answer after the screen closed changes nothing on it.
    PartnerOfferScreen* screen = self.Get();
    if (!PartnerOfferStillShowing(screen, opening)) co_return;
    if (!failed && response && !response->rewards.empty()) {
        co_await RewardScreen::Show(response->rewards, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr,
                                    RewardAnimation::Box)
            .CloseTask();
        // Looked up once more, because the screen can be destroyed while the reward screen is
        // open.
        screen = self.Get();
        if (screen == nullptr) co_return;
        if (engine::ui::TextInput* field = screen->promocodeInput.Get()) field->SetText("");
        // The field is cleared on any surviving screen, but only the opening that sent the code is
        // closed; one opened since then stays.
        if (PartnerOfferStillShowing(screen, opening)) screen->Close();
        co_return;
    }
    engine::ui::TextInput* field = screen->promocodeInput.Get();
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(WrongPromoCode),
                            PartnerOfferRect(field != nullptr ? &field->Owner() : nullptr), nullptr, nullptr, TooltipPosition::Top);
}

// Starts the coroutine for callers that cannot await it.
void PartnerOfferScreen::ApplyPromocode() { AwaitableExtensions::Eat(OnApplyPromocodeClicked()); }

void PartnerOfferScreen::OnHintClicked() {
    const modules::ComebackBonus* module = PartnerOfferModule();
    const auto campaign = PartnerOfferCampaign();
    const auto* stage = module != nullptr && campaign ? module->GetReturnBonusState(campaign.get()).first : nullptr;
    // Needs just a current stage, not an open action window, so the gift can be looked at while
    // the buttons would refuse.
    if (stage == nullptr) return;
    AwardToolTip::Show(stage->gift, std::make_shared<korv::localization::Lkey<>>(RewardTooltipTitle), PartnerOfferRect(hintButton.Get()),
                       TooltipPosition::Top);
}

void PartnerOfferScreen::OnHelpClicked() { helpPage.Show(); }

// Goes through Close, so the module subscription is dropped on this path too.
void PartnerOfferScreen::OnCloseRequested() { Close(); }

}  // namespace tamrows::client
