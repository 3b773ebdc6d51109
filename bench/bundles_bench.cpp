// Hashing a 16 MB bundle file with ComputeStreamHash beside OpenSSL's MD5 over the same file read
// with plain stdio in the same run.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "client/bundles/bundler_utils.h"

namespace {

// Both benchmarks hash one temporary file that BundleFile writes on its first call. Each iteration
// opens the file, reads it to the end and hashes it, so opening and reading are part of both
// times. The size is 16 * 1,048,576 = 16,777,216 bytes.
constexpr std::size_t kFileBytes = 16u << 20;

const std::string& BundleFile() {
    // The initializer runs once per process, and both callers reach it before their timed loops.
    static const std::string path = [] {
        const auto file = std::filesystem::temp_directory_path() / "bundles_bench_16mb.b";
        std::vector<char> bytes(kFileBytes);
        // The fixed seed gives the same bytes on every run.
        std::mt19937 random(7);
        for (char& byte : bytes) byte = static_cast<char>(random());
        // The temporary stream is flushed and closed when this statement ends, before anyone gets
        // the path.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }();
    return path;
}

void BM_ComputeStreamHash(benchmark::State& state) {
    const std::string& path = BundleFile();
    for (auto _ : state) {
        // Opened anew each time, because hashing leaves the previous stream at its end.
        std::ifstream stream(path, std::ios::binary);
        benchmark::DoNotOptimize(quarnel::bundler::BundlerUtils::ComputeStreamHash(stream));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ComputeStreamHash)->Unit(benchmark::kMillisecond);

void BM_OpenSslMd5File(benchmark::State& state) {
    const std::string& path = BundleFile();
    // Reused by all iterations; the file takes 256 full reads of 64 KB.
    std::vector<unsigned char> buffer(64 * 1024);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_md5(), nullptr);
        std::size_t read = 0;
        while ((read = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) EVP_DigestUpdate(context, buffer.data(), read);
        // Sized for the largest digest OpenSSL can produce; MD5 fills 16 bytes of it.
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        EVP_MD_CTX_free(context);
        std::fclose(file);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_OpenSslMd5File)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: bundle_md5_16mb BM_ComputeStreamHash BM_OpenSslMd5File 1.111 time
