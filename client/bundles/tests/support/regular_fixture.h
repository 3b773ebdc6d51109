#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/bundles/bundler_provider_regular.h"
#include "client/bundles/tests/support/bundles_fixture.h"
#include "client/kernel/engine_seams.h"
#include "shared/framework/core/task.h"

namespace quarnel::bundler::testing {

// Engine clocks the test moves by hand (the watchdog waits on engine time).
class ManualClock final : public tamrows::client::IEngineClock {
public:
    float time() const override { return now; }
    double unscaledTime() const override { return now; }
    float frameDuration() const override { return 0.1f; }
    std::int32_t frameCount() const override { return 0; }
    float sinceStartup() const override { return now; }
    // The next of `readings` while any are left, else `memory`.
    std::int64_t allocatedMemory() const override {
        if (readings.empty()) return memory;
        const std::int64_t reading = readings.front();
        readings.erase(readings.begin());
        return reading;
    }

    float now = 0;
    std::int64_t memory = 0;
    mutable std::vector<std::int64_t> readings;
};

class FakeDownload;

// Answers each address by its script: a body, an error text, or a stall (the default for an
// address without a script is the error "404 Not Found").
class FakeDownloader final : public IBundleDownloader {
public:
    std::shared_ptr<IBundleDownload> Get(const std::string& url, const std::string& targetFile,
                                         std::int32_t timeoutSeconds) override;

    enum class Kind { Answer, Fail, Stall };
    struct Script {
        Kind kind;
        std::string text;
    };
    void Answer(const std::string& url, const std::string& body) { scripts[url] = Script{Kind::Answer, body}; }
    void Fail(const std::string& url, const std::string& error) { scripts[url] = Script{Kind::Fail, error}; }
    void Stall(const std::string& url) { scripts[url] = Script{Kind::Stall, {}}; }
    // Requests made, in order; sent ones that have not ended.
    std::vector<std::string> Urls() const;
    std::vector<std::shared_ptr<FakeDownload>> Running() const;

    std::map<std::string, Script> scripts;
    std::vector<std::shared_ptr<FakeDownload>> requests;
};

// A scripted download: answers with a body, fails with an error text, or stalls until the test
// (or an abort) ends it.
class FakeDownload final : public IBundleDownload {
public:
    korv::Task<> Send() override;
    bool done() const override { return done_; }
    bool succeeded() const override { return succeeded_; }
    std::uint64_t downloadedBytes() const override { return received_; }
    std::string error() const override { return error_; }
    void Abort() override;

    // Writes the body to the target file and ends with success.
    void Answer(const std::string& body);
    // Ends as failed with the error text.
    void Fail(const std::string& error);
    // Counts received bytes without ending.
    void Receive(std::uint64_t bytes) { received_ += bytes; }

    std::string url;
    std::string target;
    std::int32_t timeout = 0;
    FakeDownloader::Script script;
    bool sent = false;
    bool aborted = false;

private:
    void End();
    korv::TaskCompletionSource<> ended_;
    bool done_ = false;
    bool succeeded_ = false;
    std::uint64_t received_ = 0;
    std::string error_;
};

// Every notification as one line ("LoadStarted a.H.b", "Failed a.H.b NetworkError: text", ...),
// keeping the base's network-error decision.
class RecordingNotifications final : public BundlerNotifications {
public:
    void BundleLoadStarted(const std::string& hash, const std::string& fileName) override;
    void BundleDownloadStarted(const std::string& hash, const std::string& fileName) override;
    void BundleDownloadFailed(const std::string& hash, const std::string& fileName, BundleDownloadFailedError error,
                              const std::string& errorMessage) override;
    void BundleDownloadSucceeded(const std::string& hash, const std::string& fileName, std::int32_t size,
                                 const std::string& path) override;
    void BundleInitializationProgress(BundlerInitializationProgress progress) override;
    korv::Task<> BundlerNetworkError(const providers::BundlerAssetList::Entry& entry, const std::string& message,
                                     std::int32_t repeatCount) override;
    void BundlerSingleEndpointDownloadError(const std::string& hash, const std::string& fileName,
                                            const std::string& path) override;

    std::vector<std::string> lines;
};

// One packed bundle: its alias, its file text and that text's MD5.
struct Packed {
    std::string alias;
    std::string text;
    std::string hash;
    std::string fileName() const { return alias + "." + hash + ".b"; }
};

// Bundles as packed files (whose MD5 is their entry's hash), an asset list over them, a fake
// downloader, a manual clock driving the frame scheduler, and the regular provider.
class RegularTest : public BundlesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A packed bundle holding text assets (GUID -> text).
    static Packed Pack(const std::string& alias, const std::map<std::string, std::string>& texts);
    // One asset-list entry's JSON for the bundle.
    static std::string EntryJson(const Packed& bundle, const std::vector<std::string>& guids,
                                 const std::string& extra = "");
    // Writes "Bundler.<kManifestHash>.b" (packed, holding the list) and the hash file.
    void WriteList(const std::vector<std::string>& entries, const std::vector<std::string>& manifestGuids = {});
    void WritePackage(const Packed& bundle);
    void WriteCache(const std::string& fileName, const std::string& text);
    std::filesystem::path cacheFolder() const { return root / "persistent" / "b"; }

    // A provider over the folders with the addresses, recording its notifications.
    std::shared_ptr<providers::BundlerProviderRegular> MakeProvider(std::vector<std::string> addresses,
                                                                   bool recompress = false);
    // Initialises through the facade and runs the main-thread work until it has finished.
    void InitializeAndWait();
    // Runs main-thread work until the task has finished; true when it has.
    template <class T>
    bool Wait(const korv::Task<T>& task) {
        DrainUntil([&] { return task.IsCompleted(); });
        return task.IsCompleted();
    }
    // The failure text of a finished task ("" for a success).
    template <class T>
    static std::string ErrorOf(const korv::Task<T>& task) {
        try {
            task.GetResult();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }
    // Moves the engine clock on by seconds in frames of a tenth of a second.
    void Advance(float seconds);

    static constexpr char kManifestHash[] = "MANIFEST";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeDownloader> downloader = std::make_shared<FakeDownloader>();
    std::shared_ptr<RecordingNotifications> notes = std::make_shared<RecordingNotifications>();
    std::shared_ptr<providers::BundlerProviderRegular> provider;
};

}  // namespace quarnel::bundler::testing
