// A test plug-in without GetPicture: it accepts every file, and must never be kept.

#include <cstdint>

#include "services/susie_plugin.h"

extern "C" __attribute__((visibility("default"))) int IsSupported(const char*, intptr_t)
{
    return 1;
}
