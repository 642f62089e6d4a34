/*
 * Starts the server as a child process and ties its life to the object. The constructor picks a
 * port, spawns the server on it and polls until a connection succeeds, so a test can normally
 * connect as soon as it has the object. The process id in pid_ marks a child still to be ended,
 * and stop() clears it.
 */
#pragma once

// A real INDI server with the simulated telescope mount (indi-bin), on a free port of the
// loopback, for as long as the object lives.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace starchart::testing {

class IndiServer {
public:
    // Whether indiserver and its simulated mount are installed.
    static bool Installed() {
        return std::filesystem::exists("/usr/bin/indiserver") &&
               std::filesystem::exists("/usr/bin/indi_simulator_telescope");
    }

    IndiServer() {
        port_ = FreePort();
        const std::string port = std::to_string(port_);
        // Each server its own local socket, so that servers of tests run side by side.
        const std::string local = "/tmp/starchart-indi-" + port;
        // The entries point into port and local, which must therefore live until the spawn call
        // returns. The null ends the list.
        const char* argv[] = {"indiserver", "-p", port.c_str(), "-u", local.c_str(), "indi_simulator_telescope",
                              nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's output and error streams go to /dev/null, which keeps its messages out of
        // the test's output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnp(&pid_, "indiserver", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Up to 200 tries with 50 ms between them, so about ten seconds at the longest; the first
        // answer ends the wait.
        for (int i = 0; i < 200 && !Answers(port_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~IndiServer() { stop(); }
    // A copy would hold the same process id and end the server under the other object.
    IndiServer(const IndiServer&) = delete;
    IndiServer& operator=(const IndiServer&) = delete;

    unsigned port() const { return port_; }
    // May be called before the destructor, to take the server away in mid-test; the second call
    // finds pid_ at -1 and does nothing. Waiting after the kill reaps the child, so no zombie
    // stays behind.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    // The port in address is left at 0, which makes bind choose an unused one; getsockname then
    // reads back which it was.
    static unsigned FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }
    static bool Answers(unsigned port) {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool answered = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return answered;
    }

    unsigned port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace starchart::testing
