// Just enough HTTP for the downloader's tests; no keep-alive, no chunking.
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::test {

namespace {
// Port 0 lets the kernel pick a free one, which getsockname then reads back. Returns the open
// socket, owned by the caller, or −1 with *port left alone.
int BindLocal(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One send may take only part of the data, hence the loop. Without MSG_NOSIGNAL, writing
        // to a closed connection would raise SIGPIPE and by default end the test process.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (the size cap): fine
        sent += static_cast<size_t>(n);
    }
}
}  // namespace

// The thread starts last, once port_ and the listening socket are set. If bind or listen fails
// there is no thread.
LocalHttpServer::LocalHttpServer(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
    listenFd_ = BindLocal(&port_);
    if (listenFd_ >= 0 && listen(listenFd_, 8) == 0) thread_ = std::thread([this] { Serve(); });
}

// The order matters: the thread still polls the socket until it is joined, so the socket is closed
// last.
LocalHttpServer::~LocalHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) close(listenFd_);
}

void LocalHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms timeout lets an idle loop notice stop_.
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char buf[1024];
        // Reads up to the blank line that ends the headers, giving up on silence, a closed
        // connection or too much data.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd c{client, POLLIN, 0};
            if (poll(&c, 1, 2000) <= 0) break;
            const ssize_t n = recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // "GET /path HTTP/1.1"
        const size_t a = request.find(' ');
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4:
        // "/a". The method is not looked at.
        const size_t b = a == std::string::npos ? a : request.find(' ', a + 1);
        const std::string path = b == std::string::npos ? "" : request.substr(a + 1, b - a - 1);
        auto it = routes_.find(path);
        Reply reply = it != routes_.end() ? it->second : Reply{404, "not found"};
        std::string head = "HTTP/1.0 " + std::to_string(reply.status) + " X\r\nContent-Type: application/octet-stream\r\n";
        // Without this header only the closing connection tells the client where the body ends.
        if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        SendAll(client, head + reply.body);
        shutdown(client, SHUT_RDWR);
        close(client);
    }
}

// Binds and closes at once without listening. Returns 0 if no socket could be bound.
int UnusedLocalPort() {
    int port = 0;
    const int fd = BindLocal(&port);
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace engine::test
