// Folders of pictures.
#pragma once

#include <climits>
#include <filesystem>
#include <vector>

#include "host/picture.hpp"

namespace gwd {

// Every file of the folder, in the order of their names. Throws if there is none, or if one of
// them is no picture or is too wide.
std::vector<grey_picture> read_folder(const std::filesystem::path& folder, int widest = INT_MAX);

// The face's window is this share of a face file's side, at its centre.
inline constexpr float face_share = 2.0F / 3.0F;

// Of the pixels in the face's window.
double face_brightness(const grey_picture& face);

}  // namespace gwd
