/*
 * Plays scripted answers in place of a network, one step per frame. Start records the request with
 * its whole body, copies the script for its address and wakes the frame callback; each step then
 * writes the next piece of every running answer to its sink and reports the end through `done`.
 * The callback goes back to sleep on a step that finds nothing running.
 */
#include "engine/web/scripted_web_transport.h"

#include <algorithm>
#include <utility>

namespace engine::web {

ScriptedWebTransport::ScriptedWebTransport(loop::FrameLoop& loop)
    : attached_(loop.AttachAsleep(loop::Phase::Clocks, [this] { Step(); })) {}

void ScriptedWebTransport::Script(const std::string& url, ScriptedAnswer answer) { scripts_[url] = std::move(answer); }

WebTransport::Id ScriptedWebTransport::Start(WebTransportRequest request, std::shared_ptr<WebBodySource> body,
                                             std::shared_ptr<WebAnswerSink> answer, Done done) {
    Recorded record{request.method, request.url, request.headers, {}};
    std::string error;
    if (body) {
        // Read returns 0 at the end and on failure alike; after a failure `error` is set and
        // travels with the request to its first step.
        char piece[4096];
        while (std::size_t count = body->Read(piece, sizeof piece, error)) record.body.append(piece, count);
    }
    ScriptedAnswer script;
    auto found = scripts_.find(request.url);
    if (found != scripts_.end()) {
        script = found->second;
    } else {
        script.failure = "No script for " + request.url;
    }
    // The running request refers to its record by index, since a growing vector moves its
    // elements.
    recorded_.push_back(std::move(record));
    Id id = next_++;
    // A body that could not be read ends the request at its first step, as a socket would.
    active_.emplace(id, Running{recorded_.size() - 1, std::move(script), std::move(answer), std::move(done), std::move(error)});
    attached_.Wake();
    return id;
}

void ScriptedWebTransport::Cancel(Id id) {
    auto found = active_.find(id);
    if (found == active_.end()) return;
    recorded_[found->second.record].cancelled = true;
    active_.erase(found);
}

void ScriptedWebTransport::Step() {
    if (active_.empty()) {
        attached_.Sleep();
        return;
    }
    // Ending a request calls back into the caller, which may start or cancel others: step over ids.
    std::vector<Id> ids;
    for (const auto& [id, active] : active_) ids.push_back(id);
    for (Id id : ids) {
        auto found = active_.find(id);
        // A callback earlier in this round may have cancelled this request. One started during the
        // round isn't in `ids` and waits for the next frame.
        if (found == active_.end()) continue;
        if (Advance(found->second)) active_.erase(found);
    }
}

bool ScriptedWebTransport::Advance(Running& active) {
    auto& script = active.script;
    WebTransportAnswer answer;
    // A body that could not be read takes precedence over the scripted failure.
    if (!active.bodyError.empty() || !script.failure.empty()) {
        bool body = !active.bodyError.empty();
        answer.failure = body ? WebTransportAnswer::Failure::Body : WebTransportAnswer::Failure::Transport;
        answer.error = body ? active.bodyError : script.failure;
        active.done(std::move(answer));
        return true;
    }
    if (script.stall) return false;
    const std::size_t end = std::min(script.body.size(), script.stopAfter);
    const std::size_t step = script.bytesPerFrame == 0 ? end : script.bytesPerFrame;
    // A body of 1000 at 300 a frame goes out as 300, 300, 300 and 100. With `stopAfter` at 300 and
    // 100 a frame, the fourth step computes 0 and writes nothing.
    const std::size_t count = std::min(step, end - std::min(end, active.written));
    if (count > 0) {
        std::string error;
        if (!active.sink->Write(std::string_view(script.body).substr(active.written, count), error)) {
            answer.failure = WebTransportAnswer::Failure::Body;
            answer.status = script.status;
            answer.error = std::move(error);
            active.done(std::move(answer));
            return true;
        }
        active.written += count;
    }
    // Compares with the full body, not with `end`, so an answer cut short by `stopAfter` stays
    // running until it is cancelled. Otherwise the last piece and the answer come in the same
    // step.
    if (active.written < script.body.size()) return false;
    answer.status = script.status;
    answer.reason = script.reason;
    answer.headers = script.headers;
    active.done(std::move(answer));
    return true;
}

}  // namespace engine::web
