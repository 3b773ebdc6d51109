/*
 * Holds one process-wide Apple sign-in object, made on first use and replaceable at run time.
 */
#include "client/account/sign_in_with_apple.h"

#include <utility>

namespace tamrows::client {
namespace {

std::shared_ptr<SignInWithApple>& InstalledAppleSignIn() {
    static std::shared_ptr<SignInWithApple> installed = std::make_shared<SignInWithApple>();
    return installed;
}

}  // namespace

SignInWithApple& SignInWithApple::Current() { return *InstalledAppleSignIn(); }

void SignInWithApple::Install(std::shared_ptr<SignInWithApple> signIn) {
    // A reference from Current() outlives this swap only if someone else still owns the old
    // object.
    InstalledAppleSignIn() = signIn ? std::move(signIn) : std::make_shared<SignInWithApple>();
}

}  // namespace tamrows::client
