// A small filesystem of its own (a tmpfs of `size`, 1 MiB unless said) mounted for a test, to
// fill for real.
#pragma once

#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

class small_disk {
 public:
  // Mounting needs root; mounted() tells whether it worked.
  explicit small_disk(const std::filesystem::path& at, const std::string& size = "1m") : m_at(at) {
    std::filesystem::create_directories(at);
    const std::string options = "size=" + size + ",mode=0700";
    m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~small_disk() {
    if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
  }
  small_disk(const small_disk&) = delete;
  small_disk& operator=(const small_disk&) = delete;

  bool mounted() const { return m_mounted; }
  // Takes every free byte.
  void fill() {
    std::FILE* filler = std::fopen((m_at / "filler").c_str(), "wb");
    if (!filler) return;
    std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fclose(filler);
  }
  void free_space() { std::filesystem::remove(m_at / "filler"); }

 private:
  std::filesystem::path m_at;
  bool m_mounted = false;
};
