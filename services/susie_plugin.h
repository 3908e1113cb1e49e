#pragma once
/*
 * The image-import plug-in interface, for writers of plug-ins. A plug-in is a native shared object
 * whose name ends in ".spi"; it exports these functions with C linkage (build it with
 * -fvisibility=hidden and mark the exports, and link neither Qt nor Kumirona). Kumirona calls only
 * the import side: GetPluginInfo, IsSupported, GetPictureInfo, GetPicture, GetPreview, and
 * SetHostAllocator of its own. A plug-in must export IsSupported and GetPicture; the others are
 * optional.
 *
 * Differences from the Windows convention, where this platform has no equivalent:
 *  - IsSupported's second argument is pointer-sized and always points at a buffer of
 *    SUSIE_HEADER_BYTES bytes: the start of the file, zero-filled past its end. There are no file
 *    handles.
 *  - Every block a plug-in hands back (the two blocks of GetPicture and GetPreview, and the text of
 *    SusiePictureInfo.hInfo) is allocated with malloc() and freed by Kumirona with free(). Each must
 *    be a block of its own (the header and the pixels never share one), at least as large as what
 *    its header describes. A plain malloc() block can be measured only roughly
 *    (malloc_usable_size() counts the allocator's spare bytes), so a plug-in should allocate the
 *    blocks it hands back with the allocator Kumirona offers: a plug-in that exports
 *    SetHostAllocator is given it once, right after loading. Kumirona then knows each of those
 *    blocks' exact size; a block of its own it frees with the release function given with it (a
 *    block handed back is Kumirona's). Without SetHostAllocator, malloc() as before.
 *  - The "long" of the Windows interface is 32 bits; here the fields of SusiePictureInfo are
 *    int32_t and the offsets and lengths are long (64 bits).
 *
 * GetPicture returns in *info a BITMAPINFOHEADER (40 bytes, biCompression 0, biPlanes 1, biBitCount
 * 1, 4, 8, 16 (5-5-5), 24 or 32, a positive biHeight: rows bottom-up) followed by the colour table
 * (biClrUsed entries, or 2, 16, 256 for 1, 4, 8 bits when biClrUsed is 0), and in *bits the pixel
 * rows, each padded to a multiple of 4 bytes. Kumirona refuses pictures beyond 65,535 pixels a side
 * or 150 million pixels, and any answer whose parts do not agree.
 *
 * Plug-ins are called from one thread at a time.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    SUSIE_HEADER_BYTES = 2048,
    /* flag: the low three bits say where the picture is. */
    SUSIE_INPUT_FILE = 0,   /* buf is a file name, len the offset of the picture in the file */
    SUSIE_INPUT_MEMORY = 1, /* buf points at the picture's bytes, len their count */
    /* results */
    SUSIE_SUCCESS = 0,
    SUSIE_NOT_IMPLEMENTED = -1,
    SUSIE_ABORTED = 1,
    SUSIE_UNKNOWN_FORMAT = 2,
    SUSIE_BROKEN_DATA = 3,
    SUSIE_NO_MEMORY = 4,
    SUSIE_MEMORY_ERROR = 5,
    SUSIE_READ_ERROR = 6,
    SUSIE_INTERNAL_ERROR = 8
};

struct SusiePictureInfo {
    int32_t left, top;  /* position where the picture is shown */
    int32_t width;      /* pixels */
    int32_t height;     /* pixels */
    uint16_t x_density; /* pixels per metre, 0 when unknown */
    uint16_t y_density;
    int16_t colorDepth; /* bits per pixel */
    char* hInfo;        /* a text about the picture allocated with malloc, or NULL */
};

/* Progress: return non-zero to stop. Kumirona passes NULL. */
typedef int (*SusieProgressCallback)(int done, int total, long data);

/* 0: interface version ("00IN"), 1: plug-in name, 2n+2: a file pattern ("*.pnm"), 2n+3: its name.
   Returns the characters written (without the terminating zero), 0 for an unknown number. */
typedef int (*SusieGetPluginInfo)(int infono, char* buf, int buflen);
/* Non-zero when the plug-in reads the file; header points at SUSIE_HEADER_BYTES bytes. */
typedef int (*SusieIsSupported)(const char* filename, intptr_t header);
typedef int (*SusieGetPictureInfo)(const char* buf, long len, unsigned int flag, struct SusiePictureInfo* info);
typedef int (*SusieGetPicture)(const char* buf, long len, unsigned int flag, void** info, void** bits,
                               SusieProgressCallback progress, long data);
typedef int (*SusieGetPreview)(const char* buf, long len, unsigned int flag, void** info, void** bits,
                               SusieProgressCallback progress, long data);
/* The host's allocator (see above): allocate never returns NULL for a size above 0 unless memory ran out;
   release takes NULL. Kumirona calls SetHostAllocator before any other function of the plug-in. */
typedef void* (*SusieAllocate)(size_t bytes);
typedef void (*SusieRelease)(void* block);
typedef void (*SusieSetHostAllocator)(SusieAllocate allocate, SusieRelease release);
/* The archive side (not called by Kumirona); bound only to be complete. */
typedef int (*SusieGetArchiveInfo)(const char* buf, long len, unsigned int flag, void** info);
typedef int (*SusieGetFile)(const char* src, long len, char* dest, unsigned int flag, SusieProgressCallback progress,
                            long data);

#ifdef __cplusplus
}
#endif
