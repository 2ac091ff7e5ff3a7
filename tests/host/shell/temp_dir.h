// A temporary directory removed with everything in it at the end of a test.
#pragma once

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class temp_dir {
 public:
  temp_dir() {
    // GLib creates the directory and returns a string the caller owns, so it is copied into the
    // member before being freed.
    gchar* made = g_dir_make_tmp("pdv-test-XXXXXX", nullptr);
    m_path = made;
    g_free(made);
  }
  ~temp_dir() {
    // The error_code overload keeps a failed removal from throwing, which inside a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // A copy would hold the same path, and the first of the two destroyed would delete the other's
  // files.
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// A file that can't be opened gives an empty string, the same as an empty file.
inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}
