/*
 * Carries out the script commands, words their editor summaries and reads them from JSON. Execute
 * finds the character through the CharacterScript it is given, resolves a target where the command
 * has one, and hands lasting work back as a routine or a wait; logging and sounds happen at once
 * and give nothing back. When the character is gone, commands acting on it do nothing. Reading
 * picks a concrete type by its "kind" and then fills its fields.
 */
#include "client/characters/ai/character_script_commands.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <boost/json/object.hpp>

#include "client/characters/ai/character_script_runners.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/gui/core/gui_context.h"
#include "client/presentation/main_audio.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_reader.h"
#include "engine/content/read_context.h"
#include "engine/math/global_random.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/rng.h"

namespace tamrows::client::StateScript {

namespace {

// The range text of the summaries: the minimum alone when both ends are equal.
std::string RangeText(const IntRange& range) { return range.ToString(); }
std::string RangeText(const FloatRange& range) { return range.ToString(); }

std::string Invariant(float value) {
    // One form for every number of the summaries: the shortest text that reads back the same.
    return FloatRange{value, value}.ToString();
}

// Works for enums described with Boost.Describe. A value without an enumerator has a null name, so
// its number is printed instead, for example "42" for 42.
template <class E>
std::string NameOf(E value) {
    const char* name = boost::describe::enum_to_string(value, nullptr);
    return name != nullptr ? name : std::to_string(static_cast<std::int32_t>(value));
}

// The character that runs the script, or none once it is gone.
EntityController* Scope(const CharacterScript& context) { return context.action.Get(); }

// The character and the entity a command aims at; false when either is missing (a missing target
// is logged with the command's summary, and the command is skipped).
bool Aim(CharacterScript& context, const EntityControllerReference& target, const std::string& summary, EntityController*& scope,
         EntityController*& entity) {
    // Both outputs are written even when the answer is false, so callers may use them only after
    // true. A missing character ends the command silently, a missing target with a warning.
    scope = Scope(context);
    entity = target.Resolve(context);
    if (scope == nullptr) return false;
    if (entity == nullptr) korv::Logger::Current().LogWarning("[CharacterScript] " + summary + ": the target is none; skipped");
    return entity != nullptr;
}

// None for a reference without a guid or when the GuiContext has no clip loader, so callers must
// accept a null clip.
std::shared_ptr<const engine::anim::Clip> ClipOf(const engine::content::AssetReference& clip) {
    if (clip.guid.empty()) return nullptr;
    const auto& load = GuiContext::Current().clip;
    return load ? load(clip) : nullptr;
}

}  // namespace

// The runner gets its own copy of the list while the commands in it stay shared: adding or
// removing commands does not reach a run under way.
RoutineYield CharacterSequence::Execute(CharacterScript& context, bool) {
    return std::shared_ptr<IRoutine>(std::make_shared<Runner>(commands, context));
}

// The runner draws its time limit and pass count when it is created, so a loop nested in another
// gets new ones each time the outer loop reaches it.
RoutineYield CharacterLoop::Execute(CharacterScript& context, bool) {
    return std::shared_ptr<IRoutine>(std::make_shared<LoopRunner>(*this, context));
}

// Uses the same limits as LoopRunner, so the two must change together. Timer 10 to 10 with counter
// 3 to 3 gives "Цикл 10 секунд или 3 раз"; both at 0 give "Вечный цикл".
std::string CharacterLoop::Summarise() const {
    if (timer.max <= 0) return counter.max < 1 ? "Вечный цикл" : "Цикл " + RangeText(counter) + " раз";
    std::string text = "Цикл " + RangeText(timer) + " секунд";
    if (counter.max >= 1) text += " или " + RangeText(counter) + " раз";
    return text;
}

RoutineYield CharacterRandom::Execute(CharacterScript& context, bool exiting) {
    if (commands.empty()) return {};
    const auto count = static_cast<std::int32_t>(commands.size());
    // The clamp covers a random value of exactly 1. With 4 commands, 0.6 gives 2.4 and so index 2,
    // while 1.0 gives 4 and is cut to 3.
    const auto index = std::min(count - 1, static_cast<std::int32_t>(engine::math::GlobalRandom::Value() * static_cast<float>(count)));
    const std::shared_ptr<CharacterScriptCommand> chosen = commands[static_cast<std::size_t>(index)];
    // The runner tests the forced flag of this container only; the chosen command runs whatever
    // its own flag says. An empty slot gives nothing.
    return chosen ? chosen->Execute(context, exiting) : RoutineYield{};
}

RoutineYield CharacterLog::Execute(CharacterScript&, bool) {
    korv::Logger::Current().Log(text);
    return {};
}

// The length is drawn at each execution, so a wait inside a loop can differ from pass to pass.
RoutineYield CharacterWait::Execute(CharacterScript&, bool) { return WaitSeconds{wait.Random(RNG::AsyncRandom())}; }

RoutineYield CharacterPlayAnimation::Execute(CharacterScript& context, bool) {
    EntityController* scope = Scope(context);
    if (scope == nullptr) return {};
    const std::shared_ptr<const engine::anim::Clip> own = ClipOf(clip);
    // The type wins over the clip: the clip plays only with type None and when it could be loaded.
    // With None and no clip the call still goes out by type.
    if (type != configs::CharacterAnimationType::None || own == nullptr) {
        return CharacterAiRoutines::RawAnimation(*scope, type, std::nullopt, ObstacleEffectType::None, maxDuration);
    }
    return CharacterAiRoutines::RawAnimation(*scope, own, prop.Get(), maxDuration);
}

std::string CharacterPlayAnimation::Summarise() const {
    if (!clip.guid.empty()) return "Играть особую анимацию " + (clip.sub.empty() ? clip.guid : clip.sub);
    return "Играть анимацию " + NameOf(type);
}

RoutineYield CharacterLockInPosition::Execute(CharacterScript& context, bool) {
    EntityController* scope = nullptr;
    EntityController* entity = nullptr;
    if (!Aim(context, target, Summarise(), scope, entity)) return {};
    PathDestination destination(*entity, point, 0);
    // Converted by number, so the two enums must keep equal values for equal directions.
    destination.lookDirection = static_cast<MoveCommandLookDirection>(static_cast<std::int32_t>(lookDirection));
    const float heading = destination.GetLookAngle(destination.point, 180);
    // The exit command executes now, after Aim has succeeded, and only a routine from it is passed
    // on; a wait or nothing leaves the exit null.
    std::shared_ptr<IRoutine> exit = exitCommand ? RoutineOf(exitCommand->Execute(context, false)) : nullptr;
    return CharacterAiRoutines::LockInPosition(*scope, destination.point, heading, ClipOf(clip), std::move(exit));
}

std::string CharacterLockInPosition::Summarise() const {
    std::string text = "Заблокироваться в анимации к " + target.ToString();
    if (!point.empty()) text += " (точка " + point + ")";
    return text;
}

RoutineYield CharacterMove::Execute(CharacterScript& context, bool) {
    EntityController* scope = nullptr;
    EntityController* entity = nullptr;
    if (!Aim(context, target, Summarise(), scope, entity)) return {};
    return CharacterAiRoutines::MoveScriptable(*scope, *entity, moveType, point, range, lookDirection, animation);
}

// Beyond the target, names only what differs from the field defaults: a range of 2 toward the
// script's target reads "Переместиться к Цель скрипта на расстояние 2".
std::string CharacterMove::Summarise() const {
    std::string text = "Переместиться к " + target.ToString();
    if (!point.empty()) text += " (точка " + point + ")";
    if (range != 0) text += " на расстояние " + Invariant(range);
    if (moveType != configs::MoveType::PathFindOrTeleport) text += " типа " + NameOf(moveType);
    if (animation != configs::CharacterAnimationType::Walk) text += " с отдельной анимацией";
    return text;
}

RoutineYield CharacterFade::Execute(CharacterScript& context, bool) {
    EntityController* scope = Scope(context);
    if (scope == nullptr) return {};
    return CharacterAiRoutines::Fade(*scope, fadeIn);
}

RoutineYield CharacterHide::Execute(CharacterScript& context, bool exiting) {
    EntityController* scope = Scope(context);
    // Even a hide marked forced starts nothing during an exit, unlike a forced fade.
    if (exiting || scope == nullptr) return {};
    return CharacterAiRoutines::HideForever(*scope);
}

RoutineYield CharacterLook::Execute(CharacterScript& context, bool exiting) {
    EntityController* scope = Scope(context);
    if (exiting || scope == nullptr) return {};
    // Aim is not used because a null target is valid here and means the camera, where Aim would
    // warn and skip the command.
    EntityController* entity = target.Resolve(context);
    if (entity == nullptr) return CharacterAiRoutines::LookAtCamera(*scope);
    return CharacterAiRoutines::LookAt(*scope, entity->position());
}

std::string CharacterLook::Summarise() const { return target.IsNull() ? "Смотреть на камеру" : target.ToString(); }

RoutineYield CharacterSound::Execute(CharacterScript& context, bool) {
    const EntityController* scope = Scope(context);
    MainAudio* audio = MainAudio::Instance();
    if (scope == nullptr || audio == nullptr) return {};
    if (soundCollection) {
        audio->PlayWorld(scope->position(), soundCollection.get(), -1);
    } else {
        audio->PlayWorld(scope->position(), sound, 1, 1, false, false);
    }
    // Nothing is returned, so the script does not wait for the sound to end.
    return {};
}

std::string CharacterSound::Summarise() const {
    if (soundCollection) return "Играть звук из коллекции " + soundCollection->assetName;
    if (sound.IsSet()) return "Играть звук " + sound.assetGuid.ToString();
    return "Играть звук (не указан)";
}

}  // namespace tamrows::client::StateScript

namespace engine::content {

namespace {

using namespace tamrows::client::StateScript;

template <class T>
std::shared_ptr<CharacterScriptCommand> ReadCommand(const boost::json::value& json, ReadContext& context) {
    auto command = std::make_shared<T>();
    ReadValue(json, *command, context);
    return command;
}

}  // namespace

void FieldCodec<std::shared_ptr<CharacterScriptCommand>>::Read(const boost::json::value& json,
                                                               std::shared_ptr<CharacterScriptCommand>& out,
                                                               ReadContext& context) {
    // Cleared first, so each failing path leaves none and not the former command.
    out.reset();
    // A JSON null is a valid absent command, hence no warning.
    if (json.is_null()) return;
    const boost::json::value* type = json.is_object() ? json.as_object().if_contains("kind") : nullptr;
    if (type == nullptr || !type->is_string()) return context.Warn("expected a command {\"kind\": ...}; none taken");
    // The kind key is not a member of the commands: read a copy without it. (The tree reader
    // bounds the nesting of the file.)
    boost::json::object fields = json.as_object();
    // `type` points into `json`, not into this copy, so it stays valid for the comparison below.
    fields.erase("kind");
    // The parentheses are needed: with braces Boost.JSON would build an array holding the object.
    const boost::json::value body(std::move(fields));
    using Reader = std::shared_ptr<CharacterScriptCommand> (*)(const boost::json::value&, ReadContext&);
    // A new command type can be loaded only once it has a row here. Names are matched exactly,
    // case included, against the authored data, so renaming one makes existing scripts of that
    // kind unreadable.
    static const std::pair<std::string_view, Reader> kinds[] = {
        {"CharacterHalt", &ReadCommand<CharacterHalt>},
        {"CharacterDo", &ReadCommand<CharacterDo>},
        {"CharacterLoop", &ReadCommand<CharacterLoop>},
        {"CharacterRandom", &ReadCommand<CharacterRandom>},
        {"CharacterLog", &ReadCommand<CharacterLog>},
        {"CharacterWait", &ReadCommand<CharacterWait>},
        {"CharacterPlayAnimation", &ReadCommand<CharacterPlayAnimation>},
        {"CharacterLockInPosition", &ReadCommand<CharacterLockInPosition>},
        {"CharacterMove", &ReadCommand<CharacterMove>},
        {"CharacterFade", &ReadCommand<CharacterFade>},
        {"CharacterHide", &ReadCommand<CharacterHide>},
        {"CharacterLook", &ReadCommand<CharacterLook>},
        {"CharacterSound", &ReadCommand<CharacterSound>},
    };
    for (const auto& [name, read] : kinds) {
        if (type->get_string() == name) {
            out = read(body, context);
            return;
        }
    }
    context.Warn("unknown command kind " + std::string(type->get_string()) + "; none taken");
}

}  // namespace engine::content
