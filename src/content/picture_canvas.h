// A small painting surface for the pictures the game paints itself (area views, icons): shapes are
// signed distances in pixels (negative inside), filled with a pixel of smoothing over the pixels of
// a box only, so a small shape costs only the pixels it can touch.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

namespace game {

class PictureCanvas {
public:
    PictureCanvas(int width, int height)
        : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height, glm::vec4(0)) {}

    int width() const { return width_; }
    int height() const { return height_; }

    // Blends a colour over a pixel with the coverage `a` (0..1).
    void Blend(int x, int y, glm::vec3 c, float a) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || a <= 0) return;
        glm::vec4& d = px_[static_cast<std::size_t>(y) * width_ + x];
        const float out = a + d.a * (1 - a);
        if (out <= 0) return;
        d = glm::vec4((c * a + glm::vec3(d) * d.a * (1 - a)) / out, out);
    }

    // Fills where `sdf` is below zero within the box [lo, hi] (a colour or a colour of the point).
    template <class F, class C>
    void Fill(glm::vec2 lo, glm::vec2 hi, F sdf, C color, float alpha = 1.0f) {
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 2);
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 2);
        const int x1 = std::min(width_, static_cast<int>(std::ceil(hi.x)) + 2);
        const int y1 = std::min(height_, static_cast<int>(std::ceil(hi.y)) + 2);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float d = sdf(p);
                if (d >= 1.0f) continue;
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * alpha;
                if constexpr (std::is_invocable_v<C, glm::vec2>) {
                    Blend(x, y, color(p), a);
                } else {
                    Blend(x, y, color, a);
                }
            }
        }
    }
    // A shape with a dark edge `edge` pixels wide around it, the shape read once a pixel.
    template <class F, class C>
    void FillOutlined(F sdf, float edge, glm::vec3 edgeColour, float edgeAlpha, C color) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float d = sdf(p);
                if (d >= edge + 1.0f) continue;
                Blend(x, y, edgeColour, std::clamp(0.5f - d + edge, 0.0f, 1.0f) * edgeAlpha);
                if (d >= 1.0f) continue;
                if constexpr (std::is_invocable_v<C, glm::vec2>) {
                    Blend(x, y, color(p), std::clamp(0.5f - d, 0.0f, 1.0f));
                } else {
                    Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
                }
            }
        }
    }
    // The same over the whole picture.
    template <class F, class C>
    void FillAll(F sdf, C color, float alpha = 1.0f) {
        Fill({0, 0}, {static_cast<float>(width_), static_cast<float>(height_)}, sdf, color, alpha);
    }

    // Cuts the corners round, `radius` pixels, leaving the rest of the picture as it is.
    void RoundCorners(float radius) {
        const int r = static_cast<int>(std::ceil(radius));
        for (int y = 0; y < height_; ++y) {
            if (y >= r && y < height_ - r) continue;
            for (int x = 0; x < width_; ++x) {
                if (x >= r && x < width_ - r) continue;
                const glm::vec2 q(
                    std::min(static_cast<float>(x) + 0.5f, static_cast<float>(width_ - x) - 0.5f),
                    std::min(static_cast<float>(y) + 0.5f, static_cast<float>(height_ - y) - 0.5f));
                const float d = glm::length(glm::max(glm::vec2(radius) - q, glm::vec2(0))) - radius;
                px_[static_cast<std::size_t>(y) * width_ + x].a *= std::clamp(0.5f - d, 0.0f, 1.0f);
            }
        }
    }

    glm::vec4& At(int x, int y) { return px_[static_cast<std::size_t>(y) * width_ + x]; }

    // The pixels as the sprite registry takes them: RGBA bytes, top row first.
    std::vector<std::uint8_t> Rgba() const {
        std::vector<std::uint8_t> rgba(px_.size() * 4);
        for (std::size_t i = 0; i < px_.size(); ++i) {
            const glm::vec4 v = glm::clamp(px_[i], glm::vec4(0), glm::vec4(1));
            for (int k = 0; k < 4; ++k)
                rgba[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(std::lrint(v[k] * 255));
        }
        return rgba;
    }

private:
    int width_;
    int height_;
    std::vector<glm::vec4> px_;
};

// Shapes, as signed distances in pixels.
inline float SdCircle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}
inline float SdEllipse(glm::vec2 p, glm::vec2 c, glm::vec2 r) {
    return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y);
}
inline float SdBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(round);
    return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}
// A stroke from a to b with round ends, `r` thick on each side.
inline float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Any simple polygon, its corners in order.
inline float SdPolygon(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
    const glm::vec2* v = corners.begin();
    const int n = static_cast<int>(corners.size());
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const glm::vec2 e = v[j] - v[i];
        const glm::vec2 w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A five-pointed star with one point up, outer radius `r`, inner points at `r * inner`.
inline float SdStar5(glm::vec2 p, glm::vec2 c, float r, float inner) {
    const glm::vec2 k1(0.809016994f, -0.587785252f);
    const glm::vec2 k2(-k1.x, k1.y);
    glm::vec2 q(std::abs(p.x - c.x), c.y - p.y);
    q -= 2.0f * std::max(glm::dot(k1, q), 0.0f) * k1;
    q -= 2.0f * std::max(glm::dot(k2, q), 0.0f) * k2;
    q.x = std::abs(q.x);
    q.y -= r;
    const glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    const float h = std::clamp(glm::dot(q, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = q.y * ba.x - q.x * ba.y;
    return glm::length(q - ba * h) * (side > 0 ? 1.0f : -1.0f);
}
// A frame turned by `degrees` around `centre`: the point as seen from it.
struct Turn {
    Turn(glm::vec2 around, float degrees)
        : centre(around), cos(std::cos(glm::radians(degrees))), sin(std::sin(glm::radians(degrees))) {}
    glm::vec2 operator()(glm::vec2 p) const {
        const glm::vec2 d = p - centre;
        return {d.x * cos + d.y * sin, -d.x * sin + d.y * cos};
    }
    glm::vec2 centre;
    float cos, sin;
};

inline glm::vec3 Rgb3(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

}  // namespace game
