/*
 * Feeds raw HTTP answers through the answer parser over an in-memory Beast stream and checks the
 * status, body and error that come out. Read plays one answer to its end and returns the outcome;
 * the table sets well-formed answers beside cut-off, malformed and oversized ones. No socket is
 * opened, so the outcome rests on the bytes and on the end of stream that follows them.
 */
#include "client/network/http/detail/http_answer.h"

#include <gtest/gtest.h>

#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/beast/_experimental/test/stream.hpp>

namespace quarnel::zeph::detail {
namespace {

// Reads `answer`, sent by a server that then closes the connection, into memory.
HttpResponse Read(const std::string& answer) {
    boost::asio::io_context io;
    boost::beast::test::stream stream(io);
    stream.append(answer);
    // The end of stream completes a body that has neither length nor chunks, and turns a body
    // short of its length into a partial message.
    stream.close_remote();
    boost::beast::flat_buffer buffer;
    AnswerParser parser;
    MemoryAnswer memory;
    HttpTransfer transfer;
    PrepareAnswer(parser, memory, &transfer);
    boost::beast::error_code result;
    // The callback writes to a local by reference, which holds because io.run() below finishes the
    // read before this function returns.
    ReadAnswer(stream, buffer, parser, [&](const boost::beast::error_code& error) { result = error; });
    io.run();
    auto response = AnswerOutcome(result, parser, &memory);
    // Only body bytes are counted: the chunked case counts 5 for "abcde", without the chunk sizes.
    // A failed answer is left out because its body comes back empty although bytes may have
    // arrived.
    if (response.Error.empty()) {
        EXPECT_EQ(transfer.BytesReceived(), response.Body.size());
    }
    return response;
}

TEST(HttpAnswerTest, AnswersAreReadWholeOrNotAtAll) {
    const std::string big(600000, 'q');
    struct Case {
        const char* name;
        std::string answer;
        int status;
        std::string body;
        std::string error;
    };
    // A failure drops the status too: "cut-off length" promises 50 bytes and brings 5, so its 200
    // becomes 0. Chunk sizes are hexadecimal, so the "10" of "cut-off chunk" announces 16 bytes,
    // of which 3 come.
    const Case cases[] = {
        {"with a length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 200, "hello", ""},
        {"larger than one read", "HTTP/1.1 200 OK\r\nContent-Length: 600000\r\n\r\n" + big, 200, big, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", 200, "abcde", ""},
        {"until the connection ends", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end", 200, "to the end", ""},
        {"no body", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", ""},
        {"error status", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 404, "gone", ""},
        {"cut-off length", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", 0, "",
         "Cannot connect to destination host: partial message"},
        {"cut-off chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc", 0, "",
         "Cannot connect to destination host: partial message"},
        {"nothing at all", "", 0, "", "Cannot connect to destination host: end of stream"},
        {"bad status line", "HTTP/1.1 2x0 OK\r\n\r\n", 0, "", "Invalid answer: bad status"},
        {"status 000", "HTTP/1.1 000 Zero\r\nContent-Length: 2\r\n\r\nok", 0, "", "Invalid answer: bad status"},
        {"status 099", "HTTP/1.1 099 Low\r\nContent-Length: 2\r\n\r\nok", 0, "", "Invalid answer: bad status"},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 0, "", "Invalid answer: bad chunk"},
        {"headers over 8 KiB", "HTTP/1.1 200 OK\r\nX-Big: " + std::string(9000, 'h') + "\r\n\r\n", 0, "",
         "The answer's headers are over 8192 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = Read(c.answer);
        EXPECT_EQ(response.Status, c.status);
        // Compared as a bool, so a mismatch does not print the 600000-byte body.
        EXPECT_TRUE(response.Body == c.body);
        EXPECT_EQ(response.Error, c.error);
        // The std::string makes this compare text, not pointers. Of the failures here only the
        // header limit counts as a body failure.
        EXPECT_EQ(response.BodyFailed, c.name == std::string("headers over 8 KiB"));
    }
}

}  // namespace
}  // namespace quarnel::zeph::detail
