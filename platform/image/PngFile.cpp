/*
 * Writes and reads PNG files of 8-bit red, green, blue rows with libpng. Writing goes row by row
 * through the classic API; reading goes through the simplified API, which converts any PNG it can
 * read to RGB.
 */
#include "platform/image/PngFile.h"

#include <png.h>

#include <cstdio>

namespace plat {

bool PngFile::WriteRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    // The buffer must hold at least width × height × 3 bytes; any more is ignored.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // A libpng error jumps back to this setjmp with a nonzero result and skips the rest, so ok
    // stays false and the cleanup below still runs.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Compression level 3 on zlib's scale of 0 to 9.
        png_set_compression_level(png, 3);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    // A failing close, such as data that could not be flushed, also makes the call fail.
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

bool PngFile::ReadRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return false;
    image.format = PNG_FORMAT_RGB;
    // For this format the size is height × width × 3 bytes; the zero row stride below means rows
    // packed without gaps.
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace plat
