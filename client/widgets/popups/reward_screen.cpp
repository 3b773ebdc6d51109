/*
 * Shows a set of rewards that is either known beforehand or fetched by a request the screen sends
 * itself. The Show overloads pack everything into a RewardScreenData, which SetData applies when
 * the screen opens: it arranges the panels, lists the rewards or starts OpenChest, and starts the
 * show animation. Until that animation completes, taps outside are ignored. Rewards and their
 * ResourceFake stay together until Close, which sends the icons flying with the reservation.
 * CheckPendingChests feeds waiting chests into the same path, one per call.
 */
#include "client/widgets/popups/reward_screen.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/scene_picture.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/detail/log_failure.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/kernel/resource_fake_system.h"
#include "client/startup/initialization.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

using configs::ItemStack;

RewardScreen::RewardScreenData::RewardScreenData(std::vector<ItemStack> value, std::shared_ptr<ResourceFake> reservation)
    : rewards(std::move(value)), fake(std::move(reservation)) {
    // A caller that already holds a reservation passes it in and no second one is made. The new
    // one is built from the member, because `value` has been moved from by now.
    if (fake == nullptr) fake = std::make_shared<ResourceFake>(std::span<const ItemStack>(*rewards));
}

// Sets neither rewards nor a reservation; OpenChest puts both on the screen when the response
// arrives.
RewardScreen::RewardScreenData::RewardScreenData(std::shared_ptr<RewardsRequest> value) : request(std::move(value)) {}

korv::Task<void> RewardScreen::RewardScreenData::ShowScreen() {
    // shared_from_this needs the data to be owned by a shared_ptr already, as with make_shared
    // below; otherwise it throws std::bad_weak_ptr.
    return Show(shared_from_this()).CloseTask();
}

korv::localization::StaticKeyClass RewardScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "RewardScreen";
    type.fields = {StaticKeyField::Key("FestOver", FestOver), StaticKeyField::Key("RatingPlace", RatingPlace)};
    return type;
}

// Copies the authored parts only. The state of one showing (request, rewards, fake, hasWidget,
// animationCompleted) is left out, so a copy does not share a reservation with its source. A new
// authored field has to be added to this list by hand.
RewardScreen::RewardScreen(const RewardScreen& other)
    : UIScreen<>(other), widgets(other.widgets), awardList(other.awardList), chestIcon(other.chestIcon),
      header(other.header), description(other.description), showAnimation(other.showAnimation),
      fullAnimationClip(other.fullAnimationClip), simpleAnimationClip(other.simpleAnimationClip),
      defaultChestIcon(other.defaultChestIcon), widgetRewardOffset(other.widgetRewardOffset),
      avatarImage(other.avatarImage), mainReward(other.mainReward), rewardsGrid(other.rewardsGrid),
      rewardsGridScale(other.rewardsGridScale), decorIcon(other.decorIcon), decorName(other.decorName),
      ratingIcon(other.ratingIcon), ratingSprites(other.ratingSprites), showAudio(other.showAudio),
      adsBonusButton(other.adsBonusButton), hoorayButton(other.hoorayButton),
      tapToContinueButton(other.tapToContinueButton) {}

GUIPromise<RewardScreen> RewardScreen::Show(std::shared_ptr<RewardScreenData> data) {
    // The lambda owns a share of the data, which keeps it alive until the screen is bound, even if
    // the caller has let go of it.
    return ShowRaw<RewardScreen>([data = std::move(data)](RewardScreen& screen) { screen.SetData(data); });
}

GUIPromise<RewardScreen> RewardScreen::Show(std::vector<ItemStack> value, korv::localization::LStringPtr text,
                                             korv::localization::LStringPtr description, RewardAnimation animation,
                                             std::shared_ptr<ResourceFake> fake, bool showAdsBonus) {
    auto data = std::make_shared<RewardScreenData>(std::move(value), std::move(fake));
    data->header = std::move(text);
    data->description = std::move(description);
    data->animation = animation;
    data->showAdsBonus = showAdsBonus;
    return Show(std::move(data));
}

namespace {

void SetActive(engine::core::SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}
// Switches the object that owns the component, not the component itself. An empty reference is
// passed over.
template <class T>
void SetActive(const engine::core::ObjectRef<T>& part, bool active) {
    if (T* component = part.Get()) component->Owner().SetActive(active);
}

}  // namespace

// Can run again on a screen that has already shown something, so optional parts are switched off
// as well as on. Null data changes nothing.
void RewardScreen::SetData(const std::shared_ptr<RewardScreenData>& data) {
    if (data == nullptr) return;
    request = data->request;
    rewards = data->rewards;
    fake = data->fake;
    // Set before SetAwards runs, which picks the grid's columns and scale by it.
    hasWidget = data->widget != RewardWidget::None;

    SetActive(adsBonusButton.Get(), data->showAdsBonus);
    SetActive(tapToContinueButton.Get(), data->showAdsBonus);
    SetActive(hoorayButton.Get(), !data->showAdsBonus);

    if (engine::ui::SpriteImage* image = chestIcon.Get()) {
        if (Icon::References(data->icon)) {
            GlobalContentExtensions::SetIcon(*image, data->icon);
        } else {
            // The image may still carry the icon of an earlier showing.
            image->sprite = defaultChestIcon;
        }
        image->Owner().SetActive(!hasWidget);
    }
    if (LText* label = header.Get()) label->SetText(data->header);
    for (const auto& panel : widgets) SetActive(panel.Get(), false);
    if (LText* label = description.Get()) {
        label->Owner().SetActive(data->description != nullptr);
        if (data->description != nullptr) label->SetText(data->description);
    }

    if (hasWidget) {
        // The enum's value is the index into `widgets`, so the authored panels must be in the
        // order of RewardWidget. A value past the end gives no panel, but the switch below still
        // runs.
        const auto index = static_cast<std::size_t>(data->widget);
        engine::core::SceneObject* panel = index < widgets.size() ? widgets[index].Get() : nullptr;
        if (panel != nullptr) {
            panel->SetActive(true);
            if (LText* label = panel->FindInChildren<LText>(true)) label->SetText(data->widgetText);
        }
        switch (data->widget) {
            case RewardWidget::BattlePass:
                if (panel != nullptr) {
                    if (auto* image = panel->FindInChildren<engine::ui::SpriteImage>(true)) {
                        GlobalContentExtensions::SetIcon(*image, data->icon);
                    }
                }
                break;
            case RewardWidget::LeaderBoard:
                // The chest picture was hidden above because a widget is present; this widget
                // shows both.
                SetActive(chestIcon, true);
                if (engine::ui::SpriteImage* image = ratingIcon.Get(); image != nullptr && !ratingSprites.empty()) {
                    const auto last = static_cast<std::int32_t>(ratingSprites.size()) - 1;
                    // Place 1 takes the first sprite. With three sprites, place 3 and every later
                    // place take the third, and a place of 0 is held at the first.
                    const std::int32_t at = std::clamp(data->placements - 1, 0, last);
                    image->sprite = ratingSprites[static_cast<std::size_t>(at)].get();
                }
                break;
            case RewardWidget::Avatar:
                if (engine::core::SceneObject* picture = avatarImage.Get();
                    picture != nullptr && data->avatar != nullptr && showAvatar) {
                    showAvatar(*picture, *data->avatar);
                }
                break;
            case RewardWidget::MainReward:
                if (ItemStackView* view = mainReward.Get()) view->SetData(data->mainReward);
                break;
            case RewardWidget::Decor:
                if (engine::ui::SpriteImage* image = decorIcon.Get()) {
                    GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(data->mainReward));
                }
                if (LText* label = decorName.Get()) {
                    label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(data->mainReward)));
                }
                break;
            case RewardWidget::Popularity:
            case RewardWidget::None:
                break;
        }
    }

    const bool listed = rewards.has_value() && !rewards->empty();
    // Without a widget the offset is 0, which also undoes the shift of an earlier showing.
    const engine::math::Vector3 place{0, hasWidget ? widgetRewardOffset : 0, 0};
    // A rect keeps the place through the canvas's layout, which places rects from their anchored
    // positions.
    const auto moveTo = [&place](engine::core::SceneObject& object) {
        if (engine::ui::UiRect* rect = object.Get<engine::ui::UiRect>()) rect->anchoredPosition = {place.x, place.y};
        object.localPosition = place;
    };
    if (engine::core::SceneObject* container = awardList.container()) {
        // With a request nothing is listed yet, so the container stays hidden until OpenChest
        // shows it.
        container->SetActive(listed);
        moveTo(*container);
    }
    if (engine::ui::SpriteImage* image = chestIcon.Get()) moveTo(image->Owner());

    // Rewards that were given win over a request, and an empty list counts as given.
    if (rewards.has_value()) {
        SetAwards(*rewards);
    } else if (request != nullptr) {
        // Not awaited, so the show animation below does not wait for the response.
        RunLogged(OpenChest());
    }

    if (data->sound.IsSet()) {
        if (MainAudio* audio = MainAudio::Instance()) audio->PlayJingle(data->sound);
    }

    // Must be reset before the animation part: without an animation, completion happens inside
    // this call and a later reset would undo it.
    animationCompleted = false;
    SimpleAnimation* animation = showAnimation.Get();
    // The callback holds a reference that can be checked instead of `this`, since the animation
    // may end after the screen is gone.
    const engine::core::ObjectRef<RewardScreen> self(this);
    const Action complete = [self] {
        if (RewardScreen* screen = self.Get()) screen->AnimationComplete();
    };
    if (animation == nullptr) {
        // Without an animation nothing would ever end the show, and the screen could not close.
        AnimationComplete();
    } else {
        const SimpleAnimation::ClipPtr& clip =
            data->animation == RewardAnimation::Simple ? simpleAnimationClip : fullAnimationClip;
        if (clip != nullptr) {
            animation->Play(clip, complete, false);
        } else {
            animation->Play(complete);
        }
    }
    if (showAudio.IsSet()) AudioUtils::PlayUi(showAudio);
}

// Takes its argument by value, so SetData can pass the screen's own rewards without moving a list
// onto itself. Seven rewards get 6 columns at scale 0.8 without a widget; with one they get 8
// columns at 0.8, and nine would shrink to 0.6.
void RewardScreen::SetAwards(std::vector<ItemStack> value) {
    rewards = std::move(value);
    awardList.SetData(*rewards);
    const auto count = rewards->size();
    int columns = 6;
    float scale = count <= 6 ? 1.0f : 0.8f;
    if (hasWidget) {
        columns = 8;
        scale = count <= 8 ? 0.8f : 0.6f;
    }
    if (CustomGridLayout* grid = rewardsGrid.Get()) grid->columns = columns;
    if (engine::core::SceneObject* scaled = rewardsGridScale.Get()) scaled->localScale = {scale, scale, scale};
    if (markAsNewShopItems) markAsNewShopItems(*rewards);
}

korv::Task<void> RewardScreen::OpenChest() {
    // Keeps the request alive during the wait and later shows whether the screen has since been
    // given another one.
    const std::shared_ptr<RewardsRequest> sent = request;
    if (sent == nullptr) co_return;
    const engine::core::ObjectRef<RewardScreen> self(this);
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    std::shared_ptr<Inventory::RewardsResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await *sent;
    } catch (...) {
        // The exception is kept rather than handled here, so that one Dispose below releases the
        // lock after success and failure alike.
        failure = std::current_exception();
    }
    lock->Dispose();
    if (failure) {
        if (const auto* open = dynamic_cast<const Inventory::OpenChestRequest*>(sent.get()); open && open->chest) {
            // Without this entry CheckPendingChests would pick the same chest again while it is
            // still pending. The list is static, so this path does not need the screen to be
            // alive.
            failedChests_.push_back(open->chest->itemId);
        }
        detail::LogFailure(failure);
        co_return;
    }
    RewardScreen* screen = self.Get();
    // The screen may have been destroyed or bound to another request during the wait; this
    // response is then not shown.
    if (screen == nullptr || screen->request != sent) co_return;
    std::vector<ItemStack> got = response ? response->rewards : std::vector<ItemStack>();
    // Built before `got` is moved into SetAwards. A missing response counts as an empty list.
    screen->fake = std::make_shared<ResourceFake>(std::span<const ItemStack>(got));
    screen->SetAwards(std::move(got));
    if (engine::core::SceneObject* container = screen->awardList.container()) container->SetActive(true);
}

void RewardScreen::OutsideClick() {
    if (animationCompleted) Close();
}

// A second call finds rewards and reservation already taken, so it flies and disposes nothing and
// goes straight to the base close.
void RewardScreen::Close() {
    // The listed rewards and their reservation are taken before the base close: a Show waiting to
    // reopen the screen runs its data binding inside a close that ends at once, and would have
    // its new rewards flown and the old ones dropped. The icons leave from the views while they
    // still show these rewards.
    std::optional<std::vector<ItemStack>> listed = std::exchange(rewards, std::nullopt);
    std::shared_ptr<ResourceFake> reservation = std::exchange(fake, nullptr);
    if (listed.has_value() && !listed->empty()) {
        // The reservation goes along with the flying icons. It is disposed here only when there is
        // nothing to fly.
        awardList.SpawnRewards(reservation);
    } else if (reservation != nullptr) {
        reservation->Dispose();
    }
    UIScreen<>::Close();
}

void RewardScreen::OnAdsBonusCallback(bool isRewarded) {
    // Without the reward the screen stays open and keeps its list.
    if (isRewarded) Close();
}

void RewardScreen::DoLockedScreenChecks() {
    ScreenController* controller = ScreenController::Instance();
    if (controller == nullptr || !controller->locked()) return;
    korv::Logger::Current().LogError("Trying to show RewardScreen when the screen is locked");
    // Uses this class's Close, so that rewards already listed and their reservation are dealt with
    // as in any other closing.
    Close();
}

void RewardScreen::OnCreated() {
    UIScreen<>::OnCreated();
    awardList.InitOnCreate();
    if (engine::ui::SpriteImage* image = chestIcon.Get()) {
        // Remembered before SetData can put another icon into the same image.
        defaultChestIcon = image->sprite;
        // The scene's own chest picture, when the image has not been given it yet.
        if (defaultChestIcon == nullptr) {
            if (const ScenePicture* picture = image->Owner().Get<ScenePicture>()) defaultChestIcon = picture->sprite.get();
        }
    }
}

// Opens the first chest that is neither null nor among the failed ones. The returned task follows
// that screen's closing, and the remaining chests wait for another call. With nothing to open, an
// empty task is returned.
korv::Task<void> RewardScreen::CheckPendingChests(Inventory& inventory) {
    for (const std::shared_ptr<configs::GameItem>& chest : inventory.pendingChests) {
        if (chest == nullptr) continue;
        if (std::find(failedChests_.begin(), failedChests_.end(), chest->itemId) != failedChests_.end()) continue;
        auto open = std::make_shared<Inventory::OpenChestRequest>();
        open->chest = chest;
        auto data = std::make_shared<RewardScreenData>(std::shared_ptr<RewardsRequest>(open));
        data->header = std::make_shared<korv::localization::Lkey<>>(chest->caption);
        data->icon = chest->icon;
        return Show(std::move(data)).CloseTask();
    }
    return korv::Task<void>();
}

void RewardScreen::RegisterPendingChestCheck() {
    // The static initialiser runs once, so repeated calls add the reset handler a single time,
    // while the auto screen below is registered on every call.
    static const bool once = [] {
        Initialization::OnResetStaticState.Add(Action(&RewardScreen::ForgetFailedChests));
        return true;
    }();
    (void)once;
    AutoScreens::RegisterPermanentAutoScreen<Inventory>(&RewardScreen::CheckPendingChests);
}

}  // namespace tamrows::client
