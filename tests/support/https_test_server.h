#pragma once
// A small HTTPS server on 127.0.0.1 for the tests of code that talks to a web service. It makes
// a throw-away certificate when it starts (its own authority; trust it with `caFile()`), listens
// on a free port and serves the handlers the test gives it on a thread of its own.
//
//   HttpsTestServer server;
//   server.Post("/submit", [](const httplib::Request& req, httplib::Response& res) { ... });
//   server.Start();
//   request.url = "https://" + server.host() + "/submit";   // "127.0.0.1:PORT"
//   request.caFile = server.caFile();
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

class HttpsTestServer {
 public:
  HttpsTestServer();
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  void Post(const std::string& path, httplib::Server::Handler handler);
  // Binds a free port and starts serving; false when the server could not start.
  bool Start();
  void Stop();

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  // The certificate (PEM) to trust.
  std::string caFile() const { return (dir_ / "cert.pem").string(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};
