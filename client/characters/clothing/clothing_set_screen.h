#pragma once

#include <memory>
#include <string_view>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/ui_blueprint_view.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

class ClothingSetScreen;

// One entry of the clothing set: the clothing's icon and a mark when the player owns it. A click
// on an entry not owned leads to the tailor (pattern owned) or to the pattern shop. Main thread.
class ClothingSetElementView : public BoundView<ClothingSetScreen>, public IDataView<configs::ClothingShopEntry> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    static inline Lkey<> TextHasPattern = "Вы можете это скрафтить";
    static inline Lkey<> TextNoPattern = "Вы можете купить выкройку в магазине";
    static inline Lkey<> TextToShop = "В магазин";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<engine::core::SceneObject> collected;
    std::shared_ptr<configs::ClothingData> clothing;

    // The entry's clothing, its icon for any gender, `collected` while the player owns it.
    void SetData(configs::ClothingShopEntry entry) override;
    // Nothing for an owned clothing. Otherwise a tooltip above the element: with the pattern owned
    // TextHasPattern with the go button, which closes the set screen and selects the clothing in a
    // tailor screen already in the stack (else opens one); without it TextNoPattern with the
    // TextToShop button, which closes the set screen and opens the pattern shop.
    korv::Task<void> Click();
    // The element's button: Click, its failure logged.
    void ClickAction();

    // Its own button: ClickAction.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ClothingSetElementView, (), (icon, collected), (), ())

private:
    ButtonClickListener click_;
};

// The clothing set the player collects: a mannequin wearing the whole set, the set's clothes, the
// time left, the collection rewards and the collect button once the collection is complete. It
// closes itself at a refresh that finds no active set. Main thread.
class ClothingSetScreen : public UIScreen<> {
public:
    // The screen-open-time key the clothes system's pop-up cooldown reads.
    static constexpr std::string_view kOpenTimeKey = "ClothingSetScreen";

    SimpleList<ClothingSetElementView> set;
    engine::core::ObjectRef<engine::ui::UiRect> rewardTooltip;
    engine::core::ObjectRef<LText> timer;
    // The set shown, in the loaded clothing shop; null before the first refresh or without a set.
    const configs::ClothingShopSet* currentSet = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> collectButton;
    engine::core::ObjectRef<UIBlueprintView> avatarView;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    FullScreenHelpPage help;

    // Records now as the open time of "ClothingSetScreen", then opens the screen.
    static GUIPromise<ClothingSetScreen> Show();
    // The collection state of the active set (None without one or without a profile).
    static modules::ClothesCollectionState GetCurrentSetState();
    // The mannequin of the set for a gender: every entry's clothing that can be worn on it, each in
    // its group, later entries replacing earlier ones of the same group.
    static std::shared_ptr<configs::AvatarBody> PreviewBody(const configs::ClothingShopSet& shopSet, configs::AvatarBody::Gender gender);

    // The preview shows the global content's player avatar template; the collect, reward and
    // help buttons run their actions.
    void OnCreated() override;
    // Closes without an active set; otherwise the preview, the timer (the refresh timer armed for
    // the set's end), one element per entry and the collect button while Collectable.
    void Refresh() override;
    // Sends the collection's completion; then closes, shows the reward screen and updates the
    // clothing-set event. A failure ends the flow with the screen open.
    korv::Task<void> CollectClick();
    // The collect button: CollectClick, its failure logged.
    void CollectAction();
    // The award tooltip of the set's collection rewards above `rewardTooltip`.
    void RewardTooltipClick();
    // The full-screen help page.
    void HelpClick();

    BOOST_DESCRIBE_CLASS(ClothingSetScreen, (), (set, rewardTooltip, timer, collectButton, avatarView, helpButton, help), (), ())

private:
    ButtonClickListener collectClick_, rewardClick_, helpClick_;
};

}  // namespace tamrows::client
