// Times a program's start as the user sees it, from outside, as an X client of the same display:
// from just before the program is started to the map of its first window, that window's first
// Expose and the first drawing into it (the DAMAGE extension reports it), then its resident
// memory once it has sat idle for a second. The program is then ended.
//
// It acts as the display's window manager (there must be none): a window is mapped only when
// this program maps it on request, after it has begun to watch the window. Otherwise a toolkit
// that creates and maps its window in one go would be done before the watch began.
//
//   startup_timer PROGRAM [ARGUMENTS...]
//
// prints one line: map_ms expose_ms paint_ms cpu_ms rss_kib, where cpu_ms is the processor time
// all of the program's threads had used by the first paint: unlike the others, it hardly moves
// when other work on the machine delays the program.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "startup_timer: %s\n", what);
    std::exit(1);
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long residentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Processor time used so far by all threads of a process, from the scheduler's own account.
double cpuMilliseconds(pid_t pid)
{
    double total = 0;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            total += nanoseconds / 1e6;
    }
    return total;
}

// The next event, or nullptr when none came before the deadline.
std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> nextEvent(
    xcb_connection_t* connection, Clock::time_point deadline)
{
    while (true) {
        if (auto* event = xcb_poll_for_event(connection))
            return { event, &std::free };
        if (xcb_connection_has_error(connection))
            fail("the X connection broke");
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return { nullptr, &std::free };
        pollfd fd { xcb_get_file_descriptor(connection), POLLIN, 0 };
        ::poll(&fd, 1, static_cast<int>(left.count()));
    }
}

}

int main(int argc, char* argv[])
{
    if (argc < 2)
        fail("usage: startup_timer PROGRAM [ARGUMENTS...]");
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        fail("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    std::free(xcb_damage_query_version_reply(connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    const uint32_t rootEvents
        = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const auto cookie
        = xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &rootEvents);
    if (auto* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        fail("another window manager runs on this display");
    }
    // A round trip, so that the server watches the root before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        ::execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        ::_exit(127);
    }

    xcb_window_t shown = XCB_NONE;
    double mapped = -1, exposed = -1, painted = -1, cpu = -1;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (painted < 0 || exposed < 0) {
        const auto event = nextEvent(connection, deadline);
        if (!event) {
            ::kill(pid, SIGKILL);
            fail("no window was mapped and painted within 30 s");
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_REQUEST) {
            const auto* request = reinterpret_cast<xcb_map_request_event_t*>(event.get());
            if (shown == XCB_NONE) {
                shown = request->window;
                const uint32_t events = XCB_EVENT_MASK_EXPOSURE;
                xcb_change_window_attributes(connection, shown, XCB_CW_EVENT_MASK, &events);
                xcb_damage_create(connection, xcb_generate_id(connection), shown,
                    XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            }
            xcb_map_window(connection, request->window);
            xcb_flush(connection);
        } else if (type == XCB_CONFIGURE_REQUEST) {
            // Granted as asked, in the order of the value mask's bits.
            const auto* request = reinterpret_cast<xcb_configure_request_event_t*>(event.get());
            const uint32_t all[] = { uint32_t(request->x), uint32_t(request->y), request->width,
                request->height, request->border_width, request->sibling, request->stack_mode };
            uint32_t values[7];
            int count = 0;
            for (int bit = 0; bit < 7; ++bit) {
                if (request->value_mask & (1u << bit))
                    values[count++] = all[bit];
            }
            xcb_configure_window(connection, request->window, request->value_mask, values);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
            if (map->window == shown && mapped < 0)
                mapped = millisecondsSince(start);
        } else if (type == XCB_EXPOSE) {
            const auto* expose = reinterpret_cast<xcb_expose_event_t*>(event.get());
            if (expose->window == shown && exposed < 0)
                exposed = millisecondsSince(start);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
            if (drawn->drawable == shown && painted < 0) {
                painted = millisecondsSince(start);
                cpu = cpuMilliseconds(pid);
            }
        }
    }

    ::sleep(1);
    const long rss = residentKib(pid);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    std::printf("%.2f %.2f %.2f %.2f %ld\n", mapped, exposed, painted, cpu, rss);
    return 0;
}
