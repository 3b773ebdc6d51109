#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/callback_token.h"
#include "client/widgets/item_stack_view.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/event.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/system.h"

namespace korv {
class TypeRegistrar;
}

namespace engine::content {
class ContentTypes;
}

namespace tamrows::configs {
class XSollaWebData;
}

namespace tamrows::client {

// The login exchange of the web shop, as the shop's authorisation service defines it; the client
// does not send it (the shop signs the player in itself and comes back through a deep link).
struct XSollaAuthSettings {
    std::int32_t projectId = 0;
    std::int32_t merchantId = 0;
    BOOST_DESCRIBE_CLASS(XSollaAuthSettings, (), (projectId, merchantId), (), ())
};
struct XSollaAuthUser {
    std::string id;
    std::string name;
    BOOST_DESCRIBE_CLASS(XSollaAuthUser, (), (id, name), (), ())
};
struct XSollaAuthRequest {
    std::string loginId;
    std::string webhookUrl;
    XSollaAuthSettings settings;
    XSollaAuthUser user;
    BOOST_DESCRIBE_CLASS(XSollaAuthRequest, (), (loginId, webhookUrl, settings, user), (), ())
};
struct XSollaAuthResponse {
    std::string token;
    BOOST_DESCRIBE_CLASS(XSollaAuthResponse, (), (token), (), ())
};

// The external web shop on the client: opens it in the browser with the player's locale, follows
// the shop's authorisation deep link, offers it once when the player reaches its level (the
// ProfileExtra shop record) and lists a HUD side icon for it until the first visit or the end of
// its display period. A client system, made anew on every initialisation. Main thread.
class XSollaSystem : public System<XSollaSystem> {
public:
    // The side icon of the web shop: the settings' icon, no mark, no background, the right list;
    // a tap opens WebShopScreen.
    class XsollaTemporaryEvent final : public ITemporaryEvent {
    public:
        explicit XsollaTemporaryEvent(korv::Timestamp shown) : timeStart(shown), timeEnd(shown) {}
        std::shared_ptr<engine::render::Sprite> icon() const override;
        void Click() override;
        korv::Timestamp startTime() const override { return timeStart; }
        korv::Timestamp endTime() const override { return timeEnd; }
        bool exclamationMark() const override { return false; }
        std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
        configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

        korv::Timestamp timeStart;
        korv::Timestamp timeEnd;
    };

    // The development shop's address, login and project are used (set by developer tools).
    static inline bool SwitchToDevShop = false;
    static inline std::int32_t StandQaSpecialUserId = 1;

    XSollaSystem();
    ~XSollaSystem() override;

    // Follows the deep links and the ProfileExtra module; waits for the shop's level when the
    // player is below it (TryShowWindow then).
    void Init() override;
    // Stops following both and removes the side icon.
    void Dispose() override;

    // Opens the shop (the address without trailing '/', then "/" and the locale code) through the
    // native helper, and records the visit unless the record is already visited (not awaited).
    static void GotoShop();
    // The shop's locale code for the player's chosen language: the first entry's code when the
    // language is not listed (or not a language name); empty without a locale list.
    static std::string GetXsollaLocale();
    // The address the shop opens at (GotoShop's address).
    static std::string ShopAddress();
    static std::string WebShopUrl();
    static std::int32_t ProjectId();
    static std::string LoginId();
    static const configs::XSollaWebData* config();

    // Creates the shop record (visited false) when the level is reached and there is none.
    korv::Task<void> TryShowWindow();
    // Lists or removes the side icon after the shop record; re-checks at the icon's end.
    void UpdateSideIcon();
    // The authorisation return: the first change carrying the settings' deep-link key opens the
    // shop; a change without it re-arms.
    void OnDeepLinkChanged();

    std::shared_ptr<XsollaTemporaryEvent> xsollaTempEvent;
    bool redirectPerformed = false;

private:
    korv::Subscription deepLinks_;
    korv::Subscription extraChanged_;
    std::optional<CallbackToken> iconTimer_;
    std::shared_ptr<bool> alive_;
};

// The screen behind the web shop's side icon: its button opens the shop.
class WebShopScreen : public UIScreen<> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> goButton;

    static GUIPromise<WebShopScreen> Show();
    // Opens the shop.
    void GoClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(WebShopScreen, (), (goButton), (), ())

private:
    ButtonClickListener go_;
};

// The web-token popup: confirms a spend of web tokens (confirm mode, result true once confirmed)
// or sends the player to the web shop (a shortage, or the HUD counter's amount 0). Main thread.
class WebTokenMessageBoxPopup : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<> Purchase = "Покупка";
    static inline korv::localization::Lkey<std::int32_t> ConfirmText = "Подтвердите трату [0] монет чтобы завершить покупку";
    static inline korv::localization::Lkey<> Description = "Вебтокены описание";
    static inline korv::localization::Lkey<> ConfirmButton = "Подтвердить";
    static inline korv::localization::Lkey<> NotEnoughHeader = "Недостаточно вебтокенов";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<ItemStackView> resources;
    engine::core::ObjectRef<engine::core::SceneObject> countGroup;
    engine::core::ObjectRef<LText> yourCount;
    engine::core::ObjectRef<LText> buttonText;
    // The button (GoClick).
    engine::core::ObjectRef<engine::core::SceneObject> button;
    bool confirmMode = false;

    // Opens the popup for the stack; true only when a spend was confirmed, once it has closed.
    static korv::Task<bool> Show(configs::ItemStack stack, bool confirm);
    // How long the screens stay locked between the copied id and the browser (seconds).
    static inline float shopDelay = 1.0f;

    void SetData(const configs::ItemStack& stack, bool confirm);
    // Confirm mode: closes with true; otherwise goes to the shop.
    void GoClick();
    // Copies the player's id, tells so above the button, locks every screen for shopDelay, then
    // opens the shop and closes with false.
    korv::Task<void> GoToShop();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(WebTokenMessageBoxPopup, (),
                         (header, description, resources, countGroup, yourCount, buttonText, button), (), ())

private:
    ButtonClickListener go_;
    bool going_ = false;
};

// The web shop's system and screens to the start-up's reflection pass and the content types.
void RegisterWebShopReflection(korv::TypeRegistrar& registrar);
void RegisterWebShopTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
