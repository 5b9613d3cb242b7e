// The islands' props and landmarks: trees of every theme, rocks, huts, fences, lanterns, cacti,
// snowmen, lava vents, crystals, flowers and grass, and the few big things that give each island its
// face (a windmill, a lodge, an obelisk, an igloo, a volcano, a great crystal, a lighthouse).
//
// Every prop is made of the same handful of meshes (a box, a post, a drum, a spire, a pyramid, a
// ball and a stone), each sized through its object's transform, so that the renderer draws all the
// props of an island in one instanced draw per mesh however many there are.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace game {

struct Scatter;

enum class PropKind {
    // trees
    RoundTree,
    PineTree,
    AutumnTree,
    PalmTree,
    Cactus,
    SnowyPine,
    DeadTree,
    CharredTree,
    GlowTree,
    // smaller things
    Bush,
    Rock,
    Hut,
    Fence,
    Lantern,
    Snowman,
    LavaVent,
    Crystal,
    Mushroom,
    Log,
    Flowers,
    GrassTuft,
    // landmarks, one or two to an island
    Windmill,
    Lodge,
    Obelisk,
    Igloo,
    Volcano,
    GreatCrystal,
    Lighthouse,
};

// The colours a theme dresses its props in.
struct PropColours {
    glm::vec4 leaf, leafDark, trunk, rock, wall, roof, accent, glow, snow;
};

// Where a prop stands, how it is turned (degrees about y) and how big it is.
struct PropPlacement {
    glm::vec3 at{0};
    float yaw = 0;
    float scale = 1;
};

// The leafy parts of the props built so far: what fades when it stands between the camera and the
// player.
using CrownList = std::vector<engine::MeshRenderer*>;

// Builds one prop under `parent`; its crowns, if it has any, are added to `crowns`. Props the player
// would bump into (trunks, huts, rocks, landmarks) carry colliders; grass and flowers do not.
engine::GameObject& BuildProp(engine::Engine& engine, engine::GameObject& parent, PropKind kind,
                              const PropPlacement& place, const PropColours& colours, Scatter& rnd,
                              CrownList& crowns);

// How much room a prop needs around its foot, in units at scale 1.
float PropFootprint(PropKind kind);

}  // namespace game
