// The prisoner's photograph behind the bars: a small head-and-shoulders portrait, drawn by code.
//
// The portrait is built up from soft-edged shapes, back to front, each shaded
// and textured with hashed noise, then softened like a small photograph. Only
// + - * / and sqrt are used, so every IEEE platform draws the same pixels.
#include "logic/pictures/drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zdrhacek::drawing {
namespace {

struct Colour {
    double r, g, b;
};
Colour operator+(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
Colour operator-(Colour a, Colour b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
Colour operator*(Colour a, double t) {
    return {a.r * t, a.g * t, a.b * t};
}
Colour mix(Colour a, Colour b, double t) {
    return a + (b - a) * t;
}
Colour lighter(Colour a, double amount) {
    return a + Colour{amount, amount, amount};
}

double clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
double smooth(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// A 64 x 64 tile of random values in [-1, 1], made at compile time from an
// integer hash. Each seed reads the tile at its own offset.
constexpr int Tile = 64;
constexpr std::array<double, Tile * Tile> makeTile() {
    std::array<double, Tile * Tile> t{};
    for (int i = 0; i < Tile * Tile; ++i) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u + 0x9e3779b9u;
        h = (h ^ (h >> 15)) * 2246822519u;
        h = (h ^ (h >> 13)) * 3266489917u;
        h ^= h >> 16;
        t[i] = static_cast<double>(h & 0xffff) / 32767.5 - 1.0;
    }
    return t;
}
constexpr std::array<double, Tile* Tile> RandomTile = makeTile();

// Uniform in [-1, 1] per lattice point.
double white(int x, int y, int seed) {
    return RandomTile[((y + 23 * seed) & (Tile - 1)) * Tile + ((x + 41 * seed) & (Tile - 1))];
}
// Smooth value noise in [-1, 1].
double noise(double x, double y, int seed) {
    const int ix = static_cast<int>(x) - (x < static_cast<int>(x) ? 1 : 0); // floor
    const int iy = static_cast<int>(y) - (y < static_cast<int>(y) ? 1 : 0);
    const double fx = ix, fy = iy;
    const double tx = (x - fx) * (x - fx) * (3 - 2 * (x - fx));
    const double ty = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const double top = white(ix, iy, seed) + (white(ix + 1, iy, seed) - white(ix, iy, seed)) * tx;
    const double bottom =
        white(ix, iy + 1, seed) + (white(ix + 1, iy + 1, seed) - white(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// An ellipse, optionally turned by the angle whose cosine and sine are given.
struct Ellipse {
    double cx, cy, rx, ry, cosA, sinA;
    double irx, iry, reach; // 1/rx, 1/ry, and the radius of a circle round it

    constexpr Ellipse(double cx_, double cy_, double rx_, double ry_, double cosA_ = 1,
                      double sinA_ = 0)
        : cx(cx_), cy(cy_), rx(rx_), ry(ry_), cosA(cosA_), sinA(sinA_), irx(1 / rx_), iry(1 / ry_),
          reach(rx_ > ry_ ? rx_ : ry_) {}

    // Position in the ellipse's own frame, scaled so that its edge is at length 1.
    void local(double x, double y, double& u, double& v) const {
        const double dx = x - cx, dy = y - cy;
        u = (cosA * dx + sinA * dy) * irx;
        v = (-sinA * dx + cosA * dy) * iry;
    }
    // Whether (x, y) lies further than `margin` outside the circle round the ellipse.
    bool beyond(double x, double y, double margin) const {
        const double dx = x - cx, dy = y - cy, r = reach + margin;
        return dx * dx + dy * dy > r * r;
    }
    // Approximate signed distance in pixels, negative inside.
    double distance(double x, double y) const {
        double u, v;
        local(x, y, u, v);
        const double k0 = std::sqrt(u * u + v * v);
        const double k1 = std::sqrt(u * u * irx * irx + v * v * iry * iry);
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
    }
    // Coverage 0..1 with an edge `soft` pixels wide.
    double cover(double x, double y, double soft = 1.0) const {
        if (beyond(x, y, soft))
            return 0;
        return clamp01(0.5 - distance(x, y) / soft);
    }
    // 1 at the centre falling to 0 at the edge: for soft blushes and shadows.
    double falloff(double x, double y) const {
        if (beyond(x, y, 0))
            return 0;
        double u, v;
        local(x, y, u, v);
        const double t = clamp01(1 - (u * u + v * v));
        return t * t;
    }
    // A bell: 1 at the centre, easing out smoothly to 0 at the edge.
    double bell(double x, double y) const {
        if (beyond(x, y, 0))
            return 0;
        double u, v;
        local(x, y, u, v);
        return smooth(1.0, 0.0, std::sqrt(u * u + v * v));
    }
};

// The shapes, in photograph pixels (0..57 across and down). The head leans
// down towards the viewer's left, so the face's long axis swings its chin left.
constexpr Ellipse Skull{32.0, 20.5, 19.0, 20.0};
constexpr Ellipse Nape{44.0, 32.0, 5.0, 8.0};
constexpr Ellipse Face{23.2, 31.5, 13.4, 19.0, 0.978, 0.208};
constexpr Ellipse Head{27.0, 32.0, 14.0, 18.0};
constexpr Ellipse Ear{41.5, 30.2, 3.2, 5.8, 0.985, -0.174};
constexpr Ellipse EarHollow{41.9, 30.4, 1.4, 3.2, 0.985, -0.174};
constexpr Ellipse Neck{32.0, 46.0, 7.5, 10.0};
constexpr Ellipse FarEye{14.6, 26.9, 2.1, 1.1, 0.990, -0.14};
constexpr Ellipse NearEye{25.4, 26.6, 2.7, 1.2, 0.990, 0.14};
constexpr Ellipse FarSocket{14.6, 26.0, 3.4, 2.4};
constexpr Ellipse NearSocket{25.4, 25.8, 4.0, 2.7};
constexpr Ellipse NoseShadow{18.6, 36.4, 2.8, 1.0};
constexpr Ellipse NoseSide{20.8, 32.0, 1.3, 4.2};
constexpr Ellipse NoseLight{17.2, 33.6, 1.2, 2.0};
constexpr Ellipse UnderCheekbone{31.5, 39.5, 5.0, 3.5};
constexpr Ellipse NearCheek{28.3, 35.0, 5.8, 4.6};
constexpr Ellipse FarCheek{11.8, 35.0, 2.0, 2.6};
constexpr Ellipse ChinLight{18.0, 47.5, 3.0, 1.6};
constexpr Ellipse Crown{26.0, 8.5, 10.0, 4.0};
constexpr Ellipse HeadShadow{Skull.cx + 4, Skull.cy + 2, Skull.rx, Skull.ry}; // on the wall
constexpr Ellipse ChinShadow{20, 51, 7, 2.5};                                 // on the collar
constexpr Ellipse BehindEar{44.5, 31.5, 2, 5};

constexpr Colour WallLeft{143, 144, 109};
constexpr Colour WallRight{124, 127, 92};
constexpr Colour Wood{99, 52, 12};
constexpr Colour HairDark{20, 17, 9};
constexpr Colour SkinLight{224, 196, 194};
constexpr Colour SkinMid{196, 157, 152};
constexpr Colour SkinShadow{128, 82, 70};
constexpr Colour Blush{255, 192, 188};
constexpr Colour Brow{58, 38, 30};
constexpr Colour EyeDark{24, 14, 12};
constexpr Colour Teeth{230, 220, 212};
constexpr Colour MouthDark{88, 36, 36};
constexpr Colour Lip{172, 100, 100};

constexpr double PanelTop = 8.5;
double panelEdge(double y) {
    return 10.5 + 0.03 * (y - 30);
}
// The jaw, from the chin up to below the ear.
double jawLine(double x) {
    return x < 21 ? 60.0 : 50.2 - (x - 21) * 11.7 / 18.5;
}
// The top of the clothes: the far shoulder low on the left, the near one sloping
// down from the neck on the right.
double shoulderLine(double x) {
    return x < 38 ? 50.5 : 47.5 + 2.5 * smooth(57, 38, x) - 2.0 * smooth(38, 57, x);
}
constexpr double CollarY = 50.5;
// The fringe's lower edge: straight, the locks a little uneven, their tips ragged.
double fringeLine(double x) {
    return 20.6 + 0.05 * (x - 25) + 0.6 * noise(x / 2.5, 0.5, 16) +
           0.5 * white(static_cast<int>(x), 0, 7);
}

Colour wall(double x, double y) {
    Colour c = mix(WallLeft, WallRight, x / 57);
    c = lighter(c, 5 * noise(x / 9, y / 9, 1) + 2 * noise(x / 3, y / 3, 2));
    // The flash throws the head's shadow a little to the right onto the wall.
    const double shadow = HeadShadow.cover(x, y, 5.0);
    return c * (1 - 0.22 * shadow);
}

Colour panel(double x, double y) {
    const double grain = noise(x * 1.7, y / 12, 3) * 14 + noise(x * 3.1, y / 5, 4) * 6;
    Colour c = lighter(Wood, grain);
    c = c * (1 - 0.35 * (1 - smooth(PanelTop, PanelTop + 3, y)));       // under the moulding
    c = lighter(c, 26 * smooth(panelEdge(y) - 3, panelEdge(y) - 1, x)); // its lit edge
    const double seam = clamp01(1 - std::abs(x - 5.2) / 0.9);           // a plank seam
    c = c * (1 - 0.4 * seam);
    return c + Colour{18, 8, 0} * clamp01(1 - std::abs(y - PanelTop - 0.5)); // moulding
}

Colour clothes(double x, double y) {
    Colour c = mix(Colour{45, 69, 108}, Colour{32, 61, 102}, smooth(4, 50, x));
    c = lighter(c, 8 * noise(x / 5, y / 2.5, 5) + 3 * noise(x / 2, y / 2, 13));
    c = lighter(c, 12 * (1 - smooth(0, 2.5, y - shoulderLine(x)))); // lit shoulder tops
    // The ribbed collar round the neck, and the shadow the chin throws on it.
    const double collar =
        clamp01(1.2 - std::abs(y - CollarY - 1.0)) * clamp01(7 - std::abs(x - 31) / 1.3);
    c = lighter(c, 12 * collar);
    return c * (1 - 0.25 * ChinShadow.falloff(x, y));
}

Colour hair(double x, double y) {
    // Strands combed out from the crown, just above the picture.
    const double dx = x - 31, dy = y + 4;
    const double across = dx / dy, along = std::sqrt(dx * dx + dy * dy);
    const double strands =
        noise(across * 14, along * 0.15, 6) * 8 + noise(across * 34, along * 0.3, 8) * 4;
    const double sheen = Crown.falloff(x, y) * (0.6 + 0.4 * noise(x * 1.5, y * 0.3, 15));
    return lighter(HairDark, strands) + Colour{46, 40, 32} * sheen;
}
// The hair's outline, a little uneven, and fuzzy where it meets the wall.
double hairCover(double x, double y) {
    const double d = std::min(Skull.distance(x, y), Nape.distance(x, y)) +
                     1.3 * noise(x / 4.5, y / 4.5, 12) + 0.5 * white(int(x), int(y), 14);
    return clamp01(0.5 - d / 1.6);
}

// Skin lit like a rounded surface facing a little to the viewer's left, the light
// from the camera's upper left.
Colour skin(double x, double y) {
    double u, v;
    Face.local(x, y, u, v);
    const double nx = std::clamp(0.85 * u + 0.3, -1.0, 1.0), ny = std::clamp(0.8 * v, -1.0, 1.0);
    const double nz = std::sqrt(std::max(0.05, 1 - nx * nx - ny * ny));
    double lit = std::max(0.0, -0.12 * nx - 0.30 * ny + 0.95 * nz);
    // The cheek and jaw beyond the face turn away towards the ear.
    double hu, hv;
    Head.local(x, y, hu, hv);
    const double hz = std::sqrt(std::max(0.0, 1 - hu * hu - hv * hv));
    lit = std::max(lit, 0.8 * std::max(0.0, -0.30 * hu - 0.30 * hv + 0.90 * hz));
    Colour c = lit < 0.6 ? mix(SkinShadow, SkinMid, lit / 0.6)
                         : mix(SkinMid, SkinLight, (lit - 0.6) / 0.4);
    // The outline of the face turns away from the camera: darker towards the rim.
    c = c * (0.84 + 0.16 * smooth(1.0, 0.7, std::sqrt(u * u + v * v)));
    // Skin is never one flat tone: a faint blotchiness, redder in places.
    const double blotch = noise(x / 3, y / 3, 9);
    return c + Colour{5, 2, 2} * blotch + Colour{3, -2, -2} * noise(x / 4, y / 4, 10);
}

// The face with its features, before the fringe falls over it.
Colour face(double x, double y) {
    Colour f = skin(x, y);
    f = f * (1 - 0.17 * (FarSocket.falloff(x, y) + NearSocket.falloff(x, y)));
    f = f * (1 - 0.40 * NoseShadow.falloff(x, y)) * (1 - 0.28 * NoseSide.falloff(x, y));
    f = f * (1 - 0.15 * UnderCheekbone.falloff(x, y));
    f = f * (1 - 0.22 * clamp01(1 - (jawLine(x) - y) / 2.5) * clamp01(x - 20)); // jaw
    f = lighter(f, 22 * NoseLight.falloff(x, y) + 10 * ChinLight.falloff(x, y));
    f = mix(f, Blush, NearCheek.bell(x, y) + 0.35 * FarCheek.falloff(x, y));
    // Brows, just below the fringe.
    const double farBrow = clamp01(1 - std::abs(y - 23.9 - 0.02 * (x - 14.4) * (x - 14.4)) / 0.7) *
                           clamp01(3.2 - std::abs(x - 14.4));
    const double nearBrow =
        clamp01(1 - std::abs(y - 23.6 - 0.02 * (x - 25.6) * (x - 25.6)) / 0.75) *
        clamp01(3.8 - std::abs(x - 25.6));
    f = mix(f, Brow, 0.75 * std::max(farBrow, nearBrow));
    // Smile lines from the sides of the nose to the corners of the mouth.
    auto fold = [&](double x0, double y0, double x1, double y1) {
        const double t = clamp01(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) /
                                 ((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)));
        const double ex = x0 + t * (x1 - x0) - x, ey = y0 + t * (y1 - y0) - y;
        return clamp01(1 - std::sqrt(ex * ex + ey * ey) / 1.1) * (1 - std::abs(2 * t - 1) * 0.6);
    };
    f = f * (1 - 0.16 * fold(22.0, 35.5, 27.5, 40.5)) * (1 - 0.12 * fold(13.8, 36.0, 12.2, 40.0));
    // Smiling eyes: dark crescents under a shadowed lid.
    f = mix(f, EyeDark, 0.95 * std::max(FarEye.cover(x, y), NearEye.cover(x, y)));
    // The smile: teeth above, the dark of the mouth below, the lower lip under it.
    {
        const double dx = x - 19.5;
        const double mid = 41.6 - 0.045 * dx * dx;
        const double open = 2.3 * clamp01(1 - dx * dx / 45);
        const double inMouth =
            clamp01(open / 2 + 0.5 - std::abs(y - mid)) * clamp01(7.2 - std::abs(dx));
        f = mix(f, mix(Teeth, MouthDark, smooth(mid - 0.5, mid + 0.9, y)), inMouth);
        f = mix(f, Lip,
                0.45 * clamp01(1 - std::abs(y - mid - open / 2 - 0.9)) * clamp01(5 - std::abs(dx)));
        f = f * (1 - 0.25 * clamp01(1 - std::abs(y - mid - open / 2 - 2.6)) *
                         clamp01(3 - std::abs(dx) / 1.5)); // under the lip
    }
    return f;
}

// Everything behind the face: wall, panel, hair, clothes, neck and ear, back to
// front. A layer is worked out only where it shows.
Colour behindFace(double x, double y) {
    const double onClothes = clamp01(y - shoulderLine(x) + 0.5);
    Colour c;
    if (onClothes >= 1) {
        c = clothes(x, y);
    } else {
        const double onHair = hairCover(x, y);
        if (onHair >= 1) {
            c = hair(x, y);
        } else {
            c = wall(x, y);
            const double onPanel = clamp01(panelEdge(y) - x + 0.5) * clamp01(y - PanelTop + 0.5);
            if (onPanel > 0)
                c = mix(c, panel(x, y), onPanel);
            if (onHair > 0)
                c = mix(c, hair(x, y), onHair);
        }
        if (onClothes > 0)
            c = mix(c, clothes(x, y), onClothes);
    }

    // The neck, in the jaw's shadow, down to the collar.
    if (const double onNeck = Neck.cover(x, y) * clamp01(CollarY - y + 0.5); onNeck > 0)
        c = mix(c, mix(SkinShadow * 0.7, SkinShadow * 1.05, smooth(41, 50, y)), onNeck);

    // The ear, its top hidden under the hair, with its hollow.
    const double onEar = Ear.cover(x, y);
    if (onEar > 0) {
        const Colour ear =
            mix(Colour{196, 138, 128}, Colour{132, 84, 76}, EarHollow.cover(x, y, 1.4));
        c = mix(c, ear, onEar * clamp01(y - 25.2));
    }
    return c * (1 - 0.3 * BehindEar.falloff(x, y) * (1 - onEar));
}

} // namespace

Image portrait() {
    Image img(PaneSize, PaneSize);
    std::vector<Colour> pixels(PaneSize * PaneSize);
    double fringeY[PaneSize];
    for (int px = 0; px < PaneSize; ++px)
        fringeY[px] = fringeLine(px + 0.5);
    for (int py = 0; py < PaneSize; ++py)
        for (int px = 0; px < PaneSize; ++px) {
            const double x = px + 0.5, y = py + 0.5;
            // The face, and the cheek and jaw between it and the ear.
            const double cheek = clamp01(40.0 - x) * clamp01(x - 21) * clamp01(y - 20);
            const double onFace = std::max(Face.cover(x, y), cheek) * clamp01(jawLine(x) - y + 0.5);
            // The fringe, combed straight down over the forehead.
            const double aboveFringe = clamp01(fringeY[px] - y + 0.5);
            const double fringe =
                aboveFringe > 0 ? aboveFringe * std::max(onFace, Skull.cover(x, y)) : 0.0;

            Colour c;
            if (fringe >= 1) {
                c = hair(x, y);
            } else {
                c = onFace >= 1 ? face(x, y) : behindFace(x, y);
                if (onFace > 0 && onFace < 1)
                    c = mix(c, face(x, y), onFace);
                if (fringe > 0)
                    c = mix(c, hair(x, y), fringe);
                // The fringe's shadow on the forehead.
                c = c * (1 - 0.3 * onFace * (1 - fringe) * clamp01(1 - (y - fringeY[px]) / 2.0));
            }
            pixels[py * PaneSize + px] = c;
        }

    // Soften like a small photograph: half of each pixel is kept, half is a
    // 1-2-1 blur across and down (edges repeated). Then add the film's grain.
    auto at = [](const std::vector<Colour>& p, int x, int y) {
        return p[std::clamp(y, 0, PaneSize - 1) * PaneSize + std::clamp(x, 0, PaneSize - 1)];
    };
    std::vector<Colour> across(pixels.size());
    for (int py = 0; py < PaneSize; ++py)
        for (int px = 0; px < PaneSize; ++px)
            across[py * PaneSize + px] =
                (at(pixels, px - 1, py) + at(pixels, px, py) * 2 + at(pixels, px + 1, py)) * 0.25;
    auto channel = [](double v) { return static_cast<int>(std::clamp(v + 0.5, 0.0, 255.0)); };
    for (int py = 0; py < PaneSize; ++py)
        for (int px = 0; px < PaneSize; ++px) {
            const Colour blurred =
                (at(across, px, py - 1) + at(across, px, py) * 2 + at(across, px, py + 1)) * 0.25;
            Colour c = mix(pixels[py * PaneSize + px], blurred, 0.5);
            c = lighter(c, 3.5 * white(px, py, 11));
            img.set(px, py, rgb(channel(c.r), channel(c.g), channel(c.b)));
        }
    return img;
}

} // namespace zdrhacek::drawing
