// Starts one program on the X display and times it from outside: exec to its first top-level
// window being mapped, exec to a given line on its standard output (the game's "ready" line),
// and its resident memory at the later of the two. Lines beginning "startup-mark NAME", and lines
// beginning with a PREFIX given by --mark, are timed as they arrive, for the instrumented run's
// breakdown.
//
//   startprobe [--ready PREFIX] [--mark NAME PREFIX]... [--until MARK] [--settle MS]
//              -- program [arguments...]
//
// --until keeps listening after the ready line until the named mark has arrived too; --settle
// samples the resident memory that many milliseconds after the last event waited for (default 0),
// so that a window measured at its mapping has painted its first frame by then.
//
// Prints one line: "map_us=N ready_us=N rss_kib=N cpu_us=N" (cpu_us: the CPU time all its threads
// had used by the ready line or the mapping), then one "mark_us NAME=N" line per mark.
// Without --ready the program is measured when its window maps. Exit status 1 when the program
// never mapped a window or never wrote the line within twenty seconds.
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long microsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

long long residentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atoll(line.c_str() + 6);
        }
    }
    return -1;
}

// CPU time the process has used so far, all its threads together: on a busy machine the wall
// time mostly measures waiting for a core, this measures the work.
long long cpuMicros(pid_t pid) {
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            long long ns = 0;
            if (schedstat >> ns) {
                total += ns / 1000;
            }
        }
        closedir(dir);
    }
    return total;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The process id a window declares in _NET_WM_PID; both toolkits set it before mapping.
std::optional<std::uint32_t> windowPid(xcb_connection_t* connection, xcb_window_t window,
                                       xcb_atom_t pidAtom) {
    const auto cookie = xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<std::uint32_t> pid;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4) {
        pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    }
    std::free(reply);
    return pid;
}

} // namespace

int main(int argc, char** argv) {
    std::string readyPrefix;
    std::vector<std::pair<std::string, std::string>> markLines; // name, prefix
    std::string untilMark;
    int settleMs = 0;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--ready" && first + 1 < argc) {
            readyPrefix = argv[++first];
        } else if (arg == "--until" && first + 1 < argc) {
            untilMark = argv[++first];
        } else if (arg == "--settle" && first + 1 < argc) {
            settleMs = std::atoi(argv[++first]);
        } else if (arg == "--mark" && first + 2 < argc) {
            markLines.emplace_back(argv[first + 1], argv[first + 2]);
            first += 2;
        } else if (arg == "--") {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc) {
        std::fprintf(stderr,
                     "usage: startprobe [--ready PREFIX] [--mark NAME PREFIX]... [--until MARK] "
                     "[--settle MS] -- program [arguments...]\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "startprobe: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    // Every top-level window is a child of the root (Xvfb runs no window manager), so its
    // MapNotify reaches whoever listens to the root's substructure.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    int out[2];
    if (pipe(out) != 0) {
        std::perror("startprobe: pipe");
        return 2;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (std::FILE* devNull = std::fopen("/dev/null", "w")) {
            dup2(fileno(devNull), STDERR_FILENO);
        }
        execvp(argv[first], argv + first);
        _exit(127);
    }
    close(out[1]);

    long long mapUs = -1;
    long long readyUs = -1;
    long long rss = -1;
    long long cpuUs = -1;
    std::vector<std::pair<std::string, long long>> marks;
    std::string pending;
    bool outputOpen = true;
    const auto marked = [&](const std::string& name) {
        for (const auto& mark : marks) {
            if (mark.first == name) {
                return true;
            }
        }
        return false;
    };
    const auto done = [&] {
        return mapUs >= 0 && (readyPrefix.empty() || readyUs >= 0) &&
               (untilMark.empty() || marked(untilMark));
    };

    while (!done() && microsSince(start) < 20'000'000) {
        pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0},
                         {out[0], static_cast<short>(outputOpen ? POLLIN : 0), 0}};
        if (poll(fds, 2, 100) < 0 && errno != EINTR) {
            break;
        }
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mapUs < 0) {
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
                const long long when = microsSince(start);
                if (map->override_redirect == 0 &&
                    windowPid(connection, map->window, pidAtom) == std::uint32_t(pid)) {
                    mapUs = when;
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0) {
            break;
        }
        if ((fds[1].revents & (POLLIN | POLLHUP)) != 0) {
            char chunk[4096];
            const ssize_t count = read(out[0], chunk, sizeof chunk);
            if (count <= 0) {
                outputOpen = false;
            } else {
                const long long when = microsSince(start);
                pending.append(chunk, static_cast<std::size_t>(count));
                std::size_t end = 0;
                while ((end = pending.find('\n')) != std::string::npos) {
                    const std::string line = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    static const std::string markPrefix = "startup-mark ";
                    if (line.rfind(markPrefix, 0) == 0) {
                        marks.emplace_back(line.substr(markPrefix.size()), when);
                    }
                    if (!readyPrefix.empty() && readyUs < 0 && line.rfind(readyPrefix, 0) == 0) {
                        readyUs = when;
                    }
                    for (const auto& [name, prefix] : markLines) {
                        if (line.rfind(prefix, 0) == 0) {
                            marks.emplace_back(name, when);
                        }
                    }
                }
            }
        }
    }
    if (done()) {
        cpuUs = cpuMicros(pid);
        usleep(static_cast<useconds_t>(settleMs) * 1000);
        rss = residentKib(pid);
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    xcb_disconnect(connection);

    std::printf("map_us=%lld ready_us=%lld rss_kib=%lld cpu_us=%lld\n", mapUs,
                readyPrefix.empty() ? mapUs : readyUs, rss, cpuUs);
    for (const auto& [name, when] : marks) {
        std::printf("mark_us %s=%lld\n", name.c_str(), when);
    }
    return done() ? 0 : 1;
}
