#pragma once

#include <functional>
#include <memory>

#include "client/features/tutorials/scenarios/events/cart_event_screen.h"
#include "client/kernel/delayed_task.h"
#include "shared/framework/core/task.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace tamrows::configs {
class GameItem;
}

namespace tamrows::client {

// The cart event's scripted tutorials: the start tutorial (the event screen opened from its HUD
// icon, then the walk through orders, bonus reward, shop and leaderboard), the rating tutorial
// (the leaderboard explained) and a walk-through pointing at the season-pass tab instead of the
// shop. The event's behaviour and screen decide when the first two run and mark each as viewed
// before it runs; the tutorials send nothing themselves. Texts are spoken by the default speaker.
// Main thread.
class CartEventItemsTutorial {
public:
    CartEventItemsTutorial() = delete;

    static inline const std::shared_ptr<LkeyStory> CartText2 = std::make_shared<LkeyStory>("Ого, сколько заказов!");
    static inline const std::shared_ptr<LkeyStory> CartText3 = std::make_shared<LkeyStory>("Давай посмотрим на один из них");
    static inline const std::shared_ptr<LkeyStory> CartText3AB =
        std::make_shared<LkeyStory>("Выполняй заказ. Получай за это очки фестиваля.");
    static inline const std::shared_ptr<LkeyStory> CartText4 =
        std::make_shared<LkeyStory>("Обменивай монеты на полезные товары");
    static inline const std::shared_ptr<LkeyStory> CartText4AB = std::make_shared<LkeyStory>("Так-так, а какие у нас награды?");
    static inline const std::shared_ptr<LkeyStory> CartText5 =
        std::make_shared<LkeyStory>("Получай очки для Победы в соревновании");
    static inline const std::shared_ptr<LkeyStory> CartText5AB =
        std::make_shared<LkeyStory>("Каждое выполненное задание приближает тебя к новой награде!");
    static inline const std::shared_ptr<LkeyStory> CartText6 = std::make_shared<LkeyStory>("Выполни все заказы и получи бонус");
    static inline const std::shared_ptr<LkeyStory> CartText7 = std::make_shared<LkeyStory>("Уникальные предметы выше ценятся");
    static inline const std::shared_ptr<LkeyStory> CartText8 = std::make_shared<LkeyStory>("Давай посмотрим на Магазин");
    static inline const std::shared_ptr<LkeyStory> CartText9 =
        std::make_shared<LkeyStory>("Здесь ты можешь обменять монеты на то, что тебе нужно!");
    static inline const std::shared_ptr<LkeyStory> CartText10 =
        std::make_shared<LkeyStory>("Не забывай выполнять заказы, чтобы зарабатывать монеты. Удачи!");
    static inline const std::shared_ptr<LkeyStory> LeaderBoardText1 =
        std::make_shared<LkeyStory>("Кажется, начались соревнования!");
    static inline const std::shared_ptr<LkeyStory> LeaderBoardText2 =
        std::make_shared<LkeyStory>("Соревнуйся с другими игроками по количеству очков, выполняя заказы!");
    static inline const std::shared_ptr<LkeyStory> LeaderBoardText3 =
        std::make_shared<LkeyStory>("Награждение победителей пройдёт после окончания событи. Торопись!");
    // The texts for the key pass ("Tutorial.CartEventItemsTutorial.<field>").
    static korv::localization::StaticKeyClass KeyClass();

    // Cold: the screens closed, the opening cut-scene, the forced click on the HUD icon of the
    // running cart event (the side list scrolled to it), then TutorialWithStore on the screen it
    // opens. No icon aborts with "Event icon does not exist for event " and the event's text form.
    static DelayedTask StartTutorial();
    // Runs at once: the walk through orders, bonus reward, shop, leaderboard and main tab of the
    // event screen (waited for, 5 s).
    static korv::Task<void> TutorialWithStore();
    // Runs at once: the variant walk pointing at the season-pass tab instead of the shop.
    static korv::Task<void> TutorialWithRewards();
    // Cold: the leaderboard tab, the player's own row, the closing text.
    static DelayedTask RatingTutorial(ICartGameEventScreen& screen);
};

// Names the cart tutorials' texts (called by InstallTutorialScenarios).
void InstallCartEventScenarios();

}  // namespace tamrows::client
