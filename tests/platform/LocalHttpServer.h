// A tiny HTTP/1.0 server on 127.0.0.1 for download tests: fixed replies by
// path, one connection at a time, on its own thread.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace engine::test {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool sendLength = true;  // false: the body ends when the connection closes
    };
    explicit LocalHttpServer(std::map<std::string, Reply> routes);
    ~LocalHttpServer();
    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Serve();
    std::map<std::string, Reply> routes_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (bound, then closed).
int UnusedLocalPort();

}  // namespace engine::test
