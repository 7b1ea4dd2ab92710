// Child processes and a virtual X display with a window manager, for the
// real-window tests and the benchmarks: Xvfb on a display number that no lock
// file claims, then openbox on it, both ended with their owner. And displays
// that never answer, for the tests of a start where no window can open.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vdisplay {

// ---- processes ----------------------------------------------------------------

struct SpawnOptions {
    std::vector<std::string> env;    // NAME=value, added to ours
    std::vector<std::string> unset;  // names taken out of ours
    int* stdoutPipe = nullptr;       // receives the read end of the child's stdout
    // Standard error: appended to this file; empty: discarded, unless kept.
    std::string stderrFile;
    bool keepStderr = false;  // ours (a program under test reports there)
    int inheritFd = -1;       // a descriptor of ours the child keeps open
};
// Starts a child that is ended with us if we die first.
pid_t spawn(const std::vector<std::string>& argv, const SpawnOptions& options = {});
// Ends a child (SIGTERM, then SIGKILL) and reaps it; nothing for one that
// has been reaped already.
void stop(pid_t pid);
// Waits for a child to end: its exit code (128 + the signal when killed), or
// nullopt when it still runs after `timeout`.
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds timeout);
// Runs a child to its end; its exit code, or -1.
int run(const std::vector<std::string>& argv, const SpawnOptions& options = {});
// Ends every child still running, newest first; for exits on failure and
// on signals.
void stopAll();
// The same, except these (a display and its window manager, ended last).
void stopAllBut(const std::vector<pid_t>& keep);
// One line from a child's stdout, waiting at most `timeoutMs`.
std::optional<std::string> readLine(int fd, int timeoutMs);

// ---- the display --------------------------------------------------------------

struct DisplayOptions {
    int width = 1024, height = 768;
    int depth = 24;             // bits a pixel of the screen
    bool windowManager = true;  // openbox, waited for until it manages the screen
    int maxClients = 0;         // the server's client limit (Xvfb -maxclients: 64 at least); 0: its default
};

class VirtualDisplay {
public:
    explicit VirtualDisplay(const DisplayOptions& options = {});
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }  // ":N"
    pid_t server() const { return xvfb_; }
    pid_t windowManager() const { return wm_; }

private:
    void start(const DisplayOptions& options);
    pid_t xvfb_ = -1, wm_ = -1;
    std::string name_;
};

// ---- displays that never answer -------------------------------------------------

// An X display number of our own, for a display we serve ourselves: its lock
// file, made as an X server makes it, keeps servers and other tests off it. A
// number with a lock file or a socket is someone else's. -1 when none is free.
class DisplayNumber {
public:
    DisplayNumber();
    ~DisplayNumber();
    DisplayNumber(const DisplayNumber&) = delete;
    DisplayNumber& operator=(const DisplayNumber&) = delete;
    int number() const { return number_; }
    // The display's name for DISPLAY, ":N".
    std::string name() const;
    // Where an X server of this number takes connections.
    std::string socketPath() const;

private:
    int number_ = -1;
};

// A display socket that takes connections and never replies, as a stopped
// server's does: listening, never accepting, never writing. A path that is
// taken is left alone (ok() is false); the socket file goes with the socket.
class SilentSocket {
public:
    explicit SilentSocket(const std::string& path);
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool ok() const { return ok_; }

private:
    std::string path_;
    int fd_ = -1;
    bool made_ = false;  // the socket file is ours
    bool ok_ = false;
};

}  // namespace vdisplay
