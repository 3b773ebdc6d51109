#pragma once

#include "client/widgets/quest_tutorials.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lkey_collections.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The guidance hints' texts. The static key pass names them under the class name
// "QuestTutorials", in this order; the currency and energy descriptions are the collections the
// kernel's stack descriptions read (installed by the expeditions' registration). Main thread.
class QuestTutorialKeys {
public:
    // Go-to-home text per context.
    static korv::localization::LkeyCollection<QuestTutorialContext>& GoHome();
    // Go-to-location text per context, with the location's caption.
    static korv::localization::LkeyCollection<QuestTutorialContext, korv::localization::LStringPtr>& GoScene();
    // The message of a hint borrowed from an unfinished parent node, with the blocking quest's text.
    static inline korv::localization::Lkey<korv::localization::LStringPtr> Prerequisite = "Сначала нужно выполнить задание '[name]'";
    static inline korv::localization::Lkey<> PrerequisiteHeader = "Задание пока недоступно";
    static inline korv::localization::Lkey<> ObstacleNotExists = "Этот ресурс можно будет найти в следующих экспедициях";
    static inline korv::localization::Lkey<> LabyrinthItemSource = "Ищи где-то в лабиринте!";
    static inline korv::localization::LkeyCollection<configs::CurrencyType> CurrencyDescription;
    static inline korv::localization::LkeyCollection<configs::EnergyType> EnergyDescription;
    static inline korv::localization::Lkey<> GlobalTaskText1 = "Больше добрых дел, больше наград";
    static inline korv::localization::Lkey<> GlobalTaskText2 = "Глобальные задачи подсказка";

    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
};

}  // namespace tamrows::client
