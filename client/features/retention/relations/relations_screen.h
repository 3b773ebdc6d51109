#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/retention/relations/relation_milestone_views.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/core/object_ref.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The relations with the game's characters. Two tabs: the list of every character (met ones by
// level, then by their order; the countdown to the next party, or the hat once a party can
// start), and the page of one chosen character with its level, its milestones and the two party
// buttons (after the cooldown; early, for one party speed-up item). Opens on the list every time;
// while active, every Relations change and every countdown's end refreshes it. Starting a party
// closes it under the party screen. Main thread.
class RelationsScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> PartyMaxRelationLimit =
        "У вас максимальный уровень отношений c [name]. Все равно встретиться?";
    static inline korv::localization::Lkey<std::int32_t> LevelFormat = "Ур.\n[value]";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<engine::core::SceneObject> tabSelectCharacter, tabCharacter;
    engine::core::ObjectRef<LText> charName;
    engine::core::ObjectRef<engine::ui::SpriteImage> charImage;
    engine::core::ObjectRef<LText> speedupItemCount;
    engine::core::ObjectRef<engine::core::SceneObject> startPartyButton, startPartyForItemButton;
    engine::core::ObjectRef<RelationsActiveMilestoneView> activeMilestoneView;
    engine::core::ObjectRef<RelationsInactiveMilestoneView> inactiveMilestoneViewPrototype;
    engine::core::ObjectRef<engine::ui::ScrollView> milestoneScroll;
    // The chosen character; none on the list tab.
    std::shared_ptr<configs::CharacterRelationsData> character;
    engine::core::ObjectRef<engine::core::SceneObject> timerGroup;
    engine::core::ObjectRef<LText> nextPartyTimer;
    engine::core::ObjectRef<engine::core::SceneObject> mainTimerGroup;
    engine::core::ObjectRef<LText> mainNextPartyTimer;
    engine::core::ObjectRef<engine::core::SceneObject> hatIcon;
    SimpleList<RelationsCharacterElement> characterList;
    // For Initial, Familiar, Buddy and Friend, made when the screen's object is created.
    std::vector<engine::core::ObjectRef<RelationsInactiveMilestoneView>> inactiveViews;
    engine::core::ObjectRef<LText> tooltipCurrentLevel, tooltipNextLevel;
    FullScreenHelpPage tooltipPage1, tooltipPage2;

    RelationsScreen() = default;
    RelationsScreen(const RelationsScreen& other);

    // Opens the screen on the list.
    static GUIPromise<RelationsScreen> Show();
    // The open relations screen, or none.
    static RelationsScreen* Opened();

    // Refreshes on Relations changes; makes the four milestone rows from the prototype.
    void OnCreated() override;
    // Back to the list; clears the gazebo's reminder while no party can start.
    korv::Task<void> OnOpen() override;
    bool fadeTopScreen() const override { return true; }
    // The list tab or the chosen character's tab.
    void Refresh() override;
    bool safeToPushAutoScreen() const override { return true; }

    // The character's tab (none: the list), its current milestone scrolled into view.
    void ChooseCharacter(std::shared_ptr<configs::CharacterRelationsData> value);
    void BackClick();
    void HelpButtonOnClick();
    void StartPartyClick();
    void StartPartySpeedupClick();
    // A party with the chosen character: early for one speed-up item (or after the cooldown), a
    // confirmation first at the highest level, the start under a screen lock; the screen closes
    // once the party screen shows. A refused start keeps it open and fails the task.
    korv::Task<void> StartParty(bool early);

    // Whether a party can start now (false without the party settings).
    static bool PartyReady();
    // The party speed-up item (none when not configured).
    static std::shared_ptr<configs::ItemData> PartySpeedupItem();

    BOOST_DESCRIBE_CLASS(RelationsScreen, (),
                         (tabSelectCharacter, tabCharacter, charName, charImage, speedupItemCount, startPartyButton,
                          startPartyForItemButton, activeMilestoneView, inactiveMilestoneViewPrototype, milestoneScroll, timerGroup,
                          nextPartyTimer, mainTimerGroup, mainNextPartyTimer, hatIcon, characterList, inactiveViews,
                          tooltipCurrentLevel, tooltipNextLevel, tooltipPage1, tooltipPage2),
                         (), ())

private:
    void RefreshList();
    void RefreshCharacter();
    // A countdown to the next party whose end refreshes the screen (while it is open).
    korv::localization::LStringPtr NextPartyCountdown();
};

}  // namespace tamrows::client
