#pragma once
// A non-owning view of one image block for one operation: where the header, the colour table and
// the rows are, pixel lookup, palettes, bilinear sampling, and the tone and smoothing operations.
// Two views may look at one block (source and destination of a filter). The block must outlive
// the view and must not be replaced while the view exists.
//
// Tone operations (contrast, gamma, saturation, levels, hue) change 24-bit pixels, or the colour
// table of 1, 4 and 8-bit pictures (at most 2, 16 or 256 entries; pixels and progress untouched).
// Smoothing and EmphasizeHue take 24-bit pictures only and leave others as they are. Pixel
// operations step progress once per row they visit; the tone operations and ResampleAreaAverage
// spread rows over threads (base/parallel.h), the smoothing sweeps run in order on one thread.
// A 12-byte core header (16-bit sizes, three-byte table entries) is read as well.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/Progress.h"
#include "imagekit/ImageBlock.h"

// A picture's format code by its depth; the numbers are the codes the routines have always used.
enum class DibFormat { Other = 0, Index1 = 1, Index4 = 2, Index8 = 3, Rgb24 = 6 };

class TMDIB {
public:
    explicit TMDIB(ImageBlock& image);
    TMDIB(const TMDIB&) = delete;
    TMDIB& operator=(const TMDIB&) = delete;
    ~TMDIB() = default; // the "unlock": nothing to release

    // Entries of the colour table of the block at header (12-byte core headers included: sets
    // coreHeader).
    std::uint16_t PaletteEntryCount(const void* headerAddress);
    // The display palette: the colour table, or for 24 bits a fixed 8 x 8 x 4 uniform palette;
    // empty for other depths or a header that is not 40 bytes long.
    std::vector<RgbQuad> CreateLogicalPalette(const void* headerAddress) const;
    // Colour of pixel k (k = memory row x width + column) of a 1, 4 or 8-bit picture; false for
    // other depths and k outside the picture. An index past a short table reads as black.
    bool GetPixelColor(int index, int& red, int& green, int& blue) const;
    // x, y in thousandths of a pixel from the top-left pixel's centre; false when the sample was
    // taken inside the picture, true (and the background colour) outside.
    bool SampleBilinear(int x, int y, int& red, int& green, int& blue) const;

    std::uint8_t* MemoryRow(int r) const { return bits + static_cast<std::ptrdiff_t>(r) * stride; }

    bool AdjustContrast(int amount, Progress& progress = NoProgress());
    bool AdjustGamma(int gamma100, Progress& progress = NoProgress());
    bool AdjustSaturation(int amount, Progress& progress = NoProgress());
    bool StretchLevels(int low, int high, int channel, Progress& progress = NoProgress());
    bool RotateHue(int degrees, Progress& progress = NoProgress());
    bool EmphasizeHue(int centre, int width, int satIn, int satOut, Progress& progress = NoProgress());
    bool SmoothForward(int mode, Progress& progress = NoProgress());
    bool SmoothBackward(int mode, Progress& progress = NoProgress());
    bool SelectiveSmoothForward(int direction, int threshold, int mode, Progress& progress = NoProgress());
    bool SelectiveSmoothBackward(int direction, int threshold, int mode, Progress& progress = NoProgress());

    // Fields in the order of the packed-DIB accessor.
    bool coreHeader = false;
    ImageBlock* handle = nullptr;
    BitmapInfoHeader* header = nullptr;
    int width = 0;
    int height = 0;
    int pixelCount = 0;
    int colorTableSize = 0; // bytes
    DibFormat formatCode = DibFormat::Other;
    int stride = 0;
    int imageSize = 0;
    std::uint8_t* topRow = nullptr;
    std::uint8_t* bits = nullptr;
    RgbQuad* colorTable = nullptr;
    int backRed = 0;
    int backGreen = 0;
    int backBlue = 0;
};

// The per-colour step of RotateHue, in the hue model that keeps the minimum and the sum of the
// excesses over it.
void RotateHueOfColor(int& red, int& green, int& blue, int degrees);

// Fills the already-sized 24-bit destination with the area-weighted average of the 24-bit source
// (integer weights in percent); steps progress once per destination row. False when the pictures
// are not two 24-bit pictures or memory ran out (ImgKitOutOfMemory()); the source is never
// changed, the destination may be partly filled then.
bool ResampleAreaAverage(ImageBlock& destination, const ImageBlock& source, Progress& progress = NoProgress());

// The same averaging a band of destination rows at a time, for a picture that streams: each
// destination row reads only a few source rows, so a band needs only the source rows Needs names.
class AreaAverageRows {
public:
    AreaAverageRows(int sourceWidth, int sourceHeight, int width, int height);
    // False when some destination row has no source row under it (ResampleAreaAverage leaves such
    // a row as the destination had it, which a band cannot know).
    bool CoversEveryRow() const { return coversEveryRow_; }
    // The source rows [first, second) that destination rows [first, last) read.
    std::pair<int, int> Needs(int first, int last) const;
    // Destination rows first .. first + destination.Height() - 1 into destination (24 bits, the full
    // width), as ResampleAreaAverage gives them, from source, a 24-bit block of full-width source
    // rows whose row 0 is source row sourceFirst and which holds every row Needs names.
    bool Make(ImageBlock& destination, int first, const ImageBlock& source, int sourceFirst,
              Progress& progress = NoProgress()) const;

private:
    int sw_, sh_, dw_, dh_;
    bool coversEveryRow_ = false;
    std::vector<int> first_, last_;
};
