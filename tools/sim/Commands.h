#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `ascentor-sim run [SCRIPT] [--frames N]`: the real start-up and frame loop, one line a frame.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `ascentor-sim panels`: every progress line and every panel, in the order the engine got them.
int PanelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
