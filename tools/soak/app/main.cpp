// tamrows_soak: runs the determinism soak for one or more seeds and prints every mismatch, every
// known divergence and the summary; exits 1 on any mismatch (known divergences count only with
// --strict), 2 on a usage error, 3 when the run could not start or its server process failed.
// With --serve-fd it is the server process of a soak instead (started by the soak itself).
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/soak/detail/server_side.h"
#include "tools/soak/soak_run.h"

namespace {

constexpr const char* kUsage =
    "usage: tamrows_soak [--seed N] [--runs K] [--steps N] [--check-every N] [--replay-dir DIR] [--strict]\n"
    "                    [--cheater] [--in-process] [--profiles DIR] [--content DIR]\n"
    "       tamrows_soak --replay FILE [--profiles DIR] [--content DIR]\n";

// Accepts the text only when from_chars uses all of it: "12" passes, while "12x", "+5", an empty
// text and a number too large for T are refused. A refused text can still have changed value
// ("12x" stores 12), so the result must be tested before value is used.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tamrows::soak;
    SoakOptions options;
    std::int64_t runs = 1;
    std::string replayFile;
    // Stays -1 unless --serve-fd is given; a parsed value below 0 is refused, so the test after
    // the loop can't confuse the two.
    int serveFd = -1;
    int parent = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Flags take no value, so they move on before the code below consumes the next argument.
        if (option == "--strict" || option == "--cheater" || option == "--in-process") {
            if (option == "--strict") options.strict = true;
            if (option == "--cheater") options.cheater = true;
            if (option == "--in-process") options.serverProcess = false;
            continue;
        }
        // Whatever is left needs a value, so a last argument without one gets the usage text,
        // whether its name is known or not.
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (option == "--seed") ok = ParseNumber(value, options.seed);
        else if (option == "--runs") ok = ParseNumber(value, runs) && runs > 0;
        else if (option == "--steps") ok = ParseNumber(value, options.steps) && options.steps > 0;
        else if (option == "--check-every") ok = ParseNumber(value, options.checkEvery) && options.checkEvery > 0;
        else if (option == "--replay-dir") options.replayDirectory = value;
        else if (option == "--profiles") options.profilesDirectory = value;
        else if (option == "--content") options.contentDirectory = value;
        else if (option == "--replay") replayFile = value;
        else if (option == "--serve-fd") ok = ParseNumber(value, serveFd) && serveFd >= 0;
        else if (option == "--parent") ok = ParseNumber(value, parent);
        else ok = false;
        if (!ok) {
            std::cerr << "[Soak] Bad option " << option << " " << value << "\n" << kUsage;
            return 2;
        }
    }
    // Decided after the whole command line is read, because --parent and --content follow
    // --serve-fd when the soak starts its server.
    if (serveFd >= 0) return detail::ServeServerSide(serveFd, parent, options.contentDirectory);
    options.onMismatch = [](const SoakMismatch& mismatch) { std::cout << mismatch.Text() << "\n" << std::flush; };
    try {
        if (!replayFile.empty()) {
            const ReplayCase replay = ReadReplay(replayFile);
            const auto found = Replay(replay, options);
            std::cout << (found.empty() ? "[Soak] The mismatch did not recur\n" : "[Soak] The mismatch recurred\n");
            return found.empty() ? 0 : 1;
        }
        // Collects the runs of all seeds. An exception in a later run skips the summary, though
        // the mismatches printed by then remain.
        SoakSummary total;
        const std::uint32_t first = options.seed;
        for (std::int64_t run = 0; run < runs; ++run) {
            // Seeds count up from the first: --seed 7 --runs 3 gives 7, 8 and 9. The sum is
            // unsigned, so past the largest value it goes on from 0.
            options.seed = first + static_cast<std::uint32_t>(run);
            const SoakSummary summary = RunSoak(options);
            // Progress goes to the error output, which keeps the standard output to mismatches and
            // the summary.
            std::cerr << "[Soak] seed " << options.seed << ": " << summary.requests << " requests, "
                      << summary.mismatchCount << " mismatches\n";
            total.Merge(summary);
        }
        std::cout << total.Text() << std::flush;
        return total.mismatchCount == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 3;
    }
}
