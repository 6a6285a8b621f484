/*
 * Turns corpus pictures into random training views. Both view functions draw a zoom, stretch,
 * mirroring, position and tilt, and have reframe resample the source accordingly. A face view also
 * records where the face's ideal window lies, against which is_framed_by measures a scanned
 * window; a background view is a bare picture. The draws come from the caller's stream, so adding,
 * dropping or moving one changes the views that a seed gives.
 */
#include "training/views.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "model/form.hpp"
#include "model/scaling.hpp"
#include "training/corpus.hpp"
#include "training/imaging.hpp"

namespace gwd {
namespace {

constexpr float full_turn = 2 * std::numbers::pi_v<float>;
// 16 degrees in radians, about 0.28.
constexpr float most_tilt = full_turn * 16 / 360;

constexpr interval<float> face_sizes{23, 100};
constexpr float most_face_stretch = 1.06F;

// The windows that frame a face: their size, and how far off their centre is, in face sizes.
constexpr interval<float> window_to_face{0.72F, 1.25F};
constexpr float most_shift = 0.1F;

constexpr int most_view_side = 256;
constexpr interval<float> zooms{0.4F, 1.5F};
constexpr float most_background_stretch = 1.25F;
constexpr float most_background_face_size = 48;
constexpr float upright_chance = 0.6F;
constexpr float negative_chance = 0.1F;
constexpr float undegraded_chance = 0.5F;  // or blurred windows would crowd out the sharp ones

float either_sign(float value, random_stream& random) {
  return random.chance(0.5F) ? value : -value;
}

}  // namespace

// For a face of size 40, windows between 28.8 and 50 pixels count, if their centre is at most 4
// pixels off on each axis. The axes are judged apart, so a diagonal offset may be longer.
bool face_view::is_framed_by(int left, int top, int window_size) const {
  const float half = static_cast<float>(window_size) / 2;
  const float across = static_cast<float>(left) + half - centre_x;
  const float down = static_cast<float>(top) + half - centre_y;
  return window_to_face.contains(static_cast<float>(window_size) / size) &&
         std::max(std::abs(across), std::abs(down)) <= most_shift * size;
}

face_view view_face(const grey_picture& source, random_stream& random) {
  // The lesser of two draws: small faces are the hardest, and small windows the most numerous.
  const float drawn = random.log_uniform(face_sizes.low, face_sizes.high);
  const float size = std::min(drawn, random.log_uniform(face_sizes.low, face_sizes.high));
  // Leaves room for the largest window that counts, at its worst place. From the middle, in face
  // sizes, that is half the window, 0.625, plus the face's shift, 0.05, plus the window's own,
  // 0.1: 0.775, or half of 1.55.
  const int side = static_cast<int>(size * (window_to_face.high + 3 * most_shift));
  const float shift_x = random.uniform(-0.5F, 0.5F) * most_shift * size;
  const float shift_y = random.uniform(-0.5F, 0.5F) * most_shift * size;
  const float zoom = size / (face_share * static_cast<float>(source.width));
  const float stretch = random.factor(most_face_stretch);
  // A negative zoom mirrors the picture.
  const float zoom_x = either_sign(zoom * stretch, random);
  // The shifts are in view pixels and the centre in source pixels, hence the divisions. Dividing
  // by the signed zoom_x keeps a mirrored face on the side that centre_x reports.
  const framing frame{side,
                      side,
                      static_cast<float>(source.width) / 2 - shift_x / zoom_x,
                      static_cast<float>(source.height) / 2 - shift_y / zoom,
                      zoom_x,
                      zoom,
                      random.triangular(most_tilt)};
  const float middle = static_cast<float>(side) / 2;
  return {degrade(reframe(source, frame), size, random), size, middle + shift_x, middle + shift_y};
}

grey_picture view_background(const grey_picture& source, random_stream& random) {
  const float zoom = random.log_uniform(zooms.low, zooms.high);
  const auto side = [zoom](int length) {
    return std::clamp(static_cast<int>(static_cast<float>(length) * zoom), base_size,
                      most_view_side);
  };
  const auto centre = [&](int length) {
    // The source pixels that the view leaves out. A length of 1000 at zoom 0.5 gives a side of
    // 256, which covers 512 and leaves 488, so the centre falls between 256 and 744, plus a
    // fraction that moves it off the pixel grid.
    const float slack = static_cast<float>(length) - static_cast<float>(side(length)) / zoom;
    return (static_cast<float>(length) + random.uniform(-slack, slack)) / 2 + random.uniform(0, 1);
  };
  const float stretch = random.factor(most_background_stretch);
  const framing frame{
      side(source.width),
      side(source.height),
      centre(source.width),
      centre(source.height),
      either_sign(zoom * stretch, random),
      zoom,
      random.chance(upright_chance) ? random.triangular(most_tilt) : random.uniform(0, full_turn)};
  raster<float> view = reframe(source, frame);
  if (random.chance(negative_chance)) {
    for (float& pixel : view.pixels) pixel = white - pixel;
  }
  if (random.chance(undegraded_chance)) return to_levels(view);
  // There is no face here, so degrade gets a drawn size in place of a real one.
  const float face_size = random.log_uniform(base_size, most_background_face_size);
  return degrade(std::move(view), face_size, random);
}

}  // namespace gwd
