#include "host/file.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace gwd {
namespace {

namespace fs = std::filesystem;

// Far above any picture that is accepted; it keeps an endless device from filling the memory.
constexpr std::size_t max_file_bytes = std::size_t{512} << 20;
constexpr std::size_t block_bytes = std::size_t{64} << 10;

[[noreturn]] void fail(const char* action, const fs::path& path, int error) {
  throw std::system_error(error, std::generic_category(), action + path.string());
}

// Closes the file. On failure errno says why.
bool write_and_close(std::FILE* file, std::string_view bytes) {
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

std::string read_file(const fs::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             std::fclose);
  if (!file) fail("cannot read ", path, errno);
  std::string bytes;
  std::array<char, block_bytes> block{};
  while (const std::size_t count = std::fread(block.data(), 1, block.size(), file.get())) {
    if (bytes.size() + count > max_file_bytes) fail("cannot read ", path, EFBIG);
    bytes.append(block.data(), count);
  }
  if (std::ferror(file.get()) != 0) fail("cannot read ", path, errno);
  return bytes;
}

void require_writable(const fs::path& path) {
  std::error_code unknown;
  if (fs::is_directory(path, unknown)) fail("cannot write ", path, EISDIR);
  const fs::path needed = fs::exists(path, unknown) ? path : fs::absolute(path).parent_path();
  if (access(needed.c_str(), W_OK) != 0) fail("cannot write ", path, errno);
}

void replace_file(const fs::path& path, std::string_view bytes) {
  require_writable(path);
  std::error_code ignored;
  const fs::file_status old = fs::status(path, ignored);
  // A device or a pipe is written to; renaming over it would destroy it.
  if (fs::is_other(old)) {
    if (!write_and_close(std::fopen(path.c_str(), "wb"), bytes)) fail("cannot write ", path, errno);
    return;
  }
  const fs::path target = fs::exists(old) ? fs::canonical(path) : path;
  const std::string draft = target.string() + ".part" + std::to_string(getpid());
  std::FILE* const file = std::fopen(draft.c_str(), "wbx");
  if (file == nullptr) fail("cannot write ", path, errno);
  if (fs::exists(old)) fs::permissions(draft, old.permissions(), ignored);
  if (!write_and_close(file, bytes) || std::rename(draft.c_str(), target.c_str()) != 0) {
    const int error = errno;
    fs::remove(draft, ignored);
    fail("cannot write ", path, error);
  }
}

}  // namespace gwd
