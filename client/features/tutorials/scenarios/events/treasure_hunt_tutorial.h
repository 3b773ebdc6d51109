#pragma once

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"
#include "engine/ui/scroll_view.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::configs {
class TreasureHuntGameEventData;
}

namespace tamrows::client {

// What the treasure-hunt tutorials read of the treasure-hunt event screen beside the tabs every
// event screen shares (the live-event screen implements it). A missing part is null and never
// read. Main thread.
class ITreasureHunterScreen : public ICommonGameEventScreen {
public:
    // The tile grid.
    virtual engine::core::SceneObject* grid() const = 0;
    // The tile view at column x, row y of the current field; none outside the field.
    virtual engine::core::SceneObject* GetTile(int x, int y) const = 0;
    // True once the tile views exist.
    virtual bool IsTileInited() const = 0;
    virtual engine::core::SceneObject* allRewardsButton() const = 0;
    virtual engine::core::SceneObject* shopTab() const = 0;
    virtual engine::core::SceneObject* shovelTab() const = 0;
    virtual engine::ui::ScrollView* shopScroll() const = 0;
    virtual engine::ui::ScrollView* shovelsScroll() const = 0;
    // The take button of the daily free shovel pack.
    virtual engine::core::SceneObject* dailyPackTakeButton() const = 0;
    // The player's avatar.
    virtual engine::core::SceneObject* avatarView() const = 0;
};

// The treasure-hunt event's tutorials, each a cold task (nothing runs until the tutorial system
// starts it): the introduction at the event's HUD icon, the first digs and the screen's tabs, the
// shovel shop when the shovels run out, and the premium currency when a dig first yields it. The
// event's behaviour and screen start them.
class TreasureHuntTutorial {
public:
    using Key = korv::localization::Lkey<>;
    static inline Key IntroText = "Вперед, на поиски сокровищ!";
    static inline Key Start1Text = "Вот тут мы и будем искать сокровища. Давай сразу копать! Например, вот здесь...";
    static inline Key Start2Text = "Ура, энергия! Кстати, это только начало. Ведь награды ждут вас во всех клетках поля.";
    static inline Key Start3Text = "Давай посмотрим, что тут еще можно добыть. Используем еще одну лопату!";
    static inline Key Start4Text = "Монетка! Я точно знаю, где ее можно потратить.";
    static inline Key Start5Text = "Здесь можно обменять накопленные рубины и монетки на кучу других полезных вещей.";
    static inline Key Start6Text = "Продолжай искать сокровища, чтобы получить все призы!";
    static inline Key GetShovels1Text = "Закончились лопаты? Не беда, я знаю, где можно добыть еще! Просто нажимай сюда....";
    static inline Key GetShovels2Text = "...И вот тут каждый день появляется бесплатный совок";
    static inline Key GetPremium1Text = "Смотри, это рубин! На рубины можно приобрести в магазине праздничный костюм!";

    // The texts for the key pass ("Tutorial.TreasureHuntTutorial.<Field>").
    static korv::localization::StaticKeyClass KeyClass();

    // The shop sweep: its speed, and how close to its start the shop must come to end the step.
    static constexpr float kShopSweepSpeed = 0.2f;
    static constexpr float kShopSweepEnd = 0.05f;

    // At the event's HUD icon; "Event icon does not exist for event " + the event's text form
    // without one.
    static DelayedTask IntroEventTutorial(std::shared_ptr<const configs::TreasureHuntGameEventData> data);
    // The first digs (any tile of the grid digs), the rewards, the shop and back to the main tab.
    static DelayedTask StartEvenTutorial();
    // The shovel tab and the daily free shovels.
    static DelayedTask ShovelsShopTutorial();
    // The premium currency at the avatar.
    static DelayedTask PremiumCurrencyTutorial();
};

}  // namespace tamrows::client
