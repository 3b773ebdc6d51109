#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/lock_instance.h"
#include "client/presentation/simple_animation.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_group.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

class PassportScreen;

// A map or chapter exercise of the passport: where it leads, its state (lock, take, done) and its
// rewards, with the bonus rewards after a plus mark while the bonus applies. Main thread.
class PassportExerciseView : public BoundView<PassportScreen>, public IDataView<std::shared_ptr<configs::PassportExercise>> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> ExerciseMapText = "Закончите карту\n [0]";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> ExerciseChapterText = "Закончите главу\n [0]";

    engine::core::ObjectRef<engine::ui::SpriteImage> locationIcon, locationBackground;
    engine::core::ObjectRef<LText> locationName;
    engine::core::ObjectRef<engine::core::SceneObject> takeButton, notCompletedGroup, lockIcon, completeIcon, unlockGroup,
        freeDescription;
    ItemStackList rewards;
    engine::core::ObjectRef<engine::core::SceneObject> plus;

    const std::shared_ptr<configs::PassportExercise>& exercise() const { return exercise_; }
    using IDataView<std::shared_ptr<configs::PassportExercise>>::SetData;
    void SetData(std::shared_ptr<configs::PassportExercise> value) override;
    // Takes the exercise's reward (Passport.CompleteExercise); the owner redraws.
    void TakeReward();
    korv::Task<void> Take();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PassportExerciseView, (),
                         (locationIcon, locationBackground, locationName, takeButton, notCompletedGroup, lockIcon,
                          completeIcon, unlockGroup, freeDescription, rewards, plus),
                         (), ())

private:
    std::shared_ptr<configs::PassportExercise> exercise_;
    ButtonClickListener take_;
};

// A level card of the passport: the level, its rewards (never the bonus ones) and one of five
// states. Taking its reward hides it, then the cards after it slide into its place. Main thread.
class LevelExerciseView : public BoundView<PassportScreen>, public IDataView<std::shared_ptr<configs::PassportExercise>> {
public:
    engine::core::ObjectRef<LText> level;
    ItemStackList rewards;
    engine::core::ObjectRef<engine::core::SceneObject> lockState, openState, takeState, playMoreState, doneState;
    engine::core::ObjectRef<SimpleAnimation> animation;
    // The clips are given by code (the scene format names no clip fields on this view).
    std::shared_ptr<const engine::anim::Clip> hideAnim, showAnim;
    engine::core::ObjectRef<engine::ui::UiGroup> canvasGroup;
    engine::core::ObjectRef<engine::ui::Button> takeButton;

    const std::shared_ptr<configs::PassportExercise>& exercise() const { return exercise_; }
    using IDataView<std::shared_ptr<configs::PassportExercise>>::SetData;
    void SetData(std::shared_ptr<configs::PassportExercise> value) override;
    void TakeReward();
    korv::Task<void> Take();
    // Scale back to one and alpha 1.
    void ResetAfterAnim();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(LevelExerciseView, (),
                         (level, rewards, lockState, openState, takeState, playMoreState, doneState, animation, canvasGroup,
                          takeButton),
                         (), ())

private:
    void AfterHide();
    std::shared_ptr<configs::PassportExercise> exercise_;
    std::shared_ptr<LockInstance> lockInstance_;
    ButtonClickListener take_;
};

// One started passport: the purchase while it is not bought, the energy and cash totals, the map
// and chapter exercises and the level cards, each taken with Passport.CompleteExercise. It keeps no
// state of the passport: it redraws from the Passport module on opening, after each reward and
// when its timers (the bonus end, the unbought end) fire, and closes once the passport is over.
// Main thread.
class PassportScreen : public UIScreen<>, public IDataView<std::shared_ptr<configs::PassportData>> {
public:
    // The list order: completed exercises after the others (see Compare).
    class ExerciseComparer {
    public:
        explicit ExerciseComparer(std::shared_ptr<configs::PassportData> passport = nullptr) : passport_(std::move(passport)) {}
        // 0 for the same exercise, a null exercise first, 0 without a record, 0 for two that are
        // not completed, a completed one after any other.
        int Compare(const configs::PassportExercise* x, const configs::PassportExercise* y) const;

    private:
        std::shared_ptr<configs::PassportData> passport_;
    };

    engine::core::ObjectRef<LText> title;
    // The purchase button's and the bonus-points widget's objects; commerce draws them
    // (HomeServices::bindPurchaseButton).
    engine::core::ObjectRef<engine::core::SceneObject> purchaseButton, tamrowBonusWidget;
    engine::core::ObjectRef<engine::core::SceneObject> timerGroup;
    engine::core::ObjectRef<LText> bonusTimer, energyCount, cashCount;
    SimpleList<PassportExerciseView> exercises;
    SimpleList<LevelExerciseView> levelExercises;
    engine::core::ObjectRef<engine::core::SceneObject> purchaseSceneNode, boughtSceneNode;
    engine::core::ObjectRef<LText> profit;
    engine::core::ObjectRef<engine::ui::SpriteImage> banner;
    engine::core::ObjectRef<LText> durationTimer;
    std::shared_ptr<LockInstance> lockInstance;
    ExerciseComparer comparer;
    std::shared_ptr<configs::PassportData> data;

    // The message of opening a passport that was never started ({0}: the passport).
    static constexpr const char* kNotStartedMessage = "Can`t open passport pass screen for {0}. Passport not started yet";
    // Opens the screen of a started passport in its skin; InvalidOperationException with the
    // message above, and nothing opens, for one never started.
    static GUIPromise<PassportScreen> Show(std::shared_ptr<configs::PassportData> passport);

    bool fadeTopScreen() const override { return true; }
    bool safeToPushAutoScreen() const override { return true; }

    using IDataView<std::shared_ptr<configs::PassportData>>::SetData;
    void SetData(std::shared_ptr<configs::PassportData> passport) override;
    // The passport's record in the current module; null without one.
    const configs::PassportProgress* progress() const;
    // The bonus applies: enabled, or its time has not run out.
    bool BonusApplies() const;
    // Slides the level cards after the taken one into its place, then redraws.
    void ShiftLevelList(LevelExerciseView& view);

    void OnCreated() override;
    void FirstRefresh() override;
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(PassportScreen, (),
                         (title, purchaseButton, tamrowBonusWidget, timerGroup, bonusTimer, energyCount, cashCount, exercises,
                          levelExercises, purchaseSceneNode, boughtSceneNode, profit, banner, durationTimer),
                         (), ())

private:
    engine::loop::RoutineTask Slide(engine::core::ObjectRef<LevelExerciseView> taken,
                                    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> cards);
    void SetListLayout(bool enabled);
    // Keeps the purchase button's completion listener.
    std::shared_ptr<void> purchaseBinding_;
};

void RegisterPassportScreenTypes(engine::content::ContentTypes& types);
void RegisterPassportScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
