#include "tools/texgen/Generators.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "tools/texgen/Noise.h"

namespace {

constexpr double kTau = 6.283185307179586;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb Add(Rgb c, double d) { return {c.r + d, c.g + d, c.b + d}; }

QRgb ToPixel(Rgb c) {
  const auto channel = [](double v) { return int(std::clamp(std::lround(v), 0l, 255l)); };
  return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
double SmoothStep(double e0, double e1, double x) {
  const double t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Fills every pixel from a function of its centre in [0, 1) x [0, 1).
QImage Paint(int w, int h, const std::function<Rgb(double u, double v, int x, int y)>& shade) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = ToPixel(shade((x + 0.5) / w, (y + 0.5) / h, x, y));
  }
  return image;
}

// Red brick in running bond: 4 bricks across and 8 courses up the picture, light mortar.
QImage Brick() {
  const int size = 256, courses = 8, across = 4;
  const int courseH = size / courses, brickW = size / across, mortar = 4;
  Rng rng(0xB41C);
  std::vector<Rgb> tint(std::size_t(courses * across));
  for (Rgb& t : tint) {
    const double k = rng.Uniform(0.78, 1.12);
    t = Scale({158, 62, 44}, k);
    t.g += rng.Uniform(-8, 10);
    t.b += rng.Uniform(-6, 6);
  }
  const TileNoise grain(11, 16, 4), blotch(12, 4, 3);
  return Paint(size, size, [&](double u, double v, int x, int y) {
    const int course = y / courseH;
    const int shift = (course % 2) * brickW / 2;
    const int bx = (x + shift) % size;
    const int brick = bx / brickW;
    const int inX = bx % brickW, inY = y % courseH;
    const double n = grain.Fbm(u, v);
    if (inX < mortar || inY < mortar) {
      return Add(Rgb{182, 176, 164}, (n - 0.5) * 50);
    }
    Rgb c = tint[std::size_t(course * across + brick)];
    c = Scale(c, 0.85 + 0.3 * blotch.Fbm(u + course * 0.37, v));
    c = Add(c, (n - 0.5) * 46);
    // The edges next to the mortar lie a little in shadow.
    const int edge = std::min({inX - mortar, inY - mortar, brickW - 1 - inX, courseH - 1 - inY});
    if (edge < 2) c = Scale(c, 0.82 + 0.08 * edge);
    return c;
  });
}

Rgb Glass(double u, double v, const TileNoise& noise, Rgb sky, Rgb deep) {
  // Sky reflected above, darker lower down, with broad diagonal reflections.
  Rgb c = Mix(sky, deep, SmoothStep(0.0, 1.0, v));
  const double streak = 0.5 + 0.5 * std::sin(kTau * (2 * u + 1.2 * v) + 3 * noise.Fbm(u, v));
  return Add(c, 22 * std::pow(streak, 6) + (noise.Fbm(u * 2, v * 2) - 0.5) * 10);
}

// The lobby front, one of three bays of the 300-wide, 75-high hall front: stone piers at
// both sides, a curtain wall of tall panes and a pair of glass doors in the middle.
QImage LobbyFront() {
  const int w = 512, h = 512;
  const TileNoise stone(21, 8, 5), glass(22, 4, 3);
  const Rgb sky{170, 200, 222}, deep{46, 72, 92}, frame{62, 66, 72};
  const double pier = 0.05, fascia = 0.07, plinth = 0.035;
  const double doorL = 0.36, doorR = 0.64, doorTop = 0.72;
  return Paint(w, h, [&](double u, double v, int, int) -> Rgb {
    const double s = stone.Fbm(u, v);
    const Rgb stoneC = Add(Rgb{196, 188, 172}, (s - 0.5) * 40);
    if (u < pier || u > 1 - pier) {
      // Piers are shared by neighbouring bays: a joint line every sixth of the height.
      if (std::fmod(v * 6, 1.0) < 0.012) return Scale(stoneC, 0.7);
      return Scale(stoneC, u < pier ? 0.9 + 0.1 * u / pier : 1.0 - 0.1 * (u - 1 + pier) / pier);
    }
    if (v < fascia) return Scale(stoneC, v > fascia - 0.01 ? 0.65 : 1.0);
    if (v > 1 - plinth) return Add(Rgb{70, 68, 66}, (s - 0.5) * 30);
    const double gu = (u - pier) / (1 - 2 * pier);
    // Door leaves with their frames, push bars and a transom above.
    if (u > doorL && u < doorR && v > doorTop) {
      const double du = (u - doorL) / (doorR - doorL), dv = (v - doorTop) / (1 - plinth - doorTop);
      const bool border = du < 0.04 || du > 0.96 || dv < 0.035 || std::fabs(du - 0.5) < 0.02;
      if (border) return Rgb{38, 40, 44};
      if (std::fabs(dv - 0.55) < 0.02 && (std::fabs(du - 0.42) < 0.05 || std::fabs(du - 0.58) < 0.05))
        return Rgb{205, 205, 200};
      return Add(Glass(u, v, glass, Scale(sky, 0.8), Scale(deep, 0.6)), 0);
    }
    // Mullions every sixth of the bay and transoms at a third and two thirds of the height.
    const double mu = std::fmod(gu * 6, 1.0);
    const double tv = (v - fascia) / (1 - fascia - plinth);
    const bool mullion = mu < 0.035 || mu > 0.965;
    const bool transom = std::fabs(tv - 1.0 / 3) < 0.01 || std::fabs(tv - 2.0 / 3) < 0.01 ||
                         tv < 0.012;
    if (mullion || transom) return Add(frame, mullion ? (mu < 0.5 ? 14 : -8) : 6);
    return Glass(u, v, glass, sky, deep);
  });
}

// One storey of office facade: a stone spandrel under a band of two tinted windows, a head
// band over them. Tiled across a facade the bands run round the tower.
QImage MainWindows() {
  const int size = 512;
  const TileNoise stone(31, 8, 5), glass(32, 4, 3);
  const Rgb sky{150, 176, 196}, deep{30, 46, 62};
  const double head = 0.12, sill = 0.70;
  return Paint(size, size, [&](double u, double v, int, int) -> Rgb {
    const double s = stone.Fbm(u, v);
    const Rgb panel = Add(Rgb{184, 180, 170}, (s - 0.5) * 34);
    if (v < head) return Scale(panel, v > head - 0.015 ? 0.62 : 0.96);
    if (v > sill) {
      // A sill that throws a shadow, then the spandrel with a recessed joint.
      if (v < sill + 0.025) return Add(Rgb{212, 208, 200}, (s - 0.5) * 20);
      if (v < sill + 0.05) return Scale(panel, 0.72);
      if (std::fabs(v - 0.86) < 0.006) return Scale(panel, 0.8);
      return panel;
    }
    const double mu = std::fmod(u * 2, 1.0);
    if (mu < 0.03 || mu > 0.97) return Rgb{58, 60, 64};
    if (std::fabs(mu - 0.5) < 0.012) return Rgb{70, 72, 78};
    const double gv = (v - head) / (sill - head);
    Rgb c = Glass(u, gv, glass, sky, deep);
    // A faint glimpse of the lit office inside, low in the pane.
    c = Add(c, 14 * SmoothStep(0.6, 1.0, gv) * glass.Fbm(u * 3, 0.2));
    return c;
  });
}

// Grey granite speckled with black mica, white quartz and pink feldspar grains.
QImage Granite() {
  const int size = 256;
  const TileNoise base(41, 8, 5);
  QImage image = Paint(size, size, [&](double u, double v, int, int) {
    return Add(Rgb{150, 144, 142}, (base.Fbm(u, v) - 0.5) * 50);
  });
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  Rng rng(0x6A41);
  const QColor palette[] = {QColor(30, 28, 30), QColor(58, 55, 58), QColor(226, 224, 220),
                            QColor(196, 150, 140), QColor(112, 106, 108)};
  const int weights[] = {18, 22, 18, 14, 28};
  for (int i = 0; i < 7000; ++i) {
    int pick = rng.Below(100), c = 0;
    while (pick >= weights[c]) pick -= weights[c++];
    painter.setBrush(palette[c]);
    const double x = rng.Uniform(0, size), y = rng.Uniform(0, size);
    const double r = rng.Uniform(0.4, c == 0 ? 1.6 : 1.2);
    // Each grain is drawn again across the edges so that tiled copies meet cleanly.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        painter.drawEllipse(QPointF(x + dx * size, y + dy * size), r * rng.Uniform(0.7, 1.3), r);
  }
  return image;
}

// Veined marble: sine bands across the picture bent by turbulence and thinned to veins, a
// second finer set of veins and soft clouding over the ground colour.
QImage Marble(std::uint64_t seed, int size, Rgb ground, Rgb vein, int bandsU, int bandsV,
              double turbulence, Rgb cloud) {
  const TileNoise warp(seed, 2, 5), warp2(seed + 2, 3, 5), clouds(seed + 1, 3, 4);
  return Paint(size, size, [&](double u, double v, int, int) {
    const double phase = kTau * (bandsU * u + bandsV * v + turbulence * warp.Fbm(u, v));
    const double phase2 =
        kTau * (2 * bandsV * u - 2 * bandsU * v + 1.5 * turbulence * warp2.Fbm(u, v));
    const double s1 = std::sin(phase), s2 = std::sin(phase2);
    const double main = std::exp(-s1 * s1 * 60);
    const double fine = std::exp(-s2 * s2 * 220) * 0.45;
    Rgb c = Mix(ground, cloud, SmoothStep(0.3, 0.8, clouds.Fbm(u, v)) * 0.7);
    return Mix(c, vein, std::min(1.0, main * 0.8 + fine));
  });
}

// White ceiling marble with soft grey veins.
QImage Marble3() {
  return Marble(51, 512, {238, 236, 230}, {150, 152, 162}, 1, 1, 1.6, {210, 210, 210});
}

// The lobby floor: rose-beige marble tiles with darker veins and a thin joint at the edges.
QImage Marble4() {
  QImage image =
      Marble(61, 256, {218, 192, 162}, {128, 72, 54}, 1, -1, 1.3, {196, 164, 134});
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (x < 2 || y < 2) image.setPixel(x, y, qRgb(92, 78, 70));
  return image;
}

// A recessed light in the car ceiling: a brushed steel frame round a glowing diffuser with a
// louvre grid.
QImage Elev1() {
  const int size = 256;
  const TileNoise brush(71, 4, 5);
  return Paint(size, size, [&](double u, double v, int, int) -> Rgb {
    const double m = 0.14;
    const double edge = std::min({u, v, 1 - u, 1 - v});
    if (edge < m) {
      Rgb steel = Add(Rgb{168, 170, 174}, (brush.Fbm(u * 0.05, v * 4) - 0.5) * 40);
      if (edge < 0.02) steel = Scale(steel, 0.7);
      if (edge > m - 0.025) steel = Scale(steel, 0.6);  // the shadow of the recess
      return steel;
    }
    const double du = (u - 0.5) / (0.5 - m), dv = (v - 0.5) / (0.5 - m);
    const double glow = 1 - 0.18 * (du * du + dv * dv);
    Rgb c = Scale(Rgb{255, 250, 232}, glow);
    const double gu = std::fmod((u - m) / (1 - 2 * m) * 6, 1.0);
    const double gv = std::fmod((v - m) / (1 - 2 * m) * 6, 1.0);
    if (gu < 0.05 || gu > 0.95 || gv < 0.05 || gv > 0.95) c = Scale(c, 0.78);
    return c;
  });
}

// Wood grain along one axis: growth rings bent by turbulence, with pores.
double Grain(const TileNoise& warp, double along, double across, double rings) {
  const double t = warp.Fbm(across, along);
  const double ring = 0.5 + 0.5 * std::sin(kTau * (rings * across + 3.0 * t));
  return std::pow(ring, 3);
}

// Car walls: dark cherry panelling, two panels across with grooves between.
QImage Wood1() {
  const int size = 256;
  const TileNoise warp(81, 2, 6), pores(82, 32, 3);
  return Paint(size, size, [&](double u, double v, int, int) -> Rgb {
    const double pu = std::fmod(u * 2, 1.0);
    if (pu < 0.025) return Rgb{40, 20, 12};
    if (pu < 0.05) return Rgb{150, 82, 50};  // the lit edge of the groove
    const double panel = std::floor(u * 2);
    const double g = Grain(warp, v, u * 2 + panel * 0.31, 5);
    Rgb c = Mix(Rgb{128, 58, 32}, Rgb{78, 32, 18}, g);
    c = Add(c, (pores.Fbm(u, v) - 0.5) * 22);
    return c;
  });
}

// Car floor: light oak boards laid along the picture, end joints staggered.
QImage Wood2() {
  const int size = 256, boards = 6;
  const TileNoise warp(91, 2, 6), pores(92, 32, 3);
  Rng rng(0x7D16);
  double shade[boards], joint[boards];
  for (int b = 0; b < boards; ++b) {
    shade[b] = rng.Uniform(0.88, 1.1);
    joint[b] = rng.Uniform(0.1, 0.9);
  }
  return Paint(size, size, [&](double u, double v, int, int) -> Rgb {
    const int b = std::min(int(v * boards), boards - 1);
    const double inV = v * boards - b;
    const double ju = std::fmod(u - joint[b] + 1.0, 1.0);
    if (inV < 0.04 || ju < 0.008) return Rgb{66, 44, 26};
    const double g = Grain(warp, u, v * 2 + b * 0.17, 9);
    Rgb c = Mix(Rgb{208, 164, 110}, Rgb{160, 112, 64}, g);
    c = Scale(c, shade[b]);
    return Add(c, (pores.Fbm(u * 0.5, v * 4) - 0.5) * 20);
  });
}

// Core walls: a warm off-white paint with the faint stipple of a roller.
QImage Wall1() {
  const int size = 256;
  const TileNoise soft(101, 4, 4), stipple(102, 64, 2);
  return Paint(size, size, [&](double u, double v, int, int) {
    return Add(Rgb{222, 216, 200}, (soft.Fbm(u, v) - 0.5) * 14 + (stipple.Fbm(u, v) - 0.5) * 12);
  });
}

}  // namespace

QImage GenerateTexture(std::string_view file) {
  static const std::map<std::string, QImage (*)(), std::less<>> generators{
      {"brick1.bmp", Brick},    {"LobbyFront.jpg", LobbyFront}, {"windows11c.jpg", MainWindows},
      {"granite.bmp", Granite}, {"marbl3.bmp", Marble3},        {"marbl4.bmp", Marble4},
      {"elev1.bmp", Elev1},     {"textur15.bmp", Wood1},        {"text16.bmp", Wood2},
      {"text12.bmp", Wall1},
  };
  const auto found = generators.find(file);
  return found == generators.end() ? QImage() : found->second();
}
