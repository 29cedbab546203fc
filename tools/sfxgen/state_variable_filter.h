// The two-pole state-variable filter both sound generators use, in
// trapezoidal form: stable at any cutoff below Nyquist.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// The cutoff is held to [MinCutoffHz, 0.45 rate], the Q to at least
// MinQPercent / 100.
template <int MinCutoffHz, int MinQPercent>
struct StateVariableFilter {
  double ic1 = 0, ic2 = 0;
  // One input sample: the low, band (unity gain at the centre) and high outputs.
  void Step(double in, double cutoff, double q, int rate, double& low, double& band, double& high) {
    const double fc = std::clamp(cutoff, static_cast<double>(MinCutoffHz), rate * 0.45);
    const double g = std::tan(std::numbers::pi * fc / rate);
    const double k = 1.0 / std::max(q, MinQPercent / 100.0);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1 * k;
    high = in - k * v1 - v2;
  }
};
