// What another framing, another light or another camera would make of a picture.
#pragma once

#include "host/picture.hpp"
#include "training/random.hpp"

namespace gwd {

inline constexpr float white = 255;

struct framing {
  int width;  // of the view
  int height;
  float centre_x;  // where the view's centre lies in the source
  float centre_y;
  float zoom_x;  // view pixels to a source pixel; negative to mirror
  float zoom_y;
  float angle;  // in radians
};

// Beyond its edges the source is continued by reflection.
raster<float> reframe(const grey_picture& source, const framing& frame);

// Adds blur or sharpening, side light, another tone curve and noise. Faces and backgrounds both
// go through it, or these would themselves become marks of a face. `face_size` is the size in
// pixels of the faces that the blur and the light are in proportion to.
grey_picture degrade(raster<float> view, float face_size, random_stream& random);

// Rounds, and clips to black and white.
grey_picture to_levels(const raster<float>& view);

}  // namespace gwd
