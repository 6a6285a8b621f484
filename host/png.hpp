// PNG files, through libpng.
#pragma once

#include <string>
#include <string_view>

#include "host/picture.hpp"

namespace gwd {

// Throws unless the bytes hold a whole picture.
colour_picture decode_png(std::string_view bytes);

std::string encode_png(const colour_picture& picture);

}  // namespace gwd
