// Fuzz target: the overlapped JPEG pass (the row reader, the band ring and the row writer) on a
// file of the input's bytes, with a table on every band, on two threads so the stages overlap.
// Whatever the bytes, the pass either writes a JPEG the kit reads back at the input's size or
// writes nothing.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/parallel.h"
#include "imagekit/atomic_file.h"
#include "imagekit/jpeg_pipeline.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = kit::MakeTemporaryFolder("fuzz-pipeline-");
        fuzz::Require(!made.empty(), "a temporary folder");
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path in = Folder() / "in.jpg", out = Folder() / "out.jpg";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove(out);
    ImgKitFileInfo info;
    if (!ImgKitFileType(in, info) || std::int64_t{info.width} * info.height > fuzz::kCheckArea) return 0;
    SetThreadLimit(2);
    JpegPipelineJob job;
    job.in = in;
    job.out = out;
    job.work = [](ImageBlock& band) {
        const int bytes = band.Width() * band.BitCount() / 8;
        for (int y = 0; y < band.Height(); ++y) {
            std::uint8_t* row = band.PictureRow(y);
            for (int x = 0; x < bytes; ++x) row[x] = static_cast<std::uint8_t>(255 - row[x]);
        }
        return true;
    };
    const JpegPipelineResult result = RunJpegPipeline(job);
    if (result == JpegPipelineResult::Written) {
        const ImageBlock back = ImgKitFileLoad(out, "", "");
        fuzz::Require(back && back.Width() == info.width && back.Height() == info.height,
                      "a written file reads back at the input's size");
    } else {
        fuzz::Require(!std::filesystem::exists(out), "nothing is written when the pass is not taken");
    }
    return 0;
}
