#include "shared/configs/live/expeditions/need_resources_node.h"

namespace tamrows::configs {

namespace {

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

korv::localization::LkeyCollection<NeedResourcesLogic> DefaultBuildKeys() {
    korv::localization::LkeyCollection<NeedResourcesLogic> keys;
    keys.Add(NeedResourcesLogic::Build, "Построить");
    keys.Add(NeedResourcesLogic::Craft, "Смастерить");
    keys.Add(NeedResourcesLogic::Use, "Использовать");
    keys.Add(NeedResourcesLogic::Repair, "Отремонтировать");
    keys.Add(NeedResourcesLogic::Produce, "Произвести");
    keys.Add(NeedResourcesLogic::Gift, "Подарить");
    keys.Add(NeedResourcesLogic::Give, "Отдать");
    keys.Add(NeedResourcesLogic::Start, "Начать");
    keys.Add(NeedResourcesLogic::Open, "Открыть");
    keys.Add(NeedResourcesLogic::Collect, "Собрать");
    keys.Add(NeedResourcesLogic::Inspect, "Осмотреть");
    keys.Add(NeedResourcesLogic::Clear, "Очистить");
    keys.Add(NeedResourcesLogic::Do, "Сделать");
    return keys;
}

}  // namespace

korv::localization::LkeyCollection<NeedResourcesLogic> ENodeNeedResources::buildKeys = DefaultBuildKeys();

std::optional<std::string> ENodeResourceStep::inProgressState() const {
    return HasText(stepInProgressState) ? stepInProgressState : stepViewState;
}

std::optional<std::string> ENodeResourceStep::completeState() const {
    if (HasText(stepCompleteState)) return stepCompleteState;
    return inProgressState();
}

korv::localization::StaticKeyClass ENodeNeedResources::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ENodeNeedResources";
    type.fields = {korv::localization::StaticKeyField::Collection("buildKeys", &buildKeys)};
    return type;
}

std::optional<std::string> ENodeNeedResources::validate() const {
    if (steps.empty()) return "Нет шагов достройки";
    if (sceneRef.empty()) return "Нет связанного объекта";
    return std::nullopt;
}

}  // namespace tamrows::configs
