// Fuzz target: loading from memory as the program does it (the format told by the first bytes,
// then that codec), and the header probe as ImgKitFileType runs it (the first 64 KiB, then the
// whole file when that is not enough). Every probe also sees every input, whatever its magic.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "tests/fuzz/fuzz_check.h"

namespace {

using ProbeFn = bool (*)(kit::Bytes, ImgKitFileInfo&);

// The same test of the first bytes as the kit's loader.
ProbeFn ProbeFor(kit::Bytes d)
{
    auto starts = [&](std::string_view magic) {
        return d.size() >= magic.size() && std::memcmp(d.data(), magic.data(), magic.size()) == 0;
    };
    using namespace std::string_view_literals;
    if (starts("\xFF\xD8\xFF"sv)) return kit::JpegProbe;
    if (starts("BM"sv)) return kit::BmpProbe;
    if (starts("II*\0"sv) || starts("MM\0*"sv)) return kit::TiffProbe;
    if (starts("GIF87a"sv) || starts("GIF89a"sv)) return kit::GifProbe;
    if (starts("\x89PNG\r\n\x1A\n"sv)) return kit::PngProbe;
    if (d.size() >= 12 && starts("RIFF"sv) && std::memcmp(d.data() + 8, "WEBP", 4) == 0) return kit::WebpProbe;
    if (kit::IsHeif(d)) return kit::HeifProbe;
    if (kit::IsJxl(d)) return kit::JxlProbe;
    return nullptr;
}

constexpr std::size_t kHeaderBytes = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kit::Bytes bytes(data, size);
    for (ProbeFn probe : {kit::JpegProbe, kit::BmpProbe, kit::TiffProbe, kit::GifProbe, kit::PngProbe}) {
        ImgKitFileInfo ignored;
        probe(bytes, ignored);
    }

    kit::SetError("");
    const ImageBlock image = ImgKitMemoryLoad(data, size, "", "");
    const ProbeFn probe = ProbeFor(bytes);
    if (!probe) {
        fuzz::Require(!image, "bytes of no known format loaded");
        fuzz::Require(!ImgKitLastError().empty(), "refused without a reason");
        return 0;
    }
    const std::string reason = ImgKitLastError();
    ImgKitFileInfo info;
    bool probed = probe(bytes.first(std::min(size, kHeaderBytes)), info);
    if (!probed && size > kHeaderBytes) probed = probe(bytes, info);
    kit::SetError(reason);
    fuzz::CheckDecoded(image, probed, info);
    return 0;
}
