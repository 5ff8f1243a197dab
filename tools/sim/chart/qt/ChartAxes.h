#pragma once
#include <vector>

// Round tick values for an axis from `low` to `high`: steps of 1, 2 or 5 times a power of ten,
// about `count` of them.
std::vector<double> NiceTicks(double low, double high, int count);

// `low` and `high` widened to the nearest ticks outside them, and apart when they are equal.
void WidenToTicks(double& low, double& high, int count);
