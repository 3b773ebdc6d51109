/*
 * Holds the go-home and go-to-location texts and lists all guidance texts for the static key pass.
 * The two collections are built on first use inside their accessors, and KeyClass hands out
 * pointers to those same objects, so both routes reach one shared instance.
 */
#include "client/features/expeditions/hints/quest_tutorial_keys.h"

namespace tamrows::client {

using korv::localization::LkeyCollection;
using korv::localization::LStringPtr;

// The function-local static is filled once, on the first call, and keeps its address afterwards,
// so a pointer to it stays valid.
LkeyCollection<QuestTutorialContext>& QuestTutorialKeys::GoHome() {
    static LkeyCollection<QuestTutorialContext> keys = [] {
        LkeyCollection<QuestTutorialContext> made;
        made.Add(QuestTutorialContext::Generic, "Это можно сделать дома");
        made.Add(QuestTutorialContext::Quest, "Это задание может быть выполнено только дома");
        made.Add(QuestTutorialContext::Resource, "Этот ресурс можно найти дома");
        return made;
    }();
    return keys;
}

// The '[name]' part is the slot for the caption that GetGoToSceneText supplies, so a text without
// it would lose the location.
LkeyCollection<QuestTutorialContext, LStringPtr>& QuestTutorialKeys::GoScene() {
    static LkeyCollection<QuestTutorialContext, LStringPtr> keys = [] {
        LkeyCollection<QuestTutorialContext, LStringPtr> made;
        made.Add(QuestTutorialContext::Generic, "Это можно сделать на локации '[name]'");
        made.Add(QuestTutorialContext::Quest, "Это задание может быть выполнено на локации '[name]'");
        made.Add(QuestTutorialContext::Resource, "Этот ресурс можно найти на локации '[name]'");
        return made;
    }();
    return keys;
}

korv::localization::StaticKeyClass QuestTutorialKeys::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "QuestTutorials";
    // Taking the addresses of GoHome() and GoScene() builds them if nothing has yet. The names are
    // plain strings, so renaming a member does not rename its key.
    type.fields = {StaticKeyField::Collection("GoHome", &GoHome()),
                   StaticKeyField::Collection("GoScene", &GoScene()),
                   StaticKeyField::Key("Prerequisite", Prerequisite),
                   StaticKeyField::Key("PrerequisiteHeader", PrerequisiteHeader),
                   StaticKeyField::Key("ObstacleNotExists", ObstacleNotExists),
                   StaticKeyField::Key("LabyrinthItemSource", LabyrinthItemSource),
                   StaticKeyField::Collection("CurrencyDescription", &CurrencyDescription),
                   StaticKeyField::Collection("EnergyDescription", &EnergyDescription),
                   StaticKeyField::Key("GlobalTaskText1", GlobalTaskText1),
                   StaticKeyField::Key("GlobalTaskText2", GlobalTaskText2)};
    return type;
}

}  // namespace tamrows::client
