#pragma once

#include "client/kernel/delayed_task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class EndlessLuckGameEventData;
}

namespace tamrows::client {

// The endless-luck event's four tutorials, spoken by the event's pirate: the introduction at the
// event's HUD icon, the start tutorial on the event screen, the black-mark tutorial and the
// safe-move tutorial. Each entry builds a cold tutorial task; the event's behaviour and screen
// decide when one runs and start it without a scenario. Keyed "Tutorial.EndlessLuckTutorial.<Field>".
// Main thread.
class EndlessLuckTutorial {
public:
    EndlessLuckTutorial() = delete;

    static inline korv::localization::Lkey<> IntroText = "Йо-хо-хо, хочешь попытать удачу и найти настоящее пиратское сокровище?";
    static inline korv::localization::Lkey<> StartText1 = "Давай начнём, сейчас я тебе расскажу правила!";
    static inline korv::localization::Lkey<> StartText2 = "Открой одну из карт!";
    static inline korv::localization::Lkey<> StartText3 = "Твои призы будут храниться здесь. Ты сможешь забрать их в конце игры.";
    static inline korv::localization::Lkey<> StartText4 = "Отлично! Попробуй открыть ещё одну карту!";
    static inline korv::localization::Lkey<> BlackMarkText1 = "О нет, тебе попалась чёрная метка!";
    static inline korv::localization::Lkey<> BlackMarkText2 =
        "Накоплено уже столько наград! Если ты выйдешь из игры сейчас, ты всё это потеряешь!";
    static inline korv::localization::Lkey<> BlackMarkText3 = "Не переживай, это твоя первая игра, поэтому давай продолжим!";
    static inline korv::localization::Lkey<> SafeMoveText1 =
        "Обрати внимание на карту призов! Этот символ означает, что в этом ходу не будет чёрной метки!";
    static korv::localization::StaticKeyClass KeyClass();

    // A forced click on the event's HUD icon with the pirate's greeting. Aborts with "Event icon
    // does not exist for event " + the event's text form when the main screen shows no icon of it.
    static DelayedTask IntroEventTutorial(const configs::EndlessLuckGameEventData* data);
    // The round's start, the first card, the prize list and a second card, under the pirate music;
    // the music and the cooldown bubble are reset however it ends.
    static DelayedTask StartEvenTutorial();
    // Once the bad-luck plate shows: the black mark, the rewards at stake and the continue button,
    // in the screen's speech bubble (hidden however it ends).
    static DelayedTask BlackMarkTutorial();
    // The safe move's sign in the move list; nothing for the round's last move.
    static DelayedTask SafeMoveTutorial();

    // The position of the current move's view in the screen's move list (the list runs from the
    // last move): movesPerRound − move − 1.
    static int SafeMoveIndex(int movesPerRound, int move) { return movesPerRound - move - 1; }
};

}  // namespace tamrows::client
