/*
 * Fills one news row from a ClientNews item and carries out what its button does. SetData stores
 * the item and derives the icon, texts, gift state, new marker and picture from it; a picture not
 * yet cached is fetched by a routine that looks the row up again when the download ends. GoClick
 * goes through event, gift and action in that order, and the row can vanish or be bound to another
 * item at each wait. The action does not run inside the click: it is left with the row's
 * ActionPopup for a later turn in the queue.
 */
#include "client/account/settings/news_element.h"

#include <exception>
#include <utility>

#include <boost/json.hpp>

#include "client/account/settings/settings_screen.h"
#include "client/bundles/catalog.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/show_part.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/content/content_types.h"
#include "engine/host/host.h"
#include "engine/loop/routine_task.h"
#include "engine/web/web_request.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/module.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

void NewsRowText(const engine::core::ObjectRef<LText>& label, const std::string& text) {
    if (LText* l = label.Get()) l->SetText(std::make_shared<korv::localization::Lprimitive>(text));
}

// Downloads the picture at `url` on the row: on success the whole texture becomes a sprite shown
// in the row's picture and kept in the process-wide cache; a failure is logged. The request is
// released however the download ends, also when the row goes first.
engine::loop::RoutineTask NewsRowDownload(engine::core::ObjectRef<NewsElement> row, std::string url) {
    engine::host::Host* host = SdkHost::Current().host;
    // Without a host there is no web access, and the picture stays as transparent as ShowPicture
    // left it.
    if (host == nullptr) co_return;
    korv::Logger::Current().Log("Loading news texture from url: " + url);
    auto request = std::make_unique<engine::web::WebRequest>(host->Web(), "GET", url);
    (void)request->Send();
    while (!request->done()) co_yield engine::loop::NextFrame{};
    std::shared_ptr<const engine::render::Sprite> sprite;
    std::string error;
    if (request->result() != engine::web::WebResult::Succeeded) {
        error = request->error();
    } else {
        // Bytes that cannot be decoded throw; the message goes into `error`, so a bad picture and
        // a failed request end in the same warning below.
        try {
            sprite = engine::render::Sprite::FromPng(request->body(), url);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    // From here the request's body and error can no longer be read, which is why the error text
    // was copied out above.
    request.reset();
    if (!sprite) {
        korv::Logger::Current().LogWarning("Loading image error: " + error);
        co_return;
    }
    // A row bound before another's download of the address ended fetched it too: the first picture
    // stays, since rows already show it and the cache holds its only owner.
    sprite = NewsElement::loadedCache().try_emplace(url, sprite).first->second;
    NewsElement* alive = row.Get();
    // The row may show another item by now. Its picture then belongs to that item's address, and
    // this sprite is left in the cache for the next row that asks.
    if (alive == nullptr || alive->news.imageUrl != url) co_return;
    if (engine::ui::SpriteImage* picture = alive->imageUrl.Get()) {
        // The row gets a bare pointer. The cache entry keeps the sprite alive, so an entry must
        // not be erased while a row may still draw it.
        picture->sprite = sprite.get();
        picture->color.a = 1;
        picture->MarkMeshDirty();
    }
}

}  // namespace

std::string NewsElement::NewsDetail::ToJson() const {
    // Serialising each value as a JSON string adds the quotes and the escapes, so an action
    // holding a quote or a backslash still gives valid JSON.
    return "{\"newsId\":" + boost::json::serialize(boost::json::string(newsId)) +
           ",\"action\":" + boost::json::serialize(boost::json::string(action)) + "}";
}

std::map<std::string, std::shared_ptr<const engine::render::Sprite>>& NewsElement::loadedCache() {
    // Built on the first call and handed out by mutable reference: the download inserts through
    // it, ShowPicture only looks up.
    static std::map<std::string, std::shared_ptr<const engine::render::Sprite>> cache;
    return cache;
}

std::string NewsElement::IconName(const std::string& image) {
    constexpr std::string_view prefix = "Icons/";
    // The length is tested first because std::equal reads as many characters as the prefix has,
    // past the end of a shorter name. "icons/gift" and "gift" both become "News/gift"; "Icon/gift"
    // does not match and becomes "News/Icon/gift".
    const bool prefixed = image.size() >= prefix.size() &&
                          std::equal(prefix.begin(), prefix.end(), image.begin(), [](char a, char b) {
                              // std::tolower is undefined for negative values, which a plain char
                              // can hold for non-ASCII text, hence the casts.
                              return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                          });
    return "News/" + (prefixed ? image.substr(prefix.size()) : image);
}

void NewsElement::SetData(configs::ClientNews data) {
    news = std::move(data);
    Id = news.id;
    ShowIcon();
    NewsRowText(header, news.title);
    NewsRowText(message, news.text);
    // The mailbox is asked only about items that carry a gift. The result is a snapshot from the
    // time of binding, so GoClick asks again.
    hasGift = news.mode != configs::NewsGiftMode::NoGift && !korv::Module<modules::Mailbox>::InstanceReadonly().IsNewsRewarded(news);
    // An item with neither an action nor a waiting gift has no button. With both, the caption says
    // Collect until the gift has been taken and the row is bound again.
    ShowPart(button, !news.action.empty() || hasGift);
    if (LText* caption = buttonText.Get()) {
        caption->SetText(std::make_shared<korv::localization::Lkey<>>(hasGift ? GlobalKeys::Collect : GlobalKeys::Go));
    }
    ShowPart(buttonGiftIcon, hasGift);
    // RefreshNews reads IsNew right after binding to pick the rows to watch. It is not updated
    // when the id joins the known set, so the marker stays until the next SetData.
    IsNew = !SettingsScreen::KnownNews().Contains(Id);
    ShowPart(newMarker, IsNew);
    ShowPicture();
}

// Turns the item's image text into a sprite reference in one of two ways: a GUID after "guid:", or
// else a catalogue name built by IconName. If neither gives a result the reference stays
// default-constructed, and the fallback sprite is handed over with it.
void NewsElement::ShowIcon() {
    engine::ui::SpriteImage* icon = image.Get();
    if (icon == nullptr) return;
    const engine::render::Sprite* fallback = defaultIcon.get();
    SpriteReference reference;
    constexpr std::string_view guidPrefix = "guid:";
    // rfind from position 0 can match only at the start, so this is a prefix test; unlike
    // "Icons/", it is case-sensitive. A "guid:" text that does not parse is not tried as a
    // catalogue name.
    if (news.image.rfind(guidPrefix, 0) == 0) {
        if (const std::optional<korv::Guid> guid = korv::Guid::TryParse(std::string_view(news.image).substr(guidPrefix.size()))) {
            reference = SpriteReference(*guid);
        }
    } else if (!news.image.empty()) {
        if (const auto catalogue = quarnel::bundler::Catalog::catalog()) {
            if (const auto named = catalogue->ToAssetReference<engine::render::Sprite>(IconName(news.image))) reference = *named;
        }
    }
    BundlerImageUtils::SetSpriteAsync(*icon, reference, fallback);
}

void NewsElement::ShowPicture() {
    engine::ui::SpriteImage* picture = imageUrl.Get();
    if (picture == nullptr) return;
    // Set on each binding in both directions, so a row that showed a picture hides it when its
    // next item has none.
    picture->Owner().SetActive(!news.imageUrl.empty());
    if (news.imageUrl.empty()) return;
    const auto cached = loadedCache().find(news.imageUrl);
    if (cached != loadedCache().end()) {
        picture->sprite = cached->second.get();
        picture->color.a = 1;
        picture->MarkMeshDirty();
        return;
    }
    // Until a picture comes the component draws nothing (not an empty white rect).
    picture->sprite = nullptr;
    picture->color.a = 0;
    picture->MarkMeshDirty();
    // The routine gets an object reference and its own copy of the address, and with these it can
    // tell later whether the row still exists and still wants this picture.
    if (GuiContext* context = GuiContext::Existing()) {
        (void)context->routines().Start(*this, NewsRowDownload(engine::core::ObjectRef<NewsElement>(this), news.imageUrl));
    }
}

korv::Task<void> NewsElement::GoClick() {
    // Both are taken before the first wait. After it `this` may be gone or `news` replaced, so the
    // rest reads the copied item and reaches the row only through `self`.
    const engine::core::ObjectRef<NewsElement> self(this);
    const configs::ClientNews item = news;
    auto event = std::make_shared<Status::SendEvent>();
    event->action = "NewsClick";
    event->detail = NewsDetail{item.id.ToString(), item.action}.ToJson();
    co_await korv::RequestClientExtensions::GetAwaiter(*event);
    if (self.Get() == nullptr) co_return;
    // Asked afresh instead of trusting hasGift: a click made after the gift was collected skips
    // the claim and goes straight on to the action.
    if (item.mode != configs::NewsGiftMode::NoGift && !korv::Module<modules::Mailbox>::InstanceReadonly().IsNewsRewarded(item)) {
        auto claim = std::make_shared<modules::Mailbox::ClaimNewsReward>();
        claim->id = item.id;
        const std::shared_ptr<Inventory::RewardsResponse> rewards = co_await *claim;
        // Named first: a temporary inside a co_await expression is not safe with this compiler.
        std::vector<configs::ItemStack> awarded;
        if (rewards) awarded = rewards->rewards;
        GUIPromise<RewardScreen> shown =
            RewardScreen::Show(std::move(awarded), std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward), nullptr, RewardAnimation::Box);
        // Waiting for the reward screen to close keeps the list refresh and the action from
        // running underneath it.
        co_await shown.CloseTask();
        NewsElement* alive = self.Get();
        if (alive == nullptr) co_return;
        // The refresh binds the rows again, so buttons follow the new mailbox state. This row may
        // hold a different item afterwards.
        if (SettingsScreen* owner = alive->FindInParents<SettingsScreen>(true)) owner->RefreshNews();
    }
    if (item.action.empty()) co_return;
    // Closing the screens can destroy this row, so it is looked up once more before its popup is
    // touched.
    if (ScreenController* controller = ScreenController::Instance()) (void)co_await controller->CloseAllScreens();
    NewsElement* alive = self.Get();
    if (alive == nullptr) co_return;
    // The queued turn reads the action from the popup, so it has to be set before the popup is
    // queued.
    alive->actionPopup_->action = item.action;
    AutoScreens::ShowLater(alive->actionPopup_, true, false);
}

korv::Task<void> NewsElement::ActionPopup::ShowScreen() {
    IngameActions* actions = IngameActions::Instance();
    if (actions == nullptr) co_return;
    co_await actions->OpenIngameAction(action);
}

void NewsElement::OnCreated() {
    click_.Listen(button.Get(), [this] {
        // A click on a screen that is already closing is dropped; a row without a settings screen
        // above it still reacts.
        if (SettingsScreen* owner = FindInParents<SettingsScreen>(true); owner != nullptr && !owner->IsOpen()) return;
        RunLogged(GoClick());
    });
}

void RegisterNewsElementTypes(engine::content::ContentTypes& types) { types.Component<NewsElement>("NewsElement"); }

}  // namespace tamrows::client
