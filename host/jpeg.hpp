// JPEG files, through libjpeg.
#pragma once

#include <string_view>

#include "host/picture.hpp"

namespace gwd {

// Throws unless the bytes hold a whole picture.
colour_picture decode_jpeg(std::string_view bytes);

}  // namespace gwd
