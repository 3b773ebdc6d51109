/*
 * Wraps a shared WebCall: the setters fill it in, Send and Abort hand control to it, and the
 * getters read its state back. Most getters return references into the call, so these must not be
 * kept longer than the request. A request counts as done as soon as the call's result is no longer
 * Pending, whatever the outcome.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/web/detail/web_call.h"

namespace engine::web {
namespace {

bool SameName(std::string_view left, std::string_view right) {
    // The sizes are compared first because std::equal reads as many characters from `right` as
    // `left` has. The casts matter: std::tolower is undefined for a negative char, which a byte
    // above 127 can be.
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string_view ResultName(WebResult result) {
    switch (result) {
        case WebResult::Pending: return "Pending";
        case WebResult::Succeeded: return "Succeeded";
        case WebResult::TransportFailed: return "TransportFailed";
        case WebResult::StatusFailed: return "StatusFailed";
        case WebResult::BodyFailed: return "BodyFailed";
    }
    return "Unknown";
}

WebRequest::WebRequest(WebModule& web, std::string method, std::string url)
    : call_(std::make_shared<detail::WebCall>(web, std::move(method), std::move(url))) {}

WebRequest::~WebRequest() { call_->Cancel(); }

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    call_->request_.headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetBody(std::string bytes) {
    // A request has one body, and the last one set wins: SetBody drops a file set before, and
    // SetBodyFile drops the bytes.
    call_->bodyFile_.reset();
    call_->bodyBytes_ = std::move(bytes);
}

void WebRequest::SetBodyFile(std::filesystem::path file) {
    call_->bodyBytes_.reset();
    call_->bodyFile_ = std::move(file);
}

void WebRequest::SetAnswerFile(std::filesystem::path file) { call_->answerFile_ = std::move(file); }

std::shared_ptr<loop::AsyncOp> WebRequest::Send() { return call_->Send(timeout); }

void WebRequest::Abort() { call_->Stop(AbortedError); }

const std::string& WebRequest::method() const { return call_->request_.method; }
const std::string& WebRequest::url() const { return call_->request_.url; }
bool WebRequest::done() const { return call_->result_ != WebResult::Pending; }
int WebRequest::status() const { return call_->status_; }
WebResult WebRequest::result() const { return call_->result_; }
const std::string& WebRequest::error() const { return call_->error_; }
const std::string& WebRequest::body() const { return call_->body_; }
const WebHeaders& WebRequest::responseHeaders() const { return call_->headers_; }

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : call_->headers_) {
        if (SameName(key, name)) return value;
    }
    return std::nullopt;
}

std::uint64_t WebRequest::bytesSent() const { return call_->sent_.load(); }
std::uint64_t WebRequest::bytesReceived() const { return call_->received_.load(); }

}  // namespace engine::web
