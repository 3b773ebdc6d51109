/*
 * Shows what a building upgrade still needs and starts it. SetData turns the node's exercises and
 * resources into one list of rows, each of which works out its own counter, hint and colour, and
 * decides whether the upgrade button can be pressed. OnOpen then moves the camera to the building
 * held in the data, so the data has to be bound before opening. A click on the button starts the
 * completion and closes the screen, and Close also stops the camera focus.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/upgrade_building_screen.h"

#include <vector>

#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_controller.h"
#include "engine/ui/controls.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

using configs::ItemStack;

// UpgradeBuildingExercise -------------------------------------------------------------------------

void UpgradeBuildingExercise::OnCreated() {
    // The handlers hold a reference that is looked up at click time, so a click that arrives after
    // the row is gone does nothing. Both buttons share one handler.
    const engine::core::ObjectRef<UpgradeBuildingExercise> self(this);
    auto go = [self] {
        if (UpgradeBuildingExercise* row = self.Get()) row->Go();
    };
    helpClick_.Listen(helpButton, go);
    goClick_.Listen(goButton, go);
}

void UpgradeBuildingExercise::SetData(UpgradeBuildingRow row) {
    // The node decides the kind of row: when it is set the stack is ignored, and a null node means
    // a resource row.
    if (row.first != nullptr) {
        SetData(row.first.get());
    } else {
        SetData(row.second);
    }
}

void UpgradeBuildingExercise::SetData(const configs::ExpeditionNode* node) {
    // A null node leaves the previous text and icon in place, hides the counter and gives the row
    // no hint.
    if (node != nullptr) {
        if (LText* label = text.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(node->text));
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, node->icon());
    }
    // A node that is a single action has no count worth showing, so its counter is hidden and only
    // the complete mark tells its state.
    const bool counted = node != nullptr && !node->isSingularAction();
    if (LText* label = counter.Get()) {
        label->Owner().SetActive(counted);
        if (counted) {
            const configs::ExpeditionNodeProgress* progress = korv::Module<modules::Expedition>::InstanceReadonly().GetNodeProgress(*node);
            label->SetText(GlobalKeys::Relative(static_cast<float>(node->GetProgress(progress)), static_cast<float>(node->total())));
        }
    }
    const bool complete = SharedUtils::IsCompleted(node);
    // The hint has to be settled before DisplayButtons, which reads `tutorial` to decide on the
    // help and go buttons.
    tutorial = complete || node == nullptr ? nullptr : HomeServices::Current().nodeTutorial(*node);
    DisplayButtons(complete);
}

void UpgradeBuildingExercise::SetData(const ItemStack& stack) {
    if (LText* label = text.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack)));
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack));
    const std::int32_t held = UserGlobal::InventoryCount(stack, false);
    if (LText* label = counter.Get()) {
        // A row object may have shown a node with its counter hidden, so the counter is switched
        // on again here.
        label->Owner().SetActive(true);
        label->SetText(GlobalKeys::Relative(static_cast<float>(held), static_cast<float>(stack.amount)));
    }
    // Holding more than needed also completes the row. With 5 needed, 3 held shows 3 of 5 with a
    // hint, while 7 held shows 7 of 5 and the complete mark, as the count is not capped here.
    const bool complete = held >= stack.amount;
    tutorial = complete ? nullptr : QuestTutorials::GetTutorial(stack);
    DisplayButtons(complete);
}

// Relies on `tutorial` being current. The help and go buttons follow the hint, not the completion,
// so an unfinished row without a hint shows neither buttons nor mark.
void UpgradeBuildingExercise::DisplayButtons(bool isComplete) {
    ShowPart(helpButton, tutorial != nullptr);
    ShowPart(goButton, tutorial != nullptr);
    ShowPart(completeButton, isComplete);
    if (engine::ui::SpriteImage* image = background.Get()) image->color = isComplete ? colorCompleted : colorNormal;
}

void UpgradeBuildingExercise::Go() {
    if (tutorial) tutorial->Run(true);
}

// UpgradeBuildingScreen ---------------------------------------------------------------------------

korv::localization::StaticKeyClass UpgradeBuildingScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "UpgradeBuildingScreen";
    type.fields = {StaticKeyField::Key("UpgradeToLevel", UpgradeToLevel)};
    return type;
}

void UpgradeBuildingScreen::OnCreated() {
    UIScreen<>::OnCreated();
    exercises.InitOnCreate();
    upgradeRewards.InitOnCreate();
    const engine::core::ObjectRef<UpgradeBuildingScreen> self(this);
    upgradeClick_.Listen(upgradeButton, [self] {
        if (UpgradeBuildingScreen* screen = self.Get()) screen->UpgradeClick();
    });
}

GUIPromise<UpgradeBuildingScreen> UpgradeBuildingScreen::Show(std::shared_ptr<UpgradeBuildingBehaviour> behaviour) {
    return UIScreen<>::ShowRaw<UpgradeBuildingScreen>(std::move(behaviour));
}

void UpgradeBuildingScreen::SetData(std::shared_ptr<UpgradeBuildingBehaviour> behaviour) {
    // Stored before the null check, so binding null also drops the earlier upgrade; the texts and
    // rows then stay as they were.
    data_ = std::move(behaviour);
    const std::shared_ptr<configs::ENodeUpgradeBuilding> node = data_ ? data_->upgradeNode() : nullptr;
    if (node == nullptr) return;
    if (LText* label = entityName.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(node->entityName));
    // The node's level is the one being upgraded to, so the present level is one lower: a node at
    // level 4 shows 3 here and 4 in the upgrade text.
    if (LText* label = entityLevel.Get()) label->SetText(GlobalKeys::Level[node->level - 1]);
    if (LText* label = upgradeText.Get()) label->SetText(UpgradeToLevel[node->level]);
    std::vector<UpgradeBuildingRow> rows;
    // Exercises come first and resources after them, each in config order. The unused half of the
    // pair is filled with None or null, which is how the row tells the two apart.
    for (const std::shared_ptr<configs::ExpeditionNode>& exercise : node->exercises) rows.emplace_back(exercise, ItemStack::None);
    for (const ItemStack& stack : node->resources) rows.emplace_back(nullptr, stack);
    exercises.SetData(rows);
    upgradeRewards.SetData(node->rewards);
    // Both conditions must hold: every exercise done and all resources in stock. This is worked
    // out at binding, so a later change in stock does not reach the button until SetData runs
    // again.
    production_detail::SetInteractable(upgradeButton,
                                       node->AllExercisesCompleted() && UserGlobal::Enough(std::span<const ItemStack>(node->resources)));
}

korv::Task<void> UpgradeBuildingScreen::OnOpen() {
    if (WorldController* world = WorldController::Instance()) {
        world->cameraController.StopControlRoutine();
        // Recorded before the focus starts, so the stored zoom is the one in use before this
        // screen moves the camera.
        world->cameraController.RecordZoomLevel();
    }
    // Without data or without a building the camera stays where it is and the screen still opens.
    if (EntityBehaviour* building = data_ ? data_->upgradeEntity() : nullptr) {
        focus_.Start(*this, fade.Get(), building->centerInWorldSpace(), EntityScreenBase::EntityBox(*building), 7, {-0.55f, -0.3f});
    }
    return UIScreen<>::OnOpen();
}

void UpgradeBuildingScreen::Close() {
    // Ends the focus on the building before the base class closes the screen.
    focus_.Stop();
    UIScreen<>::Close();
}

void UpgradeBuildingScreen::UpgradeClick() {
    // The task is started and not awaited, so the screen closes without knowing how the completion
    // ends. Without data the click only closes.
    if (data_) RunLogged(data_->DoComplete());
    Close();
}

void RegisterUpgradeBuildingScreenTypes(engine::content::ContentTypes& types) {
    types.Component<UpgradeBuildingScreen>("UpgradeBuildingScreen");
    types.Component<UpgradeBuildingExercise>("UpgradeBuildingExercise");
    // The registered names are plain strings, so renaming a method in C++ does not change them;
    // whatever calls by name depends on the string.
    types.Invokable<UpgradeBuildingScreen>("UpgradeClick", &UpgradeBuildingScreen::UpgradeClick);
    types.Invokable<UpgradeBuildingExercise>("Go", &UpgradeBuildingExercise::Go);
}

void RegisterUpgradeBuildingScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<UpgradeBuildingScreen>("UpgradeBuildingScreen", "tamrows::client::UpgradeBuildingScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&UpgradeBuildingScreen::KeyClass));
}

}  // namespace tamrows::client
