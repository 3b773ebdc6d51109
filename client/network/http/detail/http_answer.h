#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/asio/error.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/optional.hpp>

#include "client/network/http/http_client.h"

// Reading an answer: the body goes piece by piece into a sink (a caller's, or the memory sink
// below) and is counted as it comes; the outcome of the read becomes an HttpResponse.
namespace quarnel::zeph::detail {

// A Beast body type whose pieces go to an HttpAnswerSink. A refused piece ends the read with
// `refused`, the sink's reason kept in `error`.
struct SinkBody {
    struct value_type {
        HttpAnswerSink* sink = nullptr;
        HttpTransfer* transfer = nullptr;
        std::string error;
    };

    class reader {
    public:
        template <bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body) : body_(body) {}

        void init(const boost::optional<std::uint64_t>&, boost::beast::error_code& ec) { ec = {}; }

        template <class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& ec) {
            std::size_t taken = 0;
            for (const auto buffer : boost::beast::buffers_range_ref(buffers)) {
                std::string_view piece(static_cast<const char*>(buffer.data()), buffer.size());
                if (!body_.sink->Write(piece, body_.error)) {
                    if (body_.error.empty()) body_.error = "The answer's body was refused";
                    ec = boost::beast::http::error::body_limit;
                    return taken;
                }
                taken += piece.size();
                if (body_.transfer) body_.transfer->AddReceived(piece.size());
            }
            ec = {};
            return taken;
        }

        void finish(boost::beast::error_code& ec) { ec = {}; }

    private:
        value_type& body_;
    };
};

using AnswerParser = boost::beast::http::response_parser<SinkBody>;

// The sink of an answer kept in memory, up to HttpClient::MaxMemoryBody bytes.
class MemoryAnswer final : public HttpAnswerSink {
public:
    bool Write(std::string_view bytes, std::string& error) override;
    std::string body;
};

// Sets the parser up to read into `sink` (counted on `transfer`, which may be null) with the
// header limit of HttpClient::MaxHeaderBytes and no body limit of its own.
void PrepareAnswer(AnswerParser& parser, HttpAnswerSink& sink, HttpTransfer* transfer);

// How much one read of an answer's body asks the connection for.
inline constexpr std::size_t AnswerReadSize = 256u * 1024u;

// Feeds what the buffer holds to the parser; false with `error` set when the answer is broken.
inline bool FeedAnswer(boost::beast::flat_buffer& buffer, AnswerParser& parser, boost::beast::error_code& error) {
    while (buffer.size() > 0 && !parser.is_done()) {
        std::size_t used = parser.put(buffer.data(), error);
        buffer.consume(used);
        if (error == boost::beast::http::error::need_more) {
            error = {};
            return true;
        }
        if (error) return false;
    }
    return true;
}

// Reads the answer's body after its header, AnswerReadSize bytes at a time (Beast's own reads
// stop at 64 KiB), and calls `done` with the outcome. The stream, buffer and parser must live
// until then (`done` may own them).
template <class Stream, class Done>
void ReadAnswerBody(Stream& stream, boost::beast::flat_buffer& buffer, AnswerParser& parser, Done done) {
    boost::beast::error_code error;
    if (!FeedAnswer(buffer, parser, error) || parser.is_done()) return done(error);
    stream.async_read_some(buffer.prepare(AnswerReadSize), [&stream, &buffer, &parser, done = std::move(done)](
                                                               boost::beast::error_code error, std::size_t count) mutable {
        buffer.commit(count);
        const bool ended = error == boost::asio::error::eof || error == boost::asio::ssl::error::stream_truncated;
        if (error && !ended) return done(error);
        error = {};
        if (!FeedAnswer(buffer, parser, error) || parser.is_done()) return done(error);
        if (ended) {
            // The end of the connection ends a body without a length; any other body is cut off.
            parser.put_eof(error);
            return done(error);
        }
        ReadAnswerBody(stream, buffer, parser, std::move(done));
    });
}

// Reads a whole answer: the header (Beast's read), then the body (ReadAnswerBody).
template <class Stream, class Done>
void ReadAnswer(Stream& stream, boost::beast::flat_buffer& buffer, AnswerParser& parser, Done done) {
    boost::beast::http::async_read_header(
        stream, buffer, parser, [&stream, &buffer, &parser, done = std::move(done)](boost::beast::error_code error, std::size_t) mutable {
            if (error) return done(error);
            ReadAnswerBody(stream, buffer, parser, std::move(done));
        });
}

// The response for a read that ended with `error`: the answer (its body from `memory` when the
// caller kept none), a body failure, or Status 0 with the reason; an answer whose status is below
// 100 is an invalid answer.
HttpResponse AnswerOutcome(boost::beast::error_code error, AnswerParser& parser, MemoryAnswer* memory);

}  // namespace quarnel::zeph::detail
