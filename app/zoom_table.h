#pragma once
// The image window's seven zoom steps (200, 150, 100, 75, 50, 33, 25 %), the preview-area
// marker, and the preview image's size. Divisions truncate.

inline constexpr int kZoomSteps = 7;
inline constexpr int kDefaultZoomStep = 2;
inline constexpr int kPreviewSide = 200;

// A picture length shown at step.
int ZoomLength(int length, int step);
// The marker's side in display pixels (always 100 picture pixels).
int MarkerSide(int step);
// A display position converted back to picture pixels.
int DisplayToPicture(int position, int step);
// Percent of a step.
int ZoomPercent(int step);

struct PreviewSize {
    int width = 0;
    int height = 0;
};
// The thumbnail preview: the longer side 200, the other in proportion.
PreviewSize ThumbnailSize(int width, int height);

// A marker drag along one axis: the marker starts at start (display pixels, picture coordinates)
// and is moved by delta; it stays inside 0..length. Returns the delta to apply.
int ClampMarkerDelta(int start, int side, int delta, int length);
