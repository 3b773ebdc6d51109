/*
 * Shows the active clothing set as a row of cells and a dressed mannequin, and lets the player
 * collect the set's reward. Refresh is the centre: it fetches the active set again, closes the
 * screen when there is none, and otherwise fills the preview, timer, cells and collect button from
 * it. A cell's click leads through a tooltip to the tailor or the pattern shop, closing this
 * screen first. Work that waits on a tooltip or a request holds the screen by ObjectRef and looks
 * it up again afterwards, since it may be gone by then.
 */
#include "client/characters/clothing/clothing_set_screen.h"

#include <string>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_event.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tooltip_position.h"
#include "client/kernel/kernel_stores.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using clothing_detail::PlayerGender;
using clothing_detail::Roleplaying;

korv::localization::StaticKeyClass ClothingSetElementView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ClothingSetElementView";
    // Each key is paired with its name written as a string, which the compiler does not check
    // against the member, so a rename has to change both.
    type.fields = {StaticKeyField::Key("TextHasPattern", TextHasPattern), StaticKeyField::Key("TextNoPattern", TextNoPattern),
                   StaticKeyField::Key("TextToShop", TextToShop)};
    return type;
}

// The owned state is kept nowhere but in the active flag of the collected mark, which Click reads
// back. Without a profile or a clothing the piece counts as not owned.
void ClothingSetElementView::SetData(configs::ClothingShopEntry entry) {
    clothing = std::move(entry.clothing);
    if (engine::ui::SpriteImage* image = icon.Get()) {
        GlobalContentExtensions::SetIcon(*image, clothing ? clothing->ClothesIcon(configs::AvatarBody::Gender::Any) : nullptr);
    }
    const modules::Roleplaying* roleplaying = Roleplaying();
    const bool owned = clothing && roleplaying != nullptr && roleplaying->UserHasClothes(*clothing);
    if (engine::core::SceneObject* mark = collected.Get()) mark->SetActive(owned);
}

// Ends without action for an owned piece, an empty cell or a missing profile. Otherwise the
// tooltip's text, its button and the later destination all follow from whether the player has the
// pattern.
korv::Task<void> ClothingSetElementView::Click() {
    if (engine::core::SceneObject* mark = collected.Get(); mark != nullptr && mark->ActiveSelf()) co_return;
    // The clothing, the pattern answer and the screen reference are taken into locals before the
    // first wait. The cell may be refilled or destroyed while the tooltip is open, so the code
    // after it must not read members.
    const std::shared_ptr<configs::ClothingData> shown = clothing;
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (!shown || roleplaying == nullptr) co_return;
    const bool hasPattern = roleplaying->UserHasPattern(*shown);
    const engine::core::ObjectRef<ClothingSetScreen> screen(owner());
    const GUIPromise<TextTooltip> promise =
        TextTooltip::Show(clothing_detail::Text(hasPattern ? TextHasPattern : TextNoPattern), Owner().Get<engine::ui::UiRect>(),
                          clothing_detail::Text(hasPattern ? GlobalKeys::Go : TextToShop), nullptr, TooltipPosition::Top);
    TextTooltip* tooltip = co_await promise.ShowTask();
    if (tooltip == nullptr) co_return;
    const bool pressed = co_await tooltip->ToTask();
    // A tooltip that ends without its button being pressed leaves the set screen open.
    if (!pressed) co_return;
    // The set screen goes first, so that a tailor screen underneath is active again when it is
    // asked to select.
    if (ClothingSetScreen* open = screen.Get(); open != nullptr && open->opened()) {
        open->Close();
        co_await *static_cast<UIObject*>(open);
    }
    if (!hasPattern) {
        (void)ClothingShopScreen::Show();
        co_return;
    }
    ScreenController* controller = ScreenController::Instance();
    // Looked up only after the wait above, so the answer reflects the screens as they are now. A
    // tailor that is already open is told which piece to select instead of being shown a second
    // time.
    if (ClothingCraftScreen* tailor = controller != nullptr ? controller->GetScreenNow<ClothingCraftScreen>() : nullptr) {
        tailor->Select(*shown);
    } else {
        (void)ClothingCraftScreen::Show();
    }
}

void ClothingSetElementView::ClickAction() { AwaitableExtensions::Eat(Click()); }

void ClothingSetElementView::OnCreated() { click_.Listen(&Owner(), [this] { ClickAction(); }); }

GUIPromise<ClothingSetScreen> ClothingSetScreen::Show() {
    // Set before ShowRaw so that the key is already in place when the opening starts.
    LastScreenOpenTimer::SetCurrent(std::string(kOpenTimeKey));
    return ShowRaw<ClothingSetScreen>();
}

modules::ClothesCollectionState ClothingSetScreen::GetCurrentSetState() {
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (roleplaying == nullptr) return modules::ClothesCollectionState::None;
    return roleplaying->GetCollectionState(modules::Roleplaying::ActiveShopSet());
}

std::shared_ptr<configs::AvatarBody> ClothingSetScreen::PreviewBody(const configs::ClothingShopSet& shopSet,
                                                                    configs::AvatarBody::Gender gender) {
    auto body = std::make_shared<configs::AvatarBody>(gender, configs::AvatarBody::Modification::Mannequin);
    for (const configs::ClothingShopEntry& entry : shopSet.entries) {
        // Ownership plays no part here: the mannequin wears the set's pieces even if the player
        // has none of them. Empty entries and pieces that do not fit the gender are skipped.
        if (entry.clothing && entry.clothing->CanEquipOn(gender)) body->Wear(entry.clothing->clothingType, entry.clothing);
    }
    return body;
}

void ClothingSetScreen::OnCreated() {
    UIScreen<>::OnCreated();
    set.InitOnCreate();
    collectClick_.Listen(collectButton, [this] { CollectAction(); });
    if (engine::ui::UiRect* rewards = rewardTooltip.Get()) rewardClick_.Listen(&rewards->Owner(), [this] { RewardTooltipClick(); });
    helpClick_.Listen(helpButton, [this] { HelpClick(); });
    UIBlueprintView* preview = avatarView.Get();
    const GlobalContent* content = GlobalContent::Loaded();
    if (preview != nullptr && content != nullptr && content->playerAvatar.IsSet()) {
        // The load is started but not awaited, which is why Refresh checks that the view holds a
        // PlayerAvatar before dressing it.
        AwaitableExtensions::Eat(preview->Set(content->playerAvatar));
    }
}

void ClothingSetScreen::Refresh() {
    UIScreen<>::Refresh();
    // Fetched on each refresh because the active set can change while the screen is open. The
    // early return below protects the dereferences that follow it.
    currentSet = modules::Roleplaying::ActiveShopSet();
    if (currentSet == nullptr) {
        Close();
        return;
    }
    if (UIBlueprintView* preview = avatarView.Get()) {
        if (PlayerAvatar* avatar = preview->GetContent<PlayerAvatar>()) {
            AwaitableExtensions::Eat(avatar->BuildAvatar(PreviewBody(*currentSet, PlayerGender()), false, nullptr));
        }
    }
    if (LText* label = timer.Get()) label->SetText(ClothingSetTimerText(*currentSet));
    // At the set's end ClothingSetEnded changes its answer and the label switches to the fixed
    // zero, so the timer is aimed at that moment. A set that already counts as ended has no such
    // change left to wait for.
    if (!ClothingSetEnded(*currentSet)) refreshTimer().Schedule(currentSet->ends);
    set.SetData(currentSet->entries);
    if (engine::core::SceneObject* button = collectButton.Get()) {
        // Without a profile the state is None, which hides the button too.
        button->SetActive(GetCurrentSetState() == modules::ClothesCollectionState::Collectable);
    }
}

korv::Task<void> ClothingSetScreen::CollectClick() {
    // The screen can be closed while the request runs. The reward pop-up and the event update
    // below use no members, so they still happen in that case.
    const engine::core::ObjectRef<ClothingSetScreen> self(this);
    auto request = std::make_shared<modules::Roleplaying::CompleteCollection>();
    // If the request throws, nothing below runs: the screen stays open and no reward is shown.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (ClothingSetScreen* screen = self.Get()) screen->Close();
    (void)RewardScreen::Show(response ? response->rewards : std::vector<configs::ItemStack>(), clothing_detail::Text(GlobalKeys::Reward), nullptr,
                             RewardAnimation::Box);
    // Comes after the request so that the event is worked out from the state the collection left
    // behind.
    if (ClothesSystem* system = ClothesSystem::Instance()) system->UpdateClothingSetEvent();
}

void ClothingSetScreen::CollectAction() { AwaitableExtensions::Eat(CollectClick()); }

void ClothingSetScreen::RewardTooltipClick() {
    // Refresh leaves this null when it finds no active set, and a click can still arrive then.
    if (currentSet == nullptr) return;
    AwardToolTip::Show(currentSet->collectionRewards, clothing_detail::Text(GlobalKeys::Reward), rewardTooltip.Get(), TooltipPosition::Top);
}

void ClothingSetScreen::HelpClick() { help.Show(); }

}  // namespace tamrows::client
