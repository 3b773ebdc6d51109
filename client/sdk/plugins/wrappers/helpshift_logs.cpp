/*
 * Produces the log field of a support ticket: either a link to an uploaded archive or the tail of
 * a text dump. GetLogsOrUrl chooses the path; UploadLogs asks for a link, races that request
 * against a deadline, then writes the dump and sends it with a PUT. TextLogs runs whenever the
 * upload path is not open, yields no value or throws a standard exception. Its own standard
 * exceptions become an empty string, so a ticket can still be opened without logs.
 */
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/kernel/await.h"
#include "client/kernel/connection.h"
#include "client/kernel/log_collector.h"
#include "client/kernel/utils.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/sdk/plugins/wrappers/helpshift_impl.h"
#include "engine/host/host.h"
#include "engine/web/web_request.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/profile/status.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

// How long the upload path waits for the link, in seconds of engine time.
constexpr float kUploadLinkWaitSeconds = 1.0f;

// Completes `first` with false once the wait has passed (it may already hold the link's true).
korv::Task<void> UploadLinkDeadline(korv::TaskCompletionSource<bool> first) {
    // The wait uses the engine's clock, so it advances with frames and not with wall time.
    co_await Await::GetAwaiter(kUploadLinkWaitSeconds);
    first.SetResult(false);
}

}  // namespace

korv::Task<UploadFileLinkResponse> HelpshiftImpl::GetUploadUrlTask() {
    auto request = std::make_shared<Status::GenerateUploadFileLink>();
    // A null answer becomes a default response here, so UploadLogs can read its fields without a
    // pointer check.
    const std::shared_ptr<UploadFileLinkResponse> response = co_await korv::RequestClientExtensions::GetAwaiter(*request);
    co_return response ? *response : UploadFileLinkResponse();
}

korv::Task<std::string> HelpshiftImpl::GetLogsOrUrl() {
    const std::shared_ptr<Connection> connection = Connection::Instance();
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    // The null tests stand before the member reads, and the short circuit keeps a missing
    // connection or config from being dereferenced.
    if (connection && connection->connected() && !Utils::IsNormalEditor() && global != nullptr && global->uploadHsLogs) {
        std::optional<std::string> link;
        try {
            link = co_await UploadLogs();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
        // This asks whether a value is present, not whether its text is empty: an upload that
        // succeeded without a linkUrl ends here too, with an empty string.
        if (link) co_return *link;
    }
    co_return TextLogs();
}

// None (the text path follows) when the logs did not reach the upload link.
korv::Task<std::optional<std::string>> HelpshiftImpl::UploadLogs() {
    // The request is not awaited directly, because the wait below must end on whichever comes
    // first, the link or the deadline.
    korv::Task<UploadFileLinkResponse> linkRequest = GetUploadUrlTask();
    korv::TaskCompletionSource<bool> first;
    linkRequest.OnCompleted([first] { first.SetResult(true); });
    korv::Task<void> deadline;
    // A link that is already there needs no deadline, and the task then stays in its default
    // state.
    if (!linkRequest.IsCompleted()) deadline = UploadLinkDeadline(first);
    const bool linkInTime = co_await first.GetTask();
    // Once the link came, the deadline has nothing left to decide: its wait is ended here rather
    // than left to an engine clock that may stop before it passes.
    deadline.DestroyIfSuspended();
    if (!linkInTime) {
        korv::Logger::Current().LogWarning("[Helpshift] The upload link did not come within a second; the logs go as text");
        co_return std::nullopt;
    }

    // The archive form also carries the profile, which the text form in TextLogs leaves out.
    const std::string dump = LogCollector::GenerateLogDumpFile(LogCollector::PrevSessionLogs | LogCollector::CurSessionLogs |
                                                                   LogCollector::AdsLogs | LogCollector::Profile,
                                                               true);
    // True reaches `first` only from the request's completion, so the result is ready at this
    // point.
    const UploadFileLinkResponse answer = linkRequest.GetResult();
    if (!answer.uploadUrl || answer.uploadUrl->empty()) co_return std::nullopt;
    engine::host::Host* host = SdkHost::Current().host;
    if (host == nullptr) co_return std::nullopt;

    engine::web::WebRequest upload(host->Web(), "PUT", *answer.uploadUrl);
    upload.SetRequestHeader("Content-Type", "application/zip");
    upload.SetBodyFile(dump);
    AsyncOperationAwaiter sent(upload.Send());
    co_await sent;
    if (upload.result() != engine::web::WebResult::Succeeded) {
        korv::Logger::Current().LogError("Log uploading result is " + std::string(upload.resultName()) + " (code " +
                                         std::to_string(upload.status()) + ")");
        co_return std::nullopt;
    }
    co_return answer.linkUrl.value_or(std::string());
}

std::string HelpshiftImpl::TextLogs() {
    try {
        return ReadLogTail(LogCollector::GenerateLogDumpFile(
            LogCollector::PrevSessionLogs | LogCollector::CurSessionLogs | LogCollector::AdsLogs, false));
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
        return {};
    }
}

// Returns at most MaxTextLogBytes from the end of the file, starting after a line break when the
// file is longer. With a limit of 100,000 and a file of 250,000 bytes, reading starts at 150,000
// and skips through the next '\n'. If that stretch holds no line break, everything is skipped and
// the text is empty.
std::string HelpshiftImpl::ReadLogTail(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("[Helpshift] Cannot read the logs " + file.string());
    const std::uintmax_t size = std::filesystem::file_size(file);
    if (size > MaxTextLogBytes) {
        stream.seekg(static_cast<std::streamoff>(size - MaxTextLogBytes));
        stream.ignore(static_cast<std::streamsize>(MaxTextLogBytes), '\n');
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) throw std::runtime_error("[Helpshift] Cannot read the logs " + file.string());
    return text;
}

}  // namespace tamrows::client
