// Random views of the corpus's pictures, so that no stage sees the same pixels twice.
#pragma once

#include "host/picture.hpp"
#include "training/random.hpp"

namespace gwd {

struct face_view {
  grey_picture picture;
  float size;  // of the face's ideal window
  float centre_x;
  float centre_y;

  // Whether this window is near enough to the ideal one to count as finding the face.
  [[nodiscard]] bool is_framed_by(int left, int top, int window_size) const;
};

// Shows the face as a scan would meet it: between two sizes and between two steps.
face_view view_face(const grey_picture& source, random_stream& random);

grey_picture view_background(const grey_picture& source, random_stream& random);

}  // namespace gwd
