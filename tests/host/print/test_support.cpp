/*
 * Gives the printing tests temporary process state: the constructors create a directory or change
 * TMPDIR or the working directory, and the destructors undo it. TMPDIR and the working directory
 * belong to the whole process, so overlapping objects must end in reverse order of creation, as
 * block scope makes them do.
 */
#include "test_support.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace pdv::print::testing {

scratch_dir::scratch_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pdv-print-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so from here pattern holds the name of the directory made.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

scratch_dir::~scratch_dir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> scratch_dir::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_path))
    names.push_back(entry.path().filename().string());
  return names;
}

private_tmpdir::private_tmpdir() {
  if (const char* previous = ::getenv("TMPDIR")) {
    m_had_previous = true;
    m_previous = previous;
  }
  ::setenv("TMPDIR", m_dir.path().c_str(), 1);
}

private_tmpdir::~private_tmpdir() {
  if (m_had_previous)
    ::setenv("TMPDIR", m_previous.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

working_directory::working_directory(const std::filesystem::path& dir)
    : m_previous(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

working_directory::~working_directory() {
  std::filesystem::current_path(m_previous);
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pdv::print::testing
