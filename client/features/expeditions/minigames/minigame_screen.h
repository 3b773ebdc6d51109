#pragma once

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/minigame_behaviour.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/world/entity/entity_behaviour.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/awaitable_extensions.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The start confirmation of a mini-game: its title and its price. The start button covers a
// shortage, pays the fee by starting the node and closes with true once the start is answered; a
// refused start keeps the screen open (the game is not entered unpaid). Closed otherwise: false.
// Main thread.
class StartMinigameScreen : public UIScreen<bool> {
public:
    // Declared for the layouts; no flow shows it.
    static inline korv::localization::Lkey<int, int> UserEnergy = "Энергии у вас [0] / [1]";
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> title;
    // A single item view of the layout; not filled by this screen.
    engine::core::ObjectRef<ItemStackViewWithTooltip> requiredItemView;
    // One view per stack of the price.
    SimpleList<ItemStackView> requiredItems;
    // The button that starts the game (StartButtonOnClick).
    engine::core::ObjectRef<engine::core::SceneObject> startButton;

    // Opens the start screen for the behaviour's node.
    static GUIPromise<StartMinigameScreen> Show(MinigameBehaviour& minigame);
    // Keeps the behaviour; the node's price into the list and its title into the title.
    void SetData(MinigameBehaviour& data);
    // The start flow, not awaited (StartFlow).
    void StartButtonOnClick();
    // The shortage check with help; on false nothing. Else the node's start under the screen lock;
    // once it is answered the screen closes with true. A refused start is logged and leaves the
    // screen open.
    korv::Task<void> StartFlow();
    void OnCreated() override;

    MinigameBehaviour* minigame() const { return minigame_.Get(); }

private:
    engine::core::ObjectRef<MinigameBehaviour> minigame_;
    ButtonClickListener start_;

public:
    BOOST_DESCRIBE_CLASS(StartMinigameScreen, (), (title, requiredItemView, requiredItems, startButton), (), ())
};

// The start screen's component, for scene files.
void RegisterStartMinigameScreenTypes(engine::content::ContentTypes& types);

// The entry flow of a screen mini-game (MinigameScreen<T>::SetData): a started node opens straight
// into the game; else the start screen first, whose true starts the game and whose false closes the
// game screen too. `screen` may go meanwhile.
korv::Task<void> EnterMinigame(engine::core::ObjectRef<UIScreen<bool>> screen, MinigameBehaviour& minigame,
                               std::function<void(UIScreen<bool>&)> startGame);

// The base of a screen mini-game played for the map behaviour T (a MinigameBehaviour kind): it asks
// for the entry fee once through the start screen, starts the game, remembers the win and reports
// it to the node when the won screen closes. An outside tap or the back key leaves only a won game.
// Main thread.
template <class T>
class MinigameScreen : public UIScreen<bool> {
public:
    bool IsStarted() const { return isStarted_; }

    // A won game first asks for the node's completion (absorbed by the node's guard while one is
    // in flight or after the node finished); then the screen closes.
    void Close() override {
        if (isFinished) {
            if (T* behaviour = minigame.Get()) AwaitableExtensions::Eat(behaviour->Complete());
        }
        UIScreen<bool>::Close();
    }
    bool fadeTopScreen() const override { return true; }
    // Closes a won game only.
    void OutsideClick() override {
        if (isFinished) Close();
    }
    // Runs the entry flow without blocking the opening.
    virtual void SetData(T& data) {
        minigame = &data;
        isStarted_ = false;
        isFinished = false;
        AwaitableExtensions::Eat(EnterMinigame(engine::core::ObjectRef<UIScreen<bool>>(this), data, [](UIScreen<bool>& self) {
            static_cast<MinigameScreen&>(self).StartGame();
        }));
    }
    // Marks the game started; each game calls it first and then shows its pieces.
    virtual void StartGame() { isStarted_ = true; }
    // Marks the game won; sends nothing by itself.
    void Complete() { isFinished = true; }

protected:
    MinigameScreen() = default;
    MinigameScreen(const MinigameScreen& other) : UIScreen<bool>(other) {}

    engine::core::ObjectRef<T> minigame;
    bool isFinished = false;

private:
    bool isStarted_ = false;
};

}  // namespace tamrows::client
