/*
 * Builds the surroundings for tests of the regular provider: packed bundle files named by their
 * hash, scripted downloads, recorded notifications and a clock moved by hand. A test usually packs
 * bundles, lists them with WriteList, scripts the downloader, makes a provider and initialises it
 * through the facade. Nothing advances by itself: Wait drains the main-thread queue, while Advance
 * also moves the clock and the frame schedule.
 */
#include "client/bundles/tests/support/regular_fixture.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_utils.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/global_scripts.h"
#include "shared/economy/shared_utils.h"

namespace quarnel::bundler::testing {

namespace {

// Indexed by the integer value of BundleDownloadFailedError, so the order here must follow that
// enum; kStepNames depends on BundlerInitializationProgress in the same way.
constexpr const char* kErrorNames[] = {"NetworkError", "ValidationFailed", "NoBundleSource"};
constexpr const char* kStepNames[] = {"LoadEmbeddedHash", "LoadManifest", "LoadPreload", "LoadConfigs", "Completed"};

// Binary mode keeps line ends untranslated, so the bytes on disk match the size and hash computed
// from the text.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// An Answer or Fail script ends the request before this returns, so the caller gets a finished
// task. A Stall script matches neither branch and leaves the task pending until the test or Abort
// ends it.
korv::Task<> FakeDownload::Send() {
    sent = true;
    // The script acts when the request is sent, as a real answer only then arrives.
    if (script.kind == FakeDownloader::Kind::Answer) Answer(script.text);
    if (script.kind == FakeDownloader::Kind::Fail) Fail(script.text);
    return ended_.GetTask();
}

// A request ends only once, so Answer, Fail and Abort all return early when it is done. An abort
// that comes too late leaves `aborted` false and keeps the earlier result.
void FakeDownload::Abort() {
    if (done_) return;
    aborted = true;
    error_ = "Request aborted";
    End();
}

void FakeDownload::Answer(const std::string& body) {
    if (done_) return;
    // The file is written before End, so whoever awaits the task finds it in place.
    WriteFile(target, body);
    // Replaces whatever Receive counted: Receive(3) followed by Answer("hello") leaves 5, not 8.
    received_ = body.size();
    succeeded_ = true;
    End();
}

// The target file is not touched. The task itself still completes normally; the failure shows only
// in succeeded() and error().
void FakeDownload::Fail(const std::string& error) {
    if (done_) return;
    error_ = error;
    End();
}

// done_ is set first, so code resumed by SetResult already sees the request as ended.
void FakeDownload::End() {
    done_ = true;
    ended_.SetResult();
}

std::shared_ptr<IBundleDownload> FakeDownloader::Get(const std::string& url, const std::string& targetFile,
                                                     std::int32_t timeoutSeconds) {
    auto request = std::make_shared<FakeDownload>();
    request->url = url;
    request->target = targetFile;
    request->timeout = timeoutSeconds;
    requests.push_back(request);
    auto script = scripts.find(url);
    // The script is copied into the request here, so changing the script of an address later
    // affects only requests made afterwards. The request is kept in `requests` but does nothing
    // until Send.
    request->script = script == scripts.end() ? Script{Kind::Fail, "404 Not Found"} : script->second;
    return request;
}

std::vector<std::string> FakeDownloader::Urls() const {
    std::vector<std::string> urls;
    for (const auto& request : requests) urls.push_back(request->url);
    return urls;
}

std::vector<std::shared_ptr<FakeDownload>> FakeDownloader::Running() const {
    std::vector<std::shared_ptr<FakeDownload>> running;
    for (const auto& request : requests) {
        if (request->sent && !request->done()) running.push_back(request);
    }
    return running;
}

void RecordingNotifications::BundleLoadStarted(const std::string&, const std::string& fileName) {
    lines.push_back("LoadStarted " + fileName);
}

void RecordingNotifications::BundleDownloadStarted(const std::string&, const std::string& fileName) {
    lines.push_back("DownloadStarted " + fileName);
}

void RecordingNotifications::BundleDownloadFailed(const std::string&, const std::string& fileName,
                                                  BundleDownloadFailedError error, const std::string& errorMessage) {
    lines.push_back("Failed " + fileName + " " + kErrorNames[static_cast<int>(error)] + ": " + errorMessage);
}

void RecordingNotifications::BundleDownloadSucceeded(const std::string&, const std::string& fileName,
                                                     std::int32_t size, const std::string& path) {
    lines.push_back("Succeeded " + fileName + " " + std::to_string(size) + " " + path);
}

void RecordingNotifications::BundleInitializationProgress(BundlerInitializationProgress progress) {
    lines.push_back(std::string("Step ") + kStepNames[static_cast<int>(progress)]);
}

korv::Task<> RecordingNotifications::BundlerNetworkError(const providers::BundlerAssetList::Entry& entry,
                                                         const std::string& message, std::int32_t repeatCount) {
    lines.push_back("NetworkError " + entry.ToString() + " " + std::to_string(repeatCount) + ": " + message);
    return BundlerNotifications::BundlerNetworkError(entry, message, repeatCount);
}

void RecordingNotifications::BundlerSingleEndpointDownloadError(const std::string&, const std::string& fileName,
                                                                const std::string& path) {
    lines.push_back("EndpointError " + fileName + " " + path);
}

// The base runs first because it creates `root` and sets the engine seams this adds to. The thread
// running the test is declared the main thread.
void RegularTest::SetUp() {
    BundlesTest::SetUp();
    tamrows::client::Engine::SetClock(clock);
    tamrows::client::GlobalScripts::Destroy();
    tamrows::SharedUtils::mainThread = std::this_thread::get_id();
    BundleEngine::SetDownloader(downloader);
    std::filesystem::create_directories(root / "temp");
}

// Undoes SetUp in reverse: the provider is disposed while the clock, downloader and folders are
// still set, and the base removes those last. A test that made no provider skips the disposal.
void RegularTest::TearDown() {
    if (provider) provider->Dispose();
    provider.reset();
    tamrows::client::GlobalScripts::Destroy();
    tamrows::SharedUtils::mainThread.reset();
    BundlesTest::TearDown();
}

// One GUID "g" with text "x" gives {"g":{"type":"Text","name":"g","text":"x"}}. The map is sorted,
// so equal contents give equal text and thus an equal hash. The hash covers the exact text, so
// changing `text` afterwards makes hash and file name stale.
Packed RegularTest::Pack(const std::string& alias, const std::map<std::string, std::string>& texts) {
    std::string text = "{";
    for (const auto& [guid, value] : texts) {
        if (text.size() > 1) text += ",";
        text += "\"" + guid + "\":" + BundlesTest::Text(guid, value);
    }
    text += "}";
    std::istringstream stream(text);
    return Packed{alias, text, BundlerUtils::ComputeStreamHash(stream)};
}

// `extra` is raw JSON members without a leading comma, such as "\"k\":1"; they are added after
// "guids". The size is the byte count of the packed text.
std::string RegularTest::EntryJson(const Packed& bundle, const std::vector<std::string>& guids,
                                   const std::string& extra) {
    std::string list;
    for (const auto& guid : guids) list += (list.empty() ? "\"" : ",\"") + guid + "\"";
    return R"({"alias":")" + bundle.alias + R"(","hash":")" + bundle.hash + R"(","size":)" +
           std::to_string(bundle.text.size()) + R"(,"guids":[)" + list + "]" + (extra.empty() ? "" : "," + extra) + "}";
}

void RegularTest::WriteList(const std::vector<std::string>& entries, const std::vector<std::string>& manifestGuids) {
    std::string list = R"({"type":"BundlerAssetList","name":"BundlerAssetList","entries":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) list += (i ? "," : "") + entries[i];
    list += R"(],"manifestGuids":[)";
    for (std::size_t i = 0; i < manifestGuids.size(); ++i) list += (i ? ",\"" : "\"") + manifestGuids[i] + "\"";
    list += "]}";
    // The list is one packed file under the key "list", unlike the folder WriteManifest makes. Its
    // name carries the fixed kManifestHash, not a hash of its content.
    WriteFile(bundleFolder() / (std::string("Bundler.") + kManifestHash + ".b"), R"({"list":)" + list + "}");
    WriteHash(kManifestHash);
}

void RegularTest::WritePackage(const Packed& bundle) { WriteFile(bundleFolder() / bundle.fileName(), bundle.text); }

// The name and the text are independent, so a test can store content that does not match the hash
// in the name.
void RegularTest::WriteCache(const std::string& fileName, const std::string& text) {
    WriteFile(cacheFolder() / fileName, text);
}

// Kept in `provider` as well, where InitializeAndWait and TearDown find it.
std::shared_ptr<providers::BundlerProviderRegular> RegularTest::MakeProvider(std::vector<std::string> addresses,
                                                                            bool recompress) {
    provider = std::make_shared<providers::BundlerProviderRegular>("", std::move(addresses), recompress, notes);
    return provider;
}

// Needs MakeProvider first. A failed ASSERT leaves only this helper, and the calling test goes on.
void RegularTest::InitializeAndWait() {
    auto task = Bundler::Initialize(provider);
    ASSERT_TRUE(Wait(task));
    ASSERT_EQ(ErrorOf(task), "");
}

void RegularTest::Advance(float seconds) {
    // Whole frames only, rounded up: 0.25 seconds runs three frames and moves the clock by 0.3.
    // The 0.001 margin keeps float rounding from adding a frame when the sum lands just under the
    // target.
    for (float passed = 0; passed < seconds - 0.001f; passed += 0.1f) {
        // The clock moves before the update so the frame sees the new time, and the drain comes
        // last so that work the frame posts runs within it.
        clock->now += 0.1f;
        tamrows::client::FrameSchedule::Instance()->Update();
        queue->Drain();
    }
}

}  // namespace quarnel::bundler::testing
