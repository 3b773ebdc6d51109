#include "client/network/http/detail/http_answer.h"

#include <utility>

namespace quarnel::zeph::detail {

namespace http = boost::beast::http;

bool MemoryAnswer::Write(std::string_view bytes, std::string& error) {
    if (bytes.size() > HttpClient::MaxMemoryBody - body.size()) {
        error = "The answer's body is over " + std::to_string(HttpClient::MaxMemoryBody) + " bytes";
        return false;
    }
    body.append(bytes);
    return true;
}

void PrepareAnswer(AnswerParser& parser, HttpAnswerSink& sink, HttpTransfer* transfer) {
    parser.header_limit(static_cast<std::uint32_t>(HttpClient::MaxHeaderBytes));
    parser.body_limit(boost::none);
    parser.get().body().sink = &sink;
    parser.get().body().transfer = transfer;
}

HttpResponse AnswerOutcome(boost::beast::error_code error, AnswerParser& parser, MemoryAnswer* memory) {
    HttpResponse response;
    auto& body = parser.get().body();
    if (error == http::error::header_limit) {
        response.BodyFailed = true;
        response.Error = "The answer's headers are over " + std::to_string(HttpClient::MaxHeaderBytes) + " bytes";
        return response;
    }
    if (parser.is_header_done()) {
        auto& message = parser.get();
        response.Status = static_cast<int>(message.result_int());
        response.Reason = std::string(message.reason());
        for (const auto& field : message) {
            response.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
    }
    if (!body.error.empty()) {
        response.BodyFailed = true;
        response.Error = std::move(body.error);
        return response;
    }
    if (!error && response.Status < 100) {
        // Status 0 means "no answer" to every caller, so an answer may not claim it (nor any
        // status below 100, which HTTP does not have).
        error = http::error::bad_status;
    }
    if (error) {
        // A broken or cut-off answer is no answer: the caller must not take a partial body.
        response.Status = 0;
        response.Reason.clear();
        response.Headers.clear();
        // A connection that ended early is a transport failure; bytes that are no HTTP are malformed.
        bool malformed = error.category() == http::make_error_code(http::error::bad_version).category() &&
                         error != http::error::end_of_stream && error != http::error::partial_message;
        response.Error = (malformed ? "Invalid answer: " : "Cannot connect to destination host: ") + error.message();
        return response;
    }
    if (memory) response.Body = std::move(memory->body);
    return response;
}

}  // namespace quarnel::zeph::detail
