/*
 * Leads the player through feature introductions, each a coroutine that awaits its steps in order:
 * usually a cut-scene, a forced tap that opens a screen, then texts tied to parts of that screen.
 * Two helpers build the text steps, one ended by any tap and one by a click on a given control. A
 * screen or entity can disappear during an awaited step, so those needed later are held as
 * ObjectRef and looked up again. A missing entity ends a scenario quietly, while a screen lost
 * midway aborts it. The install function at the end files the coroutines with their start checks.
 */
#include "client/features/tutorials/scenarios/feature_intro_scenario_bodies.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/features/expeditions/map/merchant_screen.h"
#include "client/features/tutorials/configs/feature_intro_scenarios.h"
#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_services.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/stations/plane_screen.h"
#include "client/screens/home/stations/research_station_screen.h"
#include "client/screens/home/tools/energy_fox_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_types.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/decor/boosted_decor_behavior.h"
#include "client/world_objects/home/research_station_entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;
using engine::core::ObjectRef;
using engine::core::SceneObject;
using korv::localization::LStringPtr;

using namespace tutorial_anchor;

// Null both before the world controller exists and while it has no scene; the callers treat the
// two cases alike, as nothing found.
GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

// Any tap (all input blocked until the next release) with a plain arrow at `arrowAt` (none: no
// arrow), the spotlight on `focus` (none: no spotlight) and the text.
korv::Task<void> TapThrough(SceneObject* arrowAt, float angle, LStringPtr text, int anchor,
                            const configs::CharacterData* speaker = nullptr, SceneObject* focus = nullptr) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    // A null target is allowed here, so the result of ObjectOf can be passed in directly: if the
    // control is gone, the text is still shown, just without an arrow.
    if (arrowAt != nullptr) {
        TutorialArrow* arrow = nullptr;
        step->AddArrow(arrowAt, arrow, angle);
    }
    if (focus != nullptr) step->SetFocusObject(focus);
    TutorialStepExtensions::AddText(*step, text, anchor, speaker);
    co_await *step;
}

// A forced click on the control (it reaches the control) with the text.
korv::Task<void> ForceClick(SceneObject* control, float angle, LStringPtr text, int anchor) {
    // Unlike TapThrough, the control is passed on without a null check, because this step cannot
    // be completed without something to click.
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(control, TutorialFocusMode::Arrow, angle);
    TutorialStepExtensions::AddText(*step, text, anchor);
    co_await *step;
}

// The fountain decor of the config among the current scene's spawned entities, or none.
BoostedDecorBehavior* FindFountain(const std::shared_ptr<configs::EntityData>& fountainData) {
    // Looked up afresh on each call, since the scene and its entities can change between the start
    // check and the run of the scenario.
    GameScene* scene = CurrentScene();
    return scene != nullptr ? scene->FindEntity<BoostedDecorBehavior>(fountainData.get()) : nullptr;
}

// The fountain's cut-scene, the forced tap on it and its energy screen once open; none when the
// fountain is not on the scene (nothing played).
korv::Task<EnergyFoxScreen*> OpenFountain(const configs::Cutscene& cutscene, const std::shared_ptr<configs::EntityData>& fountainData) {
    // The search comes before the cut-scene, so that a scene without the fountain does not play an
    // introduction to something the player cannot tap.
    BoostedDecorBehavior* fountain = FindFountain(fountainData);
    if (fountain == nullptr) co_return nullptr;
    // The cut-scene suspends this coroutine, and the entity may be despawned meanwhile; the
    // reference then yields null instead of a dangling pointer.
    const ObjectRef<EntityController> entity(fountain->controller());
    co_await TutorialSteps::Cutscene(&cutscene);
    co_await TutorialSteps::ForceClickEntity(entity.Get());
    co_return co_await TutorialSteps::WaitForScreen<EnergyFoxScreen>();
}

// The scenario is taken by value as a shared pointer, so it lives in the coroutine frame and the
// cut-scene handed on by reference stays valid across the waits.
DelayedTask FountainOfTime(std::shared_ptr<const FountainOfTimeTutorial> scenario, Node) {
    const ObjectRef<EnergyFoxScreen> screen(co_await OpenFountain(scenario->introCutscene, scenario->fountainData));
    // Null means that the fountain was not found, which is a normal end of the tutorial and not an
    // abort.
    if (screen.Get() == nullptr) co_return;
    co_await TapThrough(ObjectOf(screen->bonusContainer), 90, KeyText(FountainOfTimeTutorial::FountainText1), kLowerRight);
    // The tap above may have outlasted the screen. The check must stay between the two steps,
    // because the next line reads the recharge button through the reference.
    if (screen.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    co_await ForceClick(ObjectOf(screen->rechargeButton), 90, KeyText(FountainOfTimeTutorial::FountainText2), kUpperRight);
}

// The invitation side waits for invitations on, the fountain on the scene and no charge left on
// it; a fountain without a record in the player's map (or a record without its charges) is
// taken as not ready.
bool FountainInvitationReady(const FountainOfTimeInvitationTutorial& scenario) {
    const configs::InvitationData* invitations = configs::InvitationData::Instance();
    if (invitations == nullptr || !invitations->IsEnabledAndAvailable()) return false;
    BoostedDecorBehavior* fountain = FindFountain(scenario.fountainData);
    if (fountain == nullptr) return false;
    const configs::PlayerMapObject* record = fountain->playerMapData();
    // Charges of 0 make the scenario ready and 1 or more hold it back. The null checks come first,
    // so a missing record or extra part gives false instead of being read.
    return record != nullptr && record->extra != nullptr && record->extra->charges < 1;
}

DelayedTask FountainOfTimeInvitation(std::shared_ptr<const FountainOfTimeInvitationTutorial> scenario, Node) {
    const ObjectRef<EnergyFoxScreen> screen(co_await OpenFountain(scenario->introCutscene, scenario->fountainData));
    if (screen.Get() == nullptr) co_return;
    // The click has to reach the button, since the invitation screen awaited next is expected to
    // open from it.
    co_await ForceClick(ObjectOf(screen->invitationButton), 90,
                        KeyText(FountainOfTimeInvitationTutorial::FountainInvitationText1), kLowerRight);
    IInviteFriendScreen* invite = co_await TutorialSteps::WaitForScreen<IInviteFriendScreen>();
    // The invitation screen as a screen, so that each later step finds out whether it is still there.
    const ObjectRef<UIScreen<>> live(dynamic_cast<UIScreen<>*>(invite));
    // The raw interface pointer is valid only as long as the screen behind it lives, so later
    // steps fetch it through this check. If the cast to a screen gave null, the first call aborts
    // as well.
    const auto still = [&live, invite] {
        if (live.Get() == nullptr) TutorialSteps::Abort("Screen closed");
        return invite;
    };
    const std::optional<std::string>& nick = modules::Roleplaying::InstanceReadonly().nick;
    // This step points at nothing on the screen, so it needs no liveness check; the nick is filled
    // into the text when the step is built.
    co_await TapThrough(nullptr, 0, FountainOfTimeInvitationTutorial::FountainInvitationText2[nick.value_or(std::string())], kUpperRight);
    co_await TapThrough(still()->nextRewards(), 90, KeyText(FountainOfTimeInvitationTutorial::FountainInvitationText3), kUpperLeft);
    // The tap that ended the previous step did not reach the screen, so the scenario itself turns
    // to the next rewards before the text about them.
    still()->ShowNextRewards();
    co_await TapThrough(nullptr, 0, KeyText(FountainOfTimeInvitationTutorial::FountainInvitationText4), kUpperLeft);
    // Only pointed at: the tap that ends the step does not reach the button.
    co_await TapThrough(still()->inviteButton(), 90, KeyText(FountainOfTimeInvitationTutorial::FountainInvitationText5), kUpperLeft);
}

DelayedTask Gifts(std::shared_ptr<const GiftsTutorial>, Node) {
    // Other screens are closed first because the gifts button is read from the main screen.
    MainScreen* main = co_await TutorialSteps::CloseAllScreens();
    if (main == nullptr) TutorialSteps::Abort("Top screen is not " + TutorialTypeName<MainScreen>::Short());
    co_await ForceClick(ObjectOf(main->pendingGiftsButton), 0, GiftsTutorial::FirstStepMessage, kMiddleCentre);
    GiftsScreen* screen = co_await TutorialSteps::WaitForScreen<GiftsScreen>();
    // An empty list is an error here, not a quiet end: the start check has already asked for
    // gifts, and GetElement(0) below needs one.
    if (screen->list.itemsCount() == 0) throw korv::InvalidOperationException("No gift in the gifts screen");
    // A plain pointer is enough, because nothing suspends between this line and the reading of the
    // view's buttons below.
    GiftView* first = screen->list.GetElement(0);
    // With no scene the cast of null gives null, so that case takes the branch for being away from
    // home.
    if (dynamic_cast<GameSceneHome*>(CurrentScene()) != nullptr) {
        co_await ForceClick(ObjectOf(first->placeButton), 0, GiftsTutorial::HomeLocationMessage, kMiddleRight);
    } else {
        // The button is only pointed at, so the tutorial does not move the player home; at home,
        // by contrast, the place button is really clicked.
        co_await TapThrough(ObjectOf(first->moveHomeButton), 0, GiftsTutorial::NonHomeLocationMessage, kMiddleRight);
    }
}

DelayedTask Merchant(std::shared_ptr<const MerchantTutorial> scenario, Node) {
    co_await TutorialSteps::Cutscene(&scenario->startCutscene);
    // Read after the cut-scene, so the merchants are searched in the scene that is current by
    // then.
    GameScene* scene = CurrentScene();
    const std::vector<MerchantBehaviour*> merchants =
        scene != nullptr ? scene->GetEntitiesRaw<MerchantBehaviour>(false) : std::vector<MerchantBehaviour*>{};
    // The cut-scene has already played at this point; without a merchant the scenario just ends
    // normally.
    if (merchants.empty()) co_return;
    co_await TutorialSteps::ForceClickEntity(merchants.front()->controller());
    const ObjectRef<MerchantScreen> screen(co_await TutorialSteps::WaitForScreen<MerchantScreen>());
    // The raw pointer stays usable to the end, as the scenario held in the coroutine frame owns
    // the character.
    const configs::CharacterData* speaker = scenario->character.get();
    co_await TapThrough(nullptr, 0, KeyText(MerchantTutorial::Text1), kUpperRight, speaker, ObjectOf(screen->itemsBody));
    if (screen.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    co_await TapThrough(nullptr, 0, KeyText(MerchantTutorial::Text2), kMiddleLeft, speaker, ObjectOf(screen->finalRewardBody));
    // No liveness check is needed before this text, since it reads nothing from the screen.
    co_await TapThrough(nullptr, 0, KeyText(MerchantTutorial::Text3), kMiddleLeft, speaker);
}

DelayedTask Plane(std::shared_ptr<const PlaneTutorial> scenario, Node) {
    // Resolved before the cut-scene, so a scene without the plane skips the whole tutorial, and
    // held as a reference because the cut-scene suspends.
    const ObjectRef<EntityController> plane(SceneUtils::TryResolve(scenario->plane));
    if (plane.Get() == nullptr) co_return;
    co_await TutorialSteps::Cutscene(&scenario->repairCutscene);
    co_await TutorialSteps::ForceClickEntity(plane.Get());
    const ObjectRef<PlaneScreen> screen(co_await TutorialSteps::WaitForScreen<PlaneScreen>());
    // The emptiness test must come before front(), which has no valid result on an empty list. An
    // empty list and a slot view that is gone both end in the error below.
    SceneObject* slot = screen->slots.empty() ? nullptr : ObjectOf(screen->slots.front());
    if (slot == nullptr) throw korv::InvalidOperationException("No plane slot");
    const configs::CharacterData* speaker = scenario->character.get();
    co_await TapThrough(slot, -90, KeyText(PlaneTutorial::FirstText), kLowerLeft, speaker);
    if (screen.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    co_await TapThrough(screen->rewards.container(), 90, KeyText(PlaneTutorial::SecondText), kLowerLeft, speaker);
    if (screen.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    co_await TapThrough(ObjectOf(screen->timer), 90, KeyText(PlaneTutorial::ThirdText), kLowerLeft, speaker);
}

DelayedTask ResearchStation(std::shared_ptr<const ResearchStationTutorial> scenario, Node) {
    co_await TutorialSteps::Cutscene(&scenario->initial);
    // Resolved only after the cut-scene, so the plain pointer is not carried across that wait; a
    // missing station therefore ends the scenario with the cut-scene already played.
    EntityController* entity = SceneUtils::TryResolve(scenario->researchStation);
    if (entity == nullptr || entity->GetBehaviour<ResearchStationEntityBehaviour>() == nullptr) co_return;
    co_await TutorialSteps::ForceClickEntity(entity);
    const ObjectRef<ResearchStationScreen> screen(co_await TutorialSteps::WaitForScreen<ResearchStationScreen>());
    co_await TapThrough(nullptr, 0, ResearchStationTutorial::ResearchText2, kUpperLeft);
    if (screen.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    // GetElement(0) needs at least one item, so an empty list is stopped here with a named error.
    if (screen->items.itemsCount() == 0) throw korv::InvalidOperationException("No research item in the research station screen");
    const ObjectRef<ResearchItemView> item(screen->items.GetElement(0));
    // The pointed-at item in view before the arrows come.
    screen->items.ScrollTo(item->Owner().Get<engine::ui::UiRect>());
    co_await TapThrough(ObjectOf(item->timer), 0, ResearchStationTutorial::ResearchText3, kUpperLeft);
    // The item can go while its screen stays, for example when the list is rebuilt, so the item
    // itself is checked and not the screen.
    if (item.Get() == nullptr) TutorialSteps::Abort("Screen closed");
    co_await TapThrough(ObjectOf(item->button), 180, ResearchStationTutorial::ResearchText4, kUpperLeft);
    co_await TapThrough(nullptr, 0, ResearchStationTutorial::ResearchText5, kUpperLeft);
}

}  // namespace

void InstallFeatureIntroScenarios() {
    TutorialScenarioBodies::File<FountainOfTimeTutorial>({.getTutorial = FountainOfTime});
    TutorialScenarioBodies::File<FountainOfTimeInvitationTutorial>(
        {.getTutorial = FountainOfTimeInvitation, .check = FountainInvitationReady});
    // Start is allowed only while there are gifts, which keeps the scenario from running into its
    // own error for an empty list.
    TutorialScenarioBodies::File<GiftsTutorial>(
        {.getTutorial = Gifts, .check = [](const GiftsTutorial&) { return GiftsScreen::HaveAnyGifts(); }});
    TutorialScenarioBodies::File<MerchantTutorial>({.getTutorial = Merchant});
    TutorialScenarioBodies::File<PlaneTutorial>({.getTutorial = Plane});
    TutorialScenarioBodies::File<ResearchStationTutorial>({.getTutorial = ResearchStation});
}

}  // namespace tamrows::client
