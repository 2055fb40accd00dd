// Starts a program under the X server in DISPLAY and reports, for that one run:
//   shown_ms   from just before the program is started to the moment the server maps its window
//   rss_kb     its resident memory half a second after that
//   cpu_to_shown_ms  the processor time its main thread had used when its window was mapped
//   idle_cpu_pct, idle_first_second_ms, idle_cpu_ms  (with --idle S) the processor time it used
//              over the S seconds after its window appeared, nothing pressed
//   answered_ms  (with --answer) from the start to the program's answer to a ping sent to its
//              window the moment it was mapped: a program answers from its event loop, so this
//              is when the window shown takes input
// The window is recognised by its title. The map is seen as the server's own event, with no
// polling in between, so the figure has the precision of the clock. The window must show within
// --wait seconds (30 by default).
//
// startup_probe --title TITLE [--idle SECONDS] [--answer] [--wait SECONDS] -- PROGRAM [ARGS...]

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why)
{
    std::cerr << "startup_probe: " << why << '\n';
    std::exit(1);
}

std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return title;
}

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// User and system time of all the process's threads, in clock ticks.
long long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stoll(field);
        if (index == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// Processor time of the program's main thread so far, in nanoseconds: the scheduler's own count,
// finer than the clock ticks above and blind to how busy the machine is. The main thread alone,
// because the game starts its sound system on a worker as soon as it has asked for its window.
long long MainThreadNanoseconds(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    long long onCpu = -1;
    schedstat >> onCpu;
    return onCpu;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

bool StillRunning(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string title;
    double idleSeconds = 0;
    bool answer = false;
    int waitSeconds = 30;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--title" && first + 1 < argc)
            title = argv[++first];
        else if (arg == "--idle" && first + 1 < argc)
            idleSeconds = std::stod(argv[++first]);
        else if (arg == "--answer")
            answer = true;
        else if (arg == "--wait" && first + 1 < argc)
            waitSeconds = std::stoi(argv[++first]);
        else if (arg == "--") {
            ++first;
            break;
        } else
            Fail("unknown argument " + arg);
    }
    if (title.empty() || first >= argc)
        Fail("usage: startup_probe --title TITLE [--idle SECONDS] [--answer] [--wait SECONDS] -- PROGRAM [ARGS...]");

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot reach the X server in DISPLAY");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // A toolkit answers a ping by sending it back to the root window for the window manager,
    // with one of these two masks; without a window manager, this program hears it.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(connection, "_NET_WM_PING");
    // Checked, so the server has our interest in maps before the program starts.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        Fail("cannot watch the root window");
    }

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        Fail("fork failed");
    if (pid == 0) {
        execvp(argv[first], argv + first);
        std::perror("startup_probe: exec");
        _exit(127);
    }

    Clock::time_point shown{};
    xcb_window_t window = XCB_WINDOW_NONE;
    const int fd = xcb_get_file_descriptor(connection);
    while (shown == Clock::time_point{}) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const Clock::time_point at = Clock::now();
            if (mapped) {
                const xcb_window_t which = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                if (WindowTitle(connection, which) == title) {
                    shown = at;
                    window = which;
                }
            }
            std::free(event);
            if (shown != Clock::time_point{})
                break;
        }
        if (shown != Clock::time_point{})
            break;
        if (xcb_connection_has_error(connection))
            Fail("lost the X server");
        if (!StillRunning(pid))
            Fail("the program ended before its window appeared");
        if (Clock::now() - started > std::chrono::seconds(waitSeconds)) {
            kill(pid, SIGKILL);
            Fail("no window titled '" + title + "' within " + std::to_string(waitSeconds) + " s");
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 100);
    }
    const long long cpuAtShow = CpuTicks(pid);
    const long long nanosecondsAtShow = MainThreadNanoseconds(pid);

    Clock::time_point answered{};
    if (answer) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = window;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
        while (answered == Clock::time_point{}) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto* reply = reinterpret_cast<xcb_client_message_event_t*>(event);
                if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && reply->type == protocols &&
                    reply->data.data32[0] == ping && reply->data.data32[2] == window)
                    answered = Clock::now();
                std::free(event);
            }
            if (answered != Clock::time_point{})
                break;
            if (!StillRunning(pid))
                Fail("the program ended before it answered");
            if (Clock::now() - started > std::chrono::seconds(waitSeconds)) {
                kill(pid, SIGKILL);
                Fail("no answer within " + std::to_string(waitSeconds) + " s");
            }
            pollfd wait{fd, POLLIN, 0};
            poll(&wait, 1, 100);
        }
    }

    std::this_thread::sleep_until(shown + std::chrono::milliseconds(500));
    const long rss = ResidentKb(pid);
    std::cout << "shown_ms " << std::chrono::duration<double, std::milli>(shown - started).count() << '\n';
    std::cout << "rss_kb " << rss << '\n';
    std::cout << "cpu_to_shown_ms " << static_cast<double>(nanosecondsAtShow) / 1e6 << '\n';
    if (answer)
        std::cout << "answered_ms " << std::chrono::duration<double, std::milli>(answered - started).count() << '\n';

    if (idleSeconds > 0) {
        const double tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        std::this_thread::sleep_until(shown + std::chrono::seconds(1));
        const long long cpuAfterOne = CpuTicks(pid);
        std::this_thread::sleep_until(shown + std::chrono::duration<double>(idleSeconds));
        const long long cpuAtEnd = CpuTicks(pid);
        if (!StillRunning(pid))
            Fail("the program ended while idle");
        const double used = static_cast<double>(cpuAtEnd - cpuAtShow) * tick;
        std::cout << "idle_cpu_ms " << used << '\n';
        std::cout << "idle_first_second_ms " << static_cast<double>(cpuAfterOne - cpuAtShow) * tick << '\n';
        std::cout << "idle_cpu_pct " << used / (idleSeconds * 1000.0) * 100.0 << '\n';
    }

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    return 0;
}
