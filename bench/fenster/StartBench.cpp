// Start-up of the window against an empty Qt window of the same size and title, and against that
// window with one line of text, on a virtual screen of its own (Xvfb). The programs are started in
// turn. Each run is timed from just before the program is started until the X server maps its
// window (the server exposes a window in the same step), and until the program has drawn into the
// window for the first time, seen through the DAMAGE extension on the root window, which reports
// drawing into every window on the screen. The programs are not changed for the measurement: the X
// server tells everything. After the first drawing the program is terminated, and the kernel
// reports its processor time and peak memory (maximum resident set).
//
//   bench_start [runs per program, default 15] [program] [yardstick]
//
// Other work on the machine stretches both programs' times unevenly; run under a real-time policy,
// for example chrt -f 10 bench_start, both are shielded from it alike.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Uhr = std::chrono::steady_clock;

struct Lauf {
    double Abgebildet = 0; // ms until the window is mapped
    double Gezeichnet = 0; // ms until the first drawing into it
    double CpuMs = 0; // processor time of the program until then, all its threads
    double SpitzeMiB = 0;
};

[[noreturn]] void Abbruch(const std::string &text)
{
    std::fprintf(stderr, "bench_start: %s\n", text.c_str());
    std::exit(1);
}

double Millisekunden(Uhr::time_point von)
{
    return std::chrono::duration<double, std::milli>(Uhr::now() - von).count();
}

// Starts Xvfb on a free display; returns its process and the display name.
std::pair<pid_t, std::string> XvfbStarten()
{
    int rohr[2];
    if (pipe(rohr) != 0)
        Abbruch("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(rohr[0]);
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, STDOUT_FILENO);
        dup2(leer, STDERR_FILENO);
        const std::string fd = std::to_string(rohr[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            "-noreset", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(rohr[1]);
    std::string nummer;
    pollfd p { rohr[0], POLLIN, 0 };
    char zeichen;
    while (poll(&p, 1, 15000) > 0 && read(rohr[0], &zeichen, 1) == 1 && zeichen != '\n')
        nummer += zeichen;
    close(rohr[0]);
    if (nummer.empty())
        Abbruch("Xvfb startet nicht");
    return { pid, ":" + nummer };
}

class Bildschirm {
public:
    explicit Bildschirm(const std::string &anzeige)
    {
        Verbindung = xcb_connect(anzeige.c_str(), nullptr);
        if (xcb_connection_has_error(Verbindung))
            Abbruch("keine Verbindung zu " + anzeige);
        Wurzel = xcb_setup_roots_iterator(xcb_get_setup(Verbindung)).data->root;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(Verbindung, &xcb_damage_id);
        if (!damage || !damage->present)
            Abbruch("der X-Server kennt DAMAGE nicht");
        DamageEreignis = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(Verbindung, xcb_damage_query_version(Verbindung, 1, 1), nullptr));
        const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Verbindung, Wurzel, XCB_CW_EVENT_MASK, &maske);
        xcb_damage_create(Verbindung, xcb_generate_id(Verbindung), Wurzel, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        Leeren();
    }
    ~Bildschirm() { xcb_disconnect(Verbindung); }

    // Waits until every request is answered, then drops the events that arrived until then.
    void Leeren()
    {
        free(xcb_get_input_focus_reply(Verbindung, xcb_get_input_focus(Verbindung), nullptr));
        while (xcb_generic_event_t *e = xcb_poll_for_event(Verbindung))
            free(e);
    }

    bool FensterLebt(xcb_window_t fenster)
    {
        xcb_generic_error_t *fehler = nullptr;
        free(xcb_get_window_attributes_reply(Verbindung, xcb_get_window_attributes(Verbindung, fenster), &fehler));
        const bool lebt = fehler == nullptr;
        free(fehler);
        return lebt;
    }

    // Follows one start: the first window mapped on the root, then the first drawing inside it.
    std::optional<Lauf> Verfolgen(Uhr::time_point start, double grenzeMs, xcb_window_t &fenster)
    {
        Lauf lauf;
        bool abgebildet = false;
        int links = 0, oben = 0, breite = 0, hoehe = 0;
        while (Millisekunden(start) < grenzeMs) {
            pollfd p { xcb_get_file_descriptor(Verbindung), POLLIN, 0 };
            poll(&p, 1, 50);
            while (xcb_generic_event_t *e = xcb_poll_for_event(Verbindung)) {
                const int typ = e->response_type & 0x7f;
                if (!abgebildet && typ == XCB_MAP_NOTIFY) {
                    const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                    if (m->event == Wurzel && !m->override_redirect) {
                        lauf.Abgebildet = Millisekunden(start);
                        abgebildet = true;
                        fenster = m->window;
                        xcb_get_geometry_reply_t *g
                            = xcb_get_geometry_reply(Verbindung, xcb_get_geometry(Verbindung, fenster), nullptr);
                        if (g) {
                            links = g->x, oben = g->y, breite = g->width, hoehe = g->height;
                            free(g);
                        }
                    }
                } else if (abgebildet && typ == DamageEreignis) {
                    const auto *d = reinterpret_cast<xcb_damage_notify_event_t *>(e);
                    const xcb_rectangle_t &r = d->area;
                    if (r.x < links + breite && links < r.x + r.width && r.y < oben + hoehe && oben < r.y + r.height) {
                        lauf.Gezeichnet = Millisekunden(start);
                        free(e);
                        return lauf;
                    }
                }
                free(e);
            }
        }
        return std::nullopt;
    }

private:
    xcb_connection_t *Verbindung = nullptr;
    xcb_window_t Wurzel = 0;
    int DamageEreignis = 0;
};

Lauf Starten(Bildschirm &bildschirm, const std::string &anzeige, const char *programm, const char *argument)
{
    bildschirm.Leeren();
    const Uhr::time_point start = Uhr::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", anzeige.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        for (const char *name : { "QT_SCALE_FACTOR", "QT_FONT_DPI", "QT_SCREEN_SCALE_FACTORS", "WAYLAND_DISPLAY" })
            unsetenv(name);
        if (chdir("/tmp") != 0)
            _exit(126);
        const int leer = open("/dev/null", O_WRONLY);
        dup2(leer, STDOUT_FILENO);
        dup2(leer, STDERR_FILENO);
        execl(programm, programm, argument, static_cast<char *>(nullptr));
        _exit(127);
    }
    xcb_window_t fenster = 0;
    const std::optional<Lauf> lauf = bildschirm.Verfolgen(start, 20000, fenster);
    kill(pid, SIGTERM);
    int status = 0;
    rusage verbrauch {};
    wait4(pid, &status, 0, &verbrauch);
    if (!lauf)
        Abbruch(std::string(programm) + " zeigt in 20 s kein Fenster");
    // The server tears the window down once it notices the closed connection.
    for (int i = 0; i < 200 && fenster && bildschirm.FensterLebt(fenster); ++i)
        usleep(5000);
    Lauf ergebnis = *lauf;
    ergebnis.SpitzeMiB = static_cast<double>(verbrauch.ru_maxrss) / 1024.0;
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    ergebnis.CpuMs = ms(verbrauch.ru_utime) + ms(verbrauch.ru_stime);
    return ergebnis;
}

double Median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    const std::size_t n = werte.size();
    return n % 2 ? werte[n / 2] : (werte[n / 2 - 1] + werte[n / 2]) / 2;
}

struct Reihe {
    const char *Name;
    const char *Programm;
    const char *Argument; // none: nullptr
    std::vector<double> Abgebildet, Gezeichnet, Cpu, Spitze;
};

} // namespace

int main(int argc, char **argv)
{
    const int runden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    auto [xvfb, anzeige] = XvfbStarten();
    {
        Bildschirm bildschirm(anzeige);
        const char *mass = argc > 3 ? argv[3] : PEGEL_LEERES_FENSTER;
        Reihe reihen[] = { { "pegelrechner", argc > 2 ? argv[2] : PEGEL_PROGRAMM, nullptr, {}, {}, {}, {} },
            { "leeres Fenster", mass, nullptr, {}, {}, {}, {} },
            { "eine Textzeile", mass, "Der Pegelrechner", {}, {}, {}, {} } };
        // One start of each beforehand, so that all find the libraries and fonts in the page cache.
        for (Reihe &r : reihen)
            Starten(bildschirm, anzeige, r.Programm, r.Argument);
        for (int i = 0; i < runden; ++i)
            for (Reihe &r : reihen) {
                const Lauf l = Starten(bildschirm, anzeige, r.Programm, r.Argument);
                r.Abgebildet.push_back(l.Abgebildet);
                r.Gezeichnet.push_back(l.Gezeichnet);
                r.Cpu.push_back(l.CpuMs);
                r.Spitze.push_back(l.SpitzeMiB);
            }

        std::printf("Start bis zum Fenster unter Xvfb, %d Läufe je Programm reihum; Mediane\n", runden);
        std::printf("%-16s %12s %12s %12s %18s\n", "", "abgebildet", "gezeichnet", "CPU-Zeit", "Spitzenspeicher");
        for (const Reihe &r : reihen)
            std::printf("%-16s %9.1f ms %9.1f ms %9.1f ms %14.1f MiB\n", r.Name, Median(r.Abgebildet),
                Median(r.Gezeichnet), Median(r.Cpu), Median(r.Spitze));
        const Reihe &p = reihen[0], &l = reihen[1], &t = reihen[2];
        std::printf("RATIO start_vs_bare_window %.3f\n", Median(p.Abgebildet) / Median(l.Abgebildet));
        std::printf("RATIO start_drawn_vs_bare_window %.3f\n", Median(p.Gezeichnet) / Median(l.Gezeichnet));
        std::printf("RATIO peak_memory_vs_bare_window %.3f\n", Median(p.Spitze) / Median(l.Spitze));
        // What any window pays for its first text, and what the program pays beyond that.
        std::printf("RATIO one_line_of_text_vs_bare_window %.3f\n", Median(t.Abgebildet) / Median(l.Abgebildet));
        std::printf("RATIO start_vs_one_line_of_text %.3f\n", Median(p.Abgebildet) / Median(t.Abgebildet));
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return 0;
}
