#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/avatar_view.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ProfileConflictScreen;

// One profile of a conflict: the header of the identity it was found under, its level, the
// player's name as typed, the time since its last login, its cash and money, its avatar, and the
// button that picks it. Main thread.
class ProfileConflictProfileInfo : public BoundView<ProfileConflictScreen>, public IDataView<ProfileConflict> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> LastOnline = "Last login: [time] ago";
    // One header per identity kind.
    static korv::localization::LkeyCollection<AuthPlatform>& ProfileTypes();
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    engine::core::ObjectRef<LText> header, level, lastAuth;
    engine::core::ObjectRef<UserInputText> nick;
    SimpleList<ItemStackView> resources;
    engine::core::ObjectRef<AvatarView> avatar;
    engine::core::ObjectRef<engine::core::SceneObject> selectButton;
    // The profile this element stands for.
    std::string id;

    // Fills the element from the record: its platform's header, id, level, the wrapped basic info
    // (an empty one when the wrapper holds none): name, last login (empty for none), cash and
    // money, avatar (hidden without one).
    void SetData(ProfileConflict data) override;
    // Asks the owner screen to select this element's profile.
    void SelectClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ProfileConflictProfileInfo, (), (header, level, lastAuth, nick, resources, avatar, selectButton), (),
                         ())

private:
    ButtonClickListener selectClick_;
};

// The choice between the profiles one login's identities lead to: one element per listed profile,
// the highest level first (equal levels keep the answer's order), each with its select button.
// A choice is confirmed in a message box; the screen then closes with the chosen profile id as its
// result. It cannot be dismissed otherwise: a click outside and the back key do nothing. Main
// thread.
class ProfileConflictScreen : public UIScreen<std::string> {
public:
    static inline korv::localization::Lkey<> ConfirmationPopup =
        "Сохраняем выбранную версию? Вторая версия окажется недоступной!";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    SimpleList<ProfileConflictProfileInfo> list;
    // The records shown, in the answer's order.
    std::vector<ProfileConflict> profiles;

    // Opens the screen on the login answer.
    static GUIPromise<ProfileConflictScreen> Show(std::shared_ptr<const AuthResponseData> data);
    // Opens the screen when the answer lists a conflict and gives the chosen profile id once it
    // has closed; none at once for an answer listing nothing (no screen opens), or when it closed
    // without a choice.
    static korv::Task<std::optional<std::string>> Choose(std::shared_ptr<const AuthResponseData> data);
    // The answer's records into profiles and the list (sorted as the class comment says).
    void SetData(const AuthResponseData& data);
    // The confirmation box ("Warning", ConfirmationPopup, "Save", "Отмена"); closes with `profileId`
    // on its OK, keeps the screen open on cancel.
    void SelectProfile(const std::string& profileId);
    korv::Task<void> SelectProfileFlow(std::string profileId);
    void OutsideClick() override {}
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ProfileConflictScreen, (), (list), (), ())
};

// The records ordered by level, highest first; equal levels keep their order.
std::vector<ProfileConflict> SortedByLevel(std::vector<ProfileConflict> records);

// The profile-conflict screen's component types.
void RegisterProfileConflictTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
