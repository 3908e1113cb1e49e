#pragma once
// Quarter turns, flips and crops of a JPEG done on its stored DCT blocks (TurboJPEG's transform):
// no decode, no loss, the same quantisation. A JpegEdit records a sequence of turns and crops as
// one of the eight turns plus one rectangle; TransformJpeg applies it to the file's bytes and
// carries the metadata over (EXIF orientation 1, the pixel sizes, no EXIF thumbnail).
//
// Blocks move whole, so a crop's top-left corner sits on the block grid (8 or 16 pixels), and
// a turn that would bring a partial edge block to the left or top edge either trims it away or
// is refused, so the caller saves the ordinary way (JpegPartialBlocks).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imagekit/atomic_file.h"
#include "imagekit/photo_metadata.h"

// The eight ways a picture can lie, as the turn that takes the stored picture to the result.
enum class JpegTurn { None, FlipH, FlipV, Transpose, Transverse, Rot90, Rot180, Rot270 };

// The turn that stands an EXIF orientation (1..8) upright; None for any other value.
JpegTurn TurnOfOrientation(int orientation);
// The turn of the kit's rotation mode (ImgKitRotation: 0 by 180, 1 to the left, 2 to the right,
// 3 upside down, 4 mirror); None for any other value.
JpegTurn TurnOfRotationMode(int mode);
// second after first, as one turn.
JpegTurn ComposeTurns(JpegTurn first, JpegTurn second);
bool TurnSwapsSides(JpegTurn turn);

struct JpegRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const JpegRect&, const JpegRect&) = default;
};

// A sequence of turns and crops of a width x height stored picture.
class JpegEdit {
public:
    JpegEdit() = default;
    JpegEdit(int sourceWidth, int sourceHeight);
    // Turns the picture as it is now.
    void Turn(JpegTurn turn);
    // Keeps a rectangle of the picture as it is now; false (nothing changes) when it is empty or
    // not inside the picture.
    bool Crop(const JpegRect& rect);

    JpegTurn WholeTurn() const { return turn_; }
    // The kept rectangle in the coordinates of the whole stored picture turned by WholeTurn().
    const JpegRect& Kept() const { return crop_; }
    int SourceWidth() const { return sourceWidth_; }
    int SourceHeight() const { return sourceHeight_; }
    int Width() const { return crop_.width; }
    int Height() const { return crop_.height; }
    bool IsIdentity() const;

private:
    int sourceWidth_ = 0, sourceHeight_ = 0;
    JpegTurn turn_ = JpegTurn::None;
    JpegRect crop_;
};

// What to do when a partial edge block would come to the left or top edge.
enum class JpegPartialBlocks { Trim, Refuse };

// The block grid of a JPEG after a turn: crops start at origin + a multiple of the step, and
// the strip before origin (partial blocks of the stored picture) cannot be kept.
struct JpegBlockGrid {
    int originX = 0, originY = 0, stepX = 8, stepY = 8;
};

// The JPEG's size and block size from its header; false when TurboJPEG cannot read it.
bool JpegBlockSize(const std::vector<std::uint8_t>& jpeg, int& width, int& height, int& blockWidth, int& blockHeight);
// The grid of a width x height picture with blocks of blockWidth x blockHeight after turn.
JpegBlockGrid BlockGridAfter(JpegTurn turn, int width, int height, int blockWidth, int blockHeight);
// The rectangle with its top-left corner moved back to the grid (its right and bottom edges
// stay) and, with Trim, the strip of partial blocks cut off; false when nothing is left or the
// rectangle holds the strip and partial is Refuse.
bool FitCropToGrid(JpegRect& rect, const JpegBlockGrid& grid, JpegPartialBlocks partial);

struct JpegTransformResult {
    bool done = false; // false: not transformed, reason says why (the caller saves otherwise)
    std::string reason;
    bool writeFailed = false; // transformed, but the file could not be written (no fall-back then)
    bool notJpeg = false;     // the input is not a JPEG file
    bool trimmed = false;     // partial edge blocks were cut off
    bool moved = false;       // the crop's corner was moved to the block grid
    int width = 0, height = 0;
    JpegRect crop; // what was kept, in the coordinates of the turned stored picture
};

// Transforms JPEG bytes by edit (made for the picture's own size) into out, with the metadata
// of meta written as the kit's saves write it (policy). out is untouched when done is false.
JpegTransformResult TransformJpeg(const std::vector<std::uint8_t>& jpeg, const JpegEdit& edit,
                                  JpegPartialBlocks partial, const PhotoMetadata& meta, MetadataPolicy policy,
                                  std::vector<std::uint8_t>& out);
// The same from one file to another, written atomically (in may be out). The metadata is the
// input file's.
JpegTransformResult TransformJpegFile(const std::filesystem::path& in, const std::filesystem::path& out,
                                      const JpegEdit& edit, JpegPartialBlocks partial, MetadataPolicy policy,
                                      kit::LinkAtTarget links = kit::LinkAtTarget::Replace);
// One turn of a JPEG file written to out (atomically): upright first by its EXIF orientation
// when followOrientation, as the picture is shown. notJpeg when in is no JPEG at all.
JpegTransformResult TurnJpegFile(const std::filesystem::path& in, const std::filesystem::path& out, JpegTurn turn,
                                 bool followOrientation, JpegPartialBlocks partial, MetadataPolicy policy,
                                 kit::LinkAtTarget links = kit::LinkAtTarget::Replace);
// Turns a JPEG file upright by its EXIF orientation and sets the tag to 1, in place. done with
// no change when it is upright already.
JpegTransformResult UprightJpegFile(const std::filesystem::path& file, JpegPartialBlocks partial);

// True when the bytes start as a JPEG file does.
bool LooksLikeJpeg(const std::vector<std::uint8_t>& bytes);
