/*
 * Offers a rewarded video in a box and turns its outcome into the screen's bool result. Show
 * passes the texts and the placement to ShowBase, the watch button starts the video, and the
 * video's answer runs OnRewardedCallback, a coroutine that claims the reward before it closes the
 * box. Both waits are tied to the box's lifetime: alive_ guards the video's callback and pending_
 * holds the claim.
 */
#include "client/sdk/placements/screens/ads_message_box_popup.h"

#include <exception>
#include <string>
#include <utility>

#include "client/gui/core/gui_services.h"
#include "client/presentation/reward_icons.h"
#include "client/world_objects/clearing/ads_chest_behaviours.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client {

namespace {

void AdsBoxSetIcon(const engine::core::ObjectRef<engine::ui::TextureImage>& image, const std::shared_ptr<Icon>& value) {
    engine::ui::TextureImage* target = image.Get();
    if (target == nullptr) return;
    // A missing or unset icon clears the texture, so a refilled box does not keep the earlier
    // picture.
    target->texture = value && value->IsSet() ? GuiServices::Current().icon(value->guid()) : nullptr;
}

}  // namespace

GUIPromise<AdsMessageBoxPopup> AdsMessageBoxPopup::Show(korv::localization::LStringPtr text, korv::localization::LStringPtr buttonText,
                                                        std::shared_ptr<configs::AdvertisementData> adsData) {
    // The lambda owns the texts and the placement, so they stay valid until the box is there to be
    // filled.
    return UIScreen<>::ShowRaw<AdsMessageBoxPopup>(
        [text = std::move(text), buttonText = std::move(buttonText), adsData = std::move(adsData)](AdsMessageBoxPopup& box) {
            box.ShowBase(text, buttonText, adsData);
        });
}

void AdsMessageBoxPopup::ShowBase(korv::localization::LStringPtr text, korv::localization::LStringPtr buttonTextValue,
                                  std::shared_ptr<configs::AdvertisementData> adsData) {
    data = std::move(adsData);
    if (LText* label = message.Get()) label->SetText(std::move(text));
    if (LText* label = buttonText.Get()) label->SetText(std::move(buttonTextValue));
    const std::shared_ptr<Icon> placementIcon = data ? data->GetIcon() : nullptr;
    AdsBoxSetIcon(icon, placementIcon);
    AdsBoxSetIcon(buttonIcon, placementIcon);
    const configs::AdsGlobalConfig* config = configs::AdsGlobalConfig::Instance();
    AdsBoxSetIcon(adsIcon, config != nullptr ? config->GetAdsIcon() : nullptr);
}

void AdsMessageBoxPopup::OnWatchAds() {
    // The callback holds a weak copy, so it does not keep the flag alive itself, and it touches
    // `this` only after the expiry check.
    const std::weak_ptr<bool> alive = alive_;
    WorldObjectServices::Current().showRewarded(data, [this, alive](const WatchedAdInfo& info) {
        // A box destroyed while the video played drops the answer.
        if (alive.expired()) return;
        pending_ = OnRewardedCallback(info);
    });
}

korv::Task<void> AdsMessageBoxPopup::OnRewardedCallback(WatchedAdInfo info) {
    // A failed video skips the claim and closes with false; a watched one without a placement
    // closes with true and claims nothing.
    if (info.IsOk() && data) {
        const auto request = MakeTakeAdReward(data, info);
        std::shared_ptr<Inventory::RewardsResponse> response;
        try {
            response = co_await *request;
        } catch (const std::exception& error) {
            // A rejected claim leaves the box open.
            korv::Logger::Current().LogError(std::string("[AdsMessageBoxPopup] Taking the ad reward failed: ") + error.what());
            co_return;
        }
        if (!response || !response->success()) co_return;
        // The icons start from this box's object, so they are spawned before the close.
        if (!response->rewards.empty()) RewardIcons::SpawnRewards(*response, Owner(), RewardSpawnAnimation::Drop);
    }
    CloseWithResult(info.IsOk());
}

void AdsMessageBoxPopup::OnCreated() {
    UIScreen<bool>::OnCreated();
    watchClick_.Listen(watchButton, [this] { OnWatchAds(); });
}

void AdsMessageBoxPopup::OnDestroying() {
    // The flag and the suspended claim go before the base teardown; otherwise a late answer could
    // resume into a destroyed box.
    alive_.reset();
    pending_.DestroyIfSuspended();
    UIScreen<bool>::OnDestroying();
}

void RegisterAdsMessageBoxPopupTypes(engine::content::ContentTypes& types) {
    types.Component<AdsMessageBoxPopup>("AdsMessageBoxPopup");
    types.Invokable<AdsMessageBoxPopup>("OnWatchAds", &AdsMessageBoxPopup::OnWatchAds);
}

}  // namespace tamrows::client
