/*
 * Keeps one process-wide file system, bundle loader and downloader, each in a function-local
 * static built on first use, and supplies the defaults for files and downloads. The accessors
 * return references into these slots, and a null passed to a setter puts the default back. A
 * reference taken earlier is valid only while something still owns the replaced object. The file
 * operations turn error codes into IOException where the caller must know of a failure, while the
 * existence checks and the folder listing report an unreadable path as absent or empty.
 */
#include "client/bundles/bundle_seams.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>

#include "client/bundles/directory_bundle_loader.h"

namespace quarnel::bundler {

namespace {

// Returns the pointer itself by reference, so the setter replaces what later calls see.
std::shared_ptr<IFileOperations>& FilesSlot() {
    static std::shared_ptr<IFileOperations> files = std::make_shared<DirectoryFileOperations>();
    return files;
}

std::shared_ptr<IBundleLoader>& LoaderSlot() {
    static std::shared_ptr<IBundleLoader> loader = DirectoryBundleLoader::WithBundlerTypes();
    return loader;
}

// The downloader of a build that makes no web requests: every request fails when sent.
class NoDownloader final : public IBundleDownloader {
    class Request final : public IBundleDownload {
    public:
        // Completes at once instead of failing the task, as the interface requires; the caller
        // learns of the failure from succeeded() and error().
        korv::Task<> Send() override {
            done_ = true;
            return korv::Task<>::Completed();
        }
        bool done() const override { return done_; }
        bool succeeded() const override { return false; }
        std::uint64_t downloadedBytes() const override { return 0; }
        std::string error() const override { return done_ ? "No downloader is installed" : ""; }
        void Abort() override { done_ = true; }

    private:
        bool done_ = false;
    };

public:
    // The arguments are ignored, so the target file is neither created nor replaced.
    std::shared_ptr<IBundleDownload> Get(const std::string&, const std::string&, std::int32_t) override {
        return std::make_shared<Request>();
    }
};

std::shared_ptr<IBundleDownloader>& DownloaderSlot() {
    static std::shared_ptr<IBundleDownloader> downloader = std::make_shared<NoDownloader>();
    return downloader;
}

std::ifstream Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("Could not open file " + path);
    return in;
}

}  // namespace

// The error_code overload makes an inaccessible path false instead of an exception. Links are
// followed here, so a link to a file counts, although ListFiles leaves it out.
bool DirectoryFileOperations::FileExists(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool DirectoryFileOperations::DirectoryExists(const std::string& path) const {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::string DirectoryFileOperations::ReadAllText(const std::string& path) const {
    std::ifstream in = Open(path);
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, and str() still gives an empty
    // string.
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> DirectoryFileOperations::ReadAllBytes(const std::string& path) const {
    std::ifstream in = Open(path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> DirectoryFileOperations::ListFiles(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives the end iterator, so the result is an empty list.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        // symlink_status: a link is reported as a link, so nothing behind one is listed.
        if (std::filesystem::is_regular_file(item.symlink_status(error))) {
            names.push_back(item.path().filename().string());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<std::istream> DirectoryFileOperations::OpenRead(const std::string& path) const {
    return std::make_shared<std::ifstream>(Open(path));
}

void DirectoryFileOperations::CreateDirectories(const std::string& path) {
    std::error_code error;
    // An existing folder returns false with no error set, so success is judged by `error`, not by
    // the return value.
    std::filesystem::create_directories(path, error);
    if (error) throw IOException("Could not create folder " + path + ": " + error.message());
}

void DirectoryFileOperations::DeleteFile(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) throw IOException("Could not delete " + path + ": " + error.message());
}

void DirectoryFileOperations::MoveFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    // A rename cannot cross file systems. The source is deleted only after Copy has returned, so a
    // failed copy leaves it in place. The return is needed because `error` still holds the
    // rename's failure and would raise below.
    if (error == std::errc::cross_device_link) {
        Copy(from, to);
        DeleteFile(from);
        return;
    }
    if (error) throw IOException("Could not move " + from + " to " + to + ": " + error.message());
}

void DirectoryFileOperations::Copy(const std::string& from, const std::string& to) {
    std::error_code error;
    // Clearing the target first keeps an old folder's files from mixing with the new ones, and the
    // copy would refuse an existing file. A missing target is no error. If the copy then fails,
    // the old target is already gone.
    std::filesystem::remove_all(to, error);
    if (!error) {
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, error);
    }
    // Covers both steps: a failed removal skips the copy and leaves its error here.
    if (error) throw IOException("Could not copy " + from + " to " + to + ": " + error.message());
}

IBundleLoader& BundleEngine::Loader() { return *LoaderSlot(); }

void BundleEngine::SetLoader(std::shared_ptr<IBundleLoader> loader) {
    LoaderSlot() = loader ? std::move(loader) : DirectoryBundleLoader::WithBundlerTypes();
}

IFileOperations& BundleEngine::Files() { return *FilesSlot(); }

void BundleEngine::SetFiles(std::shared_ptr<IFileOperations> files) {
    FilesSlot() = files ? std::move(files) : std::make_shared<DirectoryFileOperations>();
}

IBundleDownloader& BundleEngine::Downloader() { return *DownloaderSlot(); }

void BundleEngine::SetDownloader(std::shared_ptr<IBundleDownloader> downloader) {
    DownloaderSlot() = downloader ? std::move(downloader) : std::make_shared<NoDownloader>();
}

void BundleEngine::Reset() {
    SetFiles(nullptr);
    SetLoader(nullptr);
    SetDownloader(nullptr);
}

void CheckPathComponent(std::string_view text, std::string_view what) {
    // The explicit length 3 keeps the NUL in the searched set; without it the view would end after
    // the backslash. "a/b" and ".." are refused, while "a.b" and "..x" pass.
    const bool bad = text.empty() || text == "." || text == ".." ||
                     text.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad) {
        throw IOException("Bundler: " + std::string(what) + " '" + std::string(text) + "' is not a plain file name");
    }
}

}  // namespace quarnel::bundler
