/*
 * Checks how the transport picks a server package from an announcement and what it derives along
 * the way: the HTTP flag, the forced-update verdict, a platform's data hash and the maintenance
 * switch. Small helpers build the announcement as JSON text, which is read into the transport's
 * own root type and handed to SelectBestVersion. The answer is a tuple of the package, the stand
 * that offers it and the connection settings. Each table row gets a transport of its own, so no
 * state passes between rows. The last test follows a network callback from a worker thread to the
 * main thread queue.
 */
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <optional>
#include <string>
#include <thread>

#include "client/kernel/main_thread_queue.h"
#include "client/kernel/tamrows_network_transport.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::client {
namespace {

// The transport with the country of a previous announcement set by hand.
class ProbeTransport final : public TamrowsNetworkTransport {
public:
    // The base takes the stand before the version, and both are strings: swapping them in the
    // initializer would still compile, but every case would then select by the wrong text.
    ProbeTransport(std::string version, bool allowHidden = false, std::string stand = "")
        : TamrowsNetworkTransport({}, std::move(stand), std::move(version), allowHidden) {}
    // Writes the inherited field directly, so it has to run before SelectBestVersion; nullopt
    // means that no country is known yet.
    void SetPreviousCountry(std::optional<std::string> country) { geoCountry_ = std::move(country); }
};

// Package("1.5.1", 9) gets the id "1.5.1#9", which is what the expected columns below show. The
// value is pasted in unescaped, so it must hold no quote or backslash.
std::string Package(const std::string& value, int pipeline, bool hidden = false) {
    return R"({"id":")" + value + "#" + std::to_string(pipeline) + R"(","isHidden":)" + (hidden ? "true" : "false") +
           R"(,"version":{"prefix":"v","value":")" + value + R"(","pipeline":)" + std::to_string(pipeline) + "}}";
}

// `packages` is a comma-joined run of Package texts and `metadata` a complete JSON object; both go
// in as raw JSON, not as quoted strings.
std::string Stand(const std::string& name, const std::string& packages, const std::string& status = "Healthy",
                  const std::string& metadata = "{}") {
    return R"({"name":")" + name + R"(","standStatus":")" + status + R"(","metadata":)" + metadata +
           R"(,"versions":[)" + packages + "]}";
}

// ReadObject fills the root in place. Malformed text makes the parser throw, so a mistake in a
// helper string fails the test instead of giving an empty announcement.
ProbeTransport::AnnounceRoot Announcement(const std::string& stands) {
    ProbeTransport::AnnounceRoot root;
    quarnel::zeph::announce::detail::ReadObject(boost::json::parse(R"({"stands":[)" + stands + "]}").as_object(), root);
    return root;
}

// The chosen package's id ("<value>#<pipeline>"), "" for an empty selection, or the error type's
// name.
std::string Choose(ProbeTransport& transport, const std::string& stands) {
    // Both the call and GetResult stand inside the try, so an error is caught whether it is thrown
    // directly or kept in the task.
    try {
        const auto selection = transport.SelectBestVersion(Announcement(stands)).GetResult();
        const auto& package = std::get<0>(selection);
        // Package and stand are set or null together; the next line reads the stand's name after
        // testing only the package.
        EXPECT_EQ(package == nullptr, std::get<1>(selection) == nullptr);
        // The stand's name is part of the answer, so "1.5.1#5@b" also tells which of two stands
        // with the same version was taken.
        return package ? package->id + "@" + std::get<1>(selection)->name : "";
    } catch (const korv::SharedLogicException& error) {
        return korv::ErrorTypeName(error.errorType());
    }
}

TEST(TamrowsNetworkTransportTest, SelectBestVersion) {
    struct Case {
        const char* name;
        // The client's own version. A text that is no number triple, such as "dev", matches only
        // an equal text, and an empty one leaves the choice to the pipeline.
        std::string version;
        bool allowHidden;
        // Empty walks all stands; a name limits both the choice and the health check to that
        // stand.
        std::string stand;
        std::string stands;
        // Empty when nothing fits and the walked stands are healthy; an error type's name when the
        // selection fails.
        std::string expected;
    };
    const std::string twoStands = Stand("a", Package("1.5.1", 2)) + "," + Stand("b", Package("1.5.1", 5));
    // The first two rows pin that list order matters: 1.5.2#3 followed by 1.5.1#9 ends at 1.5.1#9
    // through the higher pipeline, while the reverse order ends at 1.5.2#3 through the greater
    // version. Candidates must share the client's major and minor numbers. Maintenance is reported
    // only when no package was chosen, so an unhealthy stand offering 1.5.0#1 is still selected.
    // In the last row a forced update wins even though a matching package exists.
    const Case cases[] = {
        {"greater, then higher pipeline", "1.5.0", false, "", Stand("a", Package("1.5.2", 3) + "," + Package("1.5.1", 9)),
         "1.5.1#9@a"},
        {"lower, then greater", "1.5.0", false, "", Stand("a", Package("1.5.1", 9) + "," + Package("1.5.2", 3)),
         "1.5.2#3@a"},
        {"other minor or major, healthy", "1.5.0", false, "", Stand("a", Package("1.6.0", 1) + "," + Package("2.0.0", 1)),
         ""},
        {"other minor or major, unhealthy", "1.5.0", false, "",
         Stand("a", Package("1.6.0", 1) + "," + Package("2.0.0", 1), "Unhealthy"), "Maintenance"},
        {"a selection under an unhealthy stand", "1.5.0", false, "", Stand("a", Package("1.5.0", 1), "Unhealthy"),
         "1.5.0#1@a"},
        {"equal to the client", "1.5.0", false, "", Stand("a", Package("1.5.0", 4)), "1.5.0#4@a"},
        {"unparsable versions skipped", "1.5.0", false, "", Stand("a", Package("1.5.x", 9) + "," + Package("1.5.0", 1)),
         "1.5.0#1@a"},
        {"hidden ignored", "1.5.0", false, "", Stand("a", Package("1.5.3", 9, true) + "," + Package("1.5.1", 1)),
         "1.5.1#1@a"},
        {"hidden allowed", "1.5.0", true, "", Stand("a", Package("1.5.3", 9, true) + "," + Package("1.5.1", 1)),
         "1.5.3#9@a"},
        {"pipeline across stands", "1.5.0", false, "", twoStands, "1.5.1#5@b"},
        {"named stand only", "1.5.0", false, "a", twoStands, "1.5.1#2@a"},
        {"unhealthy stand that is not walked", "1.5.0", false, "a",
         Stand("a", Package("1.6.0", 1)) + "," + Stand("b", Package("1.6.0", 1), "Unhealthy"), ""},
        {"text version matches exactly", "dev", false, "", Stand("a", Package("dev", 1) + "," + Package("1.5.0", 7)),
         "dev#1@a"},
        {"empty version takes the highest pipeline", "", false, "", Stand("a", Package("dev", 1) + "," + Package("1.5.0", 7)),
         "1.5.0#7@a"},
        {"forced update of this build", "1.5.0", false, "",
         Stand("a", Package("1.5.0", 1), "Healthy", R"({"forceUpdateClients":"7_Ios; 1_android"})"), "UpdateRequired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeTransport transport(c.version, c.allowHidden, c.stand);
        EXPECT_EQ(Choose(transport, c.stands), c.expected);
    }
}

TEST(TamrowsNetworkTransportTest, HttpProtocolChoice) {
    struct Case {
        const char* enableHttp;
        std::optional<std::string> previousCountry;
        bool useHttp;
    };
    // "all" switches HTTP on even without a known country. Other settings are compared with the
    // previous country in lower case: "ru" matches "RU", whereas an upper-case "RU" in the setting
    // matches nothing.
    const Case cases[] = {
        {"", "RU", false},      {"all", std::nullopt, true}, {"ru", std::nullopt, false},
        {"ru", "RU", true},     {"ru", "DE", false},         {"RU", "RU", false},
        {"other", "RU", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enableHttp) + "/" + c.previousCountry.value_or("none"));
        ProbeTransport transport("1.5.0");
        transport.SetPreviousCountry(c.previousCountry);
        // The setting travels in the stand's metadata. The package equals the client's version, so
        // a selection is found in each row and only the flag varies.
        const auto root = Announcement(
            Stand("a", Package("1.5.0", 1), "Healthy", std::string(R"({"enableHttp":")") + c.enableHttp + R"("})"));
        const auto selection = transport.SelectBestVersion(root).GetResult();
        EXPECT_EQ(std::get<2>(selection).useHttpTransport, c.useHttp);
    }
}

TEST(TamrowsNetworkTransportTest, IsForceUpdateRequired) {
    struct Case {
        const char* clients;
        std::int32_t build;
        korv::BuildKind kind;
        bool required;
    };
    // Spaces and a tab around the entries check that both are trimmed before comparing.
    const char* listed = "  1234_Android ;\t1300_Ios  ";
    // An entry is the build number, an underscore and the kind, compared as a whole except for
    // letter case. So a leading zero, a trailing "_x" or a missing kind fails, and "1234_IosChina"
    // does not count for Ios. Empty entries between separators are skipped.
    const Case cases[] = {
        {listed, 1234, korv::BuildKind::Android, true},
        {listed, 1300, korv::BuildKind::Ios, true},
        {listed, 1234, korv::BuildKind::Ios, false},
        {listed, 1300, korv::BuildKind::Android, false},
        {"1234", 1234, korv::BuildKind::Android, false},
        {"1234_android,,1234_samsung", 1234, korv::BuildKind::Samsung, true},
        {"1234_ANDROID", 1234, korv::BuildKind::Android, true},
        {"1234_Android_x", 1234, korv::BuildKind::Android, false},
        {"01234_Android", 1234, korv::BuildKind::Android, false},
        {"1234_IosChina", 1234, korv::BuildKind::Ios, false},
        {"   ", 1234, korv::BuildKind::Android, false},
        {"", 1234, korv::BuildKind::Android, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clients);
        EXPECT_EQ(TamrowsNetworkTransport::IsForceUpdateRequired(c.clients, c.build, c.kind), c.required);
    }
}

TEST(TamrowsNetworkTransportTest, DataHashOfThePlatform) {
    // Filled by position, in the order ios, android, wsa, standalone; each value repeats its
    // field's name so a mix-up shows in the failure text.
    const TamrowsPackageProperties properties{"ios", "android", "wsa", "standalone"};
    EXPECT_EQ(TamrowsNetworkTransport::DataHashFor(properties, korv::BundlesPlatform::Android), "android");
    EXPECT_EQ(TamrowsNetworkTransport::DataHashFor(properties, korv::BundlesPlatform::iOS), "ios");
    EXPECT_EQ(TamrowsNetworkTransport::DataHashFor(properties, korv::BundlesPlatform::Wsa), "wsa");
    // Webgl has no hash of its own and shares the standalone one.
    EXPECT_EQ(TamrowsNetworkTransport::DataHashFor(properties, korv::BundlesPlatform::Webgl), "standalone");
    EXPECT_EQ(TamrowsNetworkTransport::DataHashFor(properties, korv::BundlesPlatform::Standalone), "standalone");
}

// One constructor argument drives both behaviours: a client that may see hidden versions also
// passes over maintenance.
TEST(TamrowsNetworkTransportTest, HiddenVersionsAlsoIgnoreMaintenance) {
    EXPECT_TRUE(ProbeTransport("1.5.0", true).ignoreMaintenance);
    EXPECT_FALSE(ProbeTransport("1.5.0", false).ignoreMaintenance);
}

class MainThreadNetworkContextTest : public testing::KernelTest {};

TEST_F(MainThreadNetworkContextTest, NetworkResultsAreHandedToTheMainThread) {
    schedule();
    const auto context = TamrowsNetworkTransport::MainThreadNetworkContext();
    // Repeated calls give the same context.
    EXPECT_EQ(context, TamrowsNetworkTransport::MainThreadNetworkContext());
    std::thread::id ranOn;
    // The callback captures locals by reference, which holds because the queue is drained before
    // the test returns.
    std::thread worker([&] { context->Resume([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    // A default thread id means "no thread": Resume has returned on the worker, yet the callback
    // has not run. The join before it also makes reading ranOn free of a race.
    EXPECT_EQ(ranOn, std::thread::id());
    // Drain runs the queued callback on the calling thread, here the test's own.
    MainThreadQueue::Shared()->Drain();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace tamrows::client
