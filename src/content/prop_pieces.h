// The seven meshes the islands' props, the bridges and the boat are made of, and a piece of one of
// them under a parent. Each piece is sized and turned through its object's transform only, so every
// piece of a kind shares one mesh and the renderer draws them all in one instanced batch.
#pragma once

#include "content/island_parts.h"
#include "content/model_parts.h"
#include "platform/transform.h"

namespace game {

enum class Mesh {
    Box,      // planks, walls, sails
    Post,     // six-sided: trunks, posts, logs
    Drum,     // ten-sided: towers, cacti, hats
    Spire,    // seven-sided cone: pine layers, roofs of towers
    Pyramid,  // four-sided cone: roofs, crystals, triangular sails
    Ball,     // crowns, snowmen, lamps
    Stone,    // a coarser ball: rocks
};

inline engine::MeshRenderer& Piece(engine::Engine& e, engine::GameObject& parent, const char* name, Mesh mesh,
                                   glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                                   glm::vec3 turn = glm::vec3(0)) {
    struct Look {
        engine::MeshShape shape;
        int segments;
    };
    static constexpr Look kLooks[] = {{engine::MeshShape::Box, 4},       {engine::MeshShape::Cylinder, 6},
                                      {engine::MeshShape::Cylinder, 10}, {engine::MeshShape::Cone, 7},
                                      {engine::MeshShape::Cone, 4},      {engine::MeshShape::Sphere, 8},
                                      {engine::MeshShape::Sphere, 6}};
    const Look look = kLooks[static_cast<int>(mesh)];
    engine::MeshRenderer& mr = Part(e, parent, name, look.shape, at, size, colour, true, look.segments);
    if (turn != glm::vec3(0)) mr.gameObject().transform().SetLocalEulerAngles(turn);
    return mr;
}

}  // namespace game
