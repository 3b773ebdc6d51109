/*
 * Builds an archive in a temporary file and puts it in place by a rename. Add only registers
 * entries with libzip; the bytes are compressed and written in Commit, which is called once, after
 * the last Add, since it gives up the handle.
 */
#include "engine/assets/detail/zip_writer.h"

#include <zip.h>

#include <system_error>
#include <utility>

#include "engine/assets/bundle_error.h"

namespace engine::assets::detail {
namespace {

// 1980-01-01 00:00, the earliest time the archive's directory can hold.
constexpr zip_uint16_t kDosTime = 0;
// Years since 1980 sit from bit 9, the month from bit 5 and the day below, so this is 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

}  // namespace

ZipWriter::ZipWriter(std::filesystem::path path) : path_(std::move(path)) {
    temporary_ = path_;
    temporary_ += ".tmp";
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    int code = 0;
    archive_ = zip_open(temporary_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive_ == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail("cannot create " + temporary_.string() + " (" + reason + ")");
    }
}

// After a successful Commit the handle is null and the temporary file renamed away, so there is
// nothing left to undo here.
ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) zip_discard(archive_);
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
}

void ZipWriter::Fail(const std::string& what) const { throw BundleError(path_.string() + ": " + what); }

void ZipWriter::Add(std::string_view name, std::string bytes, bool deflate) {
    // A deque keeps its elements in place as it grows, so the pointers given to libzip for earlier
    // entries stay valid.
    held_.push_back(std::move(bytes));
    const std::string& data = held_.back();
    zip_source_t* source = zip_source_buffer(archive_, data.data(), data.size(), 0);
    if (source == nullptr) Fail("cannot add " + std::string(name) + " (" + zip_strerror(archive_) + ")");
    const zip_int64_t index = zip_file_add(archive_, std::string(name).c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only when the add succeeds.
        zip_source_free(source);
        Fail("cannot add " + std::string(name) + " (" + zip_strerror(archive_) + ")");
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, at, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(archive_, at, kDosTime, kDosDate, 0) != 0) {
        Fail("cannot set up " + std::string(name) + " (" + zip_strerror(archive_) + ")");
    }
}

void ZipWriter::Commit() {
    if (zip_close(archive_) != 0) Fail("cannot write " + temporary_.string() + " (" + zip_strerror(archive_) + ")");
    // zip_close has freed the handle; after a failed close it is still open, and the destructor
    // discards it.
    archive_ = nullptr;
    std::error_code error;
    std::filesystem::rename(temporary_, path_, error);
    if (error) Fail("cannot rename " + temporary_.string() + " over it (" + error.message() + ")");
}

}  // namespace engine::assets::detail
