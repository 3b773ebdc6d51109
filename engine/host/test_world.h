#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/host/host.h"

namespace engine::host::testing {

// A headless host in a fresh temporary folder (removed with the world), its web requests over a
// scripted transport unless one is given, every frame recorded, and the engine log kept for
// expectations. The package folder exists (empty) before the host is made, so a test writes its
// package files first and then calls host(). Main thread.
class World {
public:
    // `options`' run and package folders are set to the world's own unless given; keepRecords is on.
    explicit World(HostOptions options = {}, web::WebTransport* transport = nullptr);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The host, made on first use (see Host's constructor for what it throws).
    Host& host();
    // The temporary root, and the package and run folders inside it.
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path PackageFolder() const { return options_.packageFolder; }
    std::filesystem::path RunFolder() const { return options_.runFolder; }
    // The scripted transport (asserts that none was given).
    web::ScriptedWebTransport& Web();

    // Every engine log line since the world was made, as "Type: text".
    std::vector<std::string> Lines() const;
    // Whether a line of the log contains `text`.
    bool Logged(std::string_view text) const;
    // Marks error and exception lines containing `text` as expected.
    void ExpectError(std::string text);
    // The error and exception lines no expectation covers.
    std::vector<std::string> UnexpectedErrors() const;

private:
    std::filesystem::path root_;
    HostOptions options_;
    web::WebTransport* transport_;
    std::unique_ptr<Host> host_;
    mutable std::mutex lock_;
    std::vector<std::pair<core::LogType, std::string>> lines_;
    std::vector<std::string> expected_;
    core::Subscription listener_;
};

// The draws of `camera` in `draws` (its camera entry left out), one line each as tests compare
// them: "list NAME", "clear CDS stencil N" (a dash for each part not cleared), "target NAME",
// "draw PASS SORTING OBJECT", "blit NAME", "ui OBJECT", else the kind.
std::vector<std::string> DrawLines(const std::vector<RecordedDraw>& draws, const std::string& camera);

}  // namespace engine::host::testing
