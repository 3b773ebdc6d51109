#include <benchmark/benchmark.h>

#include <string>

#include <boost/json/parse.hpp>

#include "engine/content/tests/support/content_fixtures.h"
#include "engine/content/tree_reader.h"

namespace {

using namespace engine;

// A scene file of about 1 MB: roots of eight children each, every object with a posed widget
// whose reference points at its first child and whose event calls it.
std::string SceneFile() {
    std::string json = R"({"objects":[)";
    int id = 1;
    bool firstRoot = true;
    while (json.size() < 1'000'000) {
        if (!firstRoot) json += ',';
        firstRoot = false;
        const int root = id++;
        json += R"({"id":)" + std::to_string(root) + R"(,"name":"Room","position":{"x":1.5,"y":0,"z":-3.25},)"
                R"("components":[{"type":"Widget","id":)" + std::to_string(id++) +
                R"(,"fields":{"offset":{"x":1,"y":2,"z":3},"other":{"ref":)" + std::to_string(root + 2) +
                R"(},"clicked":{"calls":[{"target":{"ref":)" + std::to_string(root + 1) + R"(},"method":"Press"}]}}}],"children":[)";
        for (int c = 0; c < 8; ++c) {
            if (c > 0) json += ',';
            json += R"({"id":)" + std::to_string(id++) + R"(,"name":"Item","tag":"Finish","rotation":{"x":0,"y":0.38268343,"z":0,"w":0.9238795},)"
                    R"("components":[{"type":"Widget","fields":{"tint":{"r":0.5,"g":0.5,"b":1,"a":1}}}]})";
        }
        json += "]}";
    }
    return json + "]}";
}

const std::string& File() {
    static const std::string file = SceneFile();
    return file;
}

void BM_ReadSceneIntoObjects(benchmark::State& state) {
    content::ContentTypes types;
    content::test_support::RegisterFixtures(types);
    for (auto _ : state) {
        core::ObjectTable table;
        auto result = content::ReadTree(types, File(), "bench.scene", table);
        benchmark::DoNotOptimize(result.roots.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File().size()));
}
BENCHMARK(BM_ReadSceneIntoObjects)->Unit(benchmark::kMillisecond);

// The parse of the same bytes alone: the floor the reader is measured against.
void BM_ParseSceneJsonOnly(benchmark::State& state) {
    for (auto _ : state) {
        auto value = boost::json::parse(File());
        benchmark::DoNotOptimize(&value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * File().size()));
}
BENCHMARK(BM_ParseSceneJsonOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// The pairs of scripts/bench.sh: name, ours, baseline, aim (the highest ratio of their times).
// pair: scene_file_read BM_ReadSceneIntoObjects BM_ParseSceneJsonOnly 1.5
