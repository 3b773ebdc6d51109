/*
 * Drives one screen with two tabs, using the `character` field as the selector: null means the
 * list, anything else that character's page. Choosing a character, going back, Relations changes
 * and finished countdowns all lead to Refresh, which shows one tab, hides the other and fills its
 * labels from the module and the configs. OnCreated builds the milestone rows that page refreshes
 * later walk. StartParty is a coroutine that waits for the player and for the party screen, so it
 * keeps its own copy of the character and looks the screen up again through an ObjectRef once the
 * waits are over.
 */
#include "client/features/retention/relations/relations_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/features/retention/party/party_screen.h"
#include "client/features/retention/relations/character_gift_screen.h"
#include "client/gui/core/gui_utils.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/screen_lock_scope.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "shared/profile/awaitable_extensions.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/progression/relations.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Null when no profile is current, so callers test one pointer before they read any party state.
const modules::Relations* RelationsScreenModule() {
    return korv::Profile::current() != nullptr ? &modules::Relations::InstanceReadonly() : nullptr;
}

korv::localization::LStringPtr RelationsScreenKey(const korv::localization::Lkey<>& key) {
    return std::make_shared<korv::localization::Lkey<>>(key);
}

// The list's order: the player's level with the character (0 before the first meeting) from the
// highest, ties by the character's order.
std::vector<std::shared_ptr<configs::CharacterRelationsData>> RelationsScreenSortedCharacters() {
    std::vector<std::shared_ptr<configs::CharacterRelationsData>> characters;
    for (const std::shared_ptr<configs::CharacterRelationsData>& character : configs::GameData::All<configs::CharacterRelationsData>()) {
        // Null entries are dropped here because the comparison below dereferences every character
        // it is given.
        if (character != nullptr) characters.push_back(character);
    }
    const auto levelOf = [](const configs::CharacterRelationsData& character) {
        const configs::CharacterRelation* relation = character.relation();
        return relation != nullptr ? relation->totalLevel : 0;
    };
    // With levels 1, 0, 0 and orders 3, 2, 1 the result is the first character, then the third,
    // then the second. The sort is stable, so characters equal in both level and order keep the
    // sequence in which All returned them.
    std::stable_sort(characters.begin(), characters.end(), [&levelOf](const auto& a, const auto& b) {
        const std::int32_t la = levelOf(*a);
        const std::int32_t lb = levelOf(*b);
        if (la != lb) return la > lb;
        return a->order < b->order;
    });
    return characters;
}

}  // namespace

// RegisterRelationsScreenReflection hands this function to the registrar. A static key added to
// the class needs an entry in `fields` too, or this description does not contain it.
korv::localization::StaticKeyClass RelationsScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.nameSpace = "Gui.Screens";
    type.name = "RelationsScreen";
    type.fields = {StaticKeyField::Key("PartyMaxRelationLimit", PartyMaxRelationLimit), StaticKeyField::Key("LevelFormat", LevelFormat)};
    return type;
}

// The member list is written by hand, so a new view reference has to be added here as well.
// `character` is left out on purpose of the list tab: a copy starts with nobody chosen.
RelationsScreen::RelationsScreen(const RelationsScreen& other)
    : UIScreen<>(other), tabSelectCharacter(other.tabSelectCharacter), tabCharacter(other.tabCharacter), charName(other.charName),
      charImage(other.charImage), speedupItemCount(other.speedupItemCount), startPartyButton(other.startPartyButton),
      startPartyForItemButton(other.startPartyForItemButton), activeMilestoneView(other.activeMilestoneView),
      inactiveMilestoneViewPrototype(other.inactiveMilestoneViewPrototype), milestoneScroll(other.milestoneScroll),
      timerGroup(other.timerGroup), nextPartyTimer(other.nextPartyTimer), mainTimerGroup(other.mainTimerGroup),
      mainNextPartyTimer(other.mainNextPartyTimer), hatIcon(other.hatIcon), characterList(other.characterList),
      inactiveViews(other.inactiveViews), tooltipCurrentLevel(other.tooltipCurrentLevel), tooltipNextLevel(other.tooltipNextLevel),
      tooltipPage1(other.tooltipPage1), tooltipPage2(other.tooltipPage2) {}

GUIPromise<RelationsScreen> RelationsScreen::Show() { return ShowRaw<RelationsScreen>(); }

RelationsScreen* RelationsScreen::Opened() {
    ScreenController* controller = ScreenController::Instance();
    RelationsScreen* screen = controller != nullptr ? controller->GetScreenNow<RelationsScreen>() : nullptr;
    // The controller may know the screen while it is not open, so opened() decides whether callers
    // get it.
    return screen != nullptr && screen->opened() ? screen : nullptr;
}

bool RelationsScreen::PartyReady() {
    const modules::Relations* relations = RelationsScreenModule();
    // Each missing piece (profile, module or party settings) counts as not ready, and the settings
    // are checked before the module is asked.
    return relations != nullptr && configs::PartyData::Instance() != nullptr && relations->canStartParty();
}

std::shared_ptr<configs::ItemData> RelationsScreen::PartySpeedupItem() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const auto index = static_cast<std::size_t>(configs::SpeedupType::Party);
    // The enum value is used as an index into a configured list that may be shorter, so the range
    // is checked first. An entry without an item also gives null.
    if (global == nullptr || index >= global->speedupTypes.size()) return nullptr;
    return global->speedupTypes[index].speedupItem;
}

void RelationsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    RefreshOnChange<modules::Relations>();
    characterList.InitOnCreate();
    // The copy constructor copies this list, so it is emptied before the screen's own rows are
    // added.
    inactiveViews.clear();
    RelationsInactiveMilestoneView* prototype = inactiveMilestoneViewPrototype.Get();
    if (prototype == nullptr) return;
    // The prototype itself serves as the Initial row, which is why only three copies are made
    // below. Without a prototype the screen has no rows and the page refresh loops over nothing.
    prototype->SetData(configs::MilestoneLevel::Initial);
    inactiveViews.emplace_back(prototype);
    for (configs::MilestoneLevel milestone :
         {configs::MilestoneLevel::Familiar, configs::MilestoneLevel::Buddy, configs::MilestoneLevel::Friend}) {
        engine::core::SceneObject& copy = engine::core::Instantiate(prototype->Owner(), prototype->Owner().Parent(), false);
        auto* view = copy.Get<RelationsInactiveMilestoneView>();
        // A copy that lacks the view is skipped, so code that walks the rows must go by the list's
        // size and each row's own milestone.
        if (view == nullptr) continue;
        view->SetData(milestone);
        inactiveViews.emplace_back(view);
    }
}

korv::Task<void> RelationsScreen::OnOpen() {
    // Cleared before the base opens, so a character left from the previous visit cannot bring its
    // page back.
    character = nullptr;
    // PartyReady is also false without a profile, so the profile is tested separately: the
    // reminder is only cleared when a real cooldown or missing settings hold the party back.
    if (!PartyReady() && korv::Profile::current() != nullptr) {
        // The gazebo's reminder of an unaffordable level-up goes away once the player has looked.
        GazeboEntityBehaviour::ShowIconEvent::Get().showIcon = false;
        WorldController* world = WorldController::Instance();
        GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        GazeboEntityBehaviour* gazebo = scene != nullptr ? scene->FindEntity<GazeboEntityBehaviour>() : nullptr;
        // The flag is changed first and the entity updated after it, so that the update runs with
        // the new value.
        if (EntityController* entity = gazebo != nullptr ? gazebo->controller() : nullptr) entity->UpdateState();
    }
    return UIScreen<>::OnOpen();
}

void RelationsScreen::Refresh() {
    UIScreen<>::Refresh();
    if (character == nullptr) {
        RefreshList();
    } else {
        RefreshCharacter();
    }
}

// Without the module or the party settings there is no time to count to, and the label gets a
// plain 0. Otherwise the callback holds an ObjectRef instead of `this`, because the label's text
// can outlive the screen.
korv::localization::LStringPtr RelationsScreen::NextPartyCountdown() {
    const modules::Relations* relations = RelationsScreenModule();
    if (relations == nullptr || configs::PartyData::Instance() == nullptr) return korv::localization::LString::FromInt(0);
    const engine::core::ObjectRef<RelationsScreen> self(this);
    return std::make_shared<LTimeLeft>(relations->nextPartyTime(), [self] {
        // A countdown that ends after the screen closed changes nothing.
        RelationsScreen* screen = self.Get();
        if (screen != nullptr && screen->opened()) screen->Refresh();
    });
}

void RelationsScreen::RefreshList() {
    ShowPart(tabSelectCharacter, true);
    ShowPart(tabCharacter, false);
    // Sorted again on each refresh, so a character whose level has just risen moves up while the
    // list is open.
    characterList.SetData(RelationsScreenSortedCharacters());
    const bool ready = PartyReady();
    ShowPart(mainTimerGroup, !ready);
    ShowPart(hatIcon, ready);
    if (LText* label = mainNextPartyTimer.Get(); label != nullptr && !ready) label->SetText(NextPartyCountdown());
}

// Dereferences `character` without a check; Refresh calls it only when one is chosen.
void RelationsScreen::RefreshCharacter() {
    ShowPart(tabCharacter, true);
    ShowPart(tabSelectCharacter, false);
    if (engine::ui::SpriteImage* picture = charImage.Get()) CharacterGiftScreen::SetCharacterhead(*picture, *character);
    const bool ready = PartyReady();
    ShowPart(timerGroup, !ready);
    if (!ready) {
        if (LText* label = nextPartyTimer.Get()) label->SetText(NextPartyCountdown());
        // The price shown is fixed at 1 and has to agree with the inventory check below and with
        // the amount StartParty asks for.
        if (LText* label = speedupItemCount.Get()) label->SetText(korv::localization::LString::FromInt(1));
    }
    if (LText* label = charName.Get()) label->SetText(RelationsScreenKey(character->caption));
    ShowPart(startPartyButton, ready);
    const std::shared_ptr<configs::ItemData> item = PartySpeedupItem();
    const bool holdsItem = item != nullptr && korv::Profile::current() != nullptr && UserGlobal::InventoryCount(*item, false) >= 1;
    // The two buttons exclude each other. During the cooldown without an item neither is shown,
    // and holding items while a party is ready does not bring up the early one.
    ShowPart(startPartyForItemButton, !ready && holdsItem);
    for (const engine::core::ObjectRef<RelationsInactiveMilestoneView>& view : inactiveViews) {
        if (RelationsInactiveMilestoneView* row = view.Get()) row->Refresh();
    }
    if (RelationsActiveMilestoneView* active = activeMilestoneView.Get()) active->Refresh();
}

void RelationsScreen::ChooseCharacter(std::shared_ptr<configs::CharacterRelationsData> value) {
    character = std::move(value);
    // Refresh comes before the scroll because it decides which tab and which milestone view are
    // active. With null the list tab is showing, the active view is not in an active hierarchy,
    // and nothing scrolls.
    Refresh();
    RelationsActiveMilestoneView* active = activeMilestoneView.Get();
    if (active != nullptr && active->Owner().ActiveInHierarchy()) {
        GUIUtils::ScrollToDelayed(milestoneScroll.Get(), active->Owner().Get<engine::ui::UiRect>(), 1);
    }
}

void RelationsScreen::BackClick() { ChooseCharacter(nullptr); }

void RelationsScreen::HelpButtonOnClick() {
    const engine::core::ObjectRef<RelationsScreen> self(this);
    (void)FullScreenHelpScreen::ShowFullScreenHelp({tooltipPage1, tooltipPage2}, [self](FullScreenHelpScreen& help, int pageId) {
        RelationsScreen* screen = self.Get();
        const modules::Relations* relations = RelationsScreenModule();
        // The callback names a page by its id, and only the page with id 1 gets the extra numbers.
        // A fame level stored as 0 is shown as 1, with 2 as the next.
        if (pageId != 1 || screen == nullptr || relations == nullptr) return;
        // The player's fame level and the next one, counted from 1.
        help.SpawnExtraText(screen->tooltipCurrentLevel.Get(), 1, korv::localization::LString::FromInt(relations->fameLevel + 1));
        help.SpawnExtraText(screen->tooltipNextLevel.Get(), 1, korv::localization::LString::FromInt(relations->fameLevel + 2));
    });
}

// Click handlers return void, so the task goes to Eat instead of to a caller. Code that needs the
// outcome calls StartParty itself.
void RelationsScreen::StartPartyClick() { AwaitableExtensions::Eat(StartParty(false)); }
void RelationsScreen::StartPartySpeedupClick() { AwaitableExtensions::Eat(StartParty(true)); }

korv::Task<void> RelationsScreen::StartParty(bool early) {
    // The member can change during the waits below, for example through BackClick, so the party is
    // started with the character chosen at the click.
    const std::shared_ptr<configs::CharacterRelationsData> chosen = character;
    if (chosen == nullptr) co_return;
    const engine::core::ObjectRef<RelationsScreen> self(this);
    if (early) {
        const std::shared_ptr<configs::ItemData> item = PartySpeedupItem();
        if (item == nullptr) co_return;
        static const SourceTag startPartyTag("StartParty");
        // Ends quietly when the player does not end up with the item. Nothing is paid in this
        // function: the early start is passed on as -1 further down.
        if (!co_await UserGlobal::EnsureEnough(configs::ItemStack::Item(item.get(), 1), &startPartyTag, true)) co_return;
    }
    // Read after the wait above, so the level is the one in force now. A character without a
    // relation, or missing rules, skips the question.
    const configs::CharacterRelation* relation = chosen->relation();
    const configs::RelationsData* rules = configs::RelationsData::Instance();
    if (relation != nullptr && rules != nullptr && relation->totalLevel >= rules->maxLevel()) {
        auto box = std::make_shared<MessageBoxPopupParams>(PartyMaxRelationLimit[RelationsScreenKey(chosen->caption)],
                                                           RelationsScreenKey(GlobalKeys::Warning));
        box->ok = RelationsScreenKey(GlobalKeys::Yes);
        box->cancel = RelationsScreenKey(GlobalKeys::No);
        MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
        // Two waits: the first gives the popup once it is shown, the second its bool result, for
        // which the cast selects the right base. No popup counts as a no.
        const bool yes = shown != nullptr && co_await static_cast<UIScreen<bool>&>(*shown);
        if (!yes) co_return;
    }
    // The screen closed while the player was asked: nothing to start from.
    RelationsScreen* screen = self.Get();
    if (screen == nullptr || !screen->opened()) co_return;
    {
        // The inner block limits the lock to the start itself, so it is gone before the screen
        // closes. An exception from the start also releases it, and skips the closing below.
        ScreenLockScope lock;
        co_await PartyScreen::StartPartyWith(chosen, early ? -1 : 0);
    }
    // It closes under the party screen, which shows already.
    if (RelationsScreen* open = self.Get(); open != nullptr && open->opened()) open->Close();
}

}  // namespace tamrows::client
