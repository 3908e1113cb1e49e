#include "services/lossless_save.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>

std::uint64_t PictureSum(const ImageBlock& picture)
{
    // FNV-1a over 64-bit words: fast enough for a save, and any edit of a pixel changes it.
    std::uint64_t h = 1469598103934665603ull;
    const auto* p = reinterpret_cast<const unsigned char*>(picture.data());
    const std::size_t n = picture ? picture.size() : 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h ^ n;
}

void BeginLosslessJpeg(LosslessJpegState& state, const std::filesystem::path& file, const ImageBlock& picture,
                       bool orientationApplied)
{
    state = {};
    try {
        std::error_code ec;
        if (!picture || !std::filesystem::is_regular_file(file, ec)) return;
        std::vector<std::uint8_t> bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        int width = 0, height = 0, blockWidth = 0, blockHeight = 0;
        if (!LooksLikeJpeg(bytes) || !JpegBlockSize(bytes, width, height, blockWidth, blockHeight)) return;
        JpegEdit edit(width, height);
        if (orientationApplied)
            edit.Turn(TurnOfOrientation(ExifOrientation(ReadPhotoMetadata(bytes.data(), bytes.size()).exif)));
        if (edit.Width() != picture.Width() || edit.Height() != picture.Height()) return;
        state.source = std::move(bytes);
        state.edit = edit;
        state.pictureSum = PictureSum(picture);
    } catch (const std::bad_alloc&) {
        state = {};
    }
}

void RecordLosslessTurn(LosslessJpegState& state, JpegTurn turn, const ImageBlock& picture)
{
    if (state.source.empty()) return;
    state.edit.Turn(turn);
    state.pictureSum = PictureSum(picture);
}

void RecordLosslessCrop(LosslessJpegState& state, const JpegRect& rect, const ImageBlock& picture)
{
    if (state.source.empty()) return;
    if (!state.edit.Crop(rect)) {
        state = {};
        return;
    }
    state.pictureSum = PictureSum(picture);
}

bool LosslessJpegApplies(const LosslessJpegState& state, const ImageBlock& picture)
{
    return !state.source.empty() && picture && picture.Width() == state.edit.Width() &&
           picture.Height() == state.edit.Height() && PictureSum(picture) == state.pictureSum;
}

bool LosslessCropGrid(const LosslessJpegState& state, JpegBlockGrid& grid)
{
    int width = 0, height = 0, blockWidth = 0, blockHeight = 0;
    if (state.source.empty() || !JpegBlockSize(state.source, width, height, blockWidth, blockHeight)) return false;
    const JpegBlockGrid whole = BlockGridAfter(state.edit.WholeTurn(), width, height, blockWidth, blockHeight);
    // The picture now is the rectangle Kept() of the turned whole: the grid seen from its corner.
    const auto from = [](int origin, int at, int step) {
        return at <= origin ? origin - at : (step - (at - origin) % step) % step;
    };
    grid = {from(whole.originX, state.edit.Kept().x, whole.stepX),
            from(whole.originY, state.edit.Kept().y, whole.stepY), whole.stepX, whole.stepY};
    return true;
}

LosslessSave SaveLosslessJpeg(LosslessJpegState& state, const ImageBlock& picture, const PhotoMetadata& metadata,
                              JpegPartialBlocks partial, MetadataPolicy policy, const std::filesystem::path& file,
                              kit::LinkAtTarget links)
{
    // A picture shown as stored keeps its EXIF orientation on the ordinary save; the blocks' save
    // writes orientation 1, so it is not taken then.
    if (!LosslessJpegApplies(state, picture) || metadata.orientation != 1) return LosslessSave::NotTaken;
    std::vector<std::uint8_t> out;
    const JpegTransformResult r = TransformJpeg(state.source, state.edit, partial, metadata, policy, out);
    if (!r.done || r.moved) return LosslessSave::NotTaken;
    if (!kit::WriteFileAtomically(file, out, links)) return LosslessSave::WriteFailed;
    if (!r.trimmed) {
        // The saved file is the picture as shown: later steps start from it.
        state.source = std::move(out);
        state.edit = JpegEdit(r.width, r.height);
    } else {
        state = {}; // the file is smaller than the picture shown
    }
    return LosslessSave::Saved;
}
