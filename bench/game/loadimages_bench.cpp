// How long the pictures of a 5×5 design take to load through the real loader, and how much
// resident memory their decoded map takes.
#include "game/assetbundle.h"
#include "game/imageloader.h"
#include "model/catalogue.h"
#include "model/grid.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace vardello {
namespace {

// Keeps the loader's timing log off the terminal while a benchmark runs, so the figures stay
// readable; the reporter prints only after the benchmark function returns.
class QuietStdout {
public:
    QuietStdout() {
        std::cout.flush();
        std::fflush(stdout);
        _saved = ::dup(STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::close(devNull);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        ::dup2(_saved, STDOUT_FILENO);
        ::close(_saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};

// Runs one load to completion on the event loop; null when it failed.
SharedImageMap load(const QString& folder, std::vector<TileKey> keys) {
    SharedImageMap images;
    QEventLoop loop;
    loadImages(
        defaultAssetBundle(), folder, std::move(keys), &loop,
        [&](SharedImageMap loaded) {
            images = std::move(loaded);
            loop.quit();
        },
        [&](const ImageLoadError&) { loop.quit(); });
    loop.exec();
    return images;
}

std::vector<TileKey> keysFrom(int count) {
    std::vector<TileKey> keys(static_cast<std::size_t>(count));
    std::iota(keys.begin(), keys.end(), 1);
    return keys;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// User and system time of the whole process, pool threads included.
double processCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The design with the most distinct tile keys, and its keys.
std::pair<QString, std::vector<TileKey>> largestDesign() {
    const DesignFolders folders = makeDesignFolders();
    const Wireframes wireframes = makeWireframes();
    std::pair<QString, std::vector<TileKey>> largest;
    for (const auto& [level, designs] : wireframes.entries()) {
        for (const auto& [design, factory] : designs.entries()) {
            std::vector<TileKey> keys = factory()->uniqueTilePatternKeys();
            if (keys.size() > largest.second.size()) {
                largest = {QString::fromStdString(folders.at(design)), std::move(keys)};
            }
        }
    }
    return largest;
}

// Registered first so it runs in a fresh process: memory freed by earlier loads would otherwise
// be reused and hide what a map costs. A small design is loaded and kept beforehand, so the
// one-time costs (image plugins, pool thread) are not counted.
void BM_LargestDesignResidentMemory(benchmark::State& state) {
    const auto [folder, keys] = largestDesign();
    for (auto _ : state) {
        const QuietStdout quiet;
        const SharedImageMap warmUp = load(QStringLiteral("design-practice-2x3"), keysFrom(6));
        const long before = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        const SharedImageMap images = load(folder, keys);
        const auto end = std::chrono::steady_clock::now();
        const long after = residentKiB();
        if (!warmUp || !images) {
            state.SkipWithError("the pictures did not load");
            break;
        }
        qsizetype pixelBytes = 0;
        for (const auto& entry : *images) {
            pixelBytes += entry.second.image().sizeInBytes();
        }
        state.counters["pictures"] = static_cast<double>(images->size());
        state.counters["rss_added_KiB"] = static_cast<double>(after - before);
        state.counters["pixels_KiB"] = static_cast<double>(pixelBytes) / 1024.0;
        // Every page of the map is touched for the first time here.
        state.counters["fresh_memory_load_ms"] =
            std::chrono::duration<double, std::milli>(end - start).count();
    }
    state.SetLabel(folder.toStdString());
}
BENCHMARK(BM_LargestDesignResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 24 pictures of "5×5 grid #1", read, decoded and logged, one after another.
void BM_LoadGrid1Pictures(benchmark::State& state) {
    const QString folder = QStringLiteral("design-grid1-5x5");
    const QuietStdout quiet;
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const SharedImageMap images = load(folder, keysFrom(24));
        if (!images) {
            state.SkipWithError("the pictures did not load");
            break;
        }
        benchmark::DoNotOptimize(images->size());
    }
    state.counters["pictures"] = 24;
    // Real time depends on what else the machine runs; the work itself is this.
    state.counters["process_cpu_ms"] =
        benchmark::Counter(processCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadGrid1Pictures)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same load once the allocator keeps freed memory, so a map reuses the pages of the one
// before instead of touching fresh ones: the loader's own cost without first-touch page faults,
// which on some virtual machines outweigh the decoding. Changes the process's malloc settings for
// good, hence registered last.
void BM_LoadGrid1PicturesRetainedMemory(benchmark::State& state) {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    BM_LoadGrid1Pictures(state);
}
BENCHMARK(BM_LoadGrid1PicturesRetainedMemory)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
