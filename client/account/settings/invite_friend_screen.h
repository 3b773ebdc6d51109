#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/tutorial_services.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/local_storage.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/progress_bar.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/binary_search.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// Whether this device has sent the attribution share event.
struct InviteSendInfo {
    bool statSent = false;
};
BOOST_DESCRIBE_STRUCT(InviteSendInfo, (), (statSent))

// The invitation screen: the reward per friend, the progress to the next milestone with its
// rewards, the double-bonus mark with its time left, and the invite button that shares the
// player's link. Every action on a screen that is no longer open returns at once. Main thread.
class InviteFriendScreen : public UIScreen<>, public IInviteFriendScreen {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;
    static inline Lkey<> InviteFriendsTitle = "Пригласи друга";
    static inline Lkey<> InvinteFriendMessage =
        "Ссылка для приглашения скопирована в буфер. Вы можете отправить ее своему другу";
    static inline Lkey<> InvinteFriendAttributeHint =
        "Если приглашение не получилось активировать с первого раза, пусть твой друг попробует снова перейти по той же ссылке";
    static inline Lkey<korv::localization::LStringPtr> InviteText = "Смотри какую игру нашел: [link]";
    static korv::localization::StaticKeyClass KeyClass();

    // Stored as "InviteFriendScreen.InviteFriendEvent".
    struct InviteFriendEvent : LocalStorageData<InviteFriendEvent, InviteSendInfo> {
        static constexpr std::string_view owner = "InviteFriendScreen";
        static constexpr std::string_view name = "InviteFriendEvent";
    };
    // The campaign the link carries while the double bonus runs.
    static constexpr const char* kDoubleCampaign = "offerDouble";

    // Authored: the reward per friend, the milestone progress, the anchor of the next milestone's
    // rewards (its button shows them again), the invite button, the double-bonus widget, icon and
    // time left, and the control above which the try-again hint opens.
    engine::core::ObjectRef<ItemStackView> rewardForEach;
    ProgressBar progress;
    engine::core::ObjectRef<engine::core::SceneObject> nextRewardsAnchor, inviteButtonControl, doubleWidget, doubleIcon,
        inviteAgainLink;
    engine::core::ObjectRef<LText> doubleTimer;
    // Only an account younger than this sends the attribution share event.
    korv::Duration sendAFEventDuration = korv::Duration::Hours(48);

    // Set by the refreshes: the double bonus runs, and the next milestone (none past the last).
    bool isDouble = false;
    std::optional<Dependency<std::vector<configs::ItemStack>>> nextInviteMilestone;

    // Sends "WindowsOpened"/"InviteFriendScreen" (not awaited) and opens the screen.
    static GUIPromise<InviteFriendScreen> Show();
    // The double-invite bonus runs: its client offer exists, is active and has not ended. `ends` is
    // the offer's end, Null without an offer.
    static bool IsDoubleBonusActive(korv::Timestamp& ends);
    // The link the player shares: the active invitation link followed by the player's id and, with
    // `isDouble`, the campaign suffix and "offerDouble"; empty without invitation settings.
    static std::string InviteLink(bool isDouble);

    // The milestone progress and the next milestone's award tooltip.
    void FirstRefresh() override;
    // The double bonus (with the refresh timer at its end) and the reward per friend.
    void Refresh() override;

    // Notes the press, sends the attribution share event once per device within
    // sendAFEventDuration of the account's creation, and shares "Смотри какую игру нашел: [link]".
    void InviteFriendClick();
    // The next milestone's award tooltip above its anchor again.
    void ShowNextRewards() override;
    // The try-again hint in a text tooltip above `target`.
    void InviteAgainLinkClick(engine::ui::UiRect* target);

    engine::core::SceneObject* nextRewards() override { return nextRewardsAnchor.Get(); }
    engine::core::SceneObject* inviteButton() override { return inviteButtonControl.Get(); }

    // On the screen stack and not closing.
    bool IsOpen() const;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(InviteFriendScreen, (),
                         (rewardForEach, progress, nextRewardsAnchor, inviteButtonControl, doubleWidget, doubleIcon, inviteAgainLink,
                          doubleTimer, sendAFEventDuration),
                         (), ())

private:
    ButtonClickListener inviteClick_, nextRewardsClick_, againClick_;
};

// Registers the invitation screen's component type.
void RegisterInviteFriendScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client

KORV_PUBLIC_SET_SERIALIZATION(tamrows::client::InviteSendInfo)
