#pragma once
// A minimal EXIF block (TIFF structure) built by hand: IFD0 with only the EXIF pointer, and an
// EXIF directory with only DateTimeOriginal, in either byte order.

#include <cstdint>
#include <string>
#include <vector>

std::vector<std::uint8_t> MakeExifWithDateTaken(const std::string& dateTime, bool bigEndian = false);
