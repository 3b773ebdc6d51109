/*
 * Decides where a guidance hint runs and fills its inline display. Run(bool) compares the hint's
 * scene with the loaded one: on a match it calls the kind's own Run(GameScene*), otherwise it
 * hands the hint to the switchScene slot. ShowMessageBoxAndRun puts a confirmation before that
 * same path, while ShowHintInline only fills widgets and runs nothing. The slots are static and
 * may be empty, so they are tested before use.
 */
#include "client/widgets/quest_tutorials.h"

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/plain_lkey.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

korv::localization::LStringPtr Caption(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

}  // namespace

GameScene* TutorialHint::CurrentWorldScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

bool TutorialHint::isCurrentScene() const {
    if (scene_ == nullptr) return true;
    const GameScene* current = CurrentWorldScene();
    // The configs are compared by address, so an equal copy of the scene data counts as another
    // scene. Without a loaded scene, a hint that names one is not current.
    return current != nullptr && current->attachedSceneData.Get() == scene_;
}

korv::Task<void> TutorialHint::ShowScreen() {
    // Skips the isCurrentScene test, so this path itself asks for no further scene switch. A run
    // without a task gives a completed one, and the queue has nothing to wait for.
    const HintRun run = Run(CurrentWorldScene());
    return run.task() ? *run.task() : korv::Task<void>::Completed();
}

bool TutorialHint::Run(bool warnIfOtherScene) {
    if (!isCurrentScene()) {
        // The slot needs a shared owner because the hint outlives this call. For a hint not held
        // by a shared_ptr, lock() gives null, where shared_from_this() would throw.
        std::shared_ptr<TutorialHint> self = weak_from_this().lock();
        if (self == nullptr || !QuestTutorials::switchScene) {
            korv::Logger::Current().LogWarning("[TutorialHint] No scene switch for a hint on another scene");
            return false;
        }
        QuestTutorials::switchScene(std::move(self), warnIfOtherScene);
        return true;
    }
    // The pointer argument selects the virtual overload. The scene may be null here, so each kind
    // has to cope with that.
    return Run(CurrentWorldScene()).started();
}

korv::Task<bool> TutorialHint::ShowMessageBoxAndRun(korv::localization::LStringPtr header) {
    // Held across the box: the caller may drop its hint while the player reads.
    const std::shared_ptr<TutorialHint> self = shared_from_this();
    if (message == nullptr) co_return Run(false);
    auto p = std::make_shared<MessageBoxPopupParams>(message, std::move(header));
    p->ok = buttonText;
    p->cancel = Caption(GlobalKeys::Cancel);
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    if (box == nullptr) co_return false;
    const bool confirmed = co_await *box;
    co_return confirmed && self->Run(false);
}

bool QuestTutorials::CanAccessScene(const configs::SceneData& scene, configs::ISceneAccessToken*& token) {
    // Cleared first, so the early false below cannot leave a caller with the grant of a previous
    // call.
    token = nullptr;
    if (korv::Profile::current() == nullptr) return false;
    return modules::Scenes::InstanceReadonly().CanAccessScene(scene, token);
}

void QuestTutorials::ShowHintInline(LText* messageText, LText* buttonText, engine::core::SceneObject* button,
                                    const TutorialHint* hint, QuestTutorialContext context) {
    const auto showLabel = [messageText](korv::localization::LStringPtr text) {
        if (messageText == nullptr) return;
        messageText->Owner().SetActive(text != nullptr);
        if (text != nullptr) messageText->SetText(std::move(text));
    };
    const auto showButton = [button, buttonText](bool shown, korv::localization::LStringPtr caption) {
        if (button != nullptr) button->SetActive(shown);
        if (shown && buttonText != nullptr) buttonText->SetText(std::move(caption));
    };
    if (hint == nullptr) {
        showLabel(nullptr);
        showButton(false, nullptr);
        return;
    }
    // A message wins over the scene test: a hint with a message shows it even when its target lies
    // on another scene.
    if (hint->message != nullptr) {
        showLabel(hint->message);
        showButton(hint->buttonText != nullptr, hint->buttonText);
        return;
    }
    if (!hint->isCurrentScene()) {
        showLabel(goToSceneText ? goToSceneText(hint->scene(), context) : nullptr);
        configs::ISceneAccessToken* token = nullptr;
        // A hint without a scene counts as current and does not get this far, so scene() can be
        // dereferenced.
        showButton(CanAccessScene(*hint->scene(), token), Caption(GlobalKeys::Go));
        return;
    }
    showLabel(nullptr);
    showButton(true, Caption(GlobalKeys::Show));
}

}  // namespace tamrows::client
