#include "tools/soak/generators/script_generator.h"

#include <exception>
#include <utility>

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
        if (!command.applies || command.applies(context.profile)) {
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
