// A test plug-in that accepts files beginning with "LIAR" and answers what the file tells it to.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/susie_plugin.h"
#include "tests/plugins/liar.h"

namespace {

bool ReadAnswer(const char* file, LiarAnswer& answer)
{
    std::FILE* f = std::fopen(file, "rb");
    if (!f) return false;
    char magic[4] = {};
    const bool ok = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "LIAR", 4) == 0 &&
                    std::fread(&answer, sizeof answer, 1, f) == 1;
    std::fclose(f);
    return ok;
}

SusieAllocate hostAllocate = nullptr;

// A block of exactly bytes (NULL for 0), filled, with as much of the header as fits at its start.
void* Block(std::uint32_t bytes, std::uint8_t fill, const void* header, std::size_t headerBytes, bool fromHost)
{
    if (bytes == 0) return nullptr;
    if (fromHost && !hostAllocate) return nullptr; // the host offered none
    auto* block = static_cast<std::uint8_t*>(fromHost ? hostAllocate(bytes) : std::malloc(bytes));
    if (!block) return nullptr;
    std::memset(block, fill, bytes);
    if (header) std::memcpy(block, header, headerBytes < bytes ? headerBytes : bytes);
    return block;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void SetHostAllocator(SusieAllocate allocate, SusieRelease)
{
    hostAllocate = allocate;
}

__attribute__((visibility("default"))) int IsSupported(const char*, intptr_t header)
{
    return header != 0 && std::memcmp(reinterpret_cast<const char*>(header), "LIAR", 4) == 0;
}

__attribute__((visibility("default"))) int GetPictureInfo(const char* buf, long, unsigned int, SusiePictureInfo* info)
{
    LiarAnswer a;
    if (!ReadAnswer(buf, a)) return SUSIE_READ_ERROR;
    *info = SusiePictureInfo{};
    info->width = a.infoWidth;
    info->height = a.infoHeight;
    info->colorDepth = static_cast<int16_t>(a.biBitCount);
    info->hInfo = static_cast<char*>(std::malloc(8)); // the host frees it
    if (info->hInfo) std::strcpy(info->hInfo, "a lie");
    return a.infoResult;
}

__attribute__((visibility("default"))) int GetPicture(const char* buf, long, unsigned int, void** info, void** bits,
                                                      SusieProgressCallback, long)
{
    LiarAnswer a;
    if (!ReadAnswer(buf, a)) return SUSIE_READ_ERROR;
    std::uint8_t h[40] = {};
    std::memcpy(h + 0, &a.biSize, 4);
    std::memcpy(h + 4, &a.biWidth, 4);
    std::memcpy(h + 8, &a.biHeight, 4);
    std::memcpy(h + 12, &a.biPlanes, 2);
    std::memcpy(h + 14, &a.biBitCount, 2);
    std::memcpy(h + 16, &a.biCompression, 4);
    std::memcpy(h + 20, &a.biSizeImage, 4);
    std::memcpy(h + 24, &a.biXPelsPerMeter, 4);
    std::memcpy(h + 28, &a.biYPelsPerMeter, 4);
    std::memcpy(h + 32, &a.biClrUsed, 4);
    std::memcpy(h + 36, &a.biClrImportant, 4);
    // A failing plug-in may still leave blocks behind: the host frees whatever it is given.
    *info = Block(a.infoBytes, a.fill, h, sizeof h, a.hostAllocator != 0);
    *bits = Block(a.bitsBytes, a.fill, nullptr, 0, a.hostAllocator != 0);
    return a.pictureResult;
}

} // extern "C"
