#include "client/localhost/local_host.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include <boost/json.hpp>

#include "client/kernel/await.h"
#include "client/kernel/connection.h"
#include "client/localhost/detail/host_run.h"
#include "client/localhost/json_text.h"
#include "client/localhost/local_script.h"
#include "client/network/contract/profile_files.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client {

namespace {

using detail::HostRun;

// The module the client keeps for itself only; the comparison leaves it out.
constexpr std::string_view kClientOnlyModule = "SDebug";

// The block of one answered request: its route and fields, the answer (the local run's when it
// ran locally) and the client profile after it.
boost::json::object RequestBlock(const ScriptCommand& command, const korv::RequestBase<void>& request,
                                 const std::exception_ptr& failure) {
    boost::json::object block;
    block["step"] = command.name;
    block["request"] = {{"route", command.Route()}, {"body", BsonToJsonValue(command.body)}};
    const auto& local = request.clientInfo->offlineResponse;
    block["ranLocally"] = request.clientInfo->executedOffline && local != nullptr;
    if (local) {
        block["answer"] = AnswerToJson(*local);
    } else {
        boost::json::object answer;
        answer["ok"] = failure == nullptr;
        block["answer"] = std::move(answer);
    }
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            block["answer"].as_object()["error"] = error.what();
        }
    }
    return block;
}

// Completes on the first frame at which the connection is open and nothing awaits an answer.
korv::Task<void> AllConfirmed() {
    for (;;) {
        const auto connection = Connection::Instance();
        if (connection->connectedNormal && connection->requestsPendingResponse.empty() && !connection->hasIncompleteRequests())
            co_return;
        co_await Await::GetAwaiter(0.0f);
    }
}

// Completes once the connection has logged in again since the login that answered `before` and
// everything sent is confirmed.
korv::Task<void> LoggedInAgain(std::shared_ptr<AuthResponseData> before) {
    while (Connection::Instance()->lastAuthResponse == before) co_await Await::GetAwaiter(0.0f);
    co_await AllConfirmed();
}

// The script after the login, through the connection: each request awaited as client code awaits
// it, its block printed, then every local run's confirmation awaited.
korv::Task<void> PlayScript(HostRun& run, std::vector<ScriptCommand> script) {
    for (ScriptCommand command : script) {
        if (command.login) continue;
        run.waitingOn = command.name;
        const auto connection = Connection::Instance();
        const std::shared_ptr<korv::ProfileData> current = connection->profile->DumpClientProfile();
        if (command.applies && !command.applies(*current)) {
            boost::json::object block;
            block["step"] = command.name;
            block["skipped"] = "does not apply to the profile as it stands";
            run.Print(command.name, block, true);
            continue;
        }
        if (command.prepare) command.prepare(command, *current);
        const std::shared_ptr<korv::RequestBase<void>> request = command.make();
        std::exception_ptr failure;
        try {
            co_await korv::RequestClientExtensions::GetAwaiter(*request);
        } catch (...) {
            failure = std::current_exception();
        }
        ++run.result.requests;
        if (request->clientInfo->executedOffline) ++run.result.localRuns;
        boost::json::object block = RequestBlock(command, *request, failure);
        block["profile"] = ProfileToJson(*Connection::Instance()->profile->DumpClientProfile());
        run.Print(command.name, block, false);
        if (failure) {
            const boost::json::value& error = block["answer"].as_object()["error"];
            throw std::runtime_error("[LocalHost] " + command.name + " failed: " + std::string(error.as_string()));
        }
        // The frame schedule takes the server's new time into the client's clock.
        if (command.movesClock) co_await Await::GetAwaiter(0.0f);
        if (command.relogin || command.name == run.options.dropAfterStep) {
            // Dropped once the server has caught up, so the reconnection's login carries the hash
            // the server holds.
            run.waitingOn = "the confirmations before the drop";
            co_await AllConfirmed();
            const std::shared_ptr<AuthResponseData> before = Connection::Instance()->lastAuthResponse;
            co_await Connection::Instance()->SimulateDrop();
            if (command.relogin) {
                run.waitingOn = "the login again after " + command.name;
                co_await LoggedInAgain(before);
            }
        }
    }
    run.waitingOn = "the confirmations of the local runs";
    co_await AllConfirmed();
}

boost::json::object SummaryBlock(const LocalHostRun& result) {
    boost::json::array differing;
    for (const std::string& name : result.differingModules) differing.emplace_back(name);
    boost::json::object summary{{"requests", result.requests},   {"localRuns", result.localRuns},
                                {"confirmations", result.confirmations}, {"desyncs", result.desyncs},
                                {"sessions", result.sessions},   {"differingModules", std::move(differing)}};
    return {{"summary", std::move(summary)}};
}

}  // namespace

std::filesystem::path LocalHostOptions::DefaultContentDirectory() { return TAMROWS_CONTENT_DIR; }

std::filesystem::path LocalHostOptions::PersistentDirectory() const { return profilesDirectory / (playerId + ".data"); }

LocalHostRun LocalHost::Run(const LocalHostOptions& options, std::ostream& out) {
    if (!quarnel::zeph::ProfileFiles::IsValidPlayerId(options.playerId))
        throw std::runtime_error("[LocalHost] The player id \"" + options.playerId + "\" cannot name a profile file: " +
                                 quarnel::zeph::ProfileFiles::PlayerIdRule());
    if (!std::filesystem::exists(options.contentDirectory / "configs.bin"))
        throw std::runtime_error("[LocalHost] No configs.bin in the content folder " + options.contentDirectory.string());

    HostRun run(options, out);
    run.StartUp();

    // The login's block: what the start-up's login answered and the profile it loaded.
    const std::vector<ScriptCommand> script = LocalScript(options.playerId);
    {
        const auto connection = Connection::Instance();
        boost::json::object block;
        block["step"] = script.front().name;
        block["request"] = {{"route", script.front().Route()}};
        boost::json::object answer{{"ok", true}};
        if (connection->lastAuthResponse)
            answer["response"] = BsonToJsonValue(korv::Serialization::Serialize(*connection->lastAuthResponse));
        block["answer"] = std::move(answer);
        block["profile"] = ProfileToJson(*connection->profile->DumpClientProfile());
        run.Print(script.front().name, block, false);
    }

    auto played = PlayScript(run, script);
    run.Frames([&] { return played.IsCompleted(); });
    played.GetResult();

    const auto connection = Connection::Instance();
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    // In the stored profile's order, then the client's; "SDebug" left out.
    const std::vector<std::string> ignore{std::string(kClientOnlyModule)};
    run.result.differingModules = korv::ProfileDataUtilities::DifferingModules(stored ? *stored : korv::ProfileData(),
                                                                               *connection->profile->DumpClientProfile(), ignore);
    run.Finish();
    out << PrettyJson(SummaryBlock(run.result)) << "\n" << std::flush;
    return std::move(run.result);
}

}  // namespace tamrows::client
