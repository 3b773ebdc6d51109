#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/world_objects/world_object_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class AdvertisementData;
}

namespace tamrows::client {

// A message box that offers one rewarded video of a placement: its text, the watch button's text,
// the placement's icon on the box and the button, and the ad icon. It closes with true when the
// video counted as watched (its reward then claimed and flown from the box), false when the video
// failed; a rejected claim leaves it open. Main thread.
class AdsMessageBoxPopup : public UIScreen<bool> {
public:
    AdsMessageBoxPopup() = default;
    AdsMessageBoxPopup(const AdsMessageBoxPopup& other)
        : UIScreen<bool>(other),
          message(other.message),
          buttonText(other.buttonText),
          icon(other.icon),
          buttonIcon(other.buttonIcon),
          adsIcon(other.adsIcon),
          watchButton(other.watchButton) {}

    // Authored parts.
    engine::core::ObjectRef<LText> message, buttonText;
    engine::core::ObjectRef<engine::ui::TextureImage> icon, buttonIcon, adsIcon;
    engine::core::ObjectRef<engine::core::SceneObject> watchButton;
    // The placement the box offers (set when shown).
    std::shared_ptr<configs::AdvertisementData> data;

    // Opens the box for the placement; the caller awaits the screen and reads its bool result.
    static GUIPromise<AdsMessageBoxPopup> Show(korv::localization::LStringPtr text, korv::localization::LStringPtr buttonText,
                                               std::shared_ptr<configs::AdvertisementData> adsData);
    // Fills the open box: the placement, the texts and the icons.
    void ShowBase(korv::localization::LStringPtr text, korv::localization::LStringPtr buttonTextValue,
                  std::shared_ptr<configs::AdvertisementData> adsData);
    // The watch button: plays the placement's rewarded video, answered by OnRewardedCallback.
    void OnWatchAds();
    // The end of the video: claims the reward when it counted as watched, then closes with
    // whether it did. A rejected claim ends the flow with the box still open.
    korv::Task<void> OnRewardedCallback(WatchedAdInfo info);

    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(AdsMessageBoxPopup, (), (message, buttonText, icon, buttonIcon, adsIcon, watchButton), (), ())

private:
    ButtonClickListener watchClick_;
    // The claim under way; ended when the box is destroyed before it completes.
    korv::Task<void> pending_;
    // Shared with the video's callback, which finds it expired once the box is destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void RegisterAdsMessageBoxPopupTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
