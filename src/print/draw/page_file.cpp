#include "print/draw/page_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "print/draw/png_io.h"

namespace pdv::print {
namespace {

std::string random_name() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::uniform_int_distribution<int> pick(0, sizeof(letters) - 2);
  std::string name = ".tmp";
  for (int i = 0; i < 6; ++i) name.push_back(letters[pick(device)]);
  return name + ".png";
}

bool has_page_file_name(const std::string& name) {
  if (name.size() != 14 || !name.starts_with(".tmp") || !name.ends_with(".png")) return false;
  return std::all_of(name.begin() + 4, name.begin() + 10,
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Every file some process holds open, as far as this user may see.
std::set<std::string> open_files() {
  std::set<std::string> open;
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    std::error_code fd_error;
    for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", fd_error)) {
      std::error_code link_error;
      auto target = std::filesystem::read_symlink(fd.path(), link_error);
      if (!link_error) open.insert(target.string());
    }
  }
  return open;
}

// A page is 472 or 945 pixels wide; a file cut short before its header may be ours too.
bool looks_like_page(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return true;
  const unsigned width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
  return width == 472 || width == 945;
}

}  // namespace

std::size_t remove_stale_page_files() {
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(error);
  if (error) return 0;
  std::vector<std::filesystem::path> candidates;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error))
    if (entry.is_regular_file(error) && has_page_file_name(entry.path().filename().string()))
      candidates.push_back(entry.path());
  if (candidates.empty()) return 0;
  const auto in_use = open_files();
  std::size_t removed = 0;
  for (const auto& path : candidates) {
    const auto real = std::filesystem::weakly_canonical(path, error);
    if (in_use.contains(error ? path.string() : real.string()) || !looks_like_page(path)) continue;
    if (std::filesystem::remove(path, error)) ++removed;
  }
  return removed;
}

result<page_file> page_file::create() {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::temp_directory_path(error);
  if (error) return detailed_error("Failed to create temporary file: " + error.message());
  int last_errno = EEXIST;
  // O_EXCL makes a name clash retry instead of sharing another process's file.
  for (int attempt = 0; attempt < 100 && last_errno == EEXIST; ++attempt) {
    std::string path = (dir / random_name()).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return page_file(std::move(path), fd);
    last_errno = errno;
  }
  return detailed_error(std::string("Failed to create temporary file: ") +
                        std::strerror(last_errno));
}

page_file::page_file(page_file&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {
  other.m_path.clear();
}

page_file& page_file::operator=(page_file&& other) noexcept {
  if (this != &other) {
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

void page_file::release() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_path.empty()) ::unlink(m_path.c_str());
  m_fd = -1;
  m_path.clear();
}

status page_file::write(const void* data, std::size_t size) {
  auto* bytes = static_cast<const char*>(data);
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
  picture.height = std::clamp(height, 1, page.height);
  picture.channels = 1;
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  picture.pixels.resize(count);
  const std::uint8_t* rgb = page.rgb.data();
  for (std::size_t i = 0; i < count; ++i) picture.pixels[i] = rgb[i * 3];
  return picture;
}

result<page_file> write_page_file(const decoded_image& picture, png_compression compression) {
  auto file = page_file::create();
  if (!file) return file.error();
  auto png = encode_png_grey(picture.pixels.data(), picture.width, picture.height, compression);
  if (!png) return png.error();
  if (auto written = file->write(png->data(), png->size()); !written) return written.error();
  return std::move(*file);
}

}  // namespace pdv::print
