#include "content/boat_model.h"

#include "content/model_parts.h"

namespace game {

void BuildBoatModel(engine::Engine& e, engine::GameObject& boat) {
    MeshPart(e, boat, "Pier", engine::MeshShape::Box, {0, 0.2f, -3}, {3, 0.4f, 6}, Rgb(160, 120, 80));
    MeshPart(e, boat, "Hull", engine::MeshShape::Box, {0, 0.3f, 3}, {3.2f, 1.2f, 6.5f}, Rgb(230, 100, 70));
    MeshPart(e, boat, "Deck", engine::MeshShape::Box, {0, 0.95f, 3}, {2.8f, 0.1f, 6.0f}, Rgb(236, 220, 190));
    MeshPart(e, boat, "Mast", engine::MeshShape::Cylinder, {0, 3.2f, 3.3f}, {0.2f, 4.5f, 0.2f},
             Rgb(140, 100, 70));
    MeshPart(e, boat, "Sail", engine::MeshShape::Box, {0, 3.6f, 3.1f}, {0.06f, 3.0f, 2.2f},
             Rgb(250, 250, 245));
}

}  // namespace game
