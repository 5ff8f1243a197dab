/*
 * Turns pose text into ViewPose values, one line at a time. Each line loses its comment, is split
 * at white space and must then give six finite numbers. The first bad line throws, so the caller
 * gets either all the poses or none.
 */
#include "tests/support/tower/PoseFile.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

std::vector<ViewPose> ReadPoses(std::istream& in) {
  std::vector<ViewPose> poses;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // Cut before the split, so a line holding only a comment has no fields and is skipped, though
    // still counted.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty()) continue;
    if (fields.size() != 6)
      throw PoseFileError("line " + std::to_string(lineNumber) + ": " +
                          std::to_string(fields.size()) +
                          " values where x y z yaw pitch carY are six");
    float values[6];
    for (std::size_t i = 0; i < 6; ++i) {
      // Whatever the locale: a full stop is the decimal separator.
      const std::string& f = fields[i];
      // from_chars takes no leading plus, so it is stepped over; a lone "+" stays and is rejected.
      const char* begin = f.data() + (f.size() > 1 && f[0] == '+' ? 1 : 0);
      const auto [end, error] = std::from_chars(begin, f.data() + f.size(), values[i]);
      // Stopping early rejects "1.5x"; from_chars also reads "inf" and "nan", which isfinite turns
      // away.
      if (error != std::errc() || end != f.data() + f.size() || !std::isfinite(values[i]))
        throw PoseFileError("line " + std::to_string(lineNumber) + ": \"" + fields[i] +
                            "\" is not a number");
    }
    poses.push_back({{values[0], values[1], values[2]}, values[3], values[4], values[5],
                     lineNumber});
  }
  return poses;
}
