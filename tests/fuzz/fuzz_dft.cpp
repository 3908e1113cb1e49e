// Fuzz target: the ".dft" thumbnails beside frame and bubble templates, read as the template
// window reads them (the file's type told by its bytes, any picture format the kit reads, at most
// 1,024 a side). The input is written as the thumbnail of a template in a private folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "compose/template_file.h"
#include "imagekit/atomic_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetThreadLimit(1);
    // Never destroyed: the exit handler below runs after the static objects are gone.
    static const fs::path& folder = *new fs::path([] {
        std::error_code ec;
        const fs::path shm = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path();
        fs::path made = kit::MakeTemporaryFolder("kumirona-fuzz-dft-", shm);
        if (made.empty()) std::abort();
        std::atexit([] {
            std::error_code e;
            fs::remove_all(folder, e);
        });
        return made;
    }());
    const fs::path frame = folder / "frame.dfi";
    {
        std::ofstream out(ThumbnailPath(frame), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const ImageBlock thumbnail = LoadTemplateThumbnail(frame);
    if (!thumbnail) return 0;
    fuzz::Require(thumbnail.Width() <= kMaxThumbnailSide && thumbnail.Height() <= kMaxThumbnailSide,
                  "a thumbnail over the side cap");
    fuzz::CheckBlock(thumbnail);
    return 0;
}
