#include "client/features/tutorials/scenarios/clothing_scenario_bodies.h"

#include <memory>

#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/features/tutorials/configs/clothing_scenarios.h"
#include "client/features/tutorials/scenarios/held_object.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/gui/core/message_box_popup.h"
#include "client/scene/scene_utils.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;
using engine::core::ObjectRef;
using engine::core::SceneObject;
using korv::localization::Lkey;

using namespace tutorial_anchor;

SceneObject& ObjectOf(SceneObject& object) { return object; }
SceneObject& ObjectOf(engine::core::Component& component) { return component.Owner(); }

// The scene object of a screen member, or the named error when the screen lacks it.
template <class T>
SceneObject& Member(const ObjectRef<T>& member, const char* what) {
    return ObjectOf(Live(member, what));
}

// A tap anywhere with the text, and an arrow at `target` when one is given.
korv::Task<void> TapThrough(korv::localization::LStringPtr text, int anchor, SceneObject* target = nullptr) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::AnyTap();
    TutorialStepExtensions::AddText(*step, text, anchor);
    if (target != nullptr) {
        TutorialArrow* arrow = nullptr;
        step->AddArrow(target, arrow, 0);
    }
    co_await *step;
}

// The forced click on `target` (an arrow at `angle`, the click passing) with the text.
korv::Task<void> ClickThrough(SceneObject& target, float angle, korv::localization::LStringPtr text, int anchor) {
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(&target, TutorialFocusMode::Arrow, angle, true);
    TutorialStepExtensions::AddText(*step, text, anchor);
    co_await *step;
}

// The forced tap on the atelier, which opens the craft screen, and that screen; none when the
// atelier does not resolve on the loaded scene (the tutorial then ends with nothing shown).
korv::Task<ClothingCraftScreen*> OpenAtelier(const configs::SceneIdRef& atelier) {
    EntityController* entity = SceneUtils::TryResolve(atelier);
    if (entity == nullptr) co_return nullptr;
    co_await TutorialSteps::ForceClickEntity(entity);
    co_return co_await TutorialSteps::WaitForScreen<ClothingCraftScreen>();
}

constexpr const char* kNoCraftScreen = "The craft screen is gone";

DelayedTask ClothesCraft(std::shared_ptr<const ClothesCraftTutorial> scenario, Node) {
    const ObjectRef<ClothingCraftScreen> craft(co_await OpenAtelier(scenario->atelier));
    if (craft.Get() == nullptr) co_return;
    co_await TapThrough(KeyText(ClothesCraftTutorial::Text1), kMiddleCentre);

    ClothingCraftElementView* found = Live(craft, kNoCraftScreen).list.Find([&scenario](ClothingCraftElementView& view) {
        return view.Owner().ActiveInHierarchy() && view.data != nullptr && view.data == scenario->clothingToCraft;
    });
    // The clothing is not offered at this atelier: the tour ends after the welcome.
    if (found == nullptr) co_return;
    const ObjectRef<ClothingCraftElementView> view(found);
    Live(craft, kNoCraftScreen).list.ScrollTo(found->Owner().Get<engine::ui::UiRect>());
    co_await ClickThrough(Live(view, "The clothing's cell is gone").Owner(), 90, KeyText(ClothesCraftTutorial::Text2), kMiddleLeft);
    co_await TapThrough(KeyText(ClothesCraftTutorial::Text3), kMiddleCentre);
    co_await ClickThrough(Member(Live(craft, kNoCraftScreen).craftButton, "The craft screen has no craft button"), 0,
                          KeyText(ClothesCraftTutorial::Text4), kMiddleLeft);

    // The box the craft screen shows once the craft request is answered.
    const ObjectRef<MessageBoxPopup> box(co_await TutorialSteps::WaitForScreen<MessageBoxPopup>());
    co_await ClickThrough(Member(Live(box, "The message box is gone").okButton, "The message box has no OK button"), 0,
                          KeyText(ClothesCraftTutorial::Text5), kUpperRight);
    // Confirming the box closes the craft screen and opens the avatar editor wearing the piece.
    (void)co_await TutorialSteps::WaitForScreen<CharacterEditorScreen>();
    co_await TapThrough(ClothesCraftTutorial::Text7, kUpperCentre);
}

DelayedTask ClothesShop(std::shared_ptr<const ClothesShopTutorial> scenario, Node) {
    ObjectRef<ClothingCraftScreen> craft(co_await OpenAtelier(scenario->atelier));
    if (craft.Get() == nullptr) co_return;
    co_await ClickThrough(Member(Live(craft, kNoCraftScreen).shopButton, "The craft screen has no shop button"), 0,
                          KeyText(ClothesShopTutorial::Text1), kMiddleCentre);

    const ObjectRef<ClothingShopScreen> shop(co_await TutorialSteps::WaitForScreen<ClothingShopScreen>());
    constexpr const char* kNoShop = "The sketch shop is gone";
    co_await TapThrough(KeyText(ClothesShopTutorial::Text2), kUpperCentre);
    co_await TapThrough(KeyText(ClothesShopTutorial::Text3), kUpperCentre,
                        &Member(Live(shop, kNoShop).timer, "The sketch shop has no timer"));
    Live(shop, kNoShop).Close();

    // No clothing set running for the player: the tour ends with the shop.
    if (!Member(Live(craft, kNoCraftScreen).setsGroup, "The craft screen has no sets group").ActiveInHierarchy()) co_return;
    craft = ObjectRef<ClothingCraftScreen>(co_await TutorialSteps::WaitForScreen<ClothingCraftScreen>());
    co_await ClickThrough(Member(Live(craft, kNoCraftScreen).setsGroup, "The craft screen has no sets group"), -90,
                          KeyText(ClothesShopTutorial::Text4), kMiddleCentre);

    const ObjectRef<ClothingSetScreen> sets(co_await TutorialSteps::WaitForScreen<ClothingSetScreen>());
    constexpr const char* kNoSets = "The sets screen is gone";
    co_await TapThrough(KeyText(ClothesShopTutorial::Text5), kUpperLeft);
    co_await ClickThrough(Member(Live(sets, kNoSets).rewardTooltip, "The sets screen has no reward tooltip"), 0,
                          KeyText(ClothesShopTutorial::Text6), kUpperLeft);
    co_await TapThrough(KeyText(ClothesShopTutorial::Text7), kUpperLeft,
                        &Member(Live(sets, kNoSets).timer, "The sets screen has no timer"));
}

}  // namespace

void InstallClothingScenarios() {
    TutorialScenarioBodies::File<ClothesCraftTutorial>({.getTutorial = ClothesCraft});
    TutorialScenarioBodies::File<ClothesShopTutorial>({
        .getTutorial = ClothesShop,
        .check = [](const ClothesShopTutorial&) { return modules::Roleplaying::ActiveShopSet() != nullptr; },
    });
}

}  // namespace tamrows::client
