/*
 * Creates keys and certificates in memory and serves HTTPS with them. An authority is made first,
 * then a server identity signed by it, and the server loads that identity as PEM text. One thread
 * takes connections in turn and gives each a handshake, one request and one answer. Since the
 * identity is read only in the server's constructor, it need not live as long as the server.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

// Certificates made by a test and an HTTPS server using them, for the trust tests.
namespace quarnel::zeph::testing {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// A key and a certificate made by the test: a self-signed authority, or a server certificate for
// 127.0.0.1 signed by an authority.
struct TestIdentity {
    KeyPtr key{EVP_EC_gen("P-256"), &EVP_PKEY_free};
    CertPtr cert{X509_new(), &X509_free};

    // A null issuer makes a self-signed authority, any other a server certificate. The issuer is
    // used only during construction.
    TestIdentity(const std::string& name, const TestIdentity* issuer) {
        // X.509 versions count from zero, so 2 means version 3, the one that allows extensions.
        X509_set_version(cert.get(), 2);
        // Shared by the identities of the process, so two certificates from one authority differ
        // in serial number.
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
        // Valid from an hour ago until an hour from now, so a certificate made this moment is
        // already valid.
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
        // For an authority this copies its own subject, so the subject has to be filled in first.
        X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer ? issuer->cert.get() : cert.get()));
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // Tells the extension code which certificates are issuer and subject; an authority is
        // both.
        X509V3_set_ctx(&ctx, issuer ? issuer->cert.get() : cert.get(), cert.get(), nullptr, nullptr, 0);
        Extend(ctx, NID_basic_constraints, issuer ? "critical,CA:FALSE" : "critical,CA:TRUE");
        // Clients here connect to an IP address, which is matched against an IP entry in this
        // extension and not against the common name.
        if (issuer) Extend(ctx, NID_subject_alt_name, "IP:127.0.0.1");
        else Extend(ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
        // Comes last because the signature covers the fields and extensions set above; a later
        // change would break it.
        X509_sign(cert.get(), issuer ? issuer->key.get() : key.get(), EVP_sha256());
    }
    void Extend(X509V3_CTX& ctx, int nid, const char* value) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert.get(), extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
    std::string CertPem() const {
        return Pem([this](BIO* bio) { PEM_write_bio_X509(bio, cert.get()); });
    }
    std::string KeyPem() const {
        // No cipher is given, so the key is written unencrypted and loads without a password.
        return Pem([this](BIO* bio) { PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    }
    template <class Write>
    static std::string Pem(Write write) {
        BIO* bio = BIO_new(BIO_s_mem());
        write(bio);
        char* data = nullptr;
        long size = BIO_get_mem_data(bio, &data);
        // `data` points into the BIO's own memory, so the text is copied out before the BIO is
        // freed.
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return pem;
    }
};

// An HTTPS server on 127.0.0.1 answering every request with 200 and the body until it is destroyed.
class TestTlsServer {
public:
    explicit TestTlsServer(const TestIdentity& identity, std::string body = {})
        : body_(std::move(body)), acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        const auto cert = identity.CertPem();
        const auto key = identity.KeyPem();
        tls_.use_certificate_chain(boost::asio::buffer(cert));
        tls_.use_private_key(boost::asio::buffer(key), boost::asio::ssl::context::pem);
        acceptor_.listen();
        // Started last, once the certificate is loaded and the port is listening.
        thread_ = std::thread([this] { Serve(); });
    }
    ~TestTlsServer() {
        stopping_ = true;
        boost::system::error_code ignored;
        boost::asio::ip::tcp::socket wake(io_);
        // Makes the blocking accept return, after which the loop sees the flag set above.
        wake.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    std::string Url(const std::string& target = "/api/v2/events") const {
        return "https://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + target;
    }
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
                // Throws when the client breaks the handshake off, for instance over a certificate
                // it does not trust; such a connection is not counted as answered.
                stream.handshake(boost::asio::ssl::stream_base::server);
                boost::beast::flat_buffer buffer;
                http::request<http::string_body> request;
                http::read(stream, buffer, request);
                http::response<http::string_body> response(http::status::ok, request.version());
                response.body() = body_;
                // Tells the client that the connection ends here, since the loop reads only one
                // request from each.
                response.keep_alive(false);
                response.prepare_payload();
                http::write(stream, response);
                // Counted after the write, so a client may hold its answer a moment before
                // Answered() shows it.
                ++answered_;
                // Takes an error code instead of throwing, since a client may already have closed
                // its side.
                stream.shutdown(error);
            } catch (const std::exception&) {
                // A refused handshake ends this connection only.
            }
        }
    }

    std::string body_;
    boost::asio::io_context io_;
    boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_server};
    boost::asio::ip::tcp::acceptor acceptor_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

}  // namespace quarnel::zeph::testing
