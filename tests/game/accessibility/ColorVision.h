// How colours look to people with the three common dichromacies, and how far apart two colours
// are to the eye. The dichromat views use Machado, Oliveira and Fernandes (2009) at full
// severity, applied to linear sRGB; the difference is CIEDE2000 between CIELAB (D65) values,
// where about 2 is a just-noticeable step and 20 or more reads as a clearly different colour.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace accessibility_test {

// Measures how different two sRGB colours look, optionally through a dichromat's eyes. A colour
// passes through Simulate, which works in linear light and re-encodes the result, then through
// ToLab, which linearises it again, and DeltaE2000 compares two such Lab values. Simulation has to
// come before ToLab because it takes and returns gamma-encoded sRGB. The functions share no state,
// so each result depends on the arguments alone.
struct Rgb {
    double r, g, b;  // sRGB, 0..1
};

enum class Vision : std::uint8_t { Normal = 0, Protanopia = 1, Deuteranopia = 2, Tritanopia = 3 };

inline double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
inline double ToGamma(double c) {
    // The matrices can push a channel out of range: pure red under tritanopia gives 1.255528 in
    // linear red, which is cut to 1 here.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

inline Rgb Simulate(Rgb c, Vision vision) {
    using M = std::array<double, 9>;
    // Row-major, one row per output channel. Each row sums to 1 within rounding (0.152286 +
    // 1.052583 - 0.204868 = 1.000001), which is what keeps greys grey; edited numbers must keep
    // that sum.
    static constexpr M kProtanopia{0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216,
                                   -0.003882, -0.048116, 1.051998};
    static constexpr M kDeuteranopia{0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413,
                                     -0.011820, 0.042940, 0.968881};
    static constexpr M kTritanopia{1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602,
                                   0.004733, 0.691367, 0.303900};
    if (vision == Vision::Normal) return c;
    const M& m = vision == Vision::Protanopia ? kProtanopia : vision == Vision::Deuteranopia ? kDeuteranopia : kTritanopia;
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    return {ToGamma(m[0] * r + m[1] * g + m[2] * b), ToGamma(m[3] * r + m[4] * g + m[5] * b),
            ToGamma(m[6] * r + m[7] * g + m[8] * b)};
}

struct Lab {
    double l, a, b;
};

inline Lab ToLab(Rgb c) {
    const double r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    // Dividing by the sum of the row scales white to x = 1, and z likewise; the y row already sums
    // to 1. White therefore comes out as l = 100, a = b = 0.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root is too steep near black, so a straight line takes over there. The two meet at
    // the threshold: both give 24/116 at t = 216/24389.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIEDE2000 with the unit weights kL = kC = kH = 1.
inline double DeltaE2000(Lab p, Lab q) {
    constexpr double kPi = 3.14159265358979323846;
    auto deg = [](double rad) { return rad * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches a for dull colours, by nearly 1.5 near grey and by almost nothing at high chroma.
    // For (50, 0, 0) against (50, -1, 2), a2 becomes -1.5 and c2p 2.5; divided by sc = 1.05625
    // that gives 2.3669.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = p.a * (1 + g), a2 = q.a * (1 + g);
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.l - p.l, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the hue circle: 350 to 10 degrees is -340, which becomes 20.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lMean = (p.l + q.l) / 2, cMeanP = (c1p + c2p) / 2;
    double hMean = h1 + h2;
    // A grey has hue 0, so with one grey the plain sum is already the other colour's hue and must
    // not be halved. Hues more than 180 apart average across zero: 350 and 10 give 0, not 180.
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180) hMean /= 2;
        else hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double sl = 1 + 0.015 * (lMean - 50) * (lMean - 50) / std::sqrt(20 + (lMean - 50) * (lMean - 50));
    const double sc = 1 + 0.045 * cMeanP, sh = 1 + 0.015 * cMeanP * t;
    const double cMeanP7 = std::pow(cMeanP, 7);
    // Couples the chroma and hue terms for saturated blues. The exponential is 1 at a mean hue of
    // 275 and about 0.02 at 50 degrees away, so other hues hardly feel it.
    const double rt = -2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7))) *
                      std::sin(rad(60 * std::exp(-std::pow((hMean - 275) / 25, 2))));
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace accessibility_test
