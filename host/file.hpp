// Whole files, in and out. Every failure is a std::runtime_error that names the file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gwd {

std::string read_file(const std::filesystem::path& path);

// Throws if replace_file is bound to fail, so that it can be known before long work.
void require_writable(const std::filesystem::path& path);

// Either the file holds all of `bytes` afterwards, or it is as it was.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

// Throws if any of the standard output so far was lost.
void finish_output();

}  // namespace gwd
