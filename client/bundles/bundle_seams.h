#pragma once

#include <cstdint>
#include <ios>
#include <istream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/io_exception.h"
#include "shared/framework/core/task.h"

// What the asset-bundle system needs of the engine and the file system, as interfaces: a bundle
// file's insides belong to the engine, so the bundler works over a loader seam; tests and local
// play install the directory-of-files loader (directory_bundle_loader.h).
namespace quarnel::bundler {

// One loaded asset, untyped. `type` is typeid(T*) of the object's own type (a pointer type, so the
// asset's type may stay incomplete here); `data` is set when the object is a data asset.
struct Asset {
    std::shared_ptr<void> object;
    std::type_index type = typeid(void);
    std::shared_ptr<korv::DataAsset> data;

    // Wraps an object of type T.
    template <class T>
    static Asset Of(std::shared_ptr<T> object) {
        Asset asset;
        asset.type = typeid(T*);
        if constexpr (std::is_base_of_v<korv::DataAsset, T>) asset.data = object;
        asset.object = std::move(object);
        return asset;
    }

    // The object as T: the same type, or for a data asset any of its bases; null otherwise.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!object) return nullptr;
        if (type == std::type_index(typeid(T*))) return std::static_pointer_cast<T>(object);
        if constexpr (std::is_polymorphic_v<T>) {
            if (data) return std::dynamic_pointer_cast<T>(data);
        }
        return nullptr;
    }

    // The object as the type `type` (typeid(U*)): itself for its own type, else what `convert`
    // makes of it, else null. Main thread (a conversion may build objects).
    std::shared_ptr<void> AsType(std::type_index type) const {
        if (!object) return nullptr;
        if (type == this->type) return object;
        return convert ? convert(type) : nullptr;
    }

    explicit operator bool() const { return object != nullptr; }

    // For an asset that can also be taken as another type, made on request on the main thread (an
    // object template gives its object tree as typeid(SceneObject*)): the object as that type, or
    // null; it may throw when the object cannot be made. Empty for a plain asset.
    std::function<std::shared_ptr<void>(std::type_index type)> convert;
};

// The engine's scene load mode.
enum class SceneLoadMode : std::int32_t { Single = 0, Additive = 1 };

// A scene loaded from a bundle; its name is the GUID it was stored under.
struct LoadedScene {
    std::string name;
    std::string path;
};

// A scene load under way: its task, and a reading of its progress from 0 to 1 (any time, main thread).
struct SceneLoadOperation {
    korv::Task<std::shared_ptr<LoadedScene>> task;
    std::function<float()> progress;
};

// One loaded bundle. Main thread.
class IBundle {
public:
    virtual ~IBundle() = default;
    // The bundle's name (its file name).
    virtual std::string name() const = 0;
    // False once unloaded.
    virtual bool loaded() const = 0;
    // The names of the assets it stores.
    virtual std::vector<std::string> AssetNames() const = 0;
    // The paths of the scenes it stores, in order; empty for an asset bundle.
    virtual std::vector<std::string> ScenePaths() const = 0;
    // The asset stored under the name, loaded at once; an empty Asset when there is none.
    virtual Asset LoadAsset(std::string_view name) = 0;
    // The same, finished later.
    virtual korv::Task<Asset> LoadAssetAsync(std::string name) = 0;
    // Unloads the bundle (with the objects loaded from it when asked).
    virtual void Unload(bool unloadAllLoadedObjects) = 0;
};

// Opens bundles and loads scenes. Main thread.
class IBundleLoader {
public:
    virtual ~IBundleLoader() = default;
    // The bundle at the path, checked against the CRC when not 0; null when it cannot be opened.
    virtual std::shared_ptr<IBundle> OpenFile(const std::string& path, std::uint32_t crc) = 0;
    // The bundle held in the bytes; null when they hold none.
    virtual std::shared_ptr<IBundle> OpenBytes(std::vector<std::uint8_t> bytes, std::uint32_t crc) = 0;
    // Unloads every loaded bundle of the process.
    virtual void UnloadAllBundles(bool unloadAllObjects) = 0;
    // Loads the scene at a path, with a reading of the load's progress; the task fails when there
    // is none.
    virtual SceneLoadOperation LoadScene(const std::string& path, SceneLoadMode mode) = 0;
    // The loaded scene with that name, or null.
    virtual std::shared_ptr<LoadedScene> FindScene(std::string_view name) const = 0;
    // Starts unloading the loaded scene with that name, with its embedded objects.
    virtual void UnloadScene(std::string_view name) = 0;
    // Rewrites the bundle file at `source` into `target` (replaced) in the engine's run-time
    // compression, checked against the CRC, at low thread priority; the task fails when the file
    // holds no bundle or cannot be written. The task finishes on the main thread.
    virtual korv::Task<> RecompressBundleAsync(const std::string& source, const std::string& target,
                                               std::uint32_t crc) = 0;
};

// Plain file operations. Any thread.
class IFileOperations {
public:
    virtual ~IFileOperations() = default;
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool DirectoryExists(const std::string& path) const = 0;
    // The file's whole text / bytes; raise std::ios_base::failure naming the path on failure.
    virtual std::string ReadAllText(const std::string& path) const = 0;
    virtual std::vector<std::uint8_t> ReadAllBytes(const std::string& path) const = 0;
    // The names (not paths) of the regular files directly inside a folder, sorted; links are
    // neither listed nor followed.
    virtual std::vector<std::string> ListFiles(const std::string& folder) const = 0;
    // The file opened for reading from its start; raises std::ios_base::failure naming the path.
    virtual std::shared_ptr<std::istream> OpenRead(const std::string& path) const = 0;
    // Creates the folder and its missing parents.
    virtual void CreateDirectories(const std::string& path) = 0;
    // Deletes the file, or a link itself (never its target); nothing when there is none. Raises
    // std::ios_base::failure naming the path when it cannot.
    virtual void DeleteFile(const std::string& path) = 0;
    // Moves the file over whatever `to` names (copying across volumes); raises as DeleteFile.
    virtual void MoveFile(const std::string& from, const std::string& to) = 0;
    // Copies a file or a folder with its contents over whatever `to` names; raises as DeleteFile.
    virtual void Copy(const std::string& from, const std::string& to) = 0;
};

// File operations on the real file system.
class DirectoryFileOperations final : public IFileOperations {
public:
    bool FileExists(const std::string& path) const override;
    bool DirectoryExists(const std::string& path) const override;
    std::string ReadAllText(const std::string& path) const override;
    std::vector<std::uint8_t> ReadAllBytes(const std::string& path) const override;
    std::vector<std::string> ListFiles(const std::string& folder) const override;
    std::shared_ptr<std::istream> OpenRead(const std::string& path) const override;
    void CreateDirectories(const std::string& path) override;
    void DeleteFile(const std::string& path) override;
    void MoveFile(const std::string& from, const std::string& to) override;
    void Copy(const std::string& from, const std::string& to) override;
};

// One GET request whose body is written straight into a file. Made by IBundleDownloader::Get;
// releasing it disposes it (a running request is aborted). Main thread.
class IBundleDownload {
public:
    virtual ~IBundleDownload() = default;
    // Sends the request once; the task finishes on the main thread when the request has ended
    // (answered, failed, timed out or aborted) and never fails.
    virtual korv::Task<> Send() = 0;
    // Whether the request has ended.
    virtual bool done() const = 0;
    // Whether it ended with a success status and the whole body written to the file.
    virtual bool succeeded() const = 0;
    // The body bytes received so far.
    virtual std::uint64_t downloadedBytes() const = 0;
    // Why it failed ("" while it runs and after a success).
    virtual std::string error() const = 0;
    // Ends a running request as failed; nothing once it has ended.
    virtual void Abort() = 0;
};

// Makes download requests. Main thread.
class IBundleDownloader {
public:
    virtual ~IBundleDownloader() = default;
    // A GET of `url` whose body goes into `targetFile` (created or replaced), limited to
    // `timeoutSeconds` for the whole request; not sent yet.
    virtual std::shared_ptr<IBundleDownload> Get(const std::string& url, const std::string& targetFile,
                                                 std::int32_t timeoutSeconds) = 0;
};

// The installed seams. Install them at start-up on the main thread; until then the real file
// system and a directory-of-files loader over it serve.
class BundleEngine {
public:
    static IBundleLoader& Loader();
    static void SetLoader(std::shared_ptr<IBundleLoader> loader);
    static IFileOperations& Files();
    static void SetFiles(std::shared_ptr<IFileOperations> files);
    // Until one is installed, every request fails with "No downloader is installed".
    static IBundleDownloader& Downloader();
    static void SetDownloader(std::shared_ptr<IBundleDownloader> downloader);
    // Restores the defaults. Whoever installed a host's loader and downloader calls it when that
    // host ends (the engine adapters, the local host's run), and tests to start afresh.
    static void Reset();
};

// An input or output failure of the bundler, with its message exactly as given.
using korv::IOException;

// Raises std::ios_base::failure unless the text is one path component: not empty, no "/" or "\",
// no NUL, not "." or "..". `what` says which text it is, for the message.
void CheckPathComponent(std::string_view text, std::string_view what);

}  // namespace quarnel::bundler
