#include "training/imaging.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace gwd {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Below this zoom one bilinear sample a pixel would skip source pixels.
constexpr float supersampling_zoom = 0.7F;

constexpr float blur_chance = 0.4F;
constexpr float sharpening_chance = 0.3F;  // gives back what resampling takes away
constexpr float least_blur = 0.5F;         // the Gaussian's deviation, in pixels
constexpr float most_blur = 1.0F / 20;     // the same, in face sizes
constexpr float side_light_chance = 0.35F;
constexpr float most_side_light = 0.6F;  // the share by which one side is brighter
constexpr float most_light_width = 2;    // the factor by which a wave differs from a face's width
constexpr float tone_chance = 0.7F;
constexpr float most_gamma = 1.6F;
constexpr float least_contrast = 0.5F;
constexpr float most_contrast = 1.6F;
constexpr float most_brightening = 40;
constexpr float noise_chance = 0.3F;
constexpr float most_noise = 22;  // the reach of a triangular distribution, in grey levels

// Folds a coordinate into 0 to last.
float reflect(float position, float last) {
  const float period = 2 * std::max(last, 1.0F);
  return std::min(last, std::abs(position - period * std::floor(position / period + 0.5F)));
}

// Adds `share` of the bilinear samples along a line of the source to a row of the view.
void add_samples(const grey_picture& source, float x, float y, float step_x, float step_y,
                 float share, std::span<float> row) {
  thread_local std::vector<float> xs;
  thread_local std::vector<float> ys;
  xs.resize(row.size());
  ys.resize(row.size());
  for (int i = 0; i < static_cast<int>(row.size()); ++i) {
    xs[i] = reflect(x + step_x * static_cast<float>(i), static_cast<float>(source.width - 1));
    ys[i] = reflect(y + step_y * static_cast<float>(i), static_cast<float>(source.height - 1));
  }
  const auto mix = [](float from, float to, float part) { return from + (to - from) * part; };
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int left = static_cast<int>(xs[i]);
    const int top = static_cast<int>(ys[i]);
    const int right = std::min(left + 1, source.width - 1);
    const int bottom = std::min(top + 1, source.height - 1);
    const float across = xs[i] - static_cast<float>(left);
    row[i] += share * mix(mix(source.at(left, top), source.at(right, top), across),
                          mix(source.at(left, bottom), source.at(right, bottom), across),
                          ys[i] - static_cast<float>(top));
  }
}

// Blurs down the columns and transposes, so that two calls blur both ways.
raster<float> blur_and_transpose(const raster<float>& view, float deviation) {
  const int radius = static_cast<int>(std::ceil(2 * deviation));
  raster<float> result(view.height, view.width);
  std::vector<float> row(view.width);
  for (int y = 0; y < view.height; ++y) {
    std::fill(row.begin(), row.end(), 0.0F);
    float total = 0;
    for (int near = std::max(0, y - radius); near <= std::min(view.height - 1, y + radius);
         ++near) {
      const float distance = static_cast<float>(near - y) / deviation;
      const float share = std::exp(-distance * distance / 2);
      total += share;
      for (int x = 0; x < view.width; ++x) row[x] += share * view.at(x, near);
    }
    for (int x = 0; x < view.width; ++x) result.at(y, x) = row[x] / total;
  }
  return result;
}

// An amount of 1 blurs, and a negative one sharpens.
void defocus(raster<float>& view, float deviation, float amount) {
  const raster<float> blurred = blur_and_transpose(blur_and_transpose(view, deviation), deviation);
  for (std::size_t i = 0; i < view.pixels.size(); ++i) {
    view.pixels[i] += amount * (blurred.pixels[i] - view.pixels[i]);
  }
}

// Waves of light, from darkest to brightest in about a face's width.
void light_from_side(raster<float>& view, float face_size, random_stream& random) {
  const float strength = random.uniform(0, most_side_light);
  const float frequency = pi / (face_size * random.factor(most_light_width));
  const float phase = random.uniform(0, 2 * pi);
  std::vector<float> gain(view.width);
  for (int x = 0; x < view.width; ++x) {
    gain[x] = 1 + strength * std::sin(phase + frequency * static_cast<float>(x));
  }
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) view.at(x, y) *= gain[x];
  }
}

using tone_curve = std::array<float, static_cast<std::size_t>(white) + 1>;

tone_curve draw_tone_curve(random_stream& random) {
  const bool changed = random.chance(tone_chance);
  const float gamma = changed ? random.factor(most_gamma) : 1;
  const float contrast = changed ? random.log_uniform(least_contrast, most_contrast) : 1;
  const float brightening = changed ? random.triangular(most_brightening) : 0;
  // Contrast turns about any level from black to mid-grey: underexposure as well as haze.
  const float pivot = random.uniform(0, white / 2);
  tone_curve curve{};
  for (std::size_t level = 0; level < curve.size(); ++level) {
    const float toned = white * std::pow(static_cast<float>(level) / white, gamma);
    curve[level] = pivot + contrast * (toned - pivot) + brightening;
  }
  return curve;
}

std::uint8_t to_level(float value) {
  return static_cast<std::uint8_t>(
      std::clamp(static_cast<int>(std::nearbyint(value)), 0, UINT8_MAX));
}

}  // namespace

raster<float> reframe(const grey_picture& source, const framing& frame) {
  const float cosine = std::cos(frame.angle);
  const float sine = std::sin(frame.angle);
  const int samples = std::abs(frame.zoom_x) < supersampling_zoom ? 2 : 1;
  const float part = 1 / static_cast<float>(samples);
  raster<float> view(frame.width, frame.height);
  for (int line = 0; line < frame.height * samples; ++line) {
    for (int start = 0; start < samples; ++start) {
      const float x =
          (static_cast<float>(start) + 0.5F) * part - static_cast<float>(frame.width) / 2;
      const float y =
          (static_cast<float>(line) + 0.5F) * part - static_cast<float>(frame.height) / 2;
      // A pixel's value belongs to its middle, half a pixel from its corner.
      add_samples(source, frame.centre_x - 0.5F + (cosine * x - sine * y) / frame.zoom_x,
                  frame.centre_y - 0.5F + (sine * x + cosine * y) / frame.zoom_y,
                  cosine / frame.zoom_x, sine / frame.zoom_y, part * part,
                  std::span(&view.at(0, line / samples), frame.width));
    }
  }
  return view;
}

grey_picture degrade(raster<float> view, float face_size, random_stream& random) {
  if (random.chance(blur_chance)) {
    defocus(view, random.uniform(least_blur, most_blur * face_size), 1);
  } else if (random.chance(sharpening_chance)) {
    defocus(view, 1, random.uniform(-1, 0));
  }
  if (random.chance(side_light_chance)) light_from_side(view, face_size, random);
  const tone_curve curve = draw_tone_curve(random);
  for (float& pixel : view.pixels) pixel = curve[to_level(pixel)];
  if (random.chance(noise_chance)) {
    const float noise = random.uniform(0, most_noise);
    for (float& pixel : view.pixels) pixel += random.triangular(noise);
  }
  return to_levels(view);
}

grey_picture to_levels(const raster<float>& view) {
  grey_picture picture(view.width, view.height);
  std::transform(view.pixels.begin(), view.pixels.end(), picture.pixels.begin(), to_level);
  return picture;
}

}  // namespace gwd
