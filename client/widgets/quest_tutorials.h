#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/text/ltext.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class ISceneAccessToken;
class SceneData;
}  // namespace tamrows::configs

namespace tamrows::client {

class ClientCloud;
class GameScene;

// What running a hint started: nothing, something without a task to watch (a scene switch, an
// action), or a task (a tutorial). Views only ask whether anything started; the popup queue waits
// for the task when there is one.
class HintRun {
public:
    static HintRun Nothing() { return HintRun(false, std::nullopt); }
    static HintRun Untracked() { return HintRun(true, std::nullopt); }
    static HintRun Of(korv::Task<void> task) { return HintRun(true, std::move(task)); }

    bool started() const { return started_; }
    const std::optional<korv::Task<void>>& task() const { return task_; }

private:
    HintRun(bool started, std::optional<korv::Task<void>> task) : started_(started), task_(std::move(task)) {}
    bool started_;
    std::optional<korv::Task<void>> task_;
};

// A guidance hint: how to get what a quest exercise, a missing resource or an item needs. Built on
// demand (the expeditions' hint kinds, the node behaviours), shown as text by the displays, then
// run: on another scene it moves the player there (through `QuestTutorials::switchScene`) and runs
// again from the popup queue at priority 20; on the current scene the kind acts (a message's
// action, a scripted tutorial, pointing at a map entity). Held by shared_ptr (the switch queues
// the hint itself). Main thread.
class TutorialHint : public IShowLaterScreen, public std::enable_shared_from_this<TutorialHint> {
public:
    // Shown instead of acting at once when set.
    korv::localization::LStringPtr message;
    // Shown at the help button when running the hint started nothing.
    korv::localization::LStringPtr messageNotRunning;
    // The caption of the action button that goes with `message`.
    korv::localization::LStringPtr buttonText;

    // The scene on which the hint's target lies; none: the scene the player is on.
    const std::shared_ptr<configs::SceneData>& scene() const { return scene_; }
    void setScene(std::shared_ptr<configs::SceneData> value) { scene_ = std::move(value); }
    // No scene, or the scene is the config of the loaded world scene.
    bool isCurrentScene() const;

    // The popup queue's entry after a scene switch: runs the hint on the loaded world scene; its
    // task, or a completed one when it started none.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Tutorial); }

    // Performs the hint on the loaded world scene (none when no world scene is loaded).
    virtual HintRun Run(GameScene* scene) = 0;
    virtual korv::localization::LStringPtr GetMessage() const { return message; }
    // The hint points at world entities (the developer panel may clear the clouds on its path).
    virtual bool pointsOnEntity() const { return false; }
    // The cloud cells between the player and the target of a hint that points at entities; none
    // for every other hint.
    virtual std::optional<std::vector<ClientCloud*>> ghostPath() const { return std::nullopt; }

    // The entry point of views and screens: a hint on another scene starts the scene switch (with
    // the warning walk-through when asked) and answers true at once; otherwise the hint runs on the
    // loaded world scene and the answer is whether that started anything.
    bool Run(bool warnIfOtherScene);
    // Asks first: the hint's message in a message box under `header`, its button text on the
    // confirming button (none: the shared "Ok") beside the shared "Cancel"; a confirmed box runs
    // the hint as a view does, without the map warning. A hint without a message runs at once.
    // Answers whether the hint started something (false when declined or when the box did not
    // open).
    korv::Task<bool> ShowMessageBoxAndRun(korv::localization::LStringPtr header = nullptr);

    // The loaded world scene; none without a world.
    static GameScene* CurrentWorldScene();

private:
    std::shared_ptr<configs::SceneData> scene_;
};

// Where an inline hint is shown; chooses the wording of the go-to-scene texts.
enum class QuestTutorialContext : std::int32_t { Generic = 0, Quest = 1, Resource = 2 };
BOOST_DESCRIBE_ENUM(QuestTutorialContext, Generic, Quest, Resource)

// The guidance hints as the widgets ask for them: slots the expeditions' hint library fills
// (until then no stack has a hint, no scene switch runs and no go-to-scene text exists), and the
// inline display. Main thread.
class QuestTutorials {
public:
    // The hint for getting the stack: the slot's answer; none while it is empty.
    static std::shared_ptr<TutorialHint> GetTutorial(const configs::ItemStack& stack) {
        return getTutorial ? getTutorial(stack) : nullptr;
    }
    // Fills an inline hint line and its button from a hint: without one both hidden; with a
    // message the message, the button only with the hint's button text; for another scene the
    // go-to-scene text of the context and a "Go" button only when the player may enter that scene;
    // for the current scene no line and a "Show" button.
    static void ShowHintInline(LText* messageText, LText* buttonText, engine::core::SceneObject* button,
                               const TutorialHint* hint, QuestTutorialContext context);
    // Whether the player may enter the scene now (the Scenes module's rule), with the grant to
    // enter with; false without a current profile.
    static bool CanAccessScene(const configs::SceneData& scene, configs::ISceneAccessToken*& token);

    static inline std::function<std::shared_ptr<TutorialHint>(const configs::ItemStack&)> getTutorial;
    // Moves the player to the hint's scene and runs it there (not awaited); `warn` first walks
    // through the world map. Filled by the expeditions' hints; empty: nothing switches.
    static inline std::function<void(std::shared_ptr<TutorialHint> hint, bool warn)> switchScene;
    // The text that sends the player to a scene in a context. Filled by the expeditions' hints;
    // empty: none.
    static inline std::function<korv::localization::LStringPtr(const std::shared_ptr<configs::SceneData>&, QuestTutorialContext)>
        goToSceneText;
};

}  // namespace tamrows::client
