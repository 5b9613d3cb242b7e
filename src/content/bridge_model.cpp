#include "content/bridge_model.h"

#include "content/model_parts.h"

namespace game {

void BuildBridgeDeck(engine::Engine& e, engine::GameObject& bridge) {
    engine::GameObject& deck = e.CreateObject("Deck", &bridge);
    MeshPart(e, deck, "Planks", engine::MeshShape::Box, {0, 0.15f, 0}, {4, 0.3f, 12}, Rgb(170, 124, 82));
    MeshPart(e, deck, "RailL", engine::MeshShape::Box, {-2, 0.8f, 0}, {0.15f, 0.9f, 12}, Rgb(140, 100, 66));
    MeshPart(e, deck, "RailR", engine::MeshShape::Box, {2, 0.8f, 0}, {0.15f, 0.9f, 12}, Rgb(140, 100, 66));
}

}  // namespace game
