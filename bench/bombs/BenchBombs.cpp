// Opens each file the way a conversion does (the image information of the list, then the probe
// before any pixel is decoded) and reports how long it took and how much memory it added.
//   bench_bombs [MAX_MS] [MAX_MB] FILE...
// Exit code 1 when a file is not refused, or takes longer or more memory than the limits
// (default 50 ms, 16 MB).

#include "imageio/DecodeLimits.h"
#include "imageio/ImageInfoReader.h"
#include "imageio/ImageLoader.h"
#include "imageio/ImagingInit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
constexpr double DefaultMaxMs = 50;
constexpr double DefaultMaxMb = 16;

// A field of /proc/self/status in kB.
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

// Starts the peak resident memory afresh from the current one.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct TOutcome {
    double InfoMs = 0; // of Ms, the image information
    double Ms = 0;
    double Mb = 0;
    QString Error;
};

TOutcome Open(const QString& path) {
    ResetPeak();
    const long before = StatusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    ReadImageInfo(path);
    const double infoMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const TSourceProbe probe = ProbeSource(path, TDecodeLimits{});
    TOutcome outcome;
    outcome.Ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    outcome.InfoMs = infoMs;
    outcome.Mb = static_cast<double>(StatusKb("VmHWM") - before) / 1024;
    outcome.Error = probe.Error;
    return outcome;
}
} // namespace

int main(int argc, char* argv[]) {
    if (!InitImaging(argv[0]))
        return 2;
    int first = 1;
    double maxMs = DefaultMaxMs;
    double maxMb = DefaultMaxMb;
    if (argc > 3 && std::atof(argv[1]) > 0 && std::atof(argv[2]) > 0) {
        maxMs = std::atof(argv[1]);
        maxMb = std::atof(argv[2]);
        first = 3;
    }
    bool passed = true;
    std::printf("%-30s %8s %8s %8s  %s\n", "file", "ms", "info ms", "MB", "outcome");
    for (int i = first; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        // The first look loads the format's coder, once per process.
        Open(path);
        const TOutcome outcome = Open(path);
        const bool ok = !outcome.Error.isEmpty() && outcome.Ms < maxMs && outcome.Mb < maxMb;
        passed = passed && ok;
        std::printf("%-30s %8.2f %8.2f %8.2f  %s%s\n",
                    QFileInfo(path).fileName().toUtf8().constData(), outcome.Ms, outcome.InfoMs,
                    outcome.Mb,
                    outcome.Error.isEmpty() ? "ACCEPTED" : outcome.Error.toUtf8().constData(),
                    ok ? "" : "  <-- over the limit");
    }
    return passed ? 0 : 1;
}
