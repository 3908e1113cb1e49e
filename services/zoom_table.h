#pragma once
// The image window's seven zoom steps (200, 150, 100, 75, 50, 33, 25 %), the step beyond them
// that fits a large picture whole into its window, the preview-area marker, and the preview
// image's size. Divisions truncate.

#include "services/zoom_scale.h"

inline constexpr int kZoomSteps = 7;
inline constexpr int kDefaultZoomStep = 2;
inline constexpr int kPreviewSide = 200;
// Beyond 25 %: the whole picture in the room its window has, for pictures 25 % cannot show whole.
inline constexpr int kFitStep = 7;

// The scale of one of the seven steps.
ZoomScale StepScale(int step);
// The largest scale at which width x height fits into roomWidth x roomHeight (the limiting side's
// room over its length).
ZoomScale FitScale(int width, int height, int roomWidth, int roomHeight);
// A display's device pixel ratio as a fraction, to 1/120 and reduced: 1.5 gives 3/2; at least 1/120.
ZoomScale DeviceRatioScale(double ratio);
// A zoom meant in device pixels (100 %: one picture pixel per device pixel) as a scale in the
// display's logical pixels, which widgets are measured in.
ZoomScale LogicalScale(ZoomScale shown, ZoomScale deviceRatio);
// True when a smaller than b.
bool ScaleBelow(ZoomScale a, ZoomScale b);
int ScaledLength(int length, ZoomScale scale);
// A display position back in picture pixels.
int UnscaledLength(int position, ZoomScale scale);
// Percent of a scale, truncated; at least 1.
int ScalePercent(ZoomScale scale);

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
