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

std::shared_ptr<IFileOperations>& FilesSlot() {
    static std::shared_ptr<IFileOperations> files = std::make_shared<DirectoryFileOperations>();
    return files;
}

std::shared_ptr<IBundleLoader>& LoaderSlot() {
    static std::shared_ptr<IBundleLoader> loader = DirectoryBundleLoader::WithBundlerTypes();
    return loader;
}

std::ifstream Open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::ios_base::failure("Could not open file " + path);
    return in;
}

}  // namespace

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
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (item.is_regular_file(error)) names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

IBundleLoader& BundleEngine::Loader() { return *LoaderSlot(); }

void BundleEngine::SetLoader(std::shared_ptr<IBundleLoader> loader) {
    LoaderSlot() = loader ? std::move(loader) : DirectoryBundleLoader::WithBundlerTypes();
}

IFileOperations& BundleEngine::Files() { return *FilesSlot(); }

void BundleEngine::SetFiles(std::shared_ptr<IFileOperations> files) {
    FilesSlot() = files ? std::move(files) : std::make_shared<DirectoryFileOperations>();
}

void BundleEngine::Reset() {
    SetFiles(nullptr);
    SetLoader(nullptr);
}

void CheckPathComponent(std::string_view text, std::string_view what) {
    const bool bad = text.empty() || text == "." || text == ".." ||
                     text.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (bad) {
        throw std::ios_base::failure("Bundler: " + std::string(what) + " '" + std::string(text) +
                                     "' is not a plain file name");
    }
}

}  // namespace quarnel::bundler
