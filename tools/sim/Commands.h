#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// Each command takes the arguments after its name and returns the exit status: 0 done,
// 1 a run-time error or a failed write, 2 a bad command line or script.

// `ascentor-sim run [SCRIPT|-] [--frames N] [--quiet] [--header]`: the real start-up and
// frame loop, one line a frame.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `ascentor-sim chart [SCRIPT|-] [--frames N] -o FILE.svg|FILE.png`: the same run, drawn.
int ChartCommand(const std::vector<std::string>& args, std::ostream& err);
// `ascentor-sim panels`: every progress line and every panel, in the order the engine got them.
int PanelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// `ascentor-sim random-user [--seed N] [--frames N] [--close-panel] [--close-view]`: a seeded
// random user's script, the same from every build.
int RandomUserCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The whole command line: a command and its arguments, or --help, or --version.
int SimMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
