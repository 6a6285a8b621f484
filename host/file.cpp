/*
 * Reads and writes whole files. A write first settles which file it replaces, then fills a draft
 * beside that file and renames the draft over it, so the old contents last until the new ones are
 * complete. Devices and pipes are written to directly. require_writable makes the same checks and
 * an empty draft, which it then removes.
 */
#include "host/file.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace gwd {
namespace {

namespace fs = std::filesystem;

// Far above any picture that is accepted; it keeps an endless device from filling the memory.
constexpr std::size_t max_file_bytes = std::size_t{512} << 20;
constexpr std::size_t block_bytes = std::size_t{64} << 10;

[[noreturn]] void fail(const char* action, const fs::path& path, int error) {
  throw std::system_error(error, std::generic_category(),
                          action + (path.empty() ? "''" : path.string()));
}

// Closes the file. On failure errno says why.
bool write_and_close(std::FILE* file, std::string_view bytes) {
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first so that a short write cannot skip it, and it counts because buffered
  // bytes may not go out until then.
  return std::fclose(file) == 0 && written;
}

// The file that a write to `path` replaces. None for a device or a pipe, which is written to:
// renaming over it would destroy it.
std::optional<fs::path> replaced_by(const fs::path& path) {
  std::error_code unknown;
  const fs::file_status old = fs::status(path, unknown);
  if (path.empty()) fail("cannot write ", path, ENOENT);
  if (!fs::exists(old)) return path;
  if (fs::is_directory(old)) fail("cannot write ", path, EISDIR);
  // A rename asks for write access to the folder, not to the file, so a read-only file has to be
  // caught here.
  if (access(path.c_str(), W_OK) != 0) fail("cannot write ", path, errno);
  if (fs::is_other(old)) return std::nullopt;
  // Resolves symbolic links, so that the rename replaces the file a link points to and not the
  // link.
  return fs::canonical(path);
}

std::string draft_of(const fs::path& target) {
  return target.string() + ".part" + std::to_string(getpid());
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
  // fread returns 0 at the end of the file and on an error alike.
  if (std::ferror(file.get()) != 0) fail("cannot read ", path, errno);
  return bytes;
}

void require_writable(const fs::path& path) {
  const std::optional<fs::path> target = replaced_by(path);
  if (!target) return;
  const std::string draft = draft_of(*target);
  // The x makes fopen fail if the draft already exists, so no other file is emptied.
  if (!write_and_close(std::fopen(draft.c_str(), "wbx"), "")) fail("cannot write ", path, errno);
  fs::remove(draft);
}

void replace_file(const fs::path& path, std::string_view bytes) {
  const std::optional<fs::path> target = replaced_by(path);
  if (!target) {
    if (!write_and_close(std::fopen(path.c_str(), "wb"), bytes)) fail("cannot write ", path, errno);
    return;
  }
  const std::string draft = draft_of(*target);
  std::FILE* const file = std::fopen(draft.c_str(), "wbx");
  if (file == nullptr) fail("cannot write ", path, errno);
  std::error_code ignored;
  const fs::file_status old = fs::status(path, ignored);
  // The draft takes over the old file's permissions, which the rename would otherwise lose.
  if (fs::exists(old)) fs::permissions(draft, old.permissions(), ignored);
  if (!write_and_close(file, bytes) || std::rename(draft.c_str(), target->c_str()) != 0) {
    // Saved now, since removing the draft may change errno.
    const int error = errno;
    fs::remove(draft, ignored);
    fail("cannot write ", path, error);
  }
}

// std::cout writes through stdout, so this covers both.
void finish_output() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    throw std::runtime_error("cannot write to standard output");
  }
}

}  // namespace gwd
