/*
 * Opens the external web shop in the browser and remembers the visit through the ProfileExtra shop
 * record. Reaching the required level makes TryShowWindow create that record, and UpdateSideIcon
 * then lists or removes the side icon from the record's showTime and visited. The icon's screen,
 * the web-token popup and the authorisation deep link all end in XSollaSystem::GotoShop, which
 * sends visited as true. Callbacks handed to GameCallbacks share the alive_ flag with the system,
 * so they do nothing after Dispose or destruction.
 */
#include "client/features/commerce/payments/web_shop.h"

#include <exception>
#include <utility>

#include <boost/describe/enum_from_string.hpp>

#include "client/account/deep_link_system.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/kernel/await.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/user_global.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/account/settings/settings_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/content/content_types.h"
#include "engine/host/host.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;

// Null both without a profile and without a record. The profile keeps ownership, so callers read
// the pointer at once and don't hold it across a co_await.
const XSollaWebShopInfo* WebShopRecord() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return ProfileExtra::InstanceReadonly().xSollaWebShopInfo.get();
}

// The side icon's sprite once loaded; while it loads, none, and the end of the load lists the
// side icons again so the icon shows.
std::shared_ptr<engine::render::Sprite> WebShopIconSprite(const std::shared_ptr<Icon>& icon) {
    if (!icon) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(icon->assetGuid).Load(true);
    if (!load.IsCompleted()) {
        // One flag serves every call, so repeated requests during a load add a single
        // continuation. It is cleared before the emit because listing the icons comes back here
        // and may have to wait again.
        static bool waiting = false;
        if (!waiting) {
            waiting = true;
            load.OnCompleted([] {
                FrameSchedule::ExecuteInMainThread(Action([] {
                    waiting = false;
                    TemporaryEventSystem::Current().changed.Emit();
                }));
            });
        }
        return nullptr;
    }
    // A failed load gives no sprite; this check comes before GetResult so that the failure isn't
    // taken for a result.
    if (load.IsFaulted()) return nullptr;
    return load.GetResult();
}

// Doesn't look at the outcome of the request. TryShowWindow awaits the same request type instead,
// because it logs a failure.
void WebShopSend(bool visited) {
    auto request = std::make_shared<ProfileExtra::UpdateXsollaWebShopInfo>();
    request->visited = visited;
    korv::RequestClientExtensions::Run(*request);
}

// A label that is not set or no longer exists is passed over, so the popup's other texts are still
// filled in.
void WebShopSetText(const engine::core::ObjectRef<LText>& label, korv::localization::LStringPtr text) {
    if (LText* shown = label.Get()) shown->SetText(std::move(text));
}

// Copies the static key into a shared pointer, the form in which WebShopSetText takes its text.
template <class... T>
korv::localization::LStringPtr WebShopKey(const Lkey<T...>& key) {
    return std::make_shared<Lkey<T...>>(key);
}

}  // namespace

// ---- The side icon ----

std::shared_ptr<engine::render::Sprite> XSollaSystem::XsollaTemporaryEvent::icon() const {
    const configs::XSollaWebData* settings = XSollaSystem::config();
    return settings != nullptr ? WebShopIconSprite(settings->icon) : nullptr;
}

void XSollaSystem::XsollaTemporaryEvent::Click() { AwaitableExtensions::Eat(WebShopScreen::Show().CloseTask()); }

// ---- The system ----

XSollaSystem::XSollaSystem() : alive_(std::make_shared<bool>(true)) {}

// A callback that is still registered holds its own reference to the flag, so it can read false
// after this object is gone.
XSollaSystem::~XSollaSystem() { *alive_ = false; }

// Null when there are no settings; callers check for it and fall back to an empty or zero value or
// do nothing.
const configs::XSollaWebData* XSollaSystem::config() { return configs::XSollaWebData::Instance(); }

// SwitchToDevShop is read on each call, so a change takes effect at the next opening. ProjectId
// and LoginId choose in the same way.
std::string XSollaSystem::WebShopUrl() {
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr) return {};
    return SwitchToDevShop ? settings->devWebShopUrl : settings->webShopUrl;
}

std::int32_t XSollaSystem::ProjectId() {
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr) return 0;
    return SwitchToDevShop ? settings->devProjectId : settings->projectId;
}

std::string XSollaSystem::LoginId() {
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr) return {};
    return SwitchToDevShop ? settings->devLoginId : settings->loginId;
}

void XSollaSystem::Init() {
    // Both subscriptions capture this directly, without the alive flag, so Dispose has to drop
    // them. They are made before the settings check and therefore stay in place even when Init
    // returns early.
    if (DeepLinkSystem* links = DeepLinkSystem::Instance()) {
        deepLinks_ = links->deepLinkChanged.Subscribe([this] { OnDeepLinkChanged(); });
    }
    if (korv::Profile::current() != nullptr) extraChanged_ = ProfileExtra::Changed([this] { UpdateSideIcon(); });
    System<XSollaSystem>::Init();
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr || korv::Profile::current() == nullptr) return;
    UpdateSideIcon();
    // A player who is already past the level gets no record from here (see the README).
    if (Inventory::InstanceReadonly().level >= settings->requiredLevel) return;
    if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
        // The wait for the level has no token to cancel it by, so the lambda keeps the flag and
        // tests it before touching this.
        const std::shared_ptr<bool> alive = alive_;
        (void)callbacks->WaitForLevel(settings->requiredLevel, Action([this, alive] {
                                          if (*alive) AwaitableExtensions::Eat(TryShowWindow());
                                      }));
    }
}

void XSollaSystem::Dispose() {
    *alive_ = false;
    // Assigning an empty subscription releases the old one, so neither handler can run on a
    // disposed system.
    deepLinks_ = korv::Subscription();
    extraChanged_ = korv::Subscription();
    if (iconTimer_) iconTimer_->UnregisterCallback();
    iconTimer_.reset();
    if (xsollaTempEvent) WorldObjectServices::Current().removeTemporaryEvent(xsollaTempEvent);
    xsollaTempEvent.reset();
}

korv::Task<void> XSollaSystem::TryShowWindow() {
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr || korv::Profile::current() == nullptr) co_return;
    // The level is compared again when the callback runs, and an existing record, visited or not,
    // ends the offer. With a required level of 10, a player at 9 gets nothing and one at 10
    // without a record gets one.
    if (Inventory::InstanceReadonly().level < settings->requiredLevel || WebShopRecord() != nullptr) co_return;
    auto request = std::make_shared<ProfileExtra::UpdateXsollaWebShopInfo>();
    request->visited = false;
    try {
        // Listing the icon is not done here; it is left to UpdateSideIcon, which Init ties to
        // ProfileExtra changes.
        co_await *request;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("[XSolla] The shop record was not made: ") + error.what());
    }
}

void XSollaSystem::UpdateSideIcon() {
    const configs::XSollaWebData* settings = config();
    const XSollaWebShopInfo* record = WebShopRecord();
    const korv::Timestamp now = korv::Timestamp::Now();
    // Without a record or settings the end falls on now, which the <= below counts as over. With a
    // showTime of 12:00 and two hours of showIconFor, the icon is listed at 13:59 and hidden from
    // 14:00 exactly. Past the hidden check, record is therefore known to be non-null.
    const korv::Timestamp end = record != nullptr && settings != nullptr ? record->showTime + settings->showIconFor : now;
    const bool hidden = record == nullptr || end <= now || record->visited;
    if (hidden) {
        if (xsollaTempEvent) {
            WorldObjectServices::Current().removeTemporaryEvent(xsollaTempEvent);
            xsollaTempEvent.reset();
        }
        return;
    }
    // ProfileExtra can change many times while the icon is up; this keeps a second event and a
    // second timer from being added.
    if (xsollaTempEvent) return;
    xsollaTempEvent = std::make_shared<XsollaTemporaryEvent>(record->showTime);
    WorldObjectServices::Current().addTemporaryEvent(xsollaTempEvent);
    if (GameCallbacks* callbacks = GameCallbacks::Instance()) {
        // A timer can remain from an icon that was removed early by a visit, so it is unregistered
        // before the new one takes its place.
        if (iconTimer_) iconTimer_->UnregisterCallback();
        const std::shared_ptr<bool> alive = alive_;
        // Runs this method again at the end time, when the test above finds the period over and
        // removes the icon.
        iconTimer_ = callbacks->WaitForTime(end, Action([this, alive] {
            if (*alive) UpdateSideIcon();
        }));
    }
}

std::string XSollaSystem::GetXsollaLocale() {
    const configs::XSollaWebData* settings = config();
    if (settings == nullptr || settings->xsollaLocales.empty()) return {};
    const auto& locales = settings->xsollaLocales;
    if (korv::Profile::current() != nullptr) {
        const std::optional<std::string>& chosen = Status::InstanceReadonly().useLanguage;
        configs::XSollaWebData::SystemLanguage language{};
        // The stored language has to match an enumerator's name exactly, including case. If the
        // list pairs A with "en" and B with "ru", a stored "B" gives "ru", while "b" or no stored
        // language falls through to the first entry, "en". If a language is listed twice, its
        // first entry wins.
        if (chosen.has_value() && boost::describe::enum_from_string(chosen->c_str(), language)) {
            for (const auto& entry : locales) {
                if (entry.language == language) return entry.value;
            }
        }
    }
    return locales.front().value;
}

std::string XSollaSystem::ShopAddress() {
    std::string address = WebShopUrl();
    while (!address.empty() && address.back() == '/') address.pop_back();
    // All trailing slashes are gone by now, so "X//" with the locale "ru" becomes "X/ru". An empty
    // locale leaves "X/".
    return address + "/" + GetXsollaLocale();
}

void XSollaSystem::GotoShop() {
    const std::string address = ShopAddress();
    // Init has to come before instance() is asked for. A null instance is logged in the same way
    // as an address that did not open.
    MobileNative::Init();
    MobileNative* native = MobileNative::instance();
    if (native == nullptr || !native->OpenURL(address)) {
        korv::Logger::Current().LogWarning("[XSolla] The shop did not open: " + address);
    }
    if (korv::Profile::current() == nullptr) return;
    const XSollaWebShopInfo* record = WebShopRecord();
    // A missing record counts as not visited, so a player who never got the offer is recorded too.
    // Once visited is true, later openings send nothing.
    if (record == nullptr || !record->visited) WebShopSend(true);
}

void XSollaSystem::OnDeepLinkChanged() {
    const configs::XSollaWebData* settings = config();
    const std::string prefix = settings != nullptr ? settings->deepLinkArgument : std::string();
    bool found = false;
    for (const auto& [key, value] : DeepLinkSystem::DeepLinkParameters) {
        // Only the start of the key is compared, and the parameter's value is not used.
        if (key.starts_with(prefix)) {
            found = true;
            break;
        }
    }
    if (!found) {
        redirectPerformed = false;
        return;
    }
    // The parameters can still hold the key when the next change arrives, and this latch stops the
    // shop from opening again for it. Of four changes, with, with, without and with the key, the
    // first and the fourth open the shop.
    if (redirectPerformed) return;
    redirectPerformed = true;
    korv::Logger::Current().Log("[XSolla] Auth deep link activated");
    GotoShop();
}

// ---- WebShopScreen ----

GUIPromise<WebShopScreen> WebShopScreen::Show() { return ShowRaw<WebShopScreen>(); }

void WebShopScreen::GoClick() { XSollaSystem::GotoShop(); }

void WebShopScreen::OnCreated() {
    UIScreen<>::OnCreated();
    go_.Listen(goButton, [this] { GoClick(); });
}

// ---- WebTokenMessageBoxPopup ----

korv::localization::StaticKeyClass WebTokenMessageBoxPopup::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "WebTokenMessageBoxPopup";
    // Each name pairs with the static member it stands for. A key added to the class has to be
    // listed here too, or the registration below won't carry it.
    type.fields = {StaticKeyField::Key("Purchase", Purchase), StaticKeyField::Key("ConfirmText", ConfirmText),
                   StaticKeyField::Key("Description", Description), StaticKeyField::Key("ConfirmButton", ConfirmButton),
                   StaticKeyField::Key("NotEnoughHeader", NotEnoughHeader)};
    return type;
}

korv::Task<bool> WebTokenMessageBoxPopup::Show(configs::ItemStack stack, bool confirm) {
    // The stack is captured by value because the setup may run after this function's parameters
    // are gone.
    return ShowAndWait<WebTokenMessageBoxPopup>([stack, confirm](WebTokenMessageBoxPopup& popup) { popup.SetData(stack, confirm); });
}

void WebTokenMessageBoxPopup::SetData(const configs::ItemStack& stack, bool confirm) {
    // Lets the button work again when the popup is given new data, since GoToShop sets the flag
    // and doesn't clear it.
    going_ = false;
    confirmMode = confirm;
    if (ItemStackView* view = resources.Get()) view->SetData(stack);
    if (engine::core::SceneObject* group = countGroup.Get()) group->SetActive(stack.amount > 0);
    const std::int32_t owned = korv::Profile::current() != nullptr ? UserGlobal::InventoryCount(stack, false) : 0;
    WebShopSetText(yourCount, GlobalKeys::YouHaveAmount[owned]);
    // Three headers are possible: confirm mode shows Purchase, a shortage with an amount shows
    // NotEnoughHeader, and amount 0 shows the item's own name. Confirming a stack of 30 also puts
    // 30 into the [0] place of ConfirmText, while both other cases share Description and the Go
    // button.
    if (confirmMode) {
        WebShopSetText(header, WebShopKey(Purchase));
    } else if (stack.amount != 0) {
        WebShopSetText(header, WebShopKey(NotEnoughHeader));
    } else {
        WebShopSetText(header, std::make_shared<Lkey<>>(ItemStackExtensions::GetName(stack)));
    }
    WebShopSetText(buttonText, confirmMode ? WebShopKey(ConfirmButton) : WebShopKey(GlobalKeys::Go));
    WebShopSetText(description, confirmMode ? ConfirmText[stack.amount] : WebShopKey(Description));
}

void WebTokenMessageBoxPopup::GoClick() {
    // While GoToShop waits out its delay the popup is still open, so without going_ a second tap
    // would start another trip to the shop.
    if (!IsFullyOpened() || going_) return;
    if (confirmMode) {
        CloseWithResult(true);
        return;
    }
    AwaitableExtensions::Eat(GoToShop());
}

korv::Task<void> WebTokenMessageBoxPopup::GoToShop() {
    going_ = true;
    // The popup may be destroyed during the wait. After the co_await it is reached only through
    // this reference, which is tested before the close.
    const engine::core::ObjectRef<WebTokenMessageBoxPopup> self(this);
    if (engine::host::Host* host = SdkHost::Current().host) {
        const korv::Profile* profile = korv::Profile::current();
        (void)host->Clipboard().Set(profile != nullptr ? profile->id() : std::string());
    }
    engine::core::SceneObject* pressed = button.Get();
    engine::core::SceneObject* parent = pressed != nullptr ? pressed->Parent() : nullptr;
    (void)TextTooltip::Show(WebShopKey(SettingsScreen::IdCopied), parent != nullptr ? parent->Get<engine::ui::UiRect>() : nullptr,
                            nullptr, nullptr, TooltipPosition::Top);
    // The lock has to live across the wait, and it is released before the browser opens so that
    // the screens are usable when the player returns.
    ScreenLockScope lock;
    co_await Await::GetAwaiter(shopDelay);
    lock.Release();
    XSollaSystem::GotoShop();
    if (WebTokenMessageBoxPopup* popup = self.Get()) popup->CloseWithResult(false);
}

void WebTokenMessageBoxPopup::OnCreated() {
    UIScreen<bool>::OnCreated();
    go_.Listen(button, [this] { GoClick(); });
}

// ---- Registration ----

void RegisterWebShopReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    // The system goes through RegisterSystem and the screens through Type; only the popup has
    // static keys to pass on.
    RegisterSystem<XSollaSystem>(registrar, "XSollaSystem", "tamrows::client::XSollaSystem");
    registrar.Type<WebShopScreen>("WebShopScreen", "tamrows::client::WebShopScreen");
    registrar.Type<WebTokenMessageBoxPopup>("WebTokenMessageBoxPopup", "tamrows::client::WebTokenMessageBoxPopup")
        .StaticKeys(StaticLocalization::PassOver(&WebTokenMessageBoxPopup::KeyClass));
}

void RegisterWebShopTypes(engine::content::ContentTypes& types) {
    types.Component<WebShopScreen>("WebShopScreen");
    types.Component<WebTokenMessageBoxPopup>("WebTokenMessageBoxPopup");
}

}  // namespace tamrows::client
