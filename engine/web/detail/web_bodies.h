#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/web/web_transport.h"

// The bodies a WebRequest hands its transport: what it sends (bytes or a file) and where the
// answer goes (memory or a file), each counting its bytes as they pass.
namespace engine::web::detail {

// A request body held in memory.
class MemoryBody final : public WebBodySource {
public:
    MemoryBody(std::string bytes, std::atomic<std::uint64_t>& sent) : bytes_(std::move(bytes)), sent_(sent) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t Read(char* into, std::size_t size, std::string& error) override;

private:
    std::string bytes_;
    std::size_t at_ = 0;
    std::atomic<std::uint64_t>& sent_;
};

// A request body read from a file as the transport asks for it.
class FileBody final : public WebBodySource {
public:
    // Opens `file`; on failure `error` says why and the body must not be used.
    FileBody(const std::filesystem::path& file, std::atomic<std::uint64_t>& sent, std::string& error);
    ~FileBody() override;
    std::uint64_t Size() const override { return size_; }
    std::size_t Read(char* into, std::size_t size, std::string& error) override;

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
    std::string name_;
    std::atomic<std::uint64_t>& sent_;
};

// Where an answer's body goes; counts the bytes it took. Once ended it refuses every piece, so a
// transport still writing after the request was aborted changes nothing.
class AnswerStore : public WebAnswerSink {
public:
    explicit AnswerStore(std::atomic<std::uint64_t>& received) : received_(received) {}
    bool Write(std::string_view bytes, std::string& error) final;
    // Keeps the answer (a file answer replaces its file); false with `error` when it cannot.
    // Main thread, after the transport is done.
    bool Keep(std::string& error);
    // Drops the answer (a file answer leaves no file behind). Main thread.
    void Drop();
    // The body kept in memory (empty for a file answer).
    std::string TakeBody();

protected:
    virtual bool Take(std::string_view bytes, std::string& error) = 0;
    virtual bool Commit(std::string& error) = 0;
    virtual void Discard() = 0;
    virtual std::string Taken() { return {}; }

private:
    std::mutex mutex_;
    bool ended_ = false;
    std::atomic<std::uint64_t>& received_;
};

// An answer kept in memory, up to `limit` bytes.
class MemoryAnswer final : public AnswerStore {
public:
    MemoryAnswer(std::atomic<std::uint64_t>& received, std::size_t limit) : AnswerStore(received), limit_(limit) {}

private:
    bool Take(std::string_view bytes, std::string& error) override;
    bool Commit(std::string&) override { return true; }
    void Discard() override { body_.clear(); }
    std::string Taken() override { return std::move(body_); }

    std::string body_;
    std::size_t limit_;
};

// An answer written to "<file>.part", flushed and renamed over the file when kept, removed when
// dropped; the file itself is touched only by a kept answer.
class FileAnswer final : public AnswerStore {
public:
    // Creates (or truncates) the part file; on failure `error` says why and the store must not be used.
    FileAnswer(std::filesystem::path file, std::atomic<std::uint64_t>& received, std::string& error);
    ~FileAnswer() override;

private:
    bool Take(std::string_view bytes, std::string& error) override;
    bool Commit(std::string& error) override;
    void Discard() override;
    void Close();

    std::filesystem::path file_;
    std::filesystem::path part_;
    std::FILE* out_ = nullptr;
    bool partMade_ = false;
};

}  // namespace engine::web::detail
