/*
 * Runs the choice between conflicting profiles, from a login answer to a profile id. Choose opens
 * the screen through Show, whose callback hands the answer to SetData; that sorts a copy of the
 * records into the list, and an element fills its widgets from its record. A click travels back
 * from the element to its owner screen, which asks for confirmation and closes with the id. Choose
 * is suspended on the screen meanwhile and turns that result into its return value, with an empty
 * string meaning no choice.
 */
#include "client/account/profile_conflict_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltime_left.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lstring_values.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::LkeyCollection;
using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// Labels and message boxes get their own heap copy, so the static key itself stays out of shared
// ownership.
std::shared_ptr<Lkey<>> ConflictKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

}  // namespace

// ---- ProfileConflictProfileInfo ----

LkeyCollection<AuthPlatform>& ProfileConflictProfileInfo::ProfileTypes() {
    // Built once, on the first call. KeyClass hands out the address of this same object, so the
    // static key pass and the headers work on one collection.
    static LkeyCollection<AuthPlatform> keys = [] {
        LkeyCollection<AuthPlatform> made;
        made.Add(AuthPlatform::Account, "Профиль на аккаунте");
        made.Add(AuthPlatform::Device, "Профиль на устройстве");
        made.Add(AuthPlatform::Facebook, "Профиль на Facebook");
        made.Add(AuthPlatform::Gamecenter, "Профиль на Game Center");
        made.Add(AuthPlatform::Googleplay, "Профиль на Google Play");
        return made;
    }();
    return keys;
}

StaticKeyClass ProfileConflictProfileInfo::KeyClass() {
    StaticKeyClass type;
    type.name = "ProfileConflictProfileInfo";
    type.fields = {StaticKeyField::Key("LastOnline", LastOnline), StaticKeyField::Collection("ProfileTypes", &ProfileTypes())};
    return type;
}

void ProfileConflictProfileInfo::OnCreated() {
    resources.InitOnCreate();
    // The id is read at click time, not captured here, so an element refilled by SetData picks its
    // current record.
    selectClick_.Listen(selectButton, [this] { SelectClick(); });
}

// Widget references are tested one by one, so an element authored without some of them still fills
// the rest.
void ProfileConflictProfileInfo::SetData(ProfileConflict data) {
    if (LText* label = header.Get()) label->SetText(ConflictKeyCopy(ProfileTypes().GetKey(data.platform)));
    // A record without an id gets an empty one, which Choose reports as no choice.
    id = data.id.value_or(std::string());
    // Keeps its default values when the wrapper holds nothing or reading it throws, so the code
    // below needs no branch for missing info.
    BasicProfileInfo info;
    try {
        if (BasicProfileInfo* held = data.info.TryGetPtr<BasicProfileInfo>()) info = *held;
    } catch (const std::exception& error) {
        // A record whose info reads as something else shows as one without info.
        korv::Logger::Current().LogException(error);
    }
    if (LText* label = level.Get()) label->SetText(std::make_shared<korv::localization::Lint>(data.level));
    if (UserInputText* label = nick.Get()) label->SetText(info.nick.value_or(std::string()));
    if (LText* label = lastAuth.Get()) {
        // Tested before the subtraction, which would otherwise turn a missing login into a
        // meaningless span. Setting empty text also clears what an earlier record left.
        if (info.lastAuth.IsNull()) {
            label->SetText(std::make_shared<korv::localization::Lprimitive>(std::string()));
        } else {
            // Measured once per fill; the label does not advance while the screen stays open.
            const korv::Duration since = korv::Timestamp::Now() - info.lastAuth;
            const korv::localization::LStringPtr duration = std::make_shared<LDuration>(since, &korv::localization::DurationFormat::Long());
            label->SetText(LastOnline[duration]);
        }
    }
    if (resources.GetBlueprint() != nullptr) {
        resources.SetData(std::vector<configs::ItemStack>{configs::ItemStack::Cash(info.cash), configs::ItemStack::Money(info.money)});
    }
    if (AvatarView* image = avatar.Get()) {
        std::shared_ptr<configs::AvatarBody> body;
        try {
            // Copied because the pointer leads into the by-value record, which ends with this
            // call, while the view keeps a shared body.
            if (configs::AvatarBody* held = info.avatar.TryGetPtr<configs::AvatarBody>()) body = std::make_shared<configs::AvatarBody>(*held);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        // Set in both directions, so an element hidden for a record without an avatar shows again
        // for one that has it.
        image->Owner().SetActive(body != nullptr);
        if (body != nullptr) image->setAvatar(std::move(body));
    }
}

void ProfileConflictProfileInfo::SelectClick() {
    if (ProfileConflictScreen* screen = owner()) screen->SelectProfile(id);
}

// ---- ProfileConflictScreen ----

StaticKeyClass ProfileConflictScreen::KeyClass() {
    StaticKeyClass type;
    type.name = "ProfileConflictScreen";
    type.fields = {StaticKeyField::Key("ConfirmationPopup", ConfirmationPopup)};
    return type;
}

std::vector<ProfileConflict> SortedByLevel(std::vector<ProfileConflict> records) {
    // The comparison must stay strict, as std::stable_sort requires. Records A 12, B 30, C 12 come
    // out as B, A, C.
    std::stable_sort(records.begin(), records.end(),
                     [](const ProfileConflict& a, const ProfileConflict& b) { return a.level > b.level; });
    return records;
}

GUIPromise<ProfileConflictScreen> ProfileConflictScreen::Show(std::shared_ptr<const AuthResponseData> data) {
    // The closure shares ownership of the answer, keeping it alive until the screen exists to be
    // filled.
    return ShowRaw<ProfileConflictScreen>([data = std::move(data)](ProfileConflictScreen& screen) {
        if (data != nullptr) screen.SetData(*data);
    });
}

korv::Task<std::optional<std::string>> ProfileConflictScreen::Choose(std::shared_ptr<const AuthResponseData> data) {
    // The pointer is tested before the optional, and the optional before its list, since the later
    // tests read through the earlier ones.
    if (data == nullptr || !data->profileConflict || data->profileConflict->empty()) co_return std::nullopt;
    ProfileConflictScreen* screen = co_await Show(std::move(data)).ShowTask();
    if (screen == nullptr) co_return std::nullopt;
    // The cast selects the base screen's awaiting, which yields the closing result as a string.
    std::string chosen = co_await *static_cast<UIScreen<std::string>*>(screen);
    if (chosen.empty()) co_return std::nullopt;
    co_return chosen;
}

void ProfileConflictScreen::OnCreated() {
    UIScreen<std::string>::OnCreated();
    list.InitOnCreate();
}

void ProfileConflictScreen::SetData(const AuthResponseData& data) {
    // Replaces the former records entirely; an answer without a conflict list empties them. The
    // sorting below works on a copy, so this order stays as received.
    profiles = data.profileConflict ? *data.profileConflict : std::vector<ProfileConflict>();
    if (list.GetBlueprint() != nullptr) list.SetData(SortedByLevel(profiles));
}

// The flow takes its own copy of the id, because the reference leads into a list element that may
// change or go while the box is open.
void ProfileConflictScreen::SelectProfile(const std::string& profileId) { RunLogged(SelectProfileFlow(profileId)); }

korv::Task<void> ProfileConflictScreen::SelectProfileFlow(std::string profileId) {
    // The screen may be gone by the time the box is answered, so closing goes through this
    // reference and not through `this`.
    const engine::core::ObjectRef<ProfileConflictScreen> self(this);
    auto p = std::make_shared<MessageBoxPopupParams>(ConflictKeyCopy(ConfirmationPopup), ConflictKeyCopy(GlobalKeys::Warning));
    p->ok = ConflictKeyCopy(GlobalKeys::Save);
    p->cancel = ConflictKeyCopy(GlobalKeys::Cancel);
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    // Without a box there is no confirmation, so the screen stays open just as on cancel.
    if (box == nullptr) co_return;
    const bool confirmed = co_await *box;
    if (!confirmed) co_return;
    if (ProfileConflictScreen* open = self.Get()) open->CloseWithResult(std::move(profileId));
}

void RegisterProfileConflictTypes(engine::content::ContentTypes& types) {
    types.Component<ProfileConflictScreen>("ProfileConflictScreen");
    types.Component<ProfileConflictProfileInfo>("ProfileConflictProfileInfo");
}

}  // namespace tamrows::client
