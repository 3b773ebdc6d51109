/*
 * Plays client sessions against a profile folder in the temporary directory and checks them from
 * three sides: the answer the client gets, what the session logged and what the profile file
 * holds. A failure before the login is answered reaches the client as a disconnect, while a
 * failing command arrives as an answer with Error set. LocalServer saves before it sends, so a
 * test can read the file as soon as an answer is there. It closes the transport before it logs, so
 * the tests assert session.Ended() before they look at the session's log.
 */
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <bson/bson.h>

#include "client/network/contract/profile_files.h"
#include "client/network/local/tests/support/local_game.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace quarnel::zeph {
namespace {

using testing::Counter;
using testing::LocalSession;
using testing::Status;

// GoogleTest builds a new fixture object for each test, so each test starts its own
// LocalGameLogic. The sessions within one test share it, which lets a test count context
// preparations across sessions.
class LocalServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        korv::Logger::SetCurrent(std::make_shared<korv::MemoryLogger>());
        korv::ReflectionInitialization::RegisterLibrary("Quarnel.LocalServerTests", {"Korv.Core"}, testing::RegisterLocalGameTypes);
        korv::ReflectionInitialization::Initialize();
        korv::SharedLogicBase::Start(shared);
        // The process id and the test name keep tests that run in parallel processes out of each
        // other's files; the removal below clears what an earlier run may have left.
        folder = std::filesystem::temp_directory_path() /
                 ("local-server-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        shared->Dispose();
        korv::Logger::SetCurrent(nullptr);
    }

    // The counter stored in the player's file; -1 when the file has none.
    std::int32_t StoredCounter(const std::string& playerId = "player-1") const {
        // Reads the file afresh on each call, so the value is the one a new session would load,
        // not the session's memory. The tests add only positive amounts, so -1 cannot be mistaken
        // for a stored sum.
        const auto profile = ProfileFiles(folder).Load(playerId);
        if (!profile || !(*profile)["Counter"]) return -1;
        return korv::Serialization::Deserialize<Counter>(*(*profile)["Counter"]).value;
    }
    static bool LoggedExceptions(const korv::MemoryLogger& logger) {
        for (const auto& entry : logger.Entries()) {
            if (entry.level == korv::MemoryLogger::Level::Exception) return true;
        }
        return false;
    }
    // Tells a call that failed from a call that was answered. An answer that carries an Error
    // still gives NoError here, so a refused command needs a separate check of the answer.
    // Exceptions of other types pass through and fail the test.
    static korv::ErrorType FailureOf(const korv::Task<std::shared_ptr<korv::SharedMessage>>& answer) {
        try {
            (void)answer.GetResult();
        } catch (const korv::SharedLogicException& error) {
            return error.errorType();
        }
        return korv::ErrorType::NoError;
    }
    // Logs in as player-1 and checks the answer.
    static void Login(LocalSession& session) {
        auto answer = session.Call(LocalSession::LoginCommand("player-1"));
        ASSERT_EQ(FailureOf(answer), korv::ErrorType::NoError);
        ASSERT_TRUE(answer.GetResult()->IsOk());
    }

    std::shared_ptr<testing::LocalGameLogic> shared = std::make_shared<testing::LocalGameLogic>();
    std::filesystem::path folder;
};

// The session checks the service of the first message before it locks, loads or saves a profile.
// An add command is therefore met with a closed pipe instead of an answer, and no profile file
// appears.
TEST_F(LocalServerTest, AFirstMessageOtherThanTheLoginIsNotAnswered) {
    LocalSession session(folder);
    auto answer = session.Call(LocalSession::AddCommand(5, false, 1));
    EXPECT_EQ(FailureOf(answer), korv::ErrorType::Disconnected);
    ASSERT_TRUE(session.Ended());
    EXPECT_FALSE(session.client->connected());
    EXPECT_TRUE(session.logger->Contains("Auth request expected"));
    EXPECT_FALSE(ProfileFiles(folder).Exists("player-1"));
}

TEST_F(LocalServerTest, AfterTheLoginCommandsAreAnsweredInOrderAndStored) {
    LocalSession session(folder);
    auto login = session.Call(LocalSession::LoginCommand("player-1"));
    ASSERT_EQ(FailureOf(login), korv::ErrorType::NoError);
    const auto& loginAnswer = login.GetResult();
    EXPECT_EQ(loginAnswer->Id, 1);
    // The login answer carries the whole profile, and the file exists once it has been sent.
    ASSERT_NE(loginAnswer->ProfileData, nullptr);
    EXPECT_EQ(loginAnswer->ProfileData->Id, "player-1");
    EXPECT_NE(loginAnswer->ProfileData->operator[]("Status"), nullptr);
    EXPECT_TRUE(ProfileFiles(folder).Exists("player-1"));

    // Each answer comes in order and the file holds the state after it.
    const struct {
        std::int32_t amount;
        std::int32_t stored;
    } steps[] = {{2, 2}, {3, 5}, {4, 9}};
    std::int32_t id = 1;
    for (const auto& step : steps) {
        auto answer = session.Call(LocalSession::AddCommand(step.amount, false, ++id));
        ASSERT_EQ(FailureOf(answer), korv::ErrorType::NoError);
        EXPECT_EQ(answer.GetResult()->Id, id);
        EXPECT_TRUE(answer.GetResult()->IsOk());
        // No waiting is needed, because the file is written before the answer leaves. The stored
        // sums are 2, then 2 + 3 = 5, then 5 + 4 = 9.
        EXPECT_EQ(StoredCounter(), step.stored);
    }
    EXPECT_EQ(ProfileFiles(folder).Load("player-1")->Hash, "h4");

    // The client closing the pipe ends the session silently.
    session.client->Close().GetResult();
    ASSERT_TRUE(session.Ended());
    // The close makes the server's pending receive fail with a disconnect, which is an exception
    // too, but LogErrorChain leaves disconnects out.
    EXPECT_FALSE(LoggedExceptions(*session.logger));
}

TEST_F(LocalServerTest, AFailingCommandIsAnsweredWithAnErrorAndEndsTheSession) {
    LocalSession session(folder);
    Login(session);
    ASSERT_EQ(session.Call(LocalSession::AddCommand(5, false, 2)).GetResult()->Error, nullptr);

    auto failed = session.Call(LocalSession::AddCommand(3, true, 3));
    ASSERT_EQ(FailureOf(failed), korv::ErrorType::NoError);
    const auto& answer = failed.GetResult();
    ASSERT_NE(answer->Error, nullptr);
    EXPECT_EQ(answer->Error->Type, korv::ErrorType::Assert);
    EXPECT_EQ(answer->Error->Message, "Add refused");
    // The server answers a failed command with a new message that has only Error filled in. The id
    // is therefore 0 and not the command's 3, and a client cannot match the error to its command
    // by id.
    EXPECT_EQ(answer->Route, nullptr);
    EXPECT_EQ(answer->ProfileData, nullptr);
    EXPECT_EQ(answer->Id, 0);

    ASSERT_TRUE(session.Ended());
    EXPECT_EQ(FailureOf(session.client->Receive()), korv::ErrorType::Disconnected);
    EXPECT_TRUE(session.logger->Contains("Add refused"));
    // An answer with an error is not preceded by a save, so the file keeps the 5 of the last good
    // command and not 5 + 3 = 8.
    EXPECT_EQ(StoredCounter(), 5);
}

TEST_F(LocalServerTest, AnUnreadableProfileEndsTheSessionBeforeTheLoginIsAnswered) {
    std::filesystem::create_directories(folder);
    const std::string garbage = "not a profile at all";
    const auto path = ProfileFiles(folder).GetPath("player-1");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the session starts.
    std::ofstream(path, std::ios::binary) << garbage;

    LocalSession session(folder);
    auto answer = session.Call(LocalSession::LoginCommand("player-1"));
    EXPECT_EQ(FailureOf(answer), korv::ErrorType::Disconnected);
    ASSERT_TRUE(session.Ended());
    EXPECT_TRUE(LoggedExceptions(*session.logger));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), garbage);
}

// A stored module the client could not read from the login's answer (a text that is not UTF-8, a
// field of the wrong type) is refused when the file is loaded, naming the file and the module:
// nothing is answered and the file is not saved again.
TEST_F(LocalServerTest, AStoredModuleTheClientCannotReadIsRefusedAtLoad) {
    // A case writes the module's "value" field in a way the reader rejects, and cause is a piece
    // of the inner error's text that must show up in the log. The file as a whole still loads;
    // only reading the module fails.
    struct Case {
        const char* name;
        void (*fill)(bson_t&);
        const char* cause;
    };
    const Case cases[] = {
        {"broken UTF-8", [](bson_t& doc) { bson_append_utf8(&doc, "value", -1, "\xff\xfe", 2); }, "not valid UTF-8"},
        {"wrong type", [](bson_t& doc) { BSON_APPEND_UTF8(&doc, "value", "ten"); }, "ReadInt32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        bson_t document = BSON_INITIALIZER;
        c.fill(document);
        korv::ProfileData stored;
        stored.Id = "player-1";
        // The pointers into the document are valid only until bson_destroy, so the bytes have to
        // be taken first.
        stored.Set("Counter", korv::Bytes(bson_get_data(&document), bson_get_data(&document) + document.len));
        bson_destroy(&document);
        const ProfileFiles files(folder);
        files.Save(stored);
        const auto path = files.GetPath("player-1");
        // Saving the same profile again could leave the same content, so the write time is
        // compared as well as the module's size.
        const auto before = std::filesystem::last_write_time(path);

        LocalSession session(folder);
        auto answer = session.Call(LocalSession::LoginCommand("player-1"));
        EXPECT_EQ(FailureOf(answer), korv::ErrorType::Disconnected);
        ASSERT_TRUE(session.Ended());
        EXPECT_TRUE(session.logger->Contains("'" + path.string() + "'"));
        EXPECT_TRUE(session.logger->Contains("its module Counter cannot be read"));
        EXPECT_TRUE(session.logger->Contains(c.cause));
        EXPECT_EQ(std::filesystem::last_write_time(path), before);
        EXPECT_EQ((*files.Load("player-1"))["Counter"]->size(), stored["Counter"]->size());
    }
}

TEST_F(LocalServerTest, APlayerIdThatCannotNameAFileInTheFolderIsRefused) {
    // The session gets a subfolder, so that "../escaped" would resolve to escaped.profile in the
    // test's own folder. The last check can look for it there, and TearDown would remove it.
    LocalSession session(folder / "profiles");
    auto answer = session.Call(LocalSession::LoginCommand("../escaped"));
    EXPECT_EQ(FailureOf(answer), korv::ErrorType::Disconnected);
    ASSERT_TRUE(session.Ended());
    EXPECT_TRUE(session.logger->Contains("'../escaped'"));
    EXPECT_FALSE(std::filesystem::exists(folder / "escaped.profile"));
}

// The first session must have ended before the second logs in, because it holds the player's lock
// until then. The second finds counter 5 and counts its own login as number 2; adding 2 then
// stores 5 + 2 = 7.
TEST_F(LocalServerTest, ASecondSessionContinuesTheProfileFromItsFile) {
    {
        LocalSession first(folder);
        Login(first);
        ASSERT_TRUE(first.Call(LocalSession::AddCommand(5, false, 2)).GetResult()->IsOk());
        first.client->Close().GetResult();
        ASSERT_TRUE(first.Ended());
    }
    LocalSession second(folder);
    auto login = second.Call(LocalSession::LoginCommand("player-1"));
    const auto& profile = login.GetResult()->ProfileData;
    ASSERT_NE(profile, nullptr);
    ASSERT_NE((*profile)["Counter"], nullptr);
    EXPECT_EQ(korv::Serialization::Deserialize<Counter>(*(*profile)["Counter"]).value, 5);
    EXPECT_EQ(korv::Serialization::Deserialize<Status>(*(*profile)["Status"]).logins, 2);
    ASSERT_TRUE(second.Call(LocalSession::AddCommand(2, false, 2)).GetResult()->IsOk());
    EXPECT_EQ(StoredCounter(), 7);
}

// In the client's process the game context works on the client's shared-logic object, which the
// client loads between connecting and logging in, and reads while later sessions start: the
// context is prepared once the log-in has come, and by the first session of a game context only.
TEST_F(LocalServerTest, TheContextIsPreparedAfterTheLoginAndOncePerGameContext) {
    std::shared_ptr<korv::ZEPHEntryPoint> game;
    {
        LocalSession first(folder);
        game = first.entry;
        // Raised after the session is constructed and before the login goes out, so a context
        // prepared too early would have seen it still false.
        shared->loginSent = true;
        Login(first);
        first.client->Close().GetResult();
        ASSERT_TRUE(first.Ended());
    }
    EXPECT_EQ(shared->inits.load(), 1);
    EXPECT_TRUE(shared->initAfterLogin.load());
    {
        // Passing the first session's entry point reuses its game context, so inits stays at 1.
        // The session below is given none and brings it to 2.
        LocalSession again(folder, game);
        Login(again);
        ASSERT_TRUE(again.Call(LocalSession::AddCommand(2, false, 2)).GetResult()->IsOk());
        again.client->Close().GetResult();
        ASSERT_TRUE(again.Ended());
    }
    EXPECT_EQ(shared->inits.load(), 1);
    // A new game context prepares it again.
    LocalSession other(folder);
    Login(other);
    EXPECT_EQ(shared->inits.load(), 2);
}

// Two sessions on one player would each write their own progress over the other's: the second is
// refused at its login, names the player and the folder, and writes nothing.
TEST_F(LocalServerTest, ASecondSessionOnThePlayerIsRefusedWhileTheFirstRuns) {
    LocalSession first(folder);
    Login(first);
    ASSERT_TRUE(first.Call(LocalSession::AddCommand(5, false, 2)).GetResult()->IsOk());
    const auto path = ProfileFiles(folder).GetPath("player-1");
    // Compares the raw bytes, so a change anywhere in the file is noticed, not only one in the
    // counter.
    const auto read = [&] {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string stored = read();

    LocalSession second(folder);
    auto refused = second.Call(LocalSession::LoginCommand("player-1"));
    EXPECT_EQ(FailureOf(refused), korv::ErrorType::Disconnected);
    ASSERT_TRUE(second.Ended());
    EXPECT_TRUE(second.logger->Contains("The player 'player-1' is in another session on the profile folder '" +
                                        folder.string() + "'"));
    EXPECT_EQ(read(), stored);

    // The first goes on; once it ends the player may play again.
    ASSERT_TRUE(first.Call(LocalSession::AddCommand(2, false, 3)).GetResult()->IsOk());
    first.client->Close().GetResult();
    ASSERT_TRUE(first.Ended());
    LocalSession third(folder);
    Login(third);
    // The refused session added nothing: the first stored 5 and then 5 + 2 = 7, and the third
    // session's login saved the profile again without changing the counter.
    EXPECT_EQ(StoredCounter(), 7);
}

}  // namespace
}  // namespace quarnel::zeph
