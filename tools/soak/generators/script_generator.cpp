#include "tools/soak/generators/script_generator.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/scenes.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

// Drawn commands tried before the module gives up for this step.
constexpr std::int32_t kTries = 4;
// Chance in 100 that a command that does not apply is sent all the same.
constexpr std::int32_t kBuiltToFail = 5;
// The share of the store payments' commands.
constexpr std::int32_t kPaymentsWeight = 4;

// Prepares the command from the profile; false when the profile does not let it be built at all.
bool Prepare(client::ScriptCommand& command, const korv::ProfileData& profile) {
    if (!command.prepare) return true;
    try {
        command.prepare(command, profile);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Whether a scene command of the script fits the stored scenes: the character is on its scene, the
// obstacles it clears stand, and a dynamite's can be reached; a respawn comes once its obstacle's
// return time has come, a speed-up of one offers enough premium currency. The script plays in order, so its own tests
// leave these out (it never leaves the scene it clears, nor clears an obstacle twice); the stream
// travels and clears in any order. Commands of other modules always fit.
bool SceneCommandFits(const client::ScriptCommand& command, const GeneratorContext& context) {
    using modules::Scenes;
    if (command.module != "Scenes" || !command.make) return true;
    const std::shared_ptr<korv::RequestBase<void>> request = command.make();
    std::shared_ptr<configs::SceneData> scene;
    std::vector<ObjectWithGroup> obstacles;
    std::optional<SceneId> fixedDynamite;
    if (const auto* clear = dynamic_cast<const Scenes::Clear*>(request.get())) {
        scene = clear->scene;
        obstacles = {clear->obstacle};
    } else if (const auto* thrown = dynamic_cast<const Scenes::DynamiteClear*>(request.get())) {
        scene = thrown->scene;
        obstacles = thrown->obstacles;
    } else if (const auto* fixed = dynamic_cast<const Scenes::FixedDynamiteClear*>(request.get())) {
        scene = fixed->scene;
        obstacles = fixed->obstacles;
        fixedDynamite = fixed->dynamiteId;
    } else if (const auto* speedup = dynamic_cast<const Scenes::SpeedupRespawnable*>(request.get())) {
        scene = speedup->scene;
    } else if (const auto* respawn = dynamic_cast<const Scenes::RespawnObstacle*>(request.get())) {
        scene = respawn->scene;
    } else {
        return true;
    }
    const Scenes& scenes = Stored<Scenes>(context, "Scenes");
    const auto* respawn = dynamic_cast<const Scenes::RespawnObstacle*>(request.get());
    // A respawn needs no character on the scene, but its obstacle's return time must have come.
    if (respawn) {
        const configs::SceneProgress* progress = scenes.FindProgress(scene.get());
        korv::Timestamp back;
        return progress && progress->respawnObjects.TryGetValue(respawn->target, back) && !back.IsNull() && back <= context.now;
    }
    if (!scene || !configs::GameItem::Equals(scene.get(), scenes.scene.get())) return false;
    const configs::SceneProgress* progress = scenes.FindProgress(scene.get());
    // A scene without progress yet gets it on its first request, all obstacles standing.
    if (!progress) return true;
    // A speed-up of a returning obstacle pays at most its offered premium currency.
    if (const auto* speedup = dynamic_cast<const Scenes::SpeedupRespawnable*>(request.get())) {
        const korv::Timestamp back = progress->respawnObjects[speedup->respawnableId];
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        if (back.IsNull() || back <= context.now || !global) return true;
        const std::int32_t price = configs::SpeedupPrice::Of(global->GetSpeedupPrices(configs::SpeedupType::Respawnable), back - context.now).cash;
        return price == 0 || (price <= speedup->cash && Stored<Inventory>(context, "Inventory").cash() >= speedup->cash);
    }
    if (fixedDynamite && progress->cleared[*fixedDynamite]) return false;
    // A dynamite fails on an obstacle out of reach; a plain clear of one does nothing.
    const bool dynamite = fixedDynamite || dynamic_cast<const Scenes::DynamiteClear*>(request.get());
    return std::all_of(obstacles.begin(), obstacles.end(), [progress, dynamite](const ObjectWithGroup& obstacle) {
        return !progress->cleared[obstacle.id] && (!dynamite || progress->CanAccessObject(obstacle));
    });
}

}  // namespace

SoakRequest SoakRequest::FromCommand(const client::ScriptCommand& command, bool builtToFail) {
    SoakRequest request;
    request.service = command.service;
    request.module = command.module;
    request.method = command.method;
    request.body = command.body;
    request.make = command.make;
    request.async = command.async;
    request.builtToFail = builtToFail;
    return request;
}

ScriptGenerator::ScriptGenerator(std::string module, std::vector<client::ScriptCommand> commands, std::int32_t weight)
    : module_(std::move(module)), commands_(std::move(commands)), weight_(weight) {}

std::optional<SoakRequest> ScriptGenerator::Next(GeneratorContext& context) {
    if (commands_.empty()) return std::nullopt;
    client::ScriptCommand* refused = nullptr;
    for (std::int32_t attempt = 0; attempt < kTries; ++attempt) {
        client::ScriptCommand& command = commands_[static_cast<std::size_t>(context.Pick(static_cast<std::int32_t>(commands_.size())))];
        if ((!command.applies || command.applies(context.profile)) && SceneCommandFits(command, context)) {
            if (Prepare(command, context.profile)) return SoakRequest::FromCommand(command);
            continue;
        }
        refused = &command;
    }
    if (refused && context.Chance(kBuiltToFail) && Prepare(*refused, context.profile)) return SoakRequest::FromCommand(*refused, true);
    return std::nullopt;
}

std::vector<ScriptGenerator> ScriptGenerator::FromScript(const std::string& deviceId) {
    std::vector<std::string> order;
    std::vector<std::vector<client::ScriptCommand>> groups;
    for (client::ScriptCommand& command : client::LocalScript(deviceId)) {
        if (command.login || command.movesClock) continue;
        std::size_t index = 0;
        while (index < order.size() && order[index] != command.module) ++index;
        if (index == order.size()) {
            order.push_back(command.module);
            groups.emplace_back();
        }
        groups[index].push_back(std::move(command));
    }
    std::vector<ScriptGenerator> generators;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Modules with more kinds of request get a larger share, so each kind comes up about as often;
        // store payments come up about as rarely as a player makes them (each grows the payment
        // history, which every later payment command reads).
        const auto weight = order[i] == "Payments" ? kPaymentsWeight : static_cast<std::int32_t>(4 + 2 * groups[i].size());
        generators.emplace_back(order[i], std::move(groups[i]), weight);
    }
    return generators;
}

}  // namespace tamrows::soak
