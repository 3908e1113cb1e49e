#pragma once
// A display scale as a fraction: a picture length L is shown as L * num / den (truncating).
// Apart from services/zoom_table.h so that the image window's header carries only this.

struct ZoomScale {
    int num = 1;
    int den = 1;
};
