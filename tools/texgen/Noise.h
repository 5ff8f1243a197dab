#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// A small generator of our own: the standard distributions may differ between libraries, and
// the pictures must come out the same everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Below(int n) { return int(Next() % std::uint64_t(n)); }

 private:
  std::uint64_t state_;
};

// Value noise that wraps around the picture, so that tiled copies meet without a seam.
// Coordinates u, v run over [0, 1) across the picture.
class TileNoise {
 public:
  TileNoise(std::uint64_t seed, int basePeriod, int octaves)
      : basePeriod_(basePeriod), octaves_(octaves) {
    Rng rng(seed);
    for (int o = 0; o < octaves; ++o) {
      const int p = basePeriod << o;
      std::vector<double> grid(std::size_t(p) * std::size_t(p));
      for (double& g : grid) g = rng.Uniform();
      grids_.push_back(std::move(grid));
    }
  }

  // Sum of the octaves, roughly in [0, 1].
  double Fbm(double u, double v) const {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves_; ++o) {
      sum += amplitude * Octave(o, u, v);
      total += amplitude;
      amplitude *= 0.5;
    }
    return sum / total;
  }

 private:
  double Octave(int o, double u, double v) const {
    const int p = basePeriod_ << o;
    const double x = Wrap(u) * p, y = Wrap(v) * p;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const auto at = [&](int i, int j) {
      return grids_[std::size_t(o)][std::size_t(((j % p + p) % p) * p + ((i % p + p) % p))];
    };
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
  }
  static double Wrap(double t) { return t - std::floor(t); }
  static double Smooth(double t) { return t * t * (3 - 2 * t); }

  int basePeriod_;
  int octaves_;
  std::vector<std::vector<double>> grids_;
};
