/*
 * Connects the relations screen to the rest of the client. Two functions register its component
 * types, click handlers and static keys, and a third fills slots that other libraries call, so
 * those can open the screen or its tooltip without depending on it. The tutorial walk is reached
 * through one of these slots and itself uses others (waitForScreen and point), which therefore
 * have to be filled by the time it runs.
 */
#include "client/features/retention/relations/relations_services.h"

#include <typeindex>
#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/retention/relations/relation_milestone_views.h"
#include "client/features/retention/relations/relations_screen.h"
#include "client/widgets/fame_widget.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

void RegisterRelationsScreenTypes(engine::content::ContentTypes& types) {
    types.Component<RelationsScreen>("RelationsScreen");
    types.Invokable<RelationsScreen>("BackClick", &RelationsScreen::BackClick);
    types.Invokable<RelationsScreen>("HelpButtonOnClick", &RelationsScreen::HelpButtonOnClick);
    types.Invokable<RelationsScreen>("StartPartyClick", &RelationsScreen::StartPartyClick);
    types.Invokable<RelationsScreen>("StartPartySpeedupClick", &RelationsScreen::StartPartySpeedupClick);
    types.Component<RelationsActiveMilestoneView>("RelationsActiveMilestoneView");
    // The registered names differ from the methods behind them here and on the next handler, so
    // renaming a method must leave the string as it is.
    types.Invokable<RelationsActiveMilestoneView>("LevelUpGiftClick", &RelationsActiveMilestoneView::LevelUpGiftClickStart);
    types.Invokable<RelationsActiveMilestoneView>("GiftOnClick", &RelationsActiveMilestoneView::GiftOnClickCurrent);
    types.Component<RelationsInactiveMilestoneView>("RelationsInactiveMilestoneView");
    types.Component<RelationsCharacterElement>("RelationsCharacterElement");
    types.Component<RelationsFameLevelToolTip>("RelationsFameLevelToolTip");
    // Show is overloaded and inherited from InlineTooltip; the cast picks the overload without
    // parameters and types it as a member of the derived class.
    types.Invokable<RelationsFameLevelToolTip, void>(
        "Show", static_cast<void (RelationsFameLevelToolTip::*)()>(&InlineTooltip::Show));
}

void RegisterRelationsScreenReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<RelationsScreen>("RelationsScreen", "tamrows::client::RelationsScreen")
        .StaticKeys(StaticLocalization::PassOver(&RelationsScreen::KeyClass));
    registrar.Type<RelationsActiveMilestoneView>("RelationsActiveMilestoneView", "tamrows::client::RelationsActiveMilestoneView")
        .StaticKeys(StaticLocalization::PassOver(&RelationsActiveMilestoneView::KeyClass));
    registrar.Type<RelationsFameLevelToolTip>("RelationsFameLevelToolTip", "tamrows::client::RelationsFameLevelToolTip")
        .StaticKeys(StaticLocalization::PassOver(&RelationsFameLevelToolTip::KeyClass));
}

// The character is taken by value, so the coroutine keeps it alive across its waits.
DelayedTask PointAtRelationsCharacter(std::shared_ptr<configs::CharacterRelationsData> character) {
    ExpeditionServices& steps = ExpeditionServices::Current();
    co_await steps.waitForScreen(std::type_index(typeid(RelationsScreen)));
    RelationsScreen* screen = RelationsScreen::Opened();
    // Checked after the wait, since only then can the screen be expected to be open.
    if (screen == nullptr || character == nullptr) co_return;
    RelationsCharacterElement* element = screen->characterList.Find(
        [&character](RelationsCharacterElement& view) { return view.characterData.get() == character.get(); });
    if (element == nullptr) co_return;
    // Scrolled first, so that the element is in the list's visible part when it is pointed at.
    screen->characterList.ScrollTo(element->Owner().Get<engine::ui::UiRect>());
    co_await steps.point(element->Owner(), -90, 5);
}

void InstallRelationsScreenServices() {
    WorldObjectServices::Current().showRelationsScreen = [] { (void)RelationsScreen::Show(); };
    ExpeditionServices::Current().pointAtRelationsCharacter = &PointAtRelationsCharacter;
    FameWidget::ShowFameTooltip() = [](InlineTooltip& tooltip) {
        // The widget hands over its tooltip as the base type; one of another class is ignored.
        if (auto* fame = dynamic_cast<RelationsFameLevelToolTip*>(&tooltip)) fame->Show();
    };
}

}  // namespace tamrows::client
