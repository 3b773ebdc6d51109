/*
 * Feeds request bodies to a transport and takes answer bytes from it, adding each piece's size to
 * a counter owned by the caller. The answer store locks its mutex in each public call and runs the
 * derived class's hook with the lock held, so the hooks must not lock again. Keeping or dropping
 * an answer ends the store for good, and later writes are refused.
 */
#include "engine/web/detail/web_bodies.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine::web::detail {
namespace {

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::size_t MemoryBody::Read(char* into, std::size_t size, std::string&) {
    // `at_` never passes the end, so the subtraction can't wrap. Ten bytes read four at a time
    // give 4, 4, 2 and then 0, which marks the end.
    std::size_t count = std::min(size, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, count, into);
    at_ += count;
    sent_ += count;
    return count;
}

FileBody::FileBody(const std::filesystem::path& file, std::atomic<std::uint64_t>& sent, std::string& error)
    : name_(file.string()), sent_(sent) {
    // On some platforms fopen opens a folder for reading and only the first read fails, so folders
    // are turned away here.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "Cannot read the body file " + name_ + ": it is a folder";
        return;
    }
    file_ = std::fopen(name_.c_str(), "rb");
    if (!file_) {
        error = "Cannot read the body file " + name_ + ": " + Reason();
        return;
    }
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "Cannot read the body file " + name_ + ": " + ec.message();
        return;
    }
    size_ = size;
}

FileBody::~FileBody() {
    if (file_) std::fclose(file_);
}

std::size_t FileBody::Read(char* into, std::size_t size, std::string& error) {
    std::size_t count = std::fread(into, 1, size, file_);
    // fread gives 0 both at the end of the file and on a failure; ferror tells them apart.
    if (count == 0 && std::ferror(file_)) error = "Cannot read the body file " + name_ + ": " + Reason();
    sent_ += count;
    return count;
}

bool AnswerStore::Write(std::string_view bytes, std::string& error) {
    std::lock_guard lock(mutex_);
    if (ended_) {
        error = "The request has ended";
        return false;
    }
    if (!Take(bytes, error)) return false;
    received_ += bytes.size();
    return true;
}

bool AnswerStore::Keep(std::string& error) {
    std::lock_guard lock(mutex_);
    // Set before committing, so a failed Keep also refuses later writes.
    ended_ = true;
    if (Commit(error)) return true;
    Discard();
    return false;
}

void AnswerStore::Drop() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    Discard();
}

std::string AnswerStore::TakeBody() {
    std::lock_guard lock(mutex_);
    return Taken();
}

bool MemoryAnswer::Take(std::string_view bytes, std::string& error) {
    // Compares with the room left rather than a sum that could overflow. With a limit of 10 and 8
    // bytes held, a piece of 2 fits and a piece of 3 is refused whole.
    if (bytes.size() > limit_ - body_.size()) {
        error = "The answer's body is over " + std::to_string(limit_) + " bytes";
        return false;
    }
    body_.append(bytes);
    return true;
}

FileAnswer::FileAnswer(std::filesystem::path file, std::atomic<std::uint64_t>& received, std::string& error)
    : AnswerStore(received), file_(std::move(file)), part_(file_.string() + ".part") {
    out_ = std::fopen(part_.c_str(), "wb");
    if (!out_) error = "Cannot write " + part_.string() + ": " + Reason();
    // Only a part file opened here is removed later.
    partMade_ = out_ != nullptr;
}

FileAnswer::~FileAnswer() { Discard(); }

bool FileAnswer::Take(std::string_view bytes, std::string& error) {
    if (!out_ || std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
        error = "Cannot write " + part_.string() + ": " + Reason();
        return false;
    }
    return true;
}

bool FileAnswer::Commit(std::string& error) {
    if (!out_) {
        error = "Cannot write " + part_.string();
        return false;
    }
    bool written = std::fflush(out_) == 0;
    // fclose comes first in the condition so that the file is closed even after a failed flush.
    // Closing can itself report a write error, so its result counts too.
    written = std::fclose(std::exchange(out_, nullptr)) == 0 && written;
    if (!written) {
        error = "Cannot write " + part_.string() + ": " + Reason();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(part_, file_, ec);
    if (ec) {
        error = "Cannot replace " + file_.string() + ": " + ec.message();
        return false;
    }
    // The part file now bears the final name, so a later Discard has nothing to remove.
    partMade_ = false;
    return true;
}

void FileAnswer::Close() {
    if (out_) std::fclose(std::exchange(out_, nullptr));
}

void FileAnswer::Discard() {
    Close();
    if (!std::exchange(partMade_, false)) return;
    std::error_code ec;
    std::filesystem::remove(part_, ec);
}

}  // namespace engine::web::detail
