#pragma once

#include <cstdint>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class MountainOfGiftsExpeditionEntityBehaviour;

// The mountain of gifts' introduction, a popup of its own that the mountain's map object queues
// the first time a mountain spawns for the player: the player is led to a map object yielding the
// first price's first item (when a guidance hint points at a spawned one), then to the mountain,
// its screen is explained and, when the player can already afford the first step, the first
// upgrade is made; the tutorial ends only once every queued request has been answered. One
// instance per queued tutorial. Main thread.
class MountainOfGiftsTutorial final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> CollectChest = "Что-то новенькое. Давай посмотрим, что внутри?";
    static inline korv::localization::Lkey<> ClickMountainOfGifts = "Мы нашли новый предмет. Давай попробуем улучшить эту постройку?";
    static inline korv::localization::Lkey<> Help1 =
        "Одну награду ты получишь сразу, а вторую в конце таймера или после полной постройки";
    static inline korv::localization::Lkey<> Help2 = "Ты всегда можешь посмотреть правила здесь, если запутаешься";
    static inline korv::localization::Lkey<> ClickUpgrade = "У нас достаточно предметов, давай улучшим постройку?";
    static korv::localization::StaticKeyClass KeyClass();

    static constexpr std::int32_t kScreenPriority = 20;

    explicit MountainOfGiftsTutorial(MountainOfGiftsExpeditionEntityBehaviour& entity);

    // Runs Tutorial() as a tutorial (no finish callback, no scenario); the popup queue waits for it.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return kScreenPriority; }
    // A new cold task of the walk-through; "No entity" when the mountain's object has gone.
    DelayedTask Tutorial();

    // The mountain's map object that queued the tutorial.
    engine::core::ObjectRef<MountainOfGiftsExpeditionEntityBehaviour> entity;
};

// Names the tutorial's texts and fills the expeditions' mountain-of-gifts tutorial slot (called by
// InstallTutorialScenarios).
void InstallMountainOfGiftsTutorial();

}  // namespace tamrows::client
