/*
 * Saves a rectangle of a surface as an RGB PNG and loads such a file back, both through libpng.
 * Writing clips the wanted area to the surface, encodes it row by row into a ".tmp" file beside
 * the target, and renames that into place once encoding and closing have both succeeded. Reading
 * checks the header before it touches the caller's surface. libpng reports errors by longjmp, so
 * both functions declare the row buffer and the success flag ahead of setjmp and free the libpng
 * structs after the guarded block.
 */
#include "platform/win32/display/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/gdi/Region.h"

namespace lyra {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f)
            std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

bool writePng(const char* path, const Surface& surface, const RECT& requested) {
    // On a 100 x 50 surface a request for {90, 40, 120, 60} becomes {90, 40, 100, 50}, a 10 x 10
    // picture. No overlap at all fails before a file is created.
    const RECT area = intersection(requested, surface.bounds());
    if (!path || isEmpty(area))
        return false;
    const std::string temp = std::string(path) + ".tmp";
    File file(std::fopen(temp.c_str(), "wb"));
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when png could not be created.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    volatile bool ok = false; // set after setjmp: must survive a longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = area.top; y < area.bottom; ++y) {
            const DWORD* src = surface.row(y);
            for (int x = 0; x < width; ++x) {
                // Pixels are 0x00RRGGBB: 0x00336699 is stored as the bytes 33 66 99.
                const DWORD p = src[area.left + x];
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>((p >> 16) & 0xFF);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 0xFF);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // fclose writes out what is still buffered, so a full disk may show only here. release() keeps
    // the File from closing it a second time.
    if (std::fclose(file.release()) != 0)
        ok = false;
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool readPng(const char* path, Surface& out) {
    File file(path ? std::fopen(path, "rb") : nullptr);
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    volatile bool ok = false; // set after setjmp: must survive a longjmp
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        const int type = png_get_color_type(png, info);
        // No libpng conversions are requested, so palette, grey and 16-bit images are refused. The
        // size limit is checked before the surface and the row are allocated.
        if (png_get_bit_depth(png, info) == 8 && (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGBA) &&
            width > 0 && height > 0 && width <= 16384 && height <= 16384) {
            const std::size_t channels = type == PNG_COLOR_TYPE_RGBA ? 4 : 3;
            // out is replaced here, so a decoding error in a later row returns false with out
            // already changed.
            out = Surface(static_cast<int>(width), static_cast<int>(height));
            row.resize(width * channels);
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, row.data(), nullptr);
                for (png_uint_32 x = 0; x < width; ++x) {
                    const png_byte* p = row.data() + x * channels;
                    out.row(static_cast<int>(y))[x] = (DWORD{p[0]} << 16) | (DWORD{p[1]} << 8) | p[2];
                }
            }
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

} // namespace lyra
