// Cost of one message on the wire: encode + compress and decompress + decode, for a typical request
// and for a 200 KB profile patch, with each compressor, beside direct codec calls on the same bytes.
#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <brotli/encode.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/network/contract/brotli_compressor.h"
#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/helpers.h"

namespace {

using quarnel::zeph::Bytes;

Bytes BsonLikeBytes(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = (i / 48) % 3 != 0 ? static_cast<std::uint8_t>("\x02name\x00\x10level\x00"[i % 14])
                                     : static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// A request as the client sends it: route, a small BSON body and the pre-hash.
std::shared_ptr<korv::SharedMessage> RequestMessage() {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = 1042;
    message->Route = std::make_shared<korv::MessageRoute>("1.4.2-118", "Game", "Inventory", "Buy");
    message->Data = BsonLikeBytes(160, 7);
    message->GameSessionTime = 1700000000;
    message->PreHash = "9f86d081884c7d659a2feaa0c55ad015";
    return message;
}

// An answer carrying a 200 KB patch of ten modules.
std::shared_ptr<korv::SharedMessage> PatchMessage() {
    auto message = RequestMessage();
    message->PostHash = "a3f5c1d2e4b6978812ab34cd56ef7890";
    message->ProfileData = std::make_shared<korv::ProfileData>();
    message->ProfileData->Id = "player-42";
    message->ProfileData->Hash = message->PostHash;
    for (int i = 0; i < 10; ++i) {
        message->ProfileData->Set("Module" + std::to_string(i), BsonLikeBytes(20 * 1024, static_cast<std::uint32_t>(i)));
    }
    return message;
}

std::shared_ptr<korv::SharedMessage> Sample(std::int64_t kind) { return kind == 0 ? RequestMessage() : PatchMessage(); }

const char* COMPRESSORS[] = {"deflate", "br", "none"};

void Report(benchmark::State& state, std::size_t raw, std::size_t packed) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw));
    state.counters["raw_bytes"] = static_cast<double>(raw);
    state.counters["packed_bytes"] = static_cast<double>(packed);
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(raw);
}

// Arguments: message kind (0 request, 1 patch), compressor index.
void BM_EncodeCompress(benchmark::State& state) {
    const auto message = Sample(state.range(0));
    const auto compressor = quarnel::zeph::CompressorManager().GetCompressor(COMPRESSORS[state.range(1)]);
    std::size_t raw = 0, packed = 0;
    for (auto _ : state) {
        const Bytes bytes = quarnel::zeph::Helpers::SerializeSharedMessage(*message);
        const Bytes out = compressor->Compress(bytes);
        raw = bytes.size();
        packed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, raw, packed);
    state.SetLabel(COMPRESSORS[state.range(1)]);
}

void BM_DecompressDecode(benchmark::State& state) {
    const Bytes bytes = quarnel::zeph::Helpers::SerializeSharedMessage(*Sample(state.range(0)));
    const auto compressor = quarnel::zeph::CompressorManager().GetCompressor(COMPRESSORS[state.range(1)]);
    const Bytes packed = compressor->Compress(bytes);
    for (auto _ : state) {
        const auto message = quarnel::zeph::Helpers::DeserializeSharedMessage(compressor->Decompress(packed));
        benchmark::DoNotOptimize(message.get());
    }
    Report(state, bytes.size(), packed.size());
    state.SetLabel(COMPRESSORS[state.range(1)]);
}

void CompressorArguments(benchmark::internal::Benchmark* bench) {
    for (int kind = 0; kind < 2; ++kind) {
        for (int compressor = 0; compressor < 3; ++compressor) {
            bench->Args({kind, compressor});
        }
    }
}
BENCHMARK(BM_EncodeCompress)->Apply(CompressorArguments);
BENCHMARK(BM_DecompressDecode)->Apply(CompressorArguments);

// Brotli at a given quality: the cost of the configured optimal setting against faster ones.
void BM_BrotliQuality(benchmark::State& state) {
    const Bytes bytes = quarnel::zeph::Helpers::SerializeSharedMessage(*Sample(state.range(0)));
    const quarnel::zeph::BrotliCompressor brotli(quarnel::zeph::DEFAULT_MAX_DECOMPRESSED_LENGTH,
                                                 static_cast<int>(state.range(1)));
    std::size_t packed = 0;
    for (auto _ : state) {
        const Bytes out = brotli.Compress(bytes);
        packed = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, bytes.size(), packed);
}
BENCHMARK(BM_BrotliQuality)->Args({0, 5})->Args({1, 5})->Args({1, 9});

// Direct codec calls on the same encoded buffers, without our wrappers or the FlatBuffers work.
// Arguments: message kind, 0 compress or 1 decompress.
void BM_DirectZlib(benchmark::State& state) {
    const Bytes bytes = quarnel::zeph::Helpers::SerializeSharedMessage(*Sample(state.range(0)));
    Bytes packed(compressBound(static_cast<uLong>(bytes.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
    Bytes back(bytes.size());
    for (auto _ : state) {
        if (state.range(1) == 0) {
            uLongf size = static_cast<uLongf>(packed.size());
            compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
        } else {
            uLongf size = static_cast<uLongf>(back.size());
            uncompress(back.data(), &size, packed.data(), packedSize);
        }
        benchmark::ClobberMemory();
    }
    Report(state, bytes.size(), packedSize);
    state.SetLabel(state.range(1) == 0 ? "compress2" : "uncompress");
}
BENCHMARK(BM_DirectZlib)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

void BM_DirectBrotli(benchmark::State& state) {
    const Bytes bytes = quarnel::zeph::Helpers::SerializeSharedMessage(*Sample(state.range(0)));
    Bytes packed(BrotliEncoderMaxCompressedSize(bytes.size()));
    std::size_t packedSize = packed.size();
    BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(),
                          &packedSize, packed.data());
    Bytes back(bytes.size());
    for (auto _ : state) {
        if (state.range(1) == 0) {
            std::size_t size = packed.size();
            BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                  bytes.data(), &size, packed.data());
        } else {
            std::size_t size = back.size();
            BrotliDecoderDecompress(packedSize, packed.data(), &size, back.data());
        }
        benchmark::ClobberMemory();
    }
    Report(state, bytes.size(), packedSize);
    state.SetLabel(state.range(1) == 0 ? "compress q11" : "decompress");
}
BENCHMARK(BM_DirectBrotli)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: wire_request_deflate_out BM_EncodeCompress/0/0 BM_DirectZlib/0/0 -
// pair: wire_request_deflate_in BM_DecompressDecode/0/0 BM_DirectZlib/0/1 -
// pair: wire_patch_deflate_out BM_EncodeCompress/1/0 BM_DirectZlib/1/0 -
// pair: wire_patch_deflate_in BM_DecompressDecode/1/0 BM_DirectZlib/1/1 -
// pair: wire_request_brotli_out BM_EncodeCompress/0/1 BM_DirectBrotli/0/0 -
// pair: wire_request_brotli_in BM_DecompressDecode/0/1 BM_DirectBrotli/0/1 -
// pair: wire_patch_brotli_out BM_EncodeCompress/1/1 BM_DirectBrotli/1/0 -
// pair: wire_patch_brotli_in BM_DecompressDecode/1/1 BM_DirectBrotli/1/1 -
