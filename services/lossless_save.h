#pragma once
// The image window's lossless JPEG save: while the picture is the JPEG it was opened from,
// changed only by quarter turns, flips and crops, a save as JPEG moves the file's blocks instead
// of encoding the picture again. The turn and crop commands record their step; any other change
// shows as a picture that is no longer the one recorded (a checksum of its bytes), and the save
// goes the ordinary way.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "imagekit/ImageBlock.h"
#include "imagekit/jpeg_lossless.h"

struct LosslessJpegState {
    std::vector<std::uint8_t> source; // the opened file's bytes; empty: no lossless save
    JpegEdit edit;
    std::uint64_t pictureSum = 0; // of the picture the edit leads to
};

// A checksum of the picture's bytes (header and pixels).
std::uint64_t PictureSum(const ImageBlock& picture);

// After a file was opened into picture (turned upright by the file's EXIF orientation when
// orientationApplied): the file's bytes are kept when it is a JPEG of the picture's size.
void BeginLosslessJpeg(LosslessJpegState& state, const std::filesystem::path& file, const ImageBlock& picture,
                       bool orientationApplied);
// After a turn or crop command made picture; nothing when the state was already given up.
void RecordLosslessTurn(LosslessJpegState& state, JpegTurn turn, const ImageBlock& picture);
void RecordLosslessCrop(LosslessJpegState& state, const JpegRect& rect, const ImageBlock& picture);
// True when picture is still what the recorded steps made of the opened file.
bool LosslessJpegApplies(const LosslessJpegState& state, const ImageBlock& picture);

// The block grid in the picture as it is now, for the crop window: a crop whose top-left corner
// is origin + a multiple of the step (and not before the origin) stays lossless. False when no
// lossless save is on hand.
bool LosslessCropGrid(const LosslessJpegState& state, JpegBlockGrid& grid);

enum class LosslessSave { Saved, NotTaken, WriteFailed };
// Saves the recorded edit to file when it applies and keeps the picture as shown (a crop whose
// corner is off the block grid would keep more than the window shows: not taken). metadata is
// the window's. After a save the written file is the new starting point.
LosslessSave SaveLosslessJpeg(LosslessJpegState& state, const ImageBlock& picture, const PhotoMetadata& metadata,
                              JpegPartialBlocks partial, MetadataPolicy policy, const std::filesystem::path& file,
                              kit::LinkAtTarget links);
