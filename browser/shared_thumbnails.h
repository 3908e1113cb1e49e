#pragma once
// Thumbnails shared with the desktop's file managers: PNG files in $XDG_CACHE_HOME/thumbnails
// (normal: 128, large: 256 a side), named by the MD5 of the image's file URI, holding that URI and
// the image's modification time in text chunks. A fresh one stands in for decoding the photo, and
// ours are written there in turn; our ".sam" thumbnails and archives never depend on them.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/thumbnail_store.h"
#include "imagekit/ImageBlock.h"

inline constexpr int kSharedNormalSide = 128;
inline constexpr int kSharedLargeSide = 256;

// The 16 bytes of the MD5 digest of bytes, and the same as 32 lower-case hex digits.
std::array<std::uint8_t, 16> Md5Digest(std::span<const std::uint8_t> bytes);
std::string Md5Hex(std::string_view bytes);

// "file://" and the path with every byte escaped as %XX (upper-case hex) except letters, digits,
// the marks - _ . ! ~ * ' ( ) and the path's / : @ & = + $ , (as the desktop's own libraries
// write it, so that the names match theirs). Empty for a relative path.
std::string FileUri(const std::filesystem::path& absolutePath);
// The shared thumbnail's file name: the MD5 of the URI in hex, then ".png".
std::string SharedThumbnailName(std::string_view uri);

// The desktop's thumbnail folder from the environment; empty without a cache or home folder.
std::filesystem::path SharedThumbnailRoot();

// Where the thumbnail build may find and put shared thumbnails.
struct SharedThumbnailUse {
    std::filesystem::path root; // the desktop's thumbnail folder; empty: none read or written
    bool write = false;         // also write ours there
};

// The side of the square a shared size fits in, and the size a picture of width x height has in
// it: reduced so that the longer side is side, never enlarged.
ThumbSize SharedThumbnailSize(int width, int height, int side);

// True when file lies inside the thumbnail folder root (thumbnails of thumbnails are never made).
bool IsInsideSharedRoot(const std::filesystem::path& file, const std::filesystem::path& root);

// A PNG of a 24-bit picture with the given text chunks (keys of at most 79 Latin-1 characters).
bool EncodeSharedThumbnailPng(const ImageBlock& picture, const std::map<std::string, std::string>& text,
                              std::vector<std::uint8_t>& png);
// The picture (24 bits) and text chunks of a PNG of at most maxSide a side without transparency;
// false for anything else.
bool DecodeSharedThumbnailPng(std::span<const std::uint8_t> png, int maxSide, ImageBlock& picture,
                              std::map<std::string, std::string>& text);

// The fresh shared thumbnail of image whose longer side is at least minSide: the smallest such
// among normal and large. Fresh: its Thumb::URI is the image's URI, its Thumb::MTime the image's
// modification time in seconds, and its Thumb::Size, when present, the image's size. Empty when
// there is none. imageWidth and imageHeight get Thumb::Image::Width and Height (0 when absent).
ImageBlock ReadSharedThumbnail(const std::filesystem::path& root, const std::filesystem::path& image, int minSide,
                               int* imageWidth = nullptr, int* imageHeight = nullptr);

// Writes picture (made from image, which is width x height) as image's shared thumbnail of the
// given side (128 or 256) into root/normal or root/large: folders made 0700, the file 0600,
// written to a temporary name and renamed. Nothing is written for an image inside root, nor when
// picture is not the size SharedThumbnailSize gives.
bool WriteSharedThumbnail(const std::filesystem::path& root, const std::filesystem::path& image, int side,
                          const ImageBlock& picture, int width, int height);

// Our thumbnail picture of image (as MakeThumbnailPicture makes it), reduced from a fresh shared
// thumbnail when one is large enough and the photo's orientation is followed; otherwise decoded,
// and then also written as shared thumbnails (normal, and large where the decode covers it) when
// use.write.
ImageBlock MakeThumbnailPictureShared(const std::filesystem::path& image, const SharedThumbnailUse& use,
                                      const FallbackDecoder& fallback = {}, const std::atomic<bool>* cancel = nullptr);
