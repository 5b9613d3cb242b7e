// The pier runs from the origin 6.5 units landward; the boat lies moored past its end, bow to the sea.
#include "content/boat_model.h"

#include "content/prop_pieces.h"
#include "platform/physics/box_collider.h"

namespace game {

namespace {

void Pier(engine::Engine& e, engine::GameObject& boat) {
    const glm::vec4 plank = Rgb(170, 124, 82);
    const glm::vec4 post = Rgb(112, 80, 54);
    engine::MeshRenderer& pier = Piece(e, boat, "Pier", Mesh::Box, {0, 0.2f, -3}, {3, 0.4f, 6.5f}, plank);
    engine::GameObject& deck = pier.gameObject();
    // Plank seams across the pier, and posts down into the water at its corners and middle.
    for (int i = 0; i < 6; ++i) {
        Piece(e, deck, "Seam", Mesh::Box, {0, 0.205f, -2.7f + 1.08f * static_cast<float>(i)},
              {3.02f, 0.02f, 0.08f}, Shade(plank, 0.75f));
    }
    for (const float x : {-1.45f, 1.45f}) {
        for (const float z : {-3.0f, 0.0f, 3.1f}) {
            Piece(e, deck, "Post", Mesh::Post, {x, -0.6f, z}, {0.35f, 2.4f, 0.35f}, post);
        }
        Piece(e, deck, "Bollard", Mesh::Drum, {x * 0.85f, 0.42f, 2.8f}, {0.32f, 0.45f, 0.32f},
              Rgb(60, 60, 66));
    }
    // A lamp at the pier's end, for the crossing home after dark.
    Piece(e, deck, "LampPost", Mesh::Post, {1.3f, 1.3f, 2.6f}, {0.14f, 2.2f, 0.14f}, Rgb(60, 60, 66));
    Piece(e, deck, "Lamp", Mesh::Box, {1.3f, 2.55f, 2.6f}, {0.36f, 0.42f, 0.36f}, Rgb(255, 228, 140))
        .receiveShadows = false;
}

void Boat(engine::Engine& e, engine::GameObject& boat) {
    const glm::vec4 paint = Rgb(40, 96, 170);
    const glm::vec4 trim = Rgb(244, 240, 232);
    const glm::vec4 wood = Rgb(186, 140, 96);
    // The hull: a body, a pointed bow (a square turned on its corner, half of it standing out) and a
    // V-shaped keel under it; a white stripe along the gunwale.
    Piece(e, boat, "Hull", Mesh::Box, {0, 0.3f, 3.2f}, {3.2f, 1.3f, 5.0f}, paint);
    Piece(e, boat, "Bow", Mesh::Box, {0, 0.3f, 5.7f}, {2.26f, 1.3f, 2.26f}, paint, {0, 45, 0});
    Piece(e, boat, "Keel", Mesh::Box, {0, -0.35f, 3.6f}, {1.6f, 1.6f, 5.6f}, Shade(paint, 0.7f), {0, 0, 45});
    Piece(e, boat, "Stripe", Mesh::Box, {0, 0.78f, 3.2f}, {3.28f, 0.18f, 5.04f}, trim);
    Piece(e, boat, "BowStripe", Mesh::Box, {0, 0.78f, 5.7f}, {2.3f, 0.18f, 2.3f}, trim, {0, 45, 0});
    Piece(e, boat, "Deck", Mesh::Box, {0, 0.95f, 3.0f}, {2.9f, 0.1f, 4.6f}, wood);
    Piece(e, boat, "BowDeck", Mesh::Box, {0, 0.95f, 5.7f}, {2.0f, 0.1f, 2.0f}, wood, {0, 45, 0});
    // A small cabin at the stern with windows and a roof.
    Piece(e, boat, "Cabin", Mesh::Box, {0, 1.65f, 1.9f}, {2.0f, 1.3f, 1.8f}, trim);
    Piece(e, boat, "CabinRoof", Mesh::Box, {0, 2.38f, 1.9f}, {2.3f, 0.16f, 2.1f}, Rgb(200, 70, 56));
    for (const float x : {-1.01f, 1.01f}) {
        Piece(e, boat, "Window", Mesh::Box, {x, 1.75f, 1.9f}, {0.04f, 0.5f, 0.9f}, Rgb(130, 200, 240));
    }
    // The mast, a triangular sail behind it and a flag on top.
    Piece(e, boat, "Mast", Mesh::Post, {0, 3.55f, 3.9f}, {0.2f, 5.2f, 0.2f}, Rgb(140, 100, 70));
    Piece(e, boat, "Boom", Mesh::Post, {0, 1.6f, 3.9f}, {0.14f, 2.4f, 0.14f}, Rgb(140, 100, 70), {90, 0, 0});
    Piece(e, boat, "Sail", Mesh::Pyramid, {0, 3.75f, 3.9f}, {0.06f, 4.2f, 2.3f}, Rgb(252, 246, 232));
    Piece(e, boat, "Flag", Mesh::Box, {0, 5.95f, 3.55f}, {0.04f, 0.4f, 0.75f}, Rgb(230, 70, 60));
    // The player stands on the pier, never in the boat.
    auto& side = e.CreateObject("Side", &boat);
    side.transform().localPosition = {0, 1.0f, 3.6f};
    side.AddComponent<engine::BoxCollider>().size = {3.2f, 2.0f, 6.4f};
}

}  // namespace

void BuildBoatModel(engine::Engine& e, engine::GameObject& boat) {
    Pier(e, boat);
    Boat(e, boat);
}

}  // namespace game
