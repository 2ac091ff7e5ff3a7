/*
 * Encodes raw pixels to PNG bytes in memory and decodes PNG bytes or files back to pixels. The
 * three public encoders differ only in colour type and channel count and share one routine;
 * reading a file loads it whole and passes it to the in-memory decoder. A libspng context lives
 * for one call and is freed on all return paths, and library errors become detailed errors with
 * libspng's own text.
 */
#include "print/draw/png_io.h"

#include <fstream>
#include <memory>

#include <spng.h>

namespace pdv::print {
namespace {

struct spng_deleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using spng_ptr = std::unique_ptr<spng_ctx, spng_deleter>;

print_error png_failure(const char* what, int code) {
  return detailed_error(std::string(what) + ": " + spng_strerror(code));
}

// `channels` must agree with `colour_type` (1 for grey, 3 for RGB, 4 for RGBA), because the input
// length is computed from it and libspng refuses a length that does not match the header.
result<std::vector<std::uint8_t>> encode_png(const std::uint8_t* pixels, int width, int height,
                                             std::uint8_t colour_type, int channels,
                                             png_compression compression = png_compression::fast) {
  spng_ptr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return detailed_error("Failed to write PNG: out of memory");
  // Makes libspng collect the output in a buffer of its own, which is fetched after encoding; it
  // has to be set before encoding starts.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL,
                  compression == png_compression::stored ? 0 : 1);
  // Rows go to the compressor unfiltered, which saves the work of choosing and applying a filter
  // per row.
  spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 8;
  ihdr.color_type = colour_type;
  // libspng returns 0 for success, so a nonzero code enters the branch.
  if (int code = spng_set_ihdr(ctx.get(), &ihdr)) return png_failure("Failed to write PNG", code);
  // For a grey page of 576 x 2000 this is 1,152,000 bytes, and three times that for RGB. The cast
  // comes first so that the product is computed in size_t.
  std::size_t size = static_cast<std::size_t>(width) * height * channels;
  // SPNG_FMT_PNG says that the pixels are already laid out as the header describes, so nothing is
  // converted. SPNG_ENCODE_FINALIZE also writes the closing chunk, without which the PNG would be
  // incomplete.
  if (int code = spng_encode_image(ctx.get(), pixels, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
    return png_failure("Failed to write PNG", code);
  std::size_t length = 0;
  int code = 0;
  // Ownership of the buffer passes to the caller here, so freeing the context does not free it.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &code);
  if (!buffer) return png_failure("Failed to write PNG", code);
  std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer),
                                  static_cast<std::uint8_t*>(buffer) + length);
  free(buffer);  // allocated by libspng with malloc
  return bytes;
}

}  // namespace

result<std::vector<std::uint8_t>> encode_png_rgb(const std::uint8_t* rgb, int width, int height) {
  return encode_png(rgb, width, height, SPNG_COLOR_TYPE_TRUECOLOR, 3);
}

result<std::vector<std::uint8_t>> encode_png_grey(const std::uint8_t* grey, int width, int height,
                                                  png_compression compression) {
  return encode_png(grey, width, height, SPNG_COLOR_TYPE_GRAYSCALE, 1, compression);
}

result<std::vector<std::uint8_t>> encode_png_rgba(const std::uint8_t* rgba, int width, int height) {
  return encode_png(rgba, width, height, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 4);
}

result<decoded_image> decode_png(const std::uint8_t* data, std::size_t size, png_checks checks) {
  // The chunks' CRCs guard the data when checked; a second checksum over every decoded byte
  // would only cost time.
  spng_ptr ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
  if (!ctx) return detailed_error("Failed to read PNG: out of memory");
  // The two arguments cover critical and ancillary chunks; with SPNG_CRC_USE a chunk is used even
  // if its CRC is wrong.
  if (checks == png_checks::skip) spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
  // Refuse absurd sizes before allocating for them.
  spng_set_image_limits(ctx.get(), 1 << 14, 1 << 14);
  // 1 << 26 is 64 MiB, for the size of one chunk and for the chunk cache; the image limit above is
  // 16,384 pixels a side.
  spng_set_chunk_limits(ctx.get(), 1 << 26, 1 << 26);
  if (int code = spng_set_png_buffer(ctx.get(), data, size))
    return png_failure("Failed to read PNG", code);
  spng_ihdr ihdr{};
  if (int code = spng_get_ihdr(ctx.get(), &ihdr)) return png_failure("Failed to read PNG", code);
  spng_trns trns{};
  // spng_get_trns returns nonzero when there is no transparency chunk. A grey image that has one
  // therefore counts as not opaque and is decoded to RGBA, where its transparency has an alpha
  // channel to go to.
  bool opaque_grey = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth == 8 &&
                     spng_get_trns(ctx.get(), &trns) != 0;
  int format = opaque_grey ? SPNG_FMT_G8 : SPNG_FMT_RGBA8;
  std::size_t out_size = 0;
  // The buffer is sized by libspng for the chosen format, so a 100 x 50 picture takes 5,000 bytes
  // as grey and 20,000 as RGBA.
  if (int code = spng_decoded_image_size(ctx.get(), format, &out_size))
    return png_failure("Failed to read PNG", code);
  decoded_image image;
  image.width = static_cast<int>(ihdr.width);
  image.height = static_cast<int>(ihdr.height);
  image.channels = opaque_grey ? 1 : 4;
  image.pixels.resize(out_size);
  // SPNG_DECODE_TRNS turns a transparency chunk into alpha values; the grey format has no alpha,
  // so it passes no flag.
  if (int code = spng_decode_image(ctx.get(), image.pixels.data(), out_size, format,
                                   opaque_grey ? 0 : SPNG_DECODE_TRNS))
    return png_failure("Failed to read PNG", code);
  return image;
}

result<decoded_image> read_png_file(const std::string& path, png_checks checks) {
  // Opening at the end makes the first tellg() the file's size; the position must go back to 0
  // before reading.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return detailed_error("Failed to open image file");
  // One read of the whole file: a page file is a megabyte or more when stored uncompressed.
  const std::streamoff size = file.tellg();
  if (size < 0 || !file.seekg(0)) return detailed_error("Failed to read image file");
  // A plain new[] leaves the bytes uninitialised, which avoids zeroing a buffer that the read
  // fills completely or else fails.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[static_cast<std::size_t>(size)]);
  if (!file.read(reinterpret_cast<char*>(bytes.get()), size))
    return detailed_error("Failed to read image file");
  return decode_png(bytes.get(), static_cast<std::size_t>(size), checks);
}

}  // namespace pdv::print
