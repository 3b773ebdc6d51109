#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "client/kernel/engine_seams.h"
#include "client/kernel/telemetry_client.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/web_util.h"
#include "client/network/websocket/network_context.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/memory_logger.h"

namespace tamrows::client {
namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// A key and a certificate made by the test: a self-signed authority, or a server certificate for
// 127.0.0.1 signed by an authority.
struct Identity {
    KeyPtr key{EVP_EC_gen("P-256"), &EVP_PKEY_free};
    CertPtr cert{X509_new(), &X509_free};

    Identity(const std::string& name, const Identity* issuer) {
        X509_set_version(cert.get(), 2);
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
        X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer ? issuer->cert.get() : cert.get()));
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, issuer ? issuer->cert.get() : cert.get(), cert.get(), nullptr, nullptr, 0);
        Extend(ctx, NID_basic_constraints, issuer ? "critical,CA:FALSE" : "critical,CA:TRUE");
        if (issuer) Extend(ctx, NID_subject_alt_name, "IP:127.0.0.1");
        else Extend(ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        X509_sign(cert.get(), issuer ? issuer->key.get() : key.get(), EVP_sha256());
    }
    void Extend(X509V3_CTX& ctx, int nid, const char* value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    std::string CertPem() const {
        return Pem([this](BIO* bio) { PEM_write_bio_X509(bio, cert.get()); });
    }
    std::string KeyPem() const {
        return Pem([this](BIO* bio) { PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    }
    template <class Write>
    static std::string Pem(Write write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return pem;
    }
};

// An HTTPS server on 127.0.0.1 answering every request with 200 until it is destroyed.
class TlsServer {
public:
    explicit TlsServer(const Identity& identity) : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        const auto cert = identity.CertPem();
        const auto key = identity.KeyPem();
        tls_.use_certificate_chain(boost::asio::buffer(cert));
        tls_.use_private_key(boost::asio::buffer(key), boost::asio::ssl::context::pem);
        acceptor_.listen();
        thread_ = std::thread([this] { Serve(); });
    }
    ~TlsServer() {
        stopping_ = true;
        boost::system::error_code ignored;
        boost::asio::ip::tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/api/v2/events"; }
    int Answered() const { return answered_.load(); }

private:
    void Serve() {
        namespace http = boost::beast::http;
        while (!stopping_) {
            boost::asio::ip::tcp::socket socket(io_);
            boost::system::error_code error;
            acceptor_.accept(socket, error);
            if (error || stopping_) continue;
            try {
                boost::asio::ssl::stream<boost::asio::ip::tcp::socket> stream(std::move(socket), tls_);
                stream.handshake(boost::asio::ssl::stream_base::server);
                boost::beast::flat_buffer buffer;
                http::request<http::string_body> request;
                http::read(stream, buffer, request);
                http::response<http::string_body> response(http::status::ok, request.version());
                response.keep_alive(false);
                response.prepare_payload();
                http::write(stream, response);
                ++answered_;
                stream.shutdown(error);
            } catch (const std::exception&) {
                // A refused handshake ends this connection only.
            }
        }
    }

    boost::asio::io_context io_;
    boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_server};
    boost::asio::ip::tcp::acceptor acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

// Posts one event through the telemetry's own client with the bundle as the built-in "cacert.pem";
// true when it left the queue, false once the failure was logged with the event still queued.
bool PostOne(const std::string& url, const std::string& bundle, const korv::MemoryLogger& logger) {
    auto folders = std::make_shared<testing::TempFolders>();
    folders->resources["cacert.pem"] = std::vector<std::uint8_t>(bundle.begin(), bundle.end());
    Engine::SetFolders(folders);
    auto created = WebUtil::CreateTelemetryClient("tmw");
    Engine::SetFolders(nullptr);
    if (!created) return false;
    auto& client = *created;
    client.SendTelemetryEvent("e", std::make_shared<quarnel::StringDictionary>());
    client.Start(url, "1.0/1", nullptr, [] { return true; }, false);
    for (int i = 0; i < 1000 && client.QueueSize() > 0 && !logger.Contains("Failed to send telemetry"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return client.QueueSize() == 0;
}

TEST(TelemetryTrustBundleTest, OnlyServersChainingToTheBundleAreAccepted) {
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    const Identity trusted("Test Root", nullptr);
    const Identity other("Other Root", nullptr);
    const Identity good("127.0.0.1", &trusted);
    const Identity foreign("127.0.0.1", &other);
    {
        TlsServer server(good);
        EXPECT_TRUE(PostOne(server.Url(), trusted.CertPem(), *logger));
        EXPECT_EQ(server.Answered(), 1);
    }
    EXPECT_FALSE(logger->Contains("[Telemetry] Failed to send telemetry: "));
    {
        TlsServer server(foreign);
        EXPECT_FALSE(PostOne(server.Url(), trusted.CertPem(), *logger)) << "the event stays";
        EXPECT_EQ(server.Answered(), 0);
    }
    EXPECT_TRUE(logger->Contains("[Telemetry] Failed to send telemetry: "));
    EXPECT_THROW(quarnel::zeph::NetworkContext(quarnel::zeph::NetworkContext::Options{}, std::string("not a certificate")),
                 std::invalid_argument);
    EXPECT_FALSE(PostOne("https://127.0.0.1:1/", "not a certificate", *logger));
    EXPECT_TRUE(logger->Contains("[Network] The trusted certificate bundle holds no certificate"));
    korv::Logger::SetCurrent(nullptr);
}

}  // namespace
}  // namespace tamrows::client
