// Pictures kept with the tests as PNG files, read into and written from 32-bit images through
// libpng's simplified interface. Header-only, for tests.
#pragma once

#include <png.h>

#include <string>

#include "image/image32.h"

namespace tavu::testtools {

inline bool ReadPng(const std::string& path, CImage32& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;  // the bytes of 0xAARRGGBB words
    if (!out.Resize(int32_t(image.width), int32_t(image.height)) || !out.pixels) {
        png_image_free(&image);
        return false;
    }
    return png_image_finish_read(&image, nullptr, out.pixels, 0, nullptr) != 0;
}

inline bool WritePng(const std::string& path, const CImage32& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(picture.width);
    image.height = uint32_t(picture.height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.pixels, 0, nullptr) != 0;
}

}  // namespace tavu::testtools
