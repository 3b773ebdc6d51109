/*
 * Builds a throwaway host around a temporary folder, keeps what the engine logs, and turns
 * recorded draws into lines of text that tests can compare. Construction settles the folders and
 * starts listening to the log, while the host waits for the first host() call, so what is logged
 * during its making is captured too. The log listener and the queries share one lock. Expectations
 * are matched as substrings when UnexpectedErrors is asked, so one may be added before or after
 * the line it covers.
 */
#include "engine/host/test_world.h"

#include <stdlib.h>

#include <algorithm>
#include <cassert>

namespace engine::host::testing {

namespace {

std::filesystem::path MakeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "host-world-XXXXXX").string();
    // mkdtemp writes the unique suffix over the X's in place, so `pattern` holds the real folder
    // name once it returns.
    if (::mkdtemp(pattern.data()) == nullptr) throw HostError("[Host] cannot make a temporary folder under " + pattern);
    return pattern;
}

bool IsError(core::LogType type) { return type == core::LogType::Error || type == core::LogType::Exception; }

}  // namespace

World::World(HostOptions options, web::WebTransport* transport)
    : root_(MakeRoot()), options_(std::move(options)), transport_(transport) {
    // A run folder equal to HostOptions' default counts as not given, so even passing that default
    // explicitly moves it under the temporary root.
    if (options_.runFolder == HostOptions().runFolder) options_.runFolder = (root_ / "run").string();
    if (options_.packageFolder.empty()) options_.packageFolder = (root_ / "package").string();
    options_.keepRecords = true;
    std::filesystem::create_directories(options_.packageFolder);
    listener_ = core::Log::Listen([this](core::LogType type, const std::string& text, const std::string&) {
        const std::lock_guard guard(lock_);
        lines_.emplace_back(type, text);
    });
}

World::~World() {
    // The host goes first, while the listener can still record what it logs on its way out and
    // before its folders are deleted.
    host_.reset();
    listener_ = {};
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // process inside a destructor.
    std::filesystem::remove_all(root_, ignored);
}

Host& World::host() {
    if (!host_) host_ = std::make_unique<Host>(options_, transport_);
    return *host_;
}

web::ScriptedWebTransport& World::Web() {
    assert(transport_ == nullptr && "World::Web: the world was given a transport of its own");
    return *host().Scripted();
}

std::vector<std::string> World::Lines() const {
    const std::lock_guard guard(lock_);
    std::vector<std::string> lines;
    for (const auto& [type, text] : lines_) lines.push_back(std::string(LogTypeName(type)) + ": " + text);
    return lines;
}

bool World::Logged(std::string_view text) const {
    const std::lock_guard guard(lock_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const auto& line) { return line.second.find(text) != std::string::npos; });
}

void World::ExpectError(std::string text) {
    const std::lock_guard guard(lock_);
    expected_.push_back(std::move(text));
}

std::vector<std::string> World::UnexpectedErrors() const {
    const std::lock_guard guard(lock_);
    std::vector<std::string> unexpected;
    for (const auto& line : lines_) {
        if (!IsError(line.first)) continue;
        const std::string& text = line.second;
        const bool covered = std::any_of(expected_.begin(), expected_.end(),
                                         [&text](const std::string& e) { return text.find(e) != std::string::npos; });
        if (!covered) unexpected.push_back(text);
    }
    return unexpected;
}

std::vector<std::string> DrawLines(const std::vector<RecordedDraw>& draws, const std::string& camera) {
    std::vector<std::string> lines;
    for (const RecordedDraw& d : draws) {
        if (d.camera != camera || d.kind == "camera") continue;
        if (d.kind == "list") {
            lines.push_back("list " + d.name);
        } else if (d.kind == "clear") {
            // Clearing colour and depth but not stencil, with a stencil value of 0, gives "clear
            // CD- stencil 0".
            lines.push_back(std::string("clear ") + (d.clearColor ? "C" : "-") + (d.clearDepth ? "D" : "-") +
                            (d.clearStencil ? "S" : "-") + " stencil " + std::to_string(d.stencilValue));
        } else if (d.kind == "target") {
            lines.push_back("target " + d.target);
        } else if (d.kind == "draw") {
            lines.push_back("draw " + d.pass + " " + d.sorting + " " + d.object);
        } else if (d.kind == "blit") {
            lines.push_back("blit " + d.name);
        } else if (d.kind == "ui") {
            lines.push_back("ui " + d.object);
        } else {
            lines.push_back(d.kind);
        }
    }
    return lines;
}

}  // namespace engine::host::testing
