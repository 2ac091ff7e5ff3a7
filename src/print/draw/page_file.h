// A finished page written out (for benches, tests and tools; printing keeps its pages in memory):
// an unnamed temporary PNG file that lives exactly as long as this object.
#pragma once

#include <string>

#include "print/draw/canvas.h"
#include "print/draw/png_io.h"
#include "print/print_error.h"

namespace pdv::print {

class page_file {
 public:
  // Creates an empty file with no name in the system temporary directory, open; nothing else can
  // find it, and it is gone with the descriptor, even when the process is killed.
  static result<page_file> create();

  page_file(page_file&& other) noexcept;
  page_file& operator=(page_file&& other) noexcept;
  page_file(const page_file&) = delete;
  page_file& operator=(const page_file&) = delete;
  // Closes the file, which deletes it.
  ~page_file();

  // Where this process reads it ("/proc/self/fd/N"); valid while the object lives.
  const std::string& path() const { return m_path; }
  // Writes all of `data` to the file.
  status write(const void* data, std::size_t size);
  // Closes the file now, which deletes it; path() is empty afterwards.
  void remove() { release(); }

 private:
  page_file(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}
  void release();

  std::string m_path;
  int m_fd = -1;
};

// The top min(height, canvas height) rows of `page` as a finished page picture (grey: everything
// is drawn black on white, so one channel loses nothing).
decoded_image page_picture(const canvas& page, int height);

// A page picture written as a PNG page file.
result<page_file> write_page_file(const decoded_image& picture,
                                  png_compression compression = png_compression::fast);

}  // namespace pdv::print
