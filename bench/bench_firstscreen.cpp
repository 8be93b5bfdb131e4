// The first screen of a folder, as a user waits for it: each program is started on the folder
// under a virtual X server of this run, and timed from its start to its window being mapped and
// to the window's content being filled (the last change of the picture before it stays still).
// The pointer rests in a corner, off the windows. Cold runs start with an empty thumbnail cache,
// warm runs with the one the cold run left. The browser, eog and gThumb run alternated, 5 times
// each; a peer that is not installed is skipped.
//
// Usage: bench_firstscreen FOLDER
// Last line: "cold_vs_eog R warm_vs_eog R" (the browser's filled time over eog's, medians).

#include "tests/support/VirtualXServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int kRuns = 5;
constexpr int kPollMs = 10;
// Content still for this long counts as filled; a caret blinks more often, but changes only a
// few pixels, below kChangedShare.
constexpr qint64 kQuietMs = 2000;
constexpr qint64 kGiveUpMs = 30000;
constexpr double kChangedShare = 0.002;

struct Peer
{
    QString name;
    QString program;
    // The folder or its first picture, as each program is usually opened.
    bool opensFirstPicture;
};

struct Timing
{
    double mappedMs = -1;
    double filledMs = -1;
};

class Display
{
public:
    bool connect()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_pidAtom = atom("_NET_WM_PID");
        return true;
    }
    ~Display()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // The pointer rests in the screen's top-left corner, off the centred windows: a hover effect
    // under the pointer appears a while after the content and is no part of the first screen.
    void parkPointer()
    {
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // The largest viewable top-level window of the process.
    std::optional<xcb_window_t> windowOf(qint64 pid)
    {
        std::optional<xcb_window_t> found;
        int foundArea = 0;
        for (xcb_window_t window : children(m_root)) {
            if (pidOf(window) != pid)
                continue;
            const int area = viewableArea(window);
            if (area > foundArea) {
                found = window;
                foundArea = area;
            }
        }
        return found;
    }

    // The window's pixels, empty when it cannot be read (unmapped, gone).
    std::vector<quint32> pixels(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return {};
        const int width = geometry->width;
        const int height = geometry->height;
        free(geometry);
        xcb_get_image_reply_t *image
            = xcb_get_image_reply(m_connection,
                                  xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                0, uint16_t(width), uint16_t(height), ~0u),
                                  nullptr);
        if (!image)
            return {};
        const auto *data = reinterpret_cast<const quint32 *>(xcb_get_image_data(image));
        std::vector<quint32> result(data, data + xcb_get_image_data_length(image) / 4);
        free(image);
        return result;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    std::vector<xcb_window_t> children(xcb_window_t window)
    {
        std::vector<xcb_window_t> result;
        xcb_query_tree_reply_t *tree
            = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
        if (!tree)
            return result;
        const xcb_window_t *list = xcb_query_tree_children(tree);
        result.assign(list, list + xcb_query_tree_children_length(tree));
        free(tree);
        return result;
    }

    qint64 pidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const quint32 *>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    int viewableArea(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
        if (!viewable)
            return 0;
        xcb_get_geometry_reply_t *geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const int area = geometry && geometry->width > 200 && geometry->height > 200
            ? geometry->width * geometry->height
            : 0;
        free(geometry);
        return area;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

bool changedVisibly(const std::vector<quint32> &a, const std::vector<quint32> &b)
{
    if (a.size() != b.size())
        return true;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i)
        changed += a[i] != b[i];
    return changed > size_t(double(a.size()) * kChangedShare);
}

// A private home per peer and temperature: its thumbnail cache is what cold and warm differ in.
void prepareHome(const QString &home)
{
    for (const char *folder : { "/.cache", "/.config", "/.local/share", "/runtime" })
        QDir().mkpath(home + QLatin1String(folder));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Where the staged browser finds its own files, as an installer would record it; and a
    // returning user, whose first-run guide does not cover the grid seconds after the start.
    QSettings settings(home + QStringLiteral("/.config/talmere/Vedevu.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("6.0/Common/InstallRoot"), QStringLiteral(PHOTO_STAGE_DIR));
    settings.setValue(QStringLiteral("6.0/plugins/photo/lumigrid/BeginnerGuideTipShow"), true);
}

QProcessEnvironment environmentFor(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("GTK_A11Y"), QStringLiteral("none"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    return environment;
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

Timing timeOne(Display &display, const Peer &peer, const QString &home, const QString &target)
{
    Timing timing;
    QProcess process;
    process.setProcessEnvironment(environmentFor(home));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(peer.program, { target });
    if (!process.waitForStarted(10000))
        return timing;
    std::optional<xcb_window_t> window;
    while (!window && clock.elapsed() < kGiveUpMs && process.state() == QProcess::Running) {
        window = display.windowOf(process.processId());
        if (!window)
            QThread::msleep(2);
    }
    if (window) {
        timing.mappedMs = clock.nsecsElapsed() / 1e6;
        std::vector<quint32> last = display.pixels(*window);
        double lastChange = timing.mappedMs;
        while (clock.elapsed() < kGiveUpMs && clock.elapsed() - lastChange < kQuietMs) {
            QThread::msleep(kPollMs);
            const double now = clock.nsecsElapsed() / 1e6;
            std::vector<quint32> frame = display.pixels(*window);
            if (frame.empty())
                break;
            if (changedVisibly(frame, last)) {
                lastChange = now;
                last = std::move(frame);
            }
        }
        timing.filledMs = lastChange;
    }
    stop(process);
    return timing;
}

double median(std::vector<double> values)
{
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The first picture in the browser's order, as a user double-clicking it would start it.
QString firstPicture(const QString &folder)
{
    QProcess script;
    script.start(QStringLiteral("bash"),
                 { QStringLiteral(PHOTO_SOURCE_DIR "/scripts/first-picture.sh"), folder });
    script.waitForFinished(30000);
    return QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
}

std::vector<Peer> installedPeers()
{
    std::vector<Peer> peers;
    peers.push_back({ QStringLiteral("photolumigrid"),
                      QStringLiteral(PHOTO_STAGE_DIR "/corebin/photolumigrid"), true });
    for (const auto &[name, program, first] :
         { std::make_tuple("eog", "eog", true), std::make_tuple("gThumb", "gthumb", false) }) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(program));
        if (path.isEmpty())
            std::printf("%s is not installed: skipped\n", name);
        else
            peers.push_back({ QLatin1String(name), path, first });
    }
    return peers;
}

void printRatio(const char *label, const std::map<QString, double> &filled)
{
    const auto ours = filled.find(QStringLiteral("photolumigrid"));
    const auto eog = filled.find(QStringLiteral("eog"));
    if (ours == filled.end() || eog == filled.end() || ours->second <= 0 || eog->second <= 0)
        std::printf("%s n/a", label);
    else
        std::printf("%s %.2f", label, ours->second / eog->second);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_firstscreen FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString first = firstPicture(folder);
    if (first.isEmpty()) {
        std::fprintf(stderr, "no picture in %s\n", argv[1]);
        return 2;
    }
    VirtualXServer server;
    Display display;
    if (!server.start("1920x1080x24") || !display.connect()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    display.parkPointer();
    const std::vector<Peer> peers = installedPeers();
    std::map<QString, std::vector<double>> samples;
    for (int run = 0; run < kRuns; ++run) {
        for (const Peer &peer : peers) {
            QTemporaryDir home;
            prepareHome(home.path());
            const QString target = peer.opensFirstPicture ? first : folder;
            for (const char *temperature : { "cold", "warm" }) {
                const Timing timing = timeOne(display, peer, home.path(), target);
                const QString key = peer.name + QLatin1Char(' ') + QLatin1String(temperature);
                samples[key + QStringLiteral(" mapped")].push_back(timing.mappedMs);
                samples[key + QStringLiteral(" filled")].push_back(timing.filledMs);
            }
        }
    }
    std::map<QString, double> coldFilled;
    std::map<QString, double> warmFilled;
    for (const Peer &peer : peers) {
        for (const char *temperature : { "cold", "warm" }) {
            const QString key = peer.name + QLatin1Char(' ') + QLatin1String(temperature);
            const double mapped = median(samples[key + QStringLiteral(" mapped")]);
            const double filled = median(samples[key + QStringLiteral(" filled")]);
            std::printf("%-14s %s: mapped %7.0f ms, filled %7.0f ms\n", qPrintable(peer.name),
                        temperature, mapped, filled);
            (qstrcmp(temperature, "cold") == 0 ? coldFilled : warmFilled)[peer.name] = filled;
        }
    }
    const auto gthumb = coldFilled.find(QStringLiteral("gThumb"));
    if (gthumb != coldFilled.end() && gthumb->second > 0)
        std::printf("cold_vs_gthumb %.2f\n",
                    coldFilled[QStringLiteral("photolumigrid")] / gthumb->second);
    printRatio("cold_vs_eog", coldFilled);
    printRatio(" warm_vs_eog", warmFilled);
    std::printf("\n");
    return 0;
}
