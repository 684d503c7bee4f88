// How long a window's thread takes to answer: sends the window manager's ping (_NET_WM_PING,
// a WM_PROTOCOLS client message the toolkit answers from the window's own thread) to named
// windows every few milliseconds and records when each answer comes back to the root window.
//
//   WindowPing bare TITLE                  shows a bare Qt window to compare with
//   WindowPing measure [--seconds S] [--interval-ms I] [--log FILE] TITLE...
//
// measure waits for every titled window to appear, pings them all each interval for S seconds,
// then prints, per window, the pings sent and answered and the median, 99th percentile and
// slowest delay in milliseconds, and the longest time the window's thread (its process's main
// thread, by the window's _NET_WM_PID) was running while an answer waited: the delay less what
// other programs took of the processor, so that it holds on a busy machine (0 where the system
// does not tell). --log writes one line per ping: the time it was sent (ms from the start), the
// window's title, its delay (-1 when never answered) and the thread's running time meanwhile.
#include <QApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name),
                                        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8) {
    for (auto [property, type] : {std::pair{netName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                      xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr);
        std::string title;
        if (reply && xcb_get_property_value_length(reply) > 0)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        if (!title.empty()) return title;
    }
    return {};
}

// Whether the window is shown: a toolkit's group leader bears the program's title too, unmapped,
// and answers no ping.
bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    auto* reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The first shown window under `parent`, depth first, with this title.
std::optional<xcb_window_t> Find(xcb_connection_t* c, xcb_window_t parent, const std::string& title,
                                 xcb_atom_t netName, xcb_atom_t utf8) {
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree) return std::nullopt;
    std::vector<xcb_window_t> children(xcb_query_tree_children(tree),
                                       xcb_query_tree_children(tree) +
                                           xcb_query_tree_children_length(tree));
    std::free(tree);
    for (xcb_window_t child : children)
        if (Title(c, child, netName, utf8) == title && Viewable(c, child)) return child;
    for (xcb_window_t child : children)
        if (auto found = Find(c, child, title, netName, utf8)) return found;
    return std::nullopt;
}

// The window's owner, as it tells the window manager; 0 when it does not.
uint32_t WindowPid(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netPid) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    uint32_t pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

// The milliseconds a process's main thread has been running on a processor so far.
double RunningMs(uint32_t pid) {
    if (pid == 0) return 0;
    const std::string path =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return 0;
    unsigned long long ns = 0;
    const bool read = std::fscanf(file, "%llu", &ns) == 1;
    std::fclose(file);
    return read ? double(ns) / 1e6 : 0;
}

struct Target {
    std::string title;
    xcb_window_t window = 0;
    uint32_t pid = 0;
    std::vector<double> delays;
    double longestWork = 0;
    int sent = 0;
};

struct Ping {
    size_t target;
    Clock::time_point sent;
    double atMs;
    double running;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

int Measure(int argc, char** argv) {
    double seconds = 20, intervalMs = 10;
    const char* logPath = nullptr;
    std::vector<Target> targets;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (arg == "--interval-ms" && i + 1 < argc) intervalMs = std::atof(argv[++i]);
        else if (arg == "--log" && i + 1 < argc) logPath = argv[++i];
        else targets.push_back(Target{arg, 0, 0, {}, 0, 0});
    }
    if (targets.empty()) {
        std::fprintf(stderr, "WindowPing measure: name at least one window title\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "WindowPing: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME"), utf8 = Atom(c, "UTF8_STRING");
    const xcb_atom_t netPid = Atom(c, "_NET_WM_PID");
    const auto searchEnd = Clock::now() + std::chrono::seconds(60);
    for (Target& t : targets) {
        while (!t.window) {
            if (auto w = Find(c, root, t.title, netName, utf8)) {
                t.window = *w;
                t.pid = WindowPid(c, t.window, netPid);
            }
            else if (Clock::now() > searchEnd) {
                std::fprintf(stderr, "WindowPing: no window titled \"%s\"\n", t.title.c_str());
                return 1;
            } else poll(nullptr, 0, 100);
        }
    }
    // The toolkit sends its answer to the root window for the window manager: watch there.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::map<uint32_t, Ping> waiting;
    std::vector<std::tuple<double, size_t, double, double>> log;
    uint32_t seq = 1;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(seconds));
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::milli>(intervalMs));
    auto next = start;
    const auto drainEnd = end + std::chrono::seconds(2);
    while (Clock::now() < drainEnd && (Clock::now() < end || !waiting.empty())) {
        const auto now = Clock::now();
        if (now >= next && now < end) {
            for (size_t i = 0; i < targets.size(); ++i) {
                xcb_client_message_event_t event{};
                event.response_type = XCB_CLIENT_MESSAGE;
                event.format = 32;
                event.window = targets[i].window;
                event.type = protocols;
                event.data.data32[0] = ping;
                event.data.data32[1] = seq; // stands for the time stamp; answered unchanged
                event.data.data32[2] = targets[i].window;
                xcb_send_event(c, 0, targets[i].window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&event));
                waiting[seq++] = {i, Clock::now(), Ms(Clock::now() - start),
                                  RunningMs(targets[i].pid)};
                ++targets[i].sent;
            }
            xcb_flush(c);
            next += interval;
            if (next < now) next = now + interval; // this program itself was held up
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        const double wait = std::max(0.0, Ms(next - Clock::now()));
        poll(&fd, 1, int(std::min(wait, 5.0)) + (wait > 0 ? 1 : 0));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto arrived = Clock::now();
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (m->type == protocols && m->data.data32[0] == ping) {
                    auto it = waiting.find(m->data.data32[1]);
                    if (it != waiting.end()) {
                        const double delay = Ms(arrived - it->second.sent);
                        Target& t = targets[it->second.target];
                        const double work =
                            t.pid ? std::max(0.0, RunningMs(t.pid) - it->second.running) : 0;
                        t.delays.push_back(delay);
                        t.longestWork = std::max(t.longestWork, work);
                        log.emplace_back(it->second.atMs, it->second.target, delay, work);
                        waiting.erase(it);
                    }
                }
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c)) break;
    }
    for (const auto& [s, p] : waiting)
        log.emplace_back(p.atMs, p.target, -1.0, 0.0);
    std::printf("%-24s %6s %8s %9s %9s %9s %12s\n", "window", "sent", "answered", "median_ms",
                "p99_ms", "max_ms", "max_work_ms");
    for (const Target& t : targets)
        std::printf("%-24s %6d %8zu %9.2f %9.2f %9.2f %12.2f\n", t.title.c_str(), t.sent,
                    t.delays.size(), Percentile(t.delays, 0.5), Percentile(t.delays, 0.99),
                    t.delays.empty() ? 0.0 : *std::max_element(t.delays.begin(), t.delays.end()),
                    t.longestWork);
    if (logPath) {
        std::sort(log.begin(), log.end());
        if (FILE* f = std::fopen(logPath, "w")) {
            for (const auto& [at, target, delay, work] : log)
                std::fprintf(f, "%.1f\t%s\t%.2f\t%.2f\n", at, targets[target].title.c_str(), delay,
                             work);
            std::fclose(f);
        }
    }
    xcb_disconnect(c);
    return 0;
}

int Bare(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argc > 2 ? argv[2] : "BareQtWindow"));
    window.resize(320, 240);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "measure") return Measure(argc, argv);
    if (mode == "bare") return Bare(argc, argv);
    std::fprintf(stderr, "usage: WindowPing bare TITLE | WindowPing measure [--seconds S] "
                         "[--interval-ms I] [--log FILE] TITLE...\n");
    return 2;
}
