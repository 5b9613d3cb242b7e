#include "app/autoplay_hands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/script_protocol.h"

namespace app {

namespace {

std::string Quoted(const std::string& path) {
    std::string q = "\"";
    for (const char c : path) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

engine::Json AutoplayHands::Send(const std::string& line) {
    std::string answer;
    protocol_.Execute(line, &answer);
    auto json = engine::Json::Parse(answer);
    return json ? *json : engine::Json();
}

bool AutoplayHands::Click(const std::string& path) {
    const engine::Json answer = Send("click " + Quoted(path));
    return answer.IsObject() && answer.Has("clicked") && answer.Get("clicked").AsBool();
}

void AutoplayHands::Steer(float x, float z) {
    const float length = std::hypot(x, z);
    if (length < 1e-4f) {
        LetGo();
        return;
    }
    float h = x / length;
    float v = z / length;
    // Held exactly on an axis the character does not move: lean off it a hair.
    if (std::fabs(h) < 0.01f) h = h < 0 ? -0.01f : 0.01f;
    if (std::fabs(v) < 0.01f) v = v < 0 ? -0.01f : 0.01f;
    char line[64];
    std::snprintf(line, sizeof line, "joystick %.4f %.4f", static_cast<double>(std::clamp(h, -1.0f, 1.0f)),
                  static_cast<double>(std::clamp(v, -1.0f, 1.0f)));
    Send(line);
    holding_ = true;
}

void AutoplayHands::LetGo() {
    if (!holding_) return;
    Send("joystick release");
    holding_ = false;
}

void AutoplayHands::Key(const std::string& name, bool down) {
    Send(std::string("key ") + (down ? "down " : "up ") + name);
}

std::string AutoplayHands::AdCard() {
    const engine::Json answer = Send("ad");
    if (!answer.IsObject() || !answer.Has("card") || !answer.Get("card").IsString()) return {};
    return answer.Get("card").AsString();
}

void AutoplayHands::CloseAdCard() {
    Send("ad close");
}

}  // namespace app
