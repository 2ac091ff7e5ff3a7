// Shared helpers of the printing tests: private temp and working directories, PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pdv::print::testing {

// A fresh directory under the system temp dir, removed with everything in it.
class scratch_dir {
 public:
  scratch_dir();
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  // Names of the entries in the directory.
  std::vector<std::string> entries() const;

 private:
  std::filesystem::path m_path;
};

// Points TMPDIR at a private directory for the object's lifetime, so page files can be counted.
class private_tmpdir {
 public:
  private_tmpdir();
  ~private_tmpdir();
  const scratch_dir& dir() const { return m_dir; }

 private:
  scratch_dir m_dir;
  std::string m_previous;
  bool m_had_previous = false;
};

// Runs the process in `dir` for the object's lifetime.
class working_directory {
 public:
  explicit working_directory(const std::filesystem::path& dir);
  ~working_directory();

 private:
  std::filesystem::path m_previous;
};

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pdv::print::testing
