// A 24-megapixel JPEG through contrast and back to JPEG: the overlapped pass against the
// ordinary load, run and save, on one thread (Arg 1) and on every core (Arg 0). The files go to a
// scratch folder under the system's temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/operation_list.h"
#include "bench/bench_support.h"
#include "core/operation.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_pipeline.h"
#include "imagekit/photo_metadata.h"

namespace {

namespace fs = std::filesystem;

// Made with the photo on first use, removed with everything in it when the program ends.
struct Scratch {
    Scratch() : folder(fs::temp_directory_path() / ("kumirona-pipeline-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
        ImgKitJpegFileSave(folder / "in.jpg", BenchPhoto(), "", "", 90);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

const fs::path& Folder()
{
    static const Scratch scratch;
    return scratch.folder;
}

const ParsedOperation& Contrast()
{
    static const ParsedOperation op = [] {
        ParsedOperation parsed;
        std::string error;
        ParseOperation("contrast:amount=37", AllOperations(), parsed, error);
        return parsed;
    }();
    return op;
}

void BM_JpegContrastPlain(benchmark::State& state)
{
    UseThreads(state);
    const fs::path in = Folder() / "in.jpg", out = Folder() / "plain.jpg";
    for (auto _ : state) {
        PhotoMetadata meta;
        ImageBlock picture = LoadPictureWithMetadata(in, meta, true, "", "");
        RunOperation(Contrast(), picture);
        benchmark::DoNotOptimize(
            SavePictureWithMetadata(out, picture, meta, PictureFileFormat::Jpeg, 90, MetadataPolicy::Keep, "", ""));
    }
    state.SetItemsProcessed(state.iterations() * kBenchWidth * kBenchHeight);
}
BENCHMARK(BM_JpegContrastPlain)->Apply(OneAndAllThreads);

void BM_JpegContrastPipeline(benchmark::State& state)
{
    UseThreads(state);
    JpegPipelineJob job{.in = Folder() / "in.jpg", .out = Folder() / "piped.jpg", .quality = 90};
    job.work = [](ImageBlock& band) { return static_cast<bool>(RunOperation(Contrast(), band)); };
    for (auto _ : state) benchmark::DoNotOptimize(RunJpegPipeline(job));
    state.SetItemsProcessed(state.iterations() * kBenchWidth * kBenchHeight);
}
BENCHMARK(BM_JpegContrastPipeline)->Apply(OneAndAllThreads);

} // namespace
