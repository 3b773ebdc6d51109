/*
 * Gives the soak its server half in two interchangeable forms: one runs the game's entry point in
 * the calling process, the other starts a child process and talks to it over a socket pair. The
 * child wraps the in-process form in a loop that answers one frame per command, each carrying the
 * current time. A login sends the whole stored profile and later messages only the changed
 * modules, so the child's record of what it sent and the parent's mirror must stay equal. A login
 * must come before any message is handled. Once the child fails or ends, later calls throw.
 */
#include "tools/soak/detail/server_side.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "client/network/contract/helpers.h"
#include "client/network/local/local_server.h"
#include "client/network/stubs/service_locator_stub.h"
#include "shared/configs/live/expeditions/game_data_cache.h"
#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_result.h"
#include "shared/runtime/profile_data_utilities.h"
#include "shared/runtime/server_profile.h"
#include "shared/runtime/zeph_entry_point.h"
#include "tools/soak/soak_run.h"

#ifndef TAMROWS_SOAK_PROGRAM
// The fallback when no server program lies beside the running one; a build may define its own. It
// ends up in execv, which does not search PATH.
#define TAMROWS_SOAK_PROGRAM "tamrows_soak"
#endif

namespace tamrows::soak::detail {

namespace {

// The game's entry point in local-server mode over the local service stubs, prepared once per
// process as the local server prepares it.
struct Game {
    std::shared_ptr<quarnel::zeph::ServiceLocatorStub> services;
    std::shared_ptr<korv::ZEPHEntryPoint> entry;
};

// Takes the result of a task that must already be finished. Nothing here waits, so a pending task
// is reported with the name in what instead of blocking the soak.
template <class T>
T Settled(korv::Task<T> task, const char* what) {
    if (!task.IsCompleted()) throw std::runtime_error(std::string("[Soak] ") + what + " did not complete at once");
    return task.GetResult();
}

void Settled(korv::Task<void> task, const char* what) {
    if (!task.IsCompleted()) throw std::runtime_error(std::string("[Soak] ") + what + " did not complete at once");
    task.GetResult();
}

// The static is built on the first call and shared by every InProcessServer of the process. If
// start-up throws, the static stays unset and the next call tries again.
Game& TheGame() {
    static Game game = [] {
        Game made;
        made.services = std::make_shared<quarnel::zeph::ServiceLocatorStub>();
        made.entry = std::make_shared<korv::ZEPHEntryPoint>(made.services, true, made.services);
        Settled(quarnel::zeph::LocalServer::LocalServerInit(made.entry), "The entry point's start-up");
        return made;
    }();
    return game;
}

// The server side in this process.
class InProcessServer final : public ServerSide {
public:
    // Prepares the game now, so a failing start-up shows when the server is made and not at the
    // first login.
    InProcessServer() { TheGame(); }
    ~InProcessServer() override {
        if (player_) player_->Dispose();
    }

    void SetTime(korv::Timestamp now) override { now_ = now; }
    korv::Timestamp time() const { return now_; }

    std::shared_ptr<korv::SharedMessage> Login(std::shared_ptr<korv::SharedMessage> login, std::shared_ptr<korv::ProfileData> stored,
                                               bool again) override {
        Game& game = TheGame();
        // The caller's profile is ignored here. The clone gives the new session its own object,
        // apart from the one the previous player context was given.
        if (again) {
            if (!source_) throw std::runtime_error("[Soak] A login again before the first");
            stored = std::make_shared<korv::ProfileData>(korv::ProfileDataUtilities::Clone(*source_));
        }
        // The authorization comes first because it supplies the player id that the profile gets
        // below.
        const auto authorization = Settled(game.entry->GetAuthorizationContext(), "The authorization context");
        const korv::AuthorizationData data =
            Settled(authorization->GetAuthorizationData(login, korv::CancellationToken::None()), "The authorization");
        // A null profile means a new player, who starts with an empty one. The same object goes to
        // the player context, and stored() and Whole() read it from here.
        source_ = stored ? std::move(stored) : std::make_shared<korv::ProfileData>();
        source_->Id = data.PlayerId;
        if (player_) player_->Dispose();
        player_ = Settled(game.entry->GetPlayerContext(source_, nullptr, game.services), "The player context");
        // Has to be looked up again after each login, since the old pointer belonged to the player
        // just replaced.
        server_ = dynamic_cast<korv::ServerProfile*>(player_.get());
        if (!server_) throw std::runtime_error("[Soak] The entry point's player context is not a server profile");
        const korv::SharedLogicResult result = Settled(player_->Handle(login, 0), "The login");
        if (!result.Message() || !result.Message()->IsOk()) throw std::runtime_error("[Soak] The login failed");
        // The local server answers a login with the whole stored profile.
        auto answer = std::make_shared<korv::SharedMessage>(*result.Message());
        // The answer is a copy of the message, but its profile is source_ itself, not a snapshot;
        // whoever needs the state as of the login must clone it.
        answer->ProfileData = source_;
        return answer;
    }

    // Needs an earlier login, as player_ is null until then. An exception becomes the reply's
    // error, so a message the game refuses is a result to compare and does not stop the run.
    ServerReply Handle(std::shared_ptr<korv::SharedMessage> message) override {
        ServerReply reply;
        try {
            reply.answer = Settled(player_->Handle(message, 0), "The server's handling").Message();
        } catch (...) {
            reply.error = korv::SharedError(std::current_exception());
        }
        return reply;
    }

    const korv::ProfileData& stored() const override { return *source_; }
    // Unlike stored(), which refers to the live profile, this copy does not follow later messages.
    korv::ProfileData Whole() override { return korv::ProfileDataUtilities::Clone(*source_); }
    std::string hash() const override { return server_->hash(); }
    std::vector<std::string> Routes() override { return FeatureModuleRoutes(); }

    void WriteServerOnlyState(const std::string& line) override {
        (void)configs::GameDataCache::CreateSystem();
        korv::Logger::Current().Log(line);
    }

private:
    korv::Timestamp now_;
    std::shared_ptr<korv::ProfileData> source_;
    std::shared_ptr<korv::IPlayerContext> player_;
    // Not owned: points into player_ and is valid only as long as that is.
    korv::ServerProfile* server_ = nullptr;
};

// The commands of the socket between the soak and its server process. Each frame is its length
// (4 bytes, little-endian) and its bytes; a command's first byte names it, an answer's first byte
// is kOk or kFailed (then the failure's text).
enum Command : std::uint8_t { kLogin = 'L', kHandle = 'H', kWhole = 'W', kRoutes = 'R', kMark = 'M' };
constexpr std::uint8_t kOk = 'K';
constexpr std::uint8_t kFailed = 'E';
// How a login names the stored profile.
enum LoginFrom : std::uint8_t { kNewPlayer = 0, kGiven = 1, kAgain = 2 };
// The server process's end of the socket.
constexpr int kServeFd = 3;

// Builds a frame's contents. Fields carry no names or types, so the Reader on the other end must
// take them in exactly the order they were written.
struct Writer {
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U32(std::uint32_t value) {
        // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // Length first, then the bytes: the text "abc" takes 7 bytes, 03 00 00 00 61 62 63. An empty
    // blob is just four zero bytes.
    void Blob(std::span<const std::uint8_t> blob) {
        U32(static_cast<std::uint32_t>(blob.size()));
        bytes.insert(bytes.end(), blob.begin(), blob.end());
    }
    void Text(std::string_view text) { Blob({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); }
};

// Walks through a frame it does not own. The frame must outlive the reader and the spans that
// Blob() returns.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    void Need(std::size_t count) const {
        // Subtracts instead of adding to at, which can't wrap because at never passes the size.
        // With 10 bytes and at 6, Need(4) passes and Need(5) throws.
        if (bytes.size() - at < count) throw std::runtime_error("[Soak] A server-process frame ends early");
    }
    std::uint8_t U8() {
        Need(1);
        return bytes[at++];
    }
    std::uint32_t U32() {
        Need(4);
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(bytes[at++]) << shift;
        return value;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::span<const std::uint8_t> Blob() {
        const std::uint32_t size = U32();
        // A length read from the frame is checked before it is used, so a wrong one throws instead
        // of reaching past the end.
        Need(size);
        const auto blob = bytes.subspan(at, size);
        at += size;
        return blob;
    }
    std::string Text() {
        const auto blob = Blob();
        return std::string(blob.begin(), blob.end());
    }
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE could end the process.
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // A stream socket can split a frame anywhere, so reading goes on until size bytes are in.
        // A return of 0 means the other end closed, which counts as failure even in mid-frame.
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SendFrame(int fd, const std::vector<std::uint8_t>& frame) {
    Writer length;
    length.U32(static_cast<std::uint32_t>(frame.size()));
    // The length does not count itself: a 5-byte frame puts 9 bytes on the socket.
    return WriteAll(fd, length.bytes.data(), length.bytes.size()) && WriteAll(fd, frame.data(), frame.size());
}

// False when the other end closed the socket (or it failed).
bool ReceiveFrame(int fd, std::vector<std::uint8_t>& frame) {
    std::uint8_t length[4];
    if (!ReadAll(fd, length, sizeof length)) return false;
    const std::uint32_t size = Reader{length}.U32();
    // The server loop reuses one vector, so it is set to the exact size and nothing of a longer
    // earlier frame remains.
    frame.resize(size);
    return ReadAll(fd, frame.data(), size);
}

std::vector<std::uint8_t> WireMessage(const korv::SharedMessage& message) { return quarnel::zeph::Helpers::SerializeSharedMessage(message); }

std::shared_ptr<korv::SharedMessage> ReadMessage(Reader& reader) {
    auto message = quarnel::zeph::Helpers::DeserializeSharedMessage(reader.Blob());
    // Callers dereference the result without a check, so a null one stops here.
    if (!message) throw std::runtime_error("[Soak] A server-process frame holds no message");
    return message;
}

// The modules of `now` whose bytes differ from `sent` (or that it lacks), then the modules of
// `sent` that `now` lacks.
void WriteChanges(Writer& writer, const korv::ProfileData& sent, const korv::ProfileData& now) {
    // Collected before writing because the count goes ahead of the entries. The pointers refer
    // into the two profiles, which stay unchanged meanwhile. If sent holds A=1, B=2 and now holds
    // A=1, C=4, the output is one change (C with its bytes) and one removal (B).
    std::vector<std::pair<const std::string*, const korv::Bytes*>> changed;
    for (const auto& [name, bytes] : now.Data) {
        const korv::Bytes* before = sent[name];
        if (!before || *before != bytes) changed.emplace_back(&name, &bytes);
    }
    std::vector<const std::string*> removed;
    for (const auto& [name, bytes] : sent.Data) {
        if (!now[name]) removed.push_back(&name);
    }
    writer.U32(static_cast<std::uint32_t>(changed.size()));
    for (const auto& [name, bytes] : changed) {
        writer.Text(*name);
        writer.Blob(*bytes);
    }
    writer.U32(static_cast<std::uint32_t>(removed.size()));
    for (const std::string* name : removed) writer.Text(*name);
}

// Applies what WriteChanges wrote, in the same order. The mirror must equal the sent profile of
// that call, or modules left out as unchanged would stay wrong.
void ReadChanges(Reader& reader, korv::ProfileData& mirror) {
    for (std::uint32_t count = reader.U32(); count > 0; --count) {
        // Name and bytes are read in separate statements because each read moves the reader, and
        // the order in which call arguments are evaluated is not fixed.
        std::string name = reader.Text();
        const auto bytes = reader.Blob();
        mirror.Set(name, korv::Bytes(bytes.begin(), bytes.end()));
    }
    for (std::uint32_t count = reader.U32(); count > 0; --count) mirror.Data.erase(reader.Text());
}

// The server side in a child process: the soak program in its server mode on the other end of a
// socket pair. Its stored profile is kept here from the changes each answer reports.
class ChildServer final : public ServerSide {
public:
    explicit ChildServer(const ServerPlace& place) {
        const std::filesystem::path program = place.program.empty() ? DefaultServerProgram() : place.program;
        int ends[2];
        // Close-on-exec makes the child lose its copy of the parent's end at exec. If it kept one,
        // it would never see the socket close and would not end by itself.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error(std::string("[Soak] The server process's socket cannot be made: ") + std::strerror(errno));
        // Made before the fork: the child calls only what is safe between fork and exec.
        const std::string parent = std::to_string(::getpid());
        const std::string fd = std::to_string(kServeFd);
        const std::string content = place.contentDirectory.string();
        const std::string path = program.string();
        // Holds bare pointers into the strings above, which therefore have to live until the fork.
        std::vector<const char*> argv{path.c_str(), "--serve-fd", fd.c_str(), "--parent", parent.c_str()};
        if (!content.empty()) {
            argv.push_back("--content");
            argv.push_back(content.c_str());
        }
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) {
            // Saved first, since the close calls may overwrite errno.
            const int error = errno;
            ::close(ends[0]);
            ::close(ends[1]);
            throw std::runtime_error(std::string("[Soak] The server process cannot be started: ") + std::strerror(error));
        }
        // execv returns only on failure. The child then leaves with 127, which Ended() reports as
        // a program that could not be run, and _exit avoids flushing output buffers copied from
        // the parent.
        if (pid_ == 0) {
            // The child: its end on kServeFd (kept across exec), its standard output on its error
            // output (the soak's own output stays the report), ended when the parent dies.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // dup2 onto the same descriptor does nothing and would leave close-on-exec set, so the
            // flag is cleared by hand. In the other case the duplicate comes without the flag:
            // with ends 3 and 4, dup2(4, 3) replaces the child's copy of the parent's end, and 4
            // closes at exec.
            if (ends[1] == kServeFd) ::fcntl(kServeFd, F_SETFD, 0);
            else ::dup2(ends[1], kServeFd);
            ::dup2(STDERR_FILENO, STDOUT_FILENO);
            ::execv(argv[0], const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        ::close(ends[1]);
        // The parent has given up the child's end by now; holding it would keep the socket open
        // after the child's death, and a read would wait instead of reporting the end.
        fd_ = ends[0];
        program_ = path;
    }

    ~ChildServer() override {
        ::close(fd_);
        // The child ends once its socket is closed; one that does not within a few seconds is killed.
        int status = 0;
        // 500 tries 10 ms apart, about 5 seconds.
        for (int wait = 0; wait < 500; ++wait) {
            const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
            // waitpid gives 0 while the child runs. An error other than EINTR also means there is
            // nothing to wait for, as when Ended() has already collected the child.
            if (ended == pid_ || (ended < 0 && errno != EINTR)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        // Collects the killed child so that no zombie stays behind; a signal only restarts the
        // wait.
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }

    // Sends nothing: the time travels with the next command.
    void SetTime(korv::Timestamp now) override { now_ = now; }

    std::shared_ptr<korv::SharedMessage> Login(std::shared_ptr<korv::SharedMessage> login, std::shared_ptr<korv::ProfileData> stored,
                                               bool again) override {
        Writer command;
        command.U8(kLogin);
        command.I32(now_.value);
        // The child still has the profile of the last login, so for a login again only the marker
        // is sent.
        if (again) {
            command.U8(kAgain);
        } else if (stored) {
            command.U8(kGiven);
            // The profile file form needs an id; the server names the player anyway.
            if (stored->Id) {
                command.Blob(quarnel::zeph::Helpers::SerializeProfileData(*stored));
            } else {
                // A copy gets the id, so the caller's profile stays as it was.
                korv::ProfileData named = korv::ProfileDataUtilities::Clone(*stored);
                named.Id = "";
                command.Blob(quarnel::zeph::Helpers::SerializeProfileData(named));
            }
        } else {
            command.U8(kNewPlayer);
        }
        command.Blob(WireMessage(*login));
        const std::vector<std::uint8_t> frame = Call(command);
        // The skipped first byte is the status, which Call() has already checked.
        Reader reader{frame};
        (void)reader.U8();
        auto answer = ReadMessage(reader);
        hash_ = reader.Text();
        if (!answer->ProfileData) throw std::runtime_error("[Soak] The server process's login answer holds no profile");
        // Replaces the mirror whole, the starting point for the changes of later answers. A clone,
        // because the caller receives the answer and its profile.
        mirror_ = korv::ProfileDataUtilities::Clone(*answer->ProfileData);
        return answer;
    }

    ServerReply Handle(std::shared_ptr<korv::SharedMessage> message) override {
        Writer command;
        command.U8(kHandle);
        command.I32(now_.value);
        command.Blob(WireMessage(*message));
        const std::vector<std::uint8_t> frame = Call(command);
        Reader reader{frame};
        (void)reader.U8();
        auto answer = ReadMessage(reader);
        hash_ = reader.Text();
        // Read for an error answer too: the server reports changes in both cases, and skipping
        // them would let the mirror fall behind.
        ReadChanges(reader, mirror_);
        ServerReply reply;
        // The error travels inside the message, and this turns it back into the form the
        // in-process server returns.
        if (answer->Error) reply.error = *answer->Error;
        else reply.answer = std::move(answer);
        return reply;
    }

    const korv::ProfileData& stored() const override { return mirror_; }

    // Asks the process for its profile instead of using the mirror, so the result does not depend
    // on the changes having been applied correctly.
    korv::ProfileData Whole() override {
        Writer command;
        command.U8(kWhole);
        command.I32(now_.value);
        const std::vector<std::uint8_t> frame = Call(command);
        Reader reader{frame};
        (void)reader.U8();
        const auto whole = quarnel::zeph::Helpers::DeserializeProfileData(reader.Blob());
        if (!whole) throw std::runtime_error("[Soak] The server process sent no profile");
        return korv::ProfileDataUtilities::Clone(*whole);
    }

    // The value from the last login or handled message, without asking the process.
    std::string hash() const override { return hash_; }

    std::vector<std::string> Routes() override {
        Writer command;
        command.U8(kRoutes);
        command.I32(now_.value);
        const std::vector<std::uint8_t> frame = Call(command);
        Reader reader{frame};
        (void)reader.U8();
        std::vector<std::string> routes(reader.U32());
        for (std::string& route : routes) route = reader.Text();
        return routes;
    }

    // Waits for the answer like any command, so the process has handled the line when this
    // returns.
    void WriteServerOnlyState(const std::string& line) override {
        Writer command;
        command.U8(kMark);
        command.I32(now_.value);
        command.Text(line);
        (void)Call(command);
    }

private:
    // Sends the command and returns the answer's frame; throws when the process failed or ended.
    std::vector<std::uint8_t> Call(const Writer& command) {
        // The first failure is final. A command sent after it could meet a server whose state no
        // longer matches the mirror.
        if (ended_) throw std::runtime_error("[Soak] The server process " + *ended_);
        std::vector<std::uint8_t> frame;
        // An answer has at least its status byte, so an empty frame is treated like a closed
        // socket. Ended() does not return, which makes front() below valid.
        if (!SendFrame(fd_, command.bytes) || !ReceiveFrame(fd_, frame) || frame.empty()) Ended();
        if (frame.front() == kFailed) {
            Reader reader{frame};
            (void)reader.U8();
            // The process may still be running here; it ends when the destructor closes the
            // socket.
            ended_ = "failed: " + reader.Text();
            throw std::runtime_error("[Soak] The server process " + *ended_);
        }
        return frame;
    }

    // The process closed its end: how it ended, thrown.
    [[noreturn]] void Ended() {
        // Waits for the child to exit and collects it, so the message can say how it ended.
        int status = 0;
        pid_t waited;
        while ((waited = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
        }
        // The order matters: 127 is tested before the general exit case, which would otherwise
        // hide it. A server that fails to start gives "exited with status 3".
        if (waited != pid_) ended_ = "(" + program_ + ") closed its socket";
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) ended_ = "(" + program_ + ") could not be run";
        else if (WIFEXITED(status)) ended_ = "(" + program_ + ") exited with status " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status)) ended_ = "(" + program_ + ") was ended by signal " + std::to_string(WTERMSIG(status));
        else ended_ = "(" + program_ + ") ended";
        throw std::runtime_error("[Soak] The server process " + *ended_);
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string program_;
    korv::Timestamp now_;
    std::string hash_;
    // Equal to the child's stored profile as of its last login or message answer.
    korv::ProfileData mirror_;
    // Set once the process has failed or ended, and never cleared.
    std::optional<std::string> ended_;
};

}  // namespace

std::unique_ptr<ServerSide> MakeServerSide(const ServerPlace& place) {
    // Returns without waiting for the child to start, so a program that can't be run shows up at
    // the first command.
    if (place.childProcess) return std::make_unique<ChildServer>(place);
    return std::make_unique<InProcessServer>();
}

std::filesystem::path DefaultServerProgram() {
    std::error_code error;
    // The link names the running executable: for /opt/t/other the candidate is
    // /opt/t/tamrows_soak. The error-code forms make a failed lookup fall through to the built-in
    // name instead of throwing.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = self.parent_path() / "tamrows_soak";
        if (std::filesystem::exists(beside, error)) return beside;
    }
    return TAMROWS_SOAK_PROGRAM;
}

int ServeServerSide(int fd, int parent, const std::filesystem::path& contentDirectory) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal works only for a parent that dies after it is requested. If the parent was
    // gone before, the parent id differs by now and the process leaves at once. A parent of 0
    // skips the test.
    if (parent != 0 && ::getppid() != parent) return 3;
    try {
        StartSoak(contentDirectory);
        InProcessServer server;
        // Ties the game's clock to the time of the current command. The lambda refers to the local
        // server, so the clock is reset before this scope ends.
        korv::GameClock::SetDeviceClock([&server] { return static_cast<std::int64_t>(server.time().value); });
        // What the parent's mirror holds, and the basis for the next set of changes.
        korv::ProfileData sent;
        std::vector<std::uint8_t> frame;
        while (ReceiveFrame(fd, frame)) {
            Writer answer;
            try {
                Reader reader{frame};
                const std::uint8_t command = reader.U8();
                // Read right after the command byte for every command, and set before the handling
                // so that the game sees the parent's time.
                server.SetTime(korv::Timestamp(reader.I32()));
                // Written in advance; if the command then throws, the handler below discards the
                // partial answer and writes a failure instead.
                answer.U8(kOk);
                if (command == kLogin) {
                    const std::uint8_t from = reader.U8();
                    std::shared_ptr<korv::ProfileData> stored;
                    // For a new player and for a login again stored stays null; the last argument
                    // of Login tells the two apart.
                    if (from == kGiven) stored = quarnel::zeph::Helpers::DeserializeProfileData(reader.Blob());
                    const auto login = ReadMessage(reader);
                    const auto answered = server.Login(login, stored, from == kAgain);
                    answer.Blob(WireMessage(*answered));
                    answer.Text(server.hash());
                    // Must be a clone: stored() refers to the live profile, and comparing that
                    // with itself would never show a change.
                    sent = korv::ProfileDataUtilities::Clone(server.stored());
                } else if (command == kHandle) {
                    const auto message = ReadMessage(reader);
                    ServerReply reply = server.Handle(message);
                    // A refused message is still a successful command: the error goes out as a
                    // message with the request's id and route under kOk, and the soak continues.
                    if (reply.error || !reply.answer) {
                        // The error answer the local server sends.
                        korv::SharedMessage failed;
                        failed.Id = message->Id;
                        failed.Route = message->Route;
                        failed.Error = std::make_shared<korv::SharedError>(
                            reply.error.value_or(korv::SharedError(std::make_exception_ptr(std::runtime_error("[Soak] No answer")))));
                        answer.Blob(WireMessage(failed));
                    } else {
                        answer.Blob(WireMessage(*reply.answer));
                    }
                    answer.Text(server.hash());
                    // Compared before sent is renewed; the other way round each answer would
                    // report no changes.
                    WriteChanges(answer, sent, server.stored());
                    sent = korv::ProfileDataUtilities::Clone(server.stored());
                } else if (command == kWhole) {
                    answer.Blob(quarnel::zeph::Helpers::SerializeProfileData(server.stored()));
                } else if (command == kRoutes) {
                    const std::vector<std::string> routes = server.Routes();
                    answer.U32(static_cast<std::uint32_t>(routes.size()));
                    for (const std::string& route : routes) answer.Text(route);
                } else if (command == kMark) {
                    server.WriteServerOnlyState(reader.Text());
                } else {
                    throw std::runtime_error("[Soak] Unknown server command " + std::to_string(command));
                }
            } catch (const std::exception& error) {
                answer.bytes.clear();
                answer.U8(kFailed);
                answer.Text(error.what());
            }
            // A failed send means the parent can't be reached, so the loop ends as it does when
            // the socket closes.
            if (!SendFrame(fd, answer.bytes)) break;
        }
        korv::GameClock::SetDeviceClock({});
        return 0;
    } catch (const std::exception& error) {
        ::write(STDERR_FILENO, error.what(), std::strlen(error.what()));
        ::write(STDERR_FILENO, "\n", 1);
        return 3;
    }
}

}  // namespace tamrows::soak::detail
