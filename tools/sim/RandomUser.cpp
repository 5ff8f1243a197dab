#include "tools/sim/RandomUser.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "app/session/ScriptKeys.h"

namespace {

// SplitMix64 (Steele, Lea and Flood): a 64-bit state stepped by a constant and mixed.
class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from low to high, both included (the modulo's small bias does not matter
  // here).
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_;
};

struct Line {
  std::int64_t first;
  std::int64_t last;
  std::string text;
};

// Arrows, Page Up and Page Down, Home and End; the direction keys 1 and 2 of the main row.
constexpr int kCameraKeys[] = {200, 208, 205, 203, 201, 209, 199, 207};
constexpr int kDirectionKeys[] = {2, 3};


}  // namespace

std::string RandomUserScript(const RandomUserOptions& options) {
  SplitMix64 random(options.seed);
  const std::int64_t frames = options.frames;
  std::vector<Line> lines;
  std::int64_t panelClosedAt = -1;
  if (options.closesPanel && frames > 2) panelClosedAt = random.Between(frames / 2, frames - 1);
  for (std::int64_t frame = 1; frame < frames;) {
    if (panelClosedAt >= 0 && frame >= panelClosedAt) {
      lines.push_back({frame, frame, "close-panel"});
      panelClosedAt = -1;
    }
    const std::int64_t roll = random.Between(0, 99);
    if (roll < 45) {
      const std::int64_t last = std::min(frames - 1, frame + random.Between(0, 40));
      std::string keys;
      for (std::int64_t n = random.Between(1, 3); n > 0; --n) {
        if (!keys.empty()) keys += ',';
        keys += KeyText(kCameraKeys[random.Between(0, std::size(kCameraKeys) - 1)]);
      }
      lines.push_back({frame, last, "keys " + keys});
    } else if (roll < 60) {
      const std::int64_t key = random.Between(0, 1);
      lines.push_back({frame, frame, "keys " + KeyText(kDirectionKeys[key])});
      const std::int64_t brake = std::min(frames - 1, frame + random.Between(1, 900));
      lines.push_back({brake, brake, "keys " + KeyText(kDirectionKeys[1 - key])});
    } else if (roll < 85) {
      lines.push_back({frame, frame, "go " + std::to_string(random.Between(1, 138))});
    } else {
      lines.push_back({frame, frame, "sync " + std::to_string(random.Between(0, 1))});
    }
    frame += random.Between(0, 9) == 0 ? random.Between(200, 4000) : random.Between(1, 60);
  }
  if (options.closesView) lines.push_back({frames, frames, "close-view"});
  // In frame order; lines of one frame keep the order they were drawn in.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
    return a.first != b.first ? a.first < b.first : a.last < b.last;
  });

  std::string text = "# A random user, seed " + std::to_string(options.seed) + "\n# frames: " +
                     std::to_string(frames) + "\n";
  for (const Line& line : lines) {
    text += std::to_string(line.first);
    if (line.last != line.first) text += "-" + std::to_string(line.last);
    text += " " + line.text + "\n";
  }
  return text;
}
