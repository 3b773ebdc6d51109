// The batch host's record of a dialog names what the dialog would show: before any locale is
// loaded a key still shows its own English text or its key, never a blank.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/localhost/host_services.h"
#include "shared/localization/lstring.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;
using korv::localization::LString;
using korv::localization::LStringPtr;

TEST(HostDialogs, ADialogIsRecordedByItsTextsOrItsKeys) {
    struct Case {
        std::string name;
        LStringPtr header;
        LStringPtr text;
        std::string recorded;
    };
    const std::vector<Case> cases = {
        {"keys not yet named", std::make_shared<Lkey<>>("Something went wrong"), std::make_shared<Lkey<>>("Please reload"),
         "Something went wrong: Please reload"},
        {"named keys without translation", std::make_shared<Lkey<>>(Lkey<>(std::string("Errors.Oops"), "Oops")),
         std::make_shared<Lkey<>>(Lkey<>(std::string("Errors.Reload"), "Reload")), "Errors.Oops: Errors.Reload"},
        {"plain texts", LString::FromText("Broken"), LString::FromText("Try again"), "Broken: Try again"},
        {"nothing", nullptr, LString::FromText(""), "(none): (no text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostServices host("configs.json", nullptr, std::make_shared<LogTally>());
        (void)host.ShowCriticalPopup(c.header, c.text, nullptr);
        EXPECT_EQ(host.FirstDialog(), c.recorded);
        host.ReleaseDialogs();
    }
}

}  // namespace
}  // namespace tamrows::client
