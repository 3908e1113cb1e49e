// The thumbnail build over a folder of camera-like photographs (bench/make-photo-folder.sh), in
// archive storage with a private cache folder: a cold build (no archive, every thumbnail made)
// at 1 thread and at all cores, and a second build of the unchanged folder; the look the browser
// takes when a folder is chosen (nothing written into the folder), with and without an archive to
// read; the cold build again while writing the desktop's shared thumbnails, and made from fresh
// shared thumbnails instead of the photos (both with a private shared thumbnail folder).
// KUMIRONA_PHOTO_FOLDER names the folder (default /tmp/kumirona-photos).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "browser/archive.h"
#include "browser/shared_thumbnails.h"
#include "browser/thumbnail_build.h"
#include "browser/thumbnail_store.h"
#include "imagekit/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// A variable that is set but empty counts as unset, so the default folder is used then too.
fs::path PhotoFolder()
{
    const char* env = std::getenv("KUMIRONA_PHOTO_FOLDER");
    return env && *env ? fs::path(env) : fs::path("/tmp/kumirona-photos");
}

fs::path PrivateCache()
{
    static const fs::path cache = [] {
        const fs::path made = kit::MakeTemporaryFolder("kumirona-bench-cache-");
        if (made.empty()) std::abort();
        return fs::path(made.string() + "/");
    }();
    return cache;
}

fs::path PrivateSharedRoot()
{
    static const fs::path root = [] {
        const fs::path made = kit::MakeTemporaryFolder("kumirona-bench-shared-");
        if (made.empty()) std::abort();
        return made / "thumbnails";
    }();
    return root;
}

ThumbnailBuildResult Build(int threads, bool cacheOnly = false, SharedThumbnailUse shared = {})
{
    ThumbnailBuildOptions o;
    o.thumbSave = 1;
    o.cacheOnly = cacheOnly;
    o.cacheFolder = PrivateCache();
    o.threads = threads;
    o.shared = std::move(shared);
    ThumbnailBuildObserver quiet;
    return RunThumbnailBuild(PhotoFolder(), o, {}, quiet);
}

void Report(benchmark::State& state, const ThumbnailBuildResult& r)
{
    state.counters["photos"] = static_cast<double>(r.lists.size());
    state.counters["decoded"] = static_cast<double>(r.decoded);
    // The rate multiplies the photos of one build by the number of iterations: 200 photos, 4
    // iterations and 10 seconds give 80 per second.
    state.counters["photos_per_s"] =
        benchmark::Counter(static_cast<double>(r.lists.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ThumbnailBuildCold(benchmark::State& state)
{
    if (!fs::is_directory(PhotoFolder())) {
        state.SkipWithError("no photo folder: run bench/make-photo-folder.sh first");
        return;
    }
    const int threads =
        state.range(0) > 0 ? static_cast<int>(state.range(0)) : static_cast<int>(std::thread::hardware_concurrency());
    ThumbnailBuildResult r;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(PhotoFolder() / kArchiveName, ec);
        EmptyThumbnailCache(PrivateCache());
        state.ResumeTiming();
        r = Build(threads);
    }
    state.counters["threads"] = threads;
    Report(state, r);
}
BENCHMARK(BM_ThumbnailBuildCold)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThumbnailBuildUnchanged(benchmark::State& state)
{
    if (!fs::is_directory(PhotoFolder())) {
        state.SkipWithError("no photo folder: run bench/make-photo-folder.sh first");
        return;
    }
    // Made before timing starts, so that the first timed pass already finds an archive.
    if (!fs::exists(PhotoFolder() / kArchiveName)) Build(0);
    ThumbnailBuildResult r;
    for (auto _ : state) r = Build(0);
    Report(state, r);
}
BENCHMARK(BM_ThumbnailBuildUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: a folder without an archive (every thumbnail made in the cache); 1: an archived folder.
void BM_ThumbnailLook(benchmark::State& state)
{
    if (!fs::is_directory(PhotoFolder())) {
        state.SkipWithError("no photo folder: run bench/make-photo-folder.sh first");
        return;
    }
    const bool archived = state.range(0) != 0;
    std::error_code ec;
    if (archived && !fs::exists(PhotoFolder() / kArchiveName)) Build(0);
    if (!archived) fs::remove(PhotoFolder() / kArchiveName, ec);
    ThumbnailBuildResult r;
    for (auto _ : state) r = Build(0, true);
    Report(state, r);
}
BENCHMARK(BM_ThumbnailLook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: writing the shared thumbnails as well; 1: made from the fresh shared thumbnails.
void BM_ThumbnailBuildShared(benchmark::State& state)
{
    const bool fromShared = state.range(0) == 1;
    std::error_code ec;
    if (fromShared) Build(0, false, {PrivateSharedRoot(), true});
    ThumbnailBuildResult r;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(PhotoFolder() / kArchiveName, ec);
        EmptyThumbnailCache(PrivateCache());
        if (!fromShared) fs::remove_all(PrivateSharedRoot(), ec);
        state.ResumeTiming();
        r = Build(1, false, {PrivateSharedRoot(), !fromShared});
    }
    Report(state, r);
}
BENCHMARK(BM_ThumbnailBuildShared)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
