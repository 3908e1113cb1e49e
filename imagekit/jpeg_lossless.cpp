/*
 * Applies turns, flips and crops to a JPEG through a single TurboJPEG transform of its bytes. A
 * turn is broken into a transpose followed by flips, and composing turns, moving rectangles and
 * placing the block grid all work on those three flags. JpegEdit gathers turns and crops in call
 * order; TransformJpeg then fits the kept rectangle to the grid, runs the transform, checks the
 * size that came out and embeds the metadata. The file functions read the whole source first,
 * build or take an edit, and pass the outcome to WriteTransformed. A transform that fails, running
 * out of memory included, comes back as a result with done false and a reason.
 */
#include "imagekit/jpeg_lossless.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <new>

#include "imagekit/imgkit.h"
#include "imagekit/kit_pvt.h"

namespace {

// A turn as transpose-then-flip: out = flips(transpose ? swap(v) : v), in the order of the enum.
struct TurnParts {
    bool transpose, flipX, flipY;
};

// Indexed by the value of JpegTurn, so a row and its enumerator must move together. The eight rows
// hold each combination of the three flags once, which lets TurnOf find a row for whatever
// ComposeTurns produces.
constexpr TurnParts kParts[] = {
    {false, false, false}, // None
    {false, true, false},  // FlipH
    {false, false, true},  // FlipV
    {true, false, false},  // Transpose
    {true, true, true},    // Transverse
    {true, true, false},   // Rot90 (clockwise)
    {false, true, true},   // Rot180
    {true, false, true},   // Rot270
};

TurnParts PartsOf(JpegTurn turn)
{
    return kParts[static_cast<int>(turn)];
}

// The inverse of PartsOf, by search. The None after the loop is not reached while kParts holds all
// eight combinations.
JpegTurn TurnOf(TurnParts p)
{
    for (int i = 0; i < 8; ++i)
        if (kParts[i].transpose == p.transpose && kParts[i].flipX == p.flipX && kParts[i].flipY == p.flipY)
            return static_cast<JpegTurn>(i);
    return JpegTurn::None;
}

// The rectangle inside a frameWidth x frameHeight picture once the picture is turned.
JpegRect TurnRect(JpegRect r, int& frameWidth, int& frameHeight, JpegTurn turn)
{
    const TurnParts p = PartsOf(turn);
    // The transpose comes first and swaps the frame as well, because the flips below measure from
    // the far edge of the turned frame. Example: {10, 5, 30, 20} in a 100 x 60 frame under Rot90
    // becomes {5, 10, 20, 30} in 60 x 100, then flipX gives x = 60 - 5 - 20 = 35.
    if (p.transpose) {
        std::swap(r.x, r.y);
        std::swap(r.width, r.height);
        std::swap(frameWidth, frameHeight);
    }
    if (p.flipX) r.x = frameWidth - r.x - r.width;
    if (p.flipY) r.y = frameHeight - r.y - r.height;
    return r;
}

// Destroys the TurboJPEG handle on every way out of a function. It may hold null when
// tjInitTransform fails, so users test h first. Keep it a local that is not copied: two copies
// would destroy the same handle.
struct TjHandle {
    tjhandle h = nullptr;
    ~TjHandle()
    {
        if (h) tjDestroy(h);
    }
};

// Owns the output that tjTransform allocates. That memory comes from TurboJPEG's allocator and has
// to go back through tjFree, not free or delete.
struct TjBuffer {
    unsigned char* p = nullptr;
    ~TjBuffer()
    {
        if (p) tjFree(p);
    }
};

JpegTransformResult NotDone(std::string reason)
{
    JpegTransformResult r;
    r.reason = std::move(reason);
    return r;
}

// A transform's bytes written to out when it was done; a failed write is a result of its own.
JpegTransformResult WriteTransformed(JpegTransformResult r, const std::filesystem::path& out,
                                     const std::vector<std::uint8_t>& bytes, kit::LinkAtTarget links)
{
    // A transform that was not done passes through with its own reason and the target is not
    // touched. When only the write fails, done turns false but writeFailed is set, so the caller
    // can tell this from a picture that could not be transformed.
    if (!r.done || kit::WriteFileAtomically(out, bytes, links)) return r;
    JpegTransformResult failed = NotDone("cannot write the file");
    failed.writeFailed = true;
    return failed;
}

bool HeaderOf(tjhandle h, const std::vector<std::uint8_t>& jpeg, int& width, int& height, int& subsamp,
              int* colourspaceOut = nullptr)
{
    int colourspace = 0;
    if (colourspaceOut) *colourspaceOut = TJCS_RGB;
    // TurboJPEG can read a header and still report an unknown subsampling as a negative value. The
    // range check makes subsamp a valid index into tjMCUWidth and tjMCUHeight, which callers use
    // without testing again.
    const bool ok = tjDecompressHeader3(h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &width, &height,
                                        &subsamp, &colourspace) == 0 &&
                    subsamp >= 0 && subsamp < TJ_NUMSAMP && width > 0 && height > 0;
    if (ok && colourspaceOut) *colourspaceOut = colourspace;
    return ok;
}

bool IsProgressive(const std::vector<std::uint8_t>& jpeg)
{
    bool progressive = false;
    kit::ForEachJpegSegment(kit::Bytes(jpeg.data(), jpeg.size()), [&](std::uint8_t m, kit::Bytes) {
        if (m == 0xC2) progressive = true;
        // Returning false ends the walk. Markers C0 to CF are frame headers except C4 (Huffman
        // tables), C8 (reserved) and CC (arithmetic conditioning), which may come before the frame
        // header and must not stop the search.
        return !(m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC); // up to the frame header
    });
    return progressive;
}

} // namespace

JpegTurn TurnOfOrientation(int orientation)
{
    switch (orientation) {
    case 2: return JpegTurn::FlipH;
    case 3: return JpegTurn::Rot180;
    case 4: return JpegTurn::FlipV;
    case 5: return JpegTurn::Transpose;
    case 6: return JpegTurn::Rot90;
    case 7: return JpegTurn::Transverse;
    case 8: return JpegTurn::Rot270;
    default: return JpegTurn::None;
    }
}

// Modes 1 and 2 cross over easily: the turns are named clockwise, so a quarter turn to the left is
// Rot270 and one to the right is Rot90.
JpegTurn TurnOfRotationMode(int mode)
{
    switch (mode) {
    case 0: return JpegTurn::Rot180;
    case 1: return JpegTurn::Rot270;
    case 2: return JpegTurn::Rot90;
    case 3: return JpegTurn::FlipV;
    case 4: return JpegTurn::FlipH;
    default: return JpegTurn::None;
    }
}

// Two transposes cancel and so do two flips of the same axis, hence the != on each flag. Example:
// Rot90 after Rot90 has g and t both {true, true, false}; t's transpose makes gx false and gy
// true, and the result {false, true, true} is Rot180. The order of the arguments matters: FlipH
// then Rot90 is not Rot90 then FlipH.
JpegTurn ComposeTurns(JpegTurn first, JpegTurn second)
{
    const TurnParts g = PartsOf(first), t = PartsOf(second);
    // second's transpose carries first's flips across the diagonal.
    const bool gx = t.transpose ? g.flipY : g.flipX, gy = t.transpose ? g.flipX : g.flipY;
    return TurnOf({g.transpose != t.transpose, gx != t.flipX, gy != t.flipY});
}

bool TurnSwapsSides(JpegTurn turn)
{
    return PartsOf(turn).transpose;
}

JpegEdit::JpegEdit(int sourceWidth, int sourceHeight)
    : sourceWidth_(sourceWidth), sourceHeight_(sourceHeight), crop_{0, 0, sourceWidth, sourceHeight}
{
}

void JpegEdit::Turn(JpegTurn turn)
{
    // The frame is the whole stored picture as turned so far, not the kept rectangle, since crop_
    // is held in those coordinates. Both sizes must be taken from the old turn_, before it is
    // replaced below.
    int frameWidth = TurnSwapsSides(turn_) ? sourceHeight_ : sourceWidth_;
    int frameHeight = TurnSwapsSides(turn_) ? sourceWidth_ : sourceHeight_;
    crop_ = TurnRect(crop_, frameWidth, frameHeight, turn);
    turn_ = ComposeTurns(turn_, turn);
}

bool JpegEdit::Crop(const JpegRect& rect)
{
    // Subtracting the size from the kept side, instead of adding it to x or y, keeps a huge
    // rectangle from overflowing int.
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.x > crop_.width - rect.width ||
        rect.y > crop_.height - rect.height)
        return false;
    // rect is relative to what is kept now, so its corner is added to the old one. A crop of {10,
    // 10, 50, 50} followed by {5, 5, 20, 20} keeps {15, 15, 20, 20}.
    crop_ = {crop_.x + rect.x, crop_.y + rect.y, rect.width, rect.height};
    return true;
}

bool JpegEdit::IsIdentity() const
{
    // Holds also when the steps cancel out, as after four quarter turns without a crop.
    return turn_ == JpegTurn::None && crop_ == JpegRect{0, 0, sourceWidth_, sourceHeight_};
}

bool JpegBlockSize(const std::vector<std::uint8_t>& jpeg, int& width, int& height, int& blockWidth, int& blockHeight)
{
    TjHandle h{tjInitTransform()};
    int subsamp = 0;
    if (!h.h || !HeaderOf(h.h, jpeg, width, height, subsamp)) return false;
    // A block here is the whole MCU, which depends on the chroma subsampling: 8 x 8 for 4:4:4, 16
    // x 8 for 4:2:2, 16 x 16 for 4:2:0. The two block sizes are set only on success.
    blockWidth = tjMCUWidth[subsamp];
    blockHeight = tjMCUHeight[subsamp];
    return true;
}

// Stored partial blocks lie at the right and bottom edges, so only a flip brings them to the
// front. Example: 100 x 60 with 16 x 16 blocks leaves 4 columns and 12 rows over; under Rot90 the
// bottom rows become the left edge, giving originX 12 and originY 0.
JpegBlockGrid BlockGridAfter(JpegTurn turn, int width, int height, int blockWidth, int blockHeight)
{
    const TurnParts p = PartsOf(turn);
    const int partialX = width % blockWidth, partialY = height % blockHeight;
    JpegBlockGrid g;
    // A flipped side brings the stored picture's partial blocks to the left or top.
    g.originX = p.flipX ? (p.transpose ? partialY : partialX) : 0;
    g.originY = p.flipY ? (p.transpose ? partialX : partialY) : 0;
    // TurboJPEG checks a crop's corner against the stored block size, and the turned picture's
    // blocks are transposed: a corner on both grids when the blocks are not square.
    g.stepX = p.transpose ? std::max(blockWidth, blockHeight) : blockWidth;
    g.stepY = p.transpose ? std::max(blockWidth, blockHeight) : blockHeight;
    return g;
}

bool FitCropToGrid(JpegRect& rect, const JpegBlockGrid& grid, JpegPartialBlocks partial)
{
    // Works on a copy, so rect stays as it was when either axis fails.
    JpegRect r = rect;
    // Fits one axis. With origin 12 and step 16, a start of 30 and size of 50 go back by (30 - 12)
    // % 16 = 2 to 28 and 52, and the far edge stays at 80. With Trim, a start of 5 moves up to 12
    // and the size drops to 43; a size of 7 or less would leave nothing and fail.
    const auto fit = [&](int& at, int& size, int origin, int step) {
        if (at < origin) {
            if (partial == JpegPartialBlocks::Refuse) return false;
            size -= origin - at;
            at = origin;
        }
        const int back = (at - origin) % step;
        at -= back;
        size += back;
        return size > 0;
    };
    if (!fit(r.x, r.width, grid.originX, grid.stepX) || !fit(r.y, r.height, grid.originY, grid.stepY)) return false;
    rect = r;
    return true;
}

bool LooksLikeJpeg(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

JpegTransformResult TransformJpeg(const std::vector<std::uint8_t>& jpeg, const JpegEdit& edit,
                                  JpegPartialBlocks partial, const PhotoMetadata& meta, MetadataPolicy policy,
                                  std::vector<std::uint8_t>& out)
{
    try {
        if (!LooksLikeJpeg(jpeg)) return NotDone("not a JPEG file");
        TjHandle h{tjInitTransform()};
        if (!h.h) return NotDone("TurboJPEG cannot start");
        int width = 0, height = 0, subsamp = 0, colourspace = 0;
        if (!HeaderOf(h.h, jpeg, width, height, subsamp, &colourspace))
            return NotDone("the JPEG's blocks cannot be read");
        // The kit's metadata writer keeps only RGB and grey profiles: a CMYK file would lose its own.
        if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return NotDone("a CMYK JPEG");
        // The edit's rectangle is in coordinates of the size it was made for; on a file of another
        // size it would keep the wrong area.
        if (width != edit.SourceWidth() || height != edit.SourceHeight())
            return NotDone("the file is not the size the picture was opened at");
        // The coefficients of every component, in 16-bit values, are held at once.
        const double bytes = 2.0 * 3 * width * height;
        if (bytes > static_cast<double>(ImgKitDecodeMemoryLimit()) * 1024 * 1024)
            return NotDone("the picture is too large to transform in memory");

        const JpegBlockGrid grid =
            BlockGridAfter(edit.WholeTurn(), width, height, tjMCUWidth[subsamp], tjMCUHeight[subsamp]);
        JpegTransformResult result;
        result.crop = edit.Kept();
        if (!FitCropToGrid(result.crop, grid, partial))
            return NotDone(partial == JpegPartialBlocks::Refuse
                               ? "the size is not a whole number of blocks, so the turn would move partial blocks"
                               : "nothing is left once the partial blocks are trimmed");
        const JpegRect& wanted = edit.Kept();
        // Each axis shifts at most one way: forward when the strip was cut, back when the corner
        // went to the grid. Both flags can be set, one by each axis.
        result.trimmed = result.crop.x > wanted.x || result.crop.y > wanted.y;
        result.moved = result.crop.x < wanted.x || result.crop.y < wanted.y;

        tjtransform xform{};
        xform.op = static_cast<int>(edit.WholeTurn()); // JpegTurn follows TJXOP's order
        // COPYNONE leaves the source's extra markers out, because the metadata is embedded afresh
        // below; copying them too would carry the old orientation along.
        xform.options = TJXOPT_CROP | TJXOPT_TRIM | TJXOPT_COPYNONE;
        // Without this option a progressive source would come out as a baseline file.
        if (IsProgressive(jpeg)) xform.options |= TJXOPT_PROGRESSIVE;
        // TurboJPEG's coordinates leave out the strip of partial blocks before the grid's origin.
        xform.r = {result.crop.x - grid.originX, result.crop.y - grid.originY, result.crop.width, result.crop.height};
        TjBuffer dst;
        unsigned long dstSize = 0;
        // dst.p starts null, so TurboJPEG allocates the output itself. STOPONWARNING turns damaged
        // data into a failure, so no partly broken picture is written over a good file.
        if (tjTransform(h.h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &dst.p, &dstSize, &xform,
                        TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) != 0)
            return NotDone(std::string("TurboJPEG: ") + tjGetErrorStr2(h.h));

        std::vector<std::uint8_t> bytesOut(dst.p, dst.p + dstSize);
        int outWidth = 0, outHeight = 0, outSubsamp = 0;
        // Reads the size back from the new bytes, as a check that the grid worked out here agrees
        // with what TurboJPEG cropped and trimmed.
        if (!HeaderOf(h.h, bytesOut, outWidth, outHeight, outSubsamp) || outWidth != result.crop.width ||
            outHeight != result.crop.height)
            return NotDone("the transformed JPEG is not the size expected");
        if (!meta.Empty()) {
            // The blocks now lie upright: the tags describe the result, orientation 1.
            PhotoMetadata upright = meta;
            upright.orientation = 1;
            if (!EmbedPhotoMetadata(bytesOut, PictureFileFormat::Jpeg, upright, outWidth, outHeight, policy))
                return NotDone("the metadata could not be written");
        }
        // The last step that changes anything outside: out is assigned only after the size check
        // and the metadata have succeeded.
        out = std::move(bytesOut);
        result.done = true;
        result.width = outWidth;
        result.height = outHeight;
        return result;
    } catch (const std::bad_alloc&) {
        return NotDone("out of memory");
    }
}

JpegTransformResult TransformJpegFile(const std::filesystem::path& in, const std::filesystem::path& out,
                                      const JpegEdit& edit, JpegPartialBlocks partial, MetadataPolicy policy,
                                      kit::LinkAtTarget links)
{
    try {
        std::vector<std::uint8_t> source;
        if (!kit::ReadPictureFile(in, source))
            return NotDone(ImgKitLastError().empty() ? "cannot read the file" : ImgKitLastError());
        const PhotoMetadata meta = ReadPhotoMetadata(source.data(), source.size());
        std::vector<std::uint8_t> bytes;
        // WriteTransformed takes bytes by reference and reads it only in its body, after
        // TransformJpeg has filled it, whatever order the arguments are evaluated in. The source
        // is already in memory, so out may name the same file as in.
        return WriteTransformed(TransformJpeg(source, edit, partial, meta, policy, bytes), out, bytes, links);
    } catch (const std::bad_alloc&) {
        return NotDone("out of memory");
    }
}

JpegTransformResult TurnJpegFile(const std::filesystem::path& in, const std::filesystem::path& out, JpegTurn turn,
                                 bool followOrientation, JpegPartialBlocks partial, MetadataPolicy policy,
                                 kit::LinkAtTarget links)
{
    try {
        std::vector<std::uint8_t> source;
        if (!kit::ReadPictureFile(in, source) || !LooksLikeJpeg(source)) {
            JpegTransformResult r = NotDone("not a JPEG file");
            r.notJpeg = true;
            return r;
        }
        int width = 0, height = 0, blockWidth = 0, blockHeight = 0;
        if (!JpegBlockSize(source, width, height, blockWidth, blockHeight))
            return NotDone("the JPEG's blocks cannot be read");
        const PhotoMetadata meta = ReadPhotoMetadata(source.data(), source.size());
        JpegEdit edit(width, height);
        // The orientation goes in first, so that turn acts on the picture as it is shown. Both
        // merge into one transform: orientation 6 (Rot90) with a turn of Rot270 composes to None,
        // and the pixels stay where they are stored.
        if (followOrientation) edit.Turn(TurnOfOrientation(ExifOrientation(meta.exif)));
        edit.Turn(turn);
        std::vector<std::uint8_t> bytes;
        return WriteTransformed(TransformJpeg(source, edit, partial, meta, policy, bytes), out, bytes, links);
    } catch (const std::bad_alloc&) {
        return NotDone("out of memory");
    }
}

JpegTransformResult UprightJpegFile(const std::filesystem::path& file, JpegPartialBlocks partial)
{
    try {
        std::vector<std::uint8_t> source;
        if (!kit::ReadPictureFile(file, source))
            return NotDone(ImgKitLastError().empty() ? "cannot read the file" : ImgKitLastError());
        int width = 0, height = 0, blockWidth = 0, blockHeight = 0;
        if (!LooksLikeJpeg(source) || !JpegBlockSize(source, width, height, blockWidth, blockHeight))
            return NotDone("not a JPEG file TurboJPEG can read");
        const PhotoMetadata meta = ReadPhotoMetadata(source.data(), source.size());
        JpegTransformResult r;
        // Already upright: reports success with the full picture as the crop and leaves the file
        // unwritten.
        if (ExifOrientation(meta.exif) == 1) {
            r.done = true;
            r.width = width;
            r.height = height;
            r.crop = {0, 0, width, height};
            return r;
        }
        JpegEdit edit(width, height);
        edit.Turn(TurnOfOrientation(ExifOrientation(meta.exif)));
        std::vector<std::uint8_t> bytes;
        // The file is its own target, so a refused or failed transform returns before any write
        // and leaves it as it was.
        return WriteTransformed(TransformJpeg(source, edit, partial, meta, MetadataPolicy::Keep, bytes), file, bytes,
                                kit::LinkAtTarget::Follow);
    } catch (const std::bad_alloc&) {
        return NotDone("out of memory");
    }
}
