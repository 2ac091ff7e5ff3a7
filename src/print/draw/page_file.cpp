/*
 * Turns a finished canvas into a grey picture and stores a picture as PNG in a temporary file that
 * has no name. The file is held by its descriptor alone: moving a page_file hands the descriptor
 * over, and releasing it closes the descriptor, which frees the file. Writing a page creates the
 * file first, then encodes, then writes, and an error at a later step drops the file on return.
 */
#include "print/draw/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>

#include "print/draw/png_io.h"

namespace pdv::print {
namespace {

std::string random_name() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  // Both bounds are inclusive. The array holds 62 characters and a terminating NUL, so sizeof is
  // 63 and the last valid index is 61.
  std::uniform_int_distribution<int> pick(0, sizeof(letters) - 2);
  std::string name = ".tmp";
  for (int i = 0; i < 6; ++i) name.push_back(letters[pick(device)]);
  return name + ".png";
}

// A file of this process alone with no name in `dir`. Where the file system cannot make one
// unnamed, it is created under a fresh name (O_EXCL: never another process's file) and
// unlinked at once. -1 with errno set when neither works.
int unnamed_file_in(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // These two errors mean that O_TMPFILE is not supported by the file system or the kernel, and
  // they alone lead to the named fallback. Other errors, such as a missing permission, are
  // returned at once.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = (dir / random_name()).string();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(path.c_str());
      return fd;
    }
    // Only a name that is already taken is worth another try with a new one.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

result<page_file> page_file::create() {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::temp_directory_path(error);
  if (error) return detailed_error("Failed to create temporary file: " + error.message());
  const int fd = unnamed_file_in(dir);
  if (fd < 0)
    return detailed_error(std::string("Failed to create temporary file: ") + std::strerror(errno));
  // Read back through this process's own descriptor: no name another process could open.
  return page_file("/proc/self/fd/" + std::to_string(fd), fd);
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs to
// this object.
page_file::page_file(page_file&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {
  other.m_path.clear();
}

page_file& page_file::operator=(page_file&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed before its descriptor is overwritten; otherwise it would stay
    // open until the process ends. The self-check above keeps a self-move from closing its own
    // file.
    release();
    m_path = std::move(other.m_path);
    other.m_path.clear();
    m_fd = std::exchange(other.m_fd, -1);
  }
  return *this;
}

page_file::~page_file() {
  release();
}

// May be called repeatedly: after the first call the descriptor is -1 and nothing is closed twice,
// which the destructor relies on after remove().
void page_file::release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_path.clear();
}

status page_file::write(const void* data, std::size_t size) {
  auto* bytes = static_cast<const char*>(data);
  // One write may take only part of the data, so the loop moves on by what was accepted: with
  // 10,000 bytes and 4,096 taken, 5,904 remain. A call interrupted by a signal is repeated.
  while (size > 0) {
    ssize_t written = ::write(m_fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      return detailed_error(std::string("Failed to write page file: ") + std::strerror(errno));
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return success();
}

decoded_image page_picture(const canvas& page, int height) {
  decoded_image picture;
  picture.width = page.width;
  // At least one row is kept, since a PNG cannot have zero height. On a canvas of 2000 rows, 0
  // becomes 1 and 2500 becomes 2000.
  picture.height = std::clamp(height, 1, page.height);
  picture.channels = 1;
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  picture.pixels.resize(count);
  const std::uint8_t* rgb = page.rgb.data();
  // The red byte of each pixel stands for all three, which are equal on a black and white page.
  // Rows run from the top without padding, so the first `count` pixels are exactly the kept rows.
  for (std::size_t i = 0; i < count; ++i) picture.pixels[i] = rgb[i * 3];
  return picture;
}

result<page_file> write_page_file(const decoded_image& picture, png_compression compression) {
  auto file = page_file::create();
  if (!file) return file.error();
  auto png = encode_png_grey(picture.pixels.data(), picture.width, picture.height, compression);
  if (!png) return png.error();
  if (auto written = file->write(png->data(), png->size()); !written) return written.error();
  // A page_file cannot be copied, so it is moved out of the local result.
  return std::move(*file);
}

}  // namespace pdv::print
