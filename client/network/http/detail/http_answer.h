#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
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

// The response for a read that ended with `error`: the answer (its body from `memory` when the
// caller kept none), a body failure, or Status 0 with the reason.
HttpResponse AnswerOutcome(const boost::beast::error_code& error, AnswerParser& parser, MemoryAnswer* memory);

}  // namespace quarnel::zeph::detail
