#include "app/autoplay_chart.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

#include "app/autoplay_journal.h"
#include "content/picture_canvas.h"
#include "platform/render/image_file.h"

namespace app {

namespace {

using game::PictureCanvas;

constexpr int kWidth = 1200;
constexpr int kHeight = 1560;
constexpr int kLeft = 110;
constexpr int kRight = kWidth - 30;
constexpr int kPlotHeight = 300;

const glm::vec3 kInk{0.9f, 0.92f, 0.95f};
const glm::vec3 kGrid{0.3f, 0.32f, 0.38f};
const glm::vec3 kGold{1.0f, 0.8f, 0.2f};
const glm::vec3 kGems{0.3f, 0.85f, 1.0f};
const glm::vec3 kTeam{0.35f, 0.9f, 0.45f};
const glm::vec3 kTrainer{1.0f, 0.35f, 0.3f};
const glm::vec3 kMedals{1.0f, 0.6f, 0.15f};
const glm::vec3 kCaught{0.55f, 0.55f, 1.0f};

// A 3 x 5 block font: five rows of three cells, top row first.
const char* Glyph(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case '0':
            return "111101101101111";
        case '1':
            return "010110010010111";
        case '2':
            return "111001111100111";
        case '3':
            return "111001111001111";
        case '4':
            return "101101111001001";
        case '5':
            return "111100111001111";
        case '6':
            return "111100111101111";
        case '7':
            return "111001001001001";
        case '8':
            return "111101111101111";
        case '9':
            return "111101111001111";
        case 'A':
            return "010101111101101";
        case 'B':
            return "110101110101110";
        case 'C':
            return "011100100100011";
        case 'D':
            return "110101101101110";
        case 'E':
            return "111100110100111";
        case 'F':
            return "111100110100100";
        case 'G':
            return "011100101101011";
        case 'H':
            return "101101111101101";
        case 'I':
            return "111010010010111";
        case 'J':
            return "001001001101010";
        case 'K':
            return "101101110101101";
        case 'L':
            return "100100100100111";
        case 'M':
            return "101111111101101";
        case 'N':
            return "110101101101101";
        case 'O':
            return "010101101101010";
        case 'P':
            return "110101110100100";
        case 'Q':
            return "010101101110011";
        case 'R':
            return "110101110101101";
        case 'S':
            return "011100010001110";
        case 'T':
            return "111010010010010";
        case 'U':
            return "101101101101111";
        case 'V':
            return "101101101101010";
        case 'W':
            return "101101111111101";
        case 'X':
            return "101101010101101";
        case 'Y':
            return "101101010010010";
        case 'Z':
            return "111001010100111";
        case ':':
            return "000010000010000";
        case '.':
            return "000000000000010";
        case '/':
            return "001001010100100";
        case '-':
            return "000000111000000";
        case '(':
            return "010100100100010";
        case ')':
            return "010001001001010";
        default:
            return "000000000000000";
    }
}

void Box(PictureCanvas& c, float x0, float y0, float x1, float y1, glm::vec3 colour) {
    const glm::vec2 lo(x0, y0);
    const glm::vec2 hi(x1, y1);
    c.Fill(
        lo, hi, [&](glm::vec2 p) { return game::SdBox(p, (lo + hi) * 0.5f, (hi - lo) * 0.5f); }, colour);
}

// Text with its top left at (x, y), `cell` pixels a font cell.
void Write(PictureCanvas& c, float x, float y, const std::string& text, glm::vec3 colour, float cell = 3) {
    for (const char ch : text) {
        const char* g = Glyph(ch);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (g[row * 3 + col] != '1') continue;
                Box(c, x + static_cast<float>(col) * cell, y + static_cast<float>(row) * cell,
                    x + static_cast<float>(col + 1) * cell, y + static_cast<float>(row + 1) * cell, colour);
            }
        }
        x += 4 * cell;
    }
}

void Line(PictureCanvas& c, glm::vec2 a, glm::vec2 b, glm::vec3 colour, float r = 1.5f) {
    // A stroke of no length has no direction to measure along (and a step that does not rise is one).
    if (glm::length(b - a) < 1e-3f) return;
    const glm::vec2 lo = glm::min(a, b) - glm::vec2(r + 1);
    const glm::vec2 hi = glm::max(a, b) + glm::vec2(r + 1);
    c.Fill(
        lo, hi, [&](glm::vec2 p) { return game::SdSegment(p, a, b, r); }, colour);
}

std::string Clock(double seconds) {
    const long long s = static_cast<long long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

// One plot: a frame at `top`, a time axis over [0, span] and a value axis over [0, most].
struct Plot {
    PictureCanvas& c;
    float top;
    double span;
    double most;

    glm::vec2 At(double t, double v) const {
        const double x = kLeft + (kRight - kLeft) * std::clamp(t / span, 0.0, 1.0);
        const double y = top + kPlotHeight - kPlotHeight * std::clamp(v / most, 0.0, 1.0);
        return {static_cast<float>(x), static_cast<float>(y)};
    }

    void Frame(const std::string& title) const {
        Write(c, kLeft, top - 28, title, kInk, 4);
        for (int i = 0; i <= 4; ++i) {
            const float y = top + kPlotHeight * static_cast<float>(i) / 4.0f;
            Line(c, {kLeft, y}, {kRight, y}, kGrid, 0.5f);
            char label[32];
            std::snprintf(label, sizeof label, "%.0f", most * (4 - i) / 4.0);
            Write(c, 8, y - 7, label, kInk, 3);
        }
        for (int i = 0; i <= 6; ++i) {
            const float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / 6.0f;
            Line(c, {x, top}, {x, top + kPlotHeight}, kGrid, 0.5f);
            Write(c, i == 6 ? x - 62 : x - 30, top + kPlotHeight + 8, Clock(span * i / 6.0), kInk, 2);
        }
    }

    void Series(const std::vector<JournalSample>& samples,
                const std::function<double(const JournalSample&)>& value, glm::vec3 colour,
                bool steps) const {
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const glm::vec2 a = At(samples[i - 1].time, value(samples[i - 1]));
            const glm::vec2 b = At(samples[i].time, value(samples[i]));
            if (steps) {
                Line(c, a, {b.x, a.y}, colour);
                Line(c, {b.x, a.y}, b, colour);
            } else {
                Line(c, a, b, colour);
            }
        }
    }
};

double Most(const std::vector<JournalSample>& samples,
            const std::function<double(const JournalSample&)>& value) {
    double most = 1;
    for (const JournalSample& s : samples) most = std::max(most, value(s));
    return most * 1.05;
}

}  // namespace

bool WriteAutoplayChart(const AutoplayJournal& journal, double gameSeconds, const std::string& path) {
    PictureCanvas c(kWidth, kHeight);
    Box(c, 0, 0, kWidth, kHeight, {0.1f, 0.11f, 0.14f});
    const auto& samples = journal.samples();
    const double span = std::max(gameSeconds, 1.0);

    const auto gold = [](const JournalSample& s) { return static_cast<double>(s.gold); };
    const auto gems = [](const JournalSample& s) { return static_cast<double>(s.gems); };
    const Plot purse{c, 60, span, std::max(Most(samples, gold), Most(samples, gems))};
    purse.Frame("GOLD AND GEMS");
    purse.Series(samples, gold, kGold, false);
    purse.Series(samples, gems, kGems, false);
    Write(c, kRight - 260, 32, "GOLD", kGold, 4);
    Write(c, kRight - 120, 32, "GEMS", kGems, 4);

    const auto team = [](const JournalSample& s) { return static_cast<double>(s.teamPower); };
    double mostPower = Most(samples, team);
    for (const TrainerSighting& t : journal.sightings())
        mostPower = std::max(mostPower, t.trainerPower * 1.05);
    const Plot power{c, 440, span, mostPower};
    power.Frame("COMBAT POWER: TEAM AND TRAINERS");
    power.Series(samples, team, kTeam, false);
    for (const TrainerSighting& t : journal.sightings()) {
        const glm::vec2 p = power.At(t.time, t.trainerPower);
        c.Fill(
            p - glm::vec2(7), p + glm::vec2(7), [&](glm::vec2 q) { return game::SdCircle(q, p, 5); },
            kTrainer);
        char id[8];
        std::snprintf(id, sizeof id, "%d", t.trainer);
        Write(c, p.x + 7, p.y - 14, id, kTrainer, 2);
    }
    Write(c, kRight - 420, 412, "TEAM", kTeam, 4);
    Write(c, kRight - 280, 412, "TRAINER (ID)", kTrainer, 4);

    const auto medals = [](const JournalSample& s) { return static_cast<double>(s.medals); };
    const auto caught = [](const JournalSample& s) { return static_cast<double>(s.caught); };
    const Plot progress{c, 820, span, 62};
    progress.Frame("MEDALS AND CAUGHT KINDS");
    progress.Series(samples, medals, kMedals, true);
    progress.Series(samples, caught, kCaught, true);
    Write(c, kRight - 330, 792, "MEDALS", kMedals, 4);
    Write(c, kRight - 160, 792, "KINDS", kCaught, 4);

    float y = 1200;
    Write(c, kLeft, y, "TIME PER ISLAND", kInk, 4);
    y += 36;
    Write(c, kLeft, y, "ISLAND   REACHED AT   TIME THERE", kInk, 3);
    const auto& islands = journal.islandTimes();
    for (auto it = islands.begin(); it != islands.end(); ++it) {
        y += 28;
        const auto next = std::next(it);
        const double until = next != islands.end() ? next->second : gameSeconds;
        char row[96];
        std::snprintf(row, sizeof row, "%d        %s      %s", it->first + 1, Clock(it->second).c_str(),
                      Clock(until - it->second).c_str());
        Write(c, kLeft, y, row, kInk, 3);
    }
    y += 40;
    char total[96];
    std::snprintf(total, sizeof total, "GAME TIME %s   MEDALS %d/24   MILESTONES %zu",
                  Clock(gameSeconds).c_str(), journal.medals(), journal.milestones().size());
    Write(c, kLeft, y, total, kInk, 3);

    engine::RgbImage image;
    image.width = kWidth;
    image.height = kHeight;
    const std::vector<std::uint8_t> rgba = c.Rgba();
    image.rgb.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kWidth) * kHeight; ++i) {
        for (std::size_t k = 0; k < 3; ++k) image.rgb[i * 3 + k] = rgba[i * 4 + k];
    }
    return engine::WritePng(path, image);
}

}  // namespace app
