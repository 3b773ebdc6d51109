// Arbitrary bytes as a server's answer, read by HttpClient's answer reading over an in-memory
// stream: once into memory, once into a file answer. Either a status or a clear error comes out,
// never a crash; a file answer replaces its file only on a complete 2xx answer, else the file
// keeps its old bytes and no part file remains.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include "client/network/http/detail/http_answer.h"
#include "engine/web/detail/web_bodies.h"

namespace {

namespace beast = boost::beast;
namespace zeph = quarnel::zeph;

// The engine's file answer as the client writes it.
struct FileSink final : zeph::HttpAnswerSink {
    explicit FileSink(engine::web::detail::FileAnswer& file) : file(file) {}
    bool Write(std::string_view bytes, std::string& error) override { return file.Write(bytes, error); }
    engine::web::detail::FileAnswer& file;
};

zeph::HttpResponse Read(const std::uint8_t* data, std::size_t size, zeph::HttpAnswerSink* sink) {
    boost::asio::io_context io;
    beast::test::stream stream(io);
    stream.append(std::string_view(reinterpret_cast<const char*>(data), size));
    stream.close_remote();
    beast::flat_buffer buffer;
    zeph::detail::AnswerParser parser;
    zeph::detail::MemoryAnswer memory;
    zeph::HttpTransfer transfer;
    zeph::detail::PrepareAnswer(parser, sink ? *sink : static_cast<zeph::HttpAnswerSink&>(memory), &transfer);
    beast::error_code result;
    zeph::detail::ReadAnswer(stream, buffer, parser, [&](const beast::error_code& error) { result = error; });
    io.run();
    auto response = zeph::detail::AnswerOutcome(result, parser, sink ? nullptr : &memory);
    if (response.Status == 0 && response.Error.empty()) std::abort();
    if (!response.Error.empty() && response.Body.size() > 0) std::abort();
    if (response.Body.size() > zeph::HttpClient::MaxMemoryBody) std::abort();
    return response;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "http_answer_fuzz_XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto inMemory = Read(data, size, nullptr);

    const auto target = Folder() / "answer.bin";
    std::ofstream(target, std::ios::binary | std::ios::trunc) << "old";
    std::atomic<std::uint64_t> received{0};
    std::string error;
    engine::web::detail::FileAnswer file(target, received, error);
    if (!error.empty()) std::abort();
    FileSink sink(file);
    auto intoFile = Read(data, size, &sink);
    const bool success = intoFile.Error.empty() && intoFile.Status >= 200 && intoFile.Status < 300;
    if (success) {
        if (!file.Keep(error)) std::abort();
    } else {
        file.Drop();
    }
    const std::string kept = ReadFile(target);
    if (success ? kept.size() != received.load() : kept != "old") std::abort();
    if (success && inMemory.Error.empty() && kept != inMemory.Body) std::abort();
    if (std::filesystem::exists(target.string() + ".part")) std::abort();
    // The same bytes give the same status either way, unless only the memory limit told them apart.
    if (inMemory.Status != intoFile.Status && !inMemory.BodyFailed) std::abort();
    return 0;
}
