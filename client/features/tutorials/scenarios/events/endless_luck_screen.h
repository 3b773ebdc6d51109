#pragma once

#include <vector>

#include "engine/core/scene_object.h"

namespace tamrows::configs {
class EndlessLuckGameEventData;
}

namespace tamrows::client {

class SpeechBubble;

// What the endless-luck tutorials read of the event's card-game screen; the live events' screen
// implements it. A part the screen does not have is null. Main thread.
class IEndlessLuckScreen {
public:
    virtual ~IEndlessLuckScreen() = default;
    // Starts a round.
    virtual engine::core::SceneObject* startButton() const = 0;
    // The card views; the parent of the first one is the row that holds them all.
    virtual std::vector<engine::core::SceneObject*> cards() const = 0;
    // The container of the list of collected prizes.
    virtual engine::core::SceneObject* rewards() const = 0;
    // The black-mark plate, with the container of the rewards at stake and its continue button.
    virtual engine::core::SceneObject* badLuckPlate() const = 0;
    virtual engine::core::SceneObject* badLuckRewards() const = 0;
    virtual engine::core::SceneObject* continueButton() const = 0;
    // The image of each move view, one per move of a round in reverse order (the last move first).
    virtual std::vector<engine::core::SceneObject*> moveImages() const = 0;
    // The screen's two speech bubbles.
    virtual SpeechBubble* speechBubble() const = 0;
    virtual SpeechBubble* cooldownSpeechBubble() const = 0;
    // The event the screen shows and its current move (from 0).
    virtual const configs::EndlessLuckGameEventData* eventData() const = 0;
    virtual int currentMove() const = 0;
};

}  // namespace tamrows::client
