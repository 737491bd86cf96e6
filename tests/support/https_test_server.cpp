/*
 * Runs an HTTPS server inside the test process. The constructor writes a new key and certificate
 * into a temporary folder and builds the server from them. Handlers are added next, then Start
 * binds the port and moves the accept loop to a thread. Stop ends that loop and joins the thread,
 * and the destructor calls it before deleting the folder.
 */
#include "support/https_test_server.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <stdexcept>

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day, that is also its own
// authority (so a client can be told to trust just this file).
void MakeCertificate(const std::filesystem::path& certFile, const std::filesystem::path& keyFile) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("no test key");
  X509* cert = X509_new();
  // The version field counts from zero, so 2 means X.509 v3, the version that allows the
  // extensions added below.
  X509_set_version(cert, 2);
  // The issuer name is the same in each run, so a random serial tells the certificates apart. The
  // mask keeps it non-negative even where long has 32 bits.
  ASN1_INTEGER_set(X509_get_serialNumber(cert),
                   static_cast<long>(std::random_device{}() & 0x7fffffff));
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  // This pointer belongs to the certificate and must not be freed separately.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("seasons test"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                            std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                            std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers the names, dates, key and extensions set
  // above.
  X509_sign(cert, key, EVP_sha256());
  FILE* out = std::fopen(certFile.c_str(), "w");
  PEM_write_X509(out, cert);
  std::fclose(out);
  out = std::fopen(keyFile.c_str(), "w");
  PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(out);
  X509_free(cert);
  EVP_PKEY_free(key);
}

}  // namespace

HttpsTestServer::HttpsTestServer() {
  // The process id and a random number keep parallel test runs, and several servers in one run,
  // out of each other's folders.
  dir_ = std::filesystem::temp_directory_path() / ("seasons-https-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir_);
  MakeCertificate(dir_ / "cert.pem", dir_ / "key.pem");
  server_ =
      std::make_unique<httplib::SSLServer>((dir_ / "cert.pem").c_str(), (dir_ / "key.pem").c_str());
}

HttpsTestServer::~HttpsTestServer() {
  // The thread has to be joined before the members go, since destroying a joinable std::thread
  // terminates the program.
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void HttpsTestServer::Post(const std::string& path, httplib::Server::Handler handler) {
  server_->Post(path, std::move(handler));
}

bool HttpsTestServer::Start() {
  if (!server_->is_valid()) return false;
  // Binding happens before the thread starts, so port_ is already set when Start returns and
  // host() can be used at once.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return true;
}

void HttpsTestServer::Stop() {
  if (server_) server_->stop();
  // After a join the thread is no longer joinable, so the destructor's call after an explicit Stop
  // does not join twice.
  if (thread_.joinable()) thread_.join();
}
