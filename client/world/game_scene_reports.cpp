/*
 * Reports a scene's load and its later frame rate and memory. The overload taking a detail text
 * sends the load event at once and starts a routine on the scene, which waits and then calls the
 * other overload twice, each time with the frame count taken at the routine's start. Both kinds of
 * report carry the item id of the scene's config.
 */
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "client/gui/core/gui_context.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/native_memory_temperature.h"
#include "client/world/game_scene.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// The frame-rate samples 10 and 60 seconds (scaled engine time) after the load; stepped on the
// scene object, so it ends with the scene.
engine::loop::RoutineTask MeasurePerformance(engine::core::ObjectRef<GameScene> scene) {
    // Both samples count from this frame, so the second averages the whole 60 seconds, not just
    // the last 50.
    const std::int32_t initialFrame = Engine::Clock().frameCount();
    co_yield engine::loop::Seconds(10);
    // The reference is resolved again after each wait, because the scene may have gone in the
    // meantime.
    if (GameScene* alive = scene.Get()) alive->SendPerformanceMetrics(initialFrame, 10.0f);
    co_yield engine::loop::Seconds(50);
    if (GameScene* alive = scene.Get()) alive->SendPerformanceMetrics(initialFrame, 60.0f);
}

// A scene without attached data reports ItemId::None.
korv::ItemId ConfigId(const GameScene& scene) {
    const auto& config = scene.attachedSceneData.Get();
    return config ? config->itemId : korv::ItemId::None;
}

}  // namespace

void GameScene::SendPerformanceMetrics(std::optional<std::string> detail, float seconds) {
    auto loaded = std::make_shared<Status::SendEvent>();
    loaded->action = "LocationLoaded";
    loaded->item = ConfigId(*this);
    loaded->detail = std::move(detail);
    loaded->amount = seconds;
    korv::RequestClientExtensions::Run(*loaded);
    // Without a GUI context there is nothing to run the routine: the load event still goes out,
    // but no timed samples follow.
    if (GuiContext* context = GuiContext::Existing()) {
        context->routines().Start(*this, MeasurePerformance(engine::core::ObjectRef<GameScene>(this)));
    }
    ClientTelemetry::SendScenePerformance();
}

void GameScene::SendPerformanceMetrics(std::int32_t initialFrame, float time) {
    auto sample = std::make_shared<Status::PerformanceMetrics>();
    sample->detail = fmt::format("{}", time);
    const auto seconds = static_cast<std::int32_t>(time);
    // The division is between integers and drops the fraction: 599 frames over 10 seconds give 59.
    // A time below one second truncates to 0 and reports 0 instead of dividing by it.
    sample->fps = seconds > 0 ? static_cast<float>((Engine::Clock().frameCount() - initialFrame) / seconds) : 0.0f;
    sample->memory = static_cast<float>(Engine::Clock().allocatedMemory());
    sample->memoryOS = static_cast<float>(NativeMemoryTemperature::GetMemoryNow());
    sample->thermalState = NativeMemoryTemperature::GetThermalState();
    sample->id = ConfigId(*this);
    korv::RequestClientExtensions::Run(*sample);
}

}  // namespace tamrows::client
