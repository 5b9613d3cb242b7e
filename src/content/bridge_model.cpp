#include "content/bridge_model.h"

#include <cmath>

#include "content/prop_pieces.h"
#include "platform/physics/box_collider.h"

namespace game {

namespace {

constexpr float kLength = 12.0f;
constexpr float kHalfWidth = 2.0f;
constexpr int kPosts = 5;  // along each side, ends included

// Height of the rails' top above the deck at `z`: highest in the middle, a low arch.
float RailTop(float z) {
    return 1.0f + 0.45f * std::cos(3.14159265f * z / kLength);
}

}  // namespace

void BuildBridgeDeck(engine::Engine& e, engine::GameObject& bridge) {
    engine::GameObject& deck = e.CreateObject("Deck", &bridge);
    const glm::vec4 plank = Rgb(176, 128, 84);
    const glm::vec4 beam = Rgb(116, 82, 54);
    const glm::vec4 rail = Rgb(150, 106, 68);
    // Two beams under the deck, and the planks across them with a finger's gap between.
    for (const float side : {-1.0f, 1.0f}) {
        Piece(e, deck, "Beam", Mesh::Box, {side * 1.3f, -0.05f, 0}, {0.35f, 0.4f, kLength + 0.4f}, beam);
    }
    constexpr int kPlanks = 14;
    const float pitch = kLength / kPlanks;
    for (int i = 0; i < kPlanks; ++i) {
        const float z = -kLength / 2 + pitch * (static_cast<float>(i) + 0.5f);
        Piece(e, deck, "Plank", Mesh::Box, {0, 0.22f, z}, {2 * kHalfWidth, 0.16f, pitch - 0.07f},
              Shade(plank, i % 3 == 0 ? 0.9f : (i % 3 == 1 ? 1.0f : 1.07f)));
    }
    // Posts along both sides, the end ones taller with a cap; two rails between them following the
    // arch, in one straight piece from post to post.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * kHalfWidth;
        for (int p = 0; p < kPosts; ++p) {
            const float z = -kLength / 2 + kLength * static_cast<float>(p) / (kPosts - 1);
            const bool end = p == 0 || p == kPosts - 1;
            const float h = RailTop(z) + (end ? 0.35f : 0.1f);
            Piece(e, deck, "Post", Mesh::Post, {x, 0.3f + h / 2 - 0.2f, z}, {0.28f, h + 0.4f, 0.28f}, beam);
            if (end)
                Piece(e, deck, "Cap", Mesh::Pyramid, {x, 0.3f + h + 0.3f, z}, {0.42f, 0.3f, 0.42f}, beam,
                      {0, 45, 0});
        }
        for (int p = 0; p + 1 < kPosts; ++p) {
            const float z0 = -kLength / 2 + kLength * static_cast<float>(p) / (kPosts - 1);
            const float z1 = z0 + kLength / (kPosts - 1);
            for (const float part : {1.0f, 0.55f}) {
                const float y0 = 0.3f + RailTop(z0) * part;
                const float y1 = 0.3f + RailTop(z1) * part;
                const float run = z1 - z0;
                const float slope = glm::degrees(std::atan2(y1 - y0, run));
                Piece(e, deck, "Rail", Mesh::Box, {x, (y0 + y1) / 2, (z0 + z1) / 2},
                      {0.12f, 0.12f, std::sqrt(run * run + (y1 - y0) * (y1 - y0)) + 0.1f},
                      part == 1.0f ? rail : Shade(rail, 0.9f), {-slope, 0, 0});
            }
        }
        // The rails keep the player on the deck.
        engine::GameObject& guard = e.CreateObject("Guard", &deck);
        guard.transform().localPosition = {x, 1.0f, 0};
        guard.AddComponent<engine::BoxCollider>().size = {0.3f, 1.4f, kLength};
    }
}

engine::GameObject& BuildBridgeGate(engine::Engine& e, engine::GameObject& bridge) {
    engine::GameObject& gate = e.CreateObject("Block", &bridge);
    gate.transform().localPosition = {0, 1.0f, 0};
    const glm::vec4 red = Rgb(214, 62, 52);
    const glm::vec4 white = Rgb(244, 240, 232);
    const glm::vec4 wood = Rgb(96, 70, 50);
    // Two stout posts at the rails, three striped bars between them, and a sign on top.
    for (const float side : {-1.0f, 1.0f}) {
        Piece(e, gate, "Post", Mesh::Post, {side * 1.75f, 0.1f, 0}, {0.4f, 2.2f, 0.4f}, wood);
        Piece(e, gate, "Knob", Mesh::Ball, {side * 1.75f, 1.3f, 0}, glm::vec3(0.45f), red);
    }
    for (int bar = 0; bar < 3; ++bar) {
        const float y = -0.55f + 0.55f * static_cast<float>(bar);
        for (int stripe = 0; stripe < 5; ++stripe) {
            const float x = -1.4f + 0.7f * static_cast<float>(stripe);
            Piece(e, gate, "Stripe", Mesh::Box, {x, y, 0}, {0.7f, 0.3f, 0.18f},
                  (stripe + bar) % 2 ? white : red);
        }
    }
    Piece(e, gate, "Sign", Mesh::Box, {0, 1.35f, 0}, {1.5f, 0.6f, 0.1f}, Rgb(250, 210, 80));
    Piece(e, gate, "Padlock", Mesh::Box, {0, 1.35f, 0.08f}, {0.35f, 0.35f, 0.06f}, Rgb(70, 70, 80));
    return gate;
}

}  // namespace game
