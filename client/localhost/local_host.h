#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace tamrows::client {

// What the host runs on: where the content and the profiles are, and which player plays.
struct LocalHostOptions {
    // The folder holding "configs.bin"; by default the repository's shipped content/ folder.
    std::filesystem::path contentDirectory = DefaultContentDirectory();
    // The folder of the "<playerId>.profile" files; created when missing.
    std::filesystem::path profilesDirectory = "profiles";
    // The device id the player logs in with; the local id mapping names the player after it.
    std::string playerId = "local-player";
    // Whether debug entries are logged too (the first Run of a process decides).
    bool verbose = false;

    static std::filesystem::path DefaultContentDirectory();
};

// One step of the scripted session: the JSON block printed for it (the request, the answer and the
// profile file after it; or only the step's name for a step skipped because it did not apply).
struct LocalHostStep {
    std::string name;
    std::string json;
    bool skipped = false;
};

// The command-line host of local play. It does what the client's start-up does (the build version,
// the reflection pass over every library, the configs from "configs.bin", the initialisation event),
// starts the local server over the in-process pair, logs the player in and sends a fixed script of
// requests, one at a time, writing one readable JSON block per answer.
class LocalHost {
public:
    // The client start-up, once per process (later calls do nothing): BuildVersion::Init, the
    // reflection pass, the game's shared-logic object, its config provider filled from
    // "<contentDirectory>/configs.bin", then the shared initialisation event. Throws when the file is
    // missing or cannot be loaded, naming the file. Debug entries are logged only when verbose.
    static void StartUp(const std::filesystem::path& contentDirectory, bool verbose = false);

    // Starts up, runs one session of the script and writes each step's block to `out` as soon as
    // its answer arrives. Throws std::runtime_error ("[LocalHost] ...") when an answer carries an
    // error, the session ends early (with the server-side error that ended it, such as another
    // session holding the player or a profile file that cannot be loaded) or an answer does not
    // arrive in time; the profile file then keeps the state after the last step that succeeded. A
    // player id that cannot name a profile file is refused first, with the rule it breaks.
    static std::vector<LocalHostStep> Run(const LocalHostOptions& options, std::ostream& out);
};

}  // namespace tamrows::client
