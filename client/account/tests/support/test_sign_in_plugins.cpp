/*
 * Implements sign-in plug-ins whose outcome a test sets through public fields. Each Install puts a
 * fresh plug-in in place and returns a reference, through which the test steers the next login or
 * reads the recorded state. Logins finish before they return, so a test sees the result without
 * running frames.
 */
#include "client/account/tests/support/test_sign_in_plugins.h"

#include <memory>
#include <utility>

#include "client/sdk/plugins/sdk_start_tasks.h"

namespace tamrows::client::testing {

TestFaceBook& TestFaceBook::Install(std::string userId, std::string token) {
    TestFaceBook& plugin = OptionalPlugin<FaceBook>::RegisterImplementation<TestFaceBook>();
    plugin.userId = std::move(userId);
    plugin.token = std::move(token);
    return plugin;
}

void TestFaceBook::LogOff() {
    calls.push_back("LogOff");
    signedIn = false;
}

std::string TestFaceBook::GetUserId() {
    calls.push_back("GetUserId");
    return signedIn ? userId : std::string();
}

void TestFaceBook::LogIn(std::function<void(bool)> callback) {
    calls.push_back("LogIn");
    if (!cancel) signedIn = true;
    // Passes on the resulting state, not the cancel flag: a fresh plug-in with cancel set answers
    // false.
    if (callback) callback(signedIn);
}

void TestFaceBook::Init() {
    calls.push_back("Init");
    SdkStartTasks::PreFirstInitLoadTasks().push_back(startTask);
}

TestGoogleSignIn& TestGoogleSignIn::Install(std::string id) {
    TestGoogleSignIn& plugin = OptionalPlugin<GoogleSignIn>::RegisterImplementation<TestGoogleSignIn>();
    plugin.id = std::move(id);
    return plugin;
}

korv::Task<void> TestGoogleSignIn::LogIn() {
    signedIn = true;
    return korv::Task<void>::Completed();
}

TestSignInWithApple& TestSignInWithApple::Install() {
    auto signIn = std::make_shared<TestSignInWithApple>();
    // Taken before the move empties signIn; from then on the installed pointer must keep the
    // object alive.
    TestSignInWithApple& installed = *signIn;
    SignInWithApple::Install(std::move(signIn));
    return installed;
}

void TestSignInWithApple::LogIn(std::function<void(bool success, const std::string& error)> callback) {
    if (answer) signedIn = true;
    if (callback) callback(answer, error);
}

}  // namespace tamrows::client::testing
