// The props and landmarks of the islands, each a small set of shaped pieces under one object.
//
// Sizes and heights are in units at scale 1; a tree is 5 to 7 units tall, a hut 4, the player 2.
// All pieces are flat-shaded low-poly meshes of seven kinds only (content/prop_pieces.h): the renderer
// draws one instanced batch per kind, so a new prop costs no draw call as long as it keeps to them.
#include "content/prop_models.h"

#include <cmath>

#include "content/prop_pieces.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/transform.h"

namespace game {

namespace {

// What every builder below works with.
struct Kit {
    engine::Engine& e;
    const PropColours& c;
    // Every draw moves this shared Scatter on for whatever is built next, so adding, removing or
    // reordering a draw in one builder can change the look of props built after it.
    Scatter& rnd;
    // Raw pointers with no ownership: Crown only appends, and nothing here takes an entry out when
    // its prop is destroyed.
    CrownList& crowns;

    engine::MeshRenderer& Piece(engine::GameObject& parent, const char* name, Mesh mesh, glm::vec3 at,
                                glm::vec3 size, glm::vec4 colour, glm::vec3 turn = glm::vec3(0)) const {
        // The game:: prefix is needed because this member hides the free function of the same
        // name.
        return game::Piece(e, parent, name, mesh, at, size, colour, turn);
    }
    // Leaves that fade out when they stand between the camera and the player.
    engine::MeshRenderer& Crown(engine::GameObject& parent, Mesh mesh, glm::vec3 at, glm::vec3 size,
                                glm::vec4 colour, glm::vec3 turn = glm::vec3(0)) const {
        // Crown parts are built like any other piece; being in the list is what sets them apart. A
        // leafy part built with Piece instead, as the bush's leaves are, is not in the list and so
        // does not fade.
        engine::MeshRenderer& mr = Piece(parent, "Crown", mesh, at, size, colour, turn);
        crowns.push_back(&mr);
        return mr;
    }
    // Something the player walks through: no shadow, no collider.
    void Cover(engine::GameObject& parent, const char* name, Mesh mesh, glm::vec3 at, glm::vec3 size,
               glm::vec4 colour, glm::vec3 turn = glm::vec3(0)) const {
        Piece(parent, name, mesh, at, size, colour, turn).castShadows = false;
    }
};

// An upright collider for round props. Its middle is put half its height above the object's
// origin, so it rises from the foot rather than reaching below it. It sits on the prop's root,
// next to the child pieces.
void Trunk(engine::GameObject& o, float radius, float height) {
    auto& capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.center = {0, height / 2, 0};
}

// The centre is that of the box, not its foot: a box meant to stand on the ground needs half its
// height as centre.y, as the hut has with height 3.0 and centre 1.5.
void Solid(engine::GameObject& o, glm::vec3 size, glm::vec3 centre) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = centre;
}

// ---------------------------------------------------------------- trees

void RoundTree(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Trunk", Mesh::Post, {0, 1.1f, 0}, {0.5f, 2.2f, 0.5f}, k.c.trunk);
    // The colour is drawn once and kept, so both balls of the crown belong to the same leaf shade,
    // the smaller one a little lighter.
    const glm::vec4 leaf = k.rnd.Next() < 0.5f ? k.c.leaf : k.c.leafDark;
    k.Crown(o, Mesh::Ball, {0, 3.3f, 0}, {3.0f, 2.7f, 3.0f}, leaf);
    k.Crown(o, Mesh::Ball, {0.8f, 3.9f, 0.4f}, {1.8f, 1.6f, 1.8f}, Shade(leaf, 1.12f));
    Trunk(o, 0.45f, 4.0f);
}

// Snowy trees add three more crowns, so the snow fades together with the leaves under it. The snow
// takes no random draw, and both kinds of pine use up the same single one.
void PineTree(const Kit& k, engine::GameObject& o, bool snowy) {
    k.Piece(o, "Trunk", Mesh::Post, {0, 0.8f, 0}, {0.45f, 1.6f, 0.45f}, k.c.trunk);
    const glm::vec4 leaf = k.rnd.Next() < 0.5f ? k.c.leafDark : k.c.leaf;
    const float widths[] = {3.2f, 2.5f, 1.7f};
    for (int i = 0; i < 3; ++i) {
        // Layers stand at 2.3, 3.55 and 4.8. Each is 2.2 tall but only 1.25 above the last, so
        // they overlap and leave no gap, and the lowest starts at 1.2, hiding the trunk's top at
        // 1.6. A snow cap's foot is at y - 0.05, where the green cone is about 0.52 of its full
        // width; the cap's 0.55 keeps it just outside the green.
        const float y = 2.3f + 1.25f * static_cast<float>(i);
        k.Crown(o, Mesh::Spire, {0, y, 0}, {widths[i], 2.2f, widths[i]}, Shade(leaf, 1.0f + 0.06f * i));
        // Snow lies on the top of every layer.
        if (snowy)
            k.Crown(o, Mesh::Spire, {0, y + 0.55f, 0}, {widths[i] * 0.55f, 1.2f, widths[i] * 0.55f},
                    k.c.snow);
    }
    Trunk(o, 0.4f, 4.5f);
}

void AutumnTree(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Trunk", Mesh::Post, {0, 1.2f, 0}, {0.55f, 2.4f, 0.55f}, k.c.trunk);
    // A crown of three leaf colours: red, orange and a touch of yellow.
    const glm::vec4 shades[] = {k.c.leaf, k.c.leafDark, k.c.accent};
    // The balls, sizes and shades are matched by index with the loop below, so all three arrays
    // must keep three entries.
    const glm::vec3 balls[] = {{0, 3.5f, 0}, {-0.9f, 3.0f, 0.5f}, {0.8f, 3.2f, -0.6f}};
    const glm::vec3 sizes[] = {{3.0f, 2.6f, 3.0f}, {2.0f, 1.8f, 2.0f}, {1.9f, 1.7f, 1.9f}};
    // The cast drops the fraction, and the 2.99 limit keeps the result at 0, 1 or 2. With first =
    // 2 the balls take accent, leaf, leafDark: the colours rotate and none is used twice.
    const int first = static_cast<int>(k.rnd.Range(0, 2.99f));
    for (int i = 0; i < 3; ++i) k.Crown(o, Mesh::Ball, balls[i], sizes[i], shades[(first + i) % 3]);
    Trunk(o, 0.45f, 4.0f);
}

void PalmTree(const Kit& k, engine::GameObject& o) {
    // A trunk that leans more the higher it goes, in four pieces.
    glm::vec3 base(0);
    // Only x changes from piece to piece, so the whole trunk bends in one plane.
    glm::vec3 turn(0);
    for (int i = 0; i < 4; ++i) {
        // The tilts are 6, 13, 20 and 27 degrees.
        turn.x = 6.0f + 7.0f * static_cast<float>(i);
        const glm::vec3 up = engine::EulerToQuat(turn) * glm::vec3(0, 1, 0);
        // A piece is placed by its middle. It is 1.7 long while the base moves on by 1.6, so
        // neighbours overlap by about 0.1 and the bends show no gaps.
        k.Piece(o, "Trunk", Mesh::Post, base + up * 0.8f, {0.42f - 0.04f * i, 1.7f, 0.42f - 0.04f * i},
                Shade(k.c.trunk, 1.0f + 0.07f * (i % 2)), turn);
        // After the loop the base is the top of the trunk, about 6.1 up and 1.8 to the side; the
        // fronds and nuts below are placed from it, so they follow any change to the bend.
        base += up * 1.6f;
    }
    for (int f = 0; f < 6; ++f) {
        // Fronds are 60 degrees apart with up to 10 either way, so two neighbours are between 40
        // and 80 degrees apart.
        const float yaw = 60.0f * static_cast<float>(f) + k.rnd.Range(-10, 10);
        const glm::vec3 frondTurn(28, yaw, 0);
        // The offset is turned with the same angles as the frond, so its middle lies along its own
        // length. At 1.3 out with a half length of 1.4, the inner end reaches 0.1 past the trunk's
        // top and stays joined to it.
        const glm::vec3 out = engine::EulerToQuat(frondTurn) * glm::vec3(0, 0, 1.3f);
        k.Crown(o, Mesh::Box, base + out, {0.9f, 0.08f, 2.8f}, f % 2 ? k.c.leaf : k.c.leafDark, frondTurn);
    }
    k.Piece(o, "Nut", Mesh::Ball, base + glm::vec3(0.3f, -0.3f, 0), glm::vec3(0.35f), Shade(k.c.trunk, 0.7f));
    k.Piece(o, "Nut", Mesh::Ball, base + glm::vec3(-0.2f, -0.35f, 0.2f), glm::vec3(0.35f),
            Shade(k.c.trunk, 0.7f));
    // The capsule stays upright at the foot and does not follow the lean, so the crown and the
    // bent upper trunk hang clear of it.
    Trunk(o, 0.4f, 4.0f);
}

void Cactus(const Kit& k, engine::GameObject& o) {
    const glm::vec4 green = k.c.leafDark;
    // The height drives the body, the top, the arms, the bloom and the collider, so a cactus of
    // any size stays in one piece.
    const float h = k.rnd.Range(2.4f, 3.4f);
    k.Piece(o, "Body", Mesh::Drum, {0, h / 2, 0}, {0.8f, h, 0.8f}, green);
    k.Piece(o, "Top", Mesh::Ball, {0, h, 0}, {0.8f, 0.6f, 0.8f}, green);
    // One or two arms, each an elbow and an upright with a round tip.
    const int arms = k.rnd.Next() < 0.5f ? 1 : 2;
    for (int a = 0; a < arms; ++a) {
        const float side = a == 0 ? 1.0f : -1.0f;
        const float y = h * (a == 0 ? 0.45f : 0.6f);
        // Turned on its side, the 0.8 long drum runs from 0.2 to 1.0 out from the middle. Its
        // inner end is thus buried in the body, whose radius is 0.4.
        k.Piece(o, "Elbow", Mesh::Drum, {side * 0.6f, y, 0}, {0.45f, 0.8f, 0.45f}, green, {0, 0, 90});
        // The upright starts at the elbow's height y and ends at y + 1, where the tip closes it.
        // For h = 3 the first arm starts at 1.35 and the second, on the other side, at 1.8.
        k.Piece(o, "Arm", Mesh::Drum, {side * 0.95f, y + 0.5f, 0}, {0.45f, 1.0f, 0.45f}, green);
        k.Piece(o, "Tip", Mesh::Ball, {side * 0.95f, y + 1.0f, 0}, {0.45f, 0.35f, 0.45f}, green);
    }
    if (k.rnd.Next() < 0.4f) k.Piece(o, "Bloom", Mesh::Ball, {0, h + 0.3f, 0}, glm::vec3(0.3f), k.c.accent);
    Trunk(o, 0.45f, h);
}

// A bare tree: grey and dry on the desert and in the snow, black and glowing at the cracks by the
// volcano.
void BareTree(const Kit& k, engine::GameObject& o, bool charred) {
    // The charred wood has a fixed colour, while the plain one follows the theme's trunk colour.
    const glm::vec4 wood = charred ? Rgb(44, 38, 36) : Shade(k.c.trunk, 1.15f);
    k.Piece(o, "Trunk", Mesh::Post, {0, 1.6f, 0}, {0.45f, 3.2f, 0.45f}, wood);
    // Each entry gives the middle of a branch, not its root. A change to its length or turn moves
    // the inner end too, so the position must be adjusted to keep the branch in the trunk.
    const struct {
        glm::vec3 at, turn;
        float length;
    } branches[] = {{{0.45f, 2.6f, 0}, {0, 0, -48}, 1.6f},
                    {{-0.4f, 3.0f, 0.1f}, {0, 30, 42}, 1.3f},
                    {{0.1f, 3.4f, -0.35f}, {-38, 0, 0}, 1.1f}};
    for (const auto& b : branches)
        k.Piece(o, "Branch", Mesh::Post, b.at, {0.2f, b.length, 0.2f}, wood, b.turn);
    if (charred) k.Piece(o, "Ember", Mesh::Stone, {0, 0.25f, 0}, {0.9f, 0.35f, 0.9f}, k.c.glow);
    Trunk(o, 0.35f, 3.6f);
}

void GlowTree(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Trunk", Mesh::Post, {0, 1.3f, 0}, {0.45f, 2.6f, 0.45f}, k.c.trunk);
    const glm::vec4 glow = k.rnd.Next() < 0.5f ? k.c.glow : k.c.accent;
    // Glowing parts take no shadows, since a shadow falling across them would spoil the look of
    // giving light.
    auto& crown = k.Crown(o, Mesh::Ball, {0, 3.6f, 0}, {3.2f, 2.4f, 3.2f}, glow);
    crown.receiveShadows = false;
    // Glowing fruit hanging under the crown.
    for (int i = 0; i < 4; ++i) {
        // Steps of 1.57 radians are quarter turns, which spread the four lights evenly; the 0.4
        // turns the whole set off the axes.
        const float a = 1.57f * static_cast<float>(i) + 0.4f;
        // The lights are plain pieces and not in the crown list, so they stay visible when the
        // crown fades.
        k.Piece(o, "Light", Mesh::Ball, {1.1f * std::cos(a), 2.3f, 1.1f * std::sin(a)}, glm::vec3(0.32f),
                Shade(glow, 1.35f))
            .receiveShadows = false;
    }
    Trunk(o, 0.4f, 4.0f);
}

// ---------------------------------------------------------------- smaller things

void Bush(const Kit& k, engine::GameObject& o) {
    // No collider is added, so a bush does not stop the player. Its parts go through Piece and not
    // Cover, so their shadow setting is left as Piece made it.
    const glm::vec4 leaf = k.rnd.Next() < 0.5f ? k.c.leaf : k.c.leafDark;
    k.Piece(o, "Leaves", Mesh::Ball, {0, 0.5f, 0}, {1.8f, 1.2f, 1.6f}, leaf);
    k.Piece(o, "Leaves", Mesh::Ball, {0.7f, 0.4f, 0.3f}, {1.1f, 0.9f, 1.1f}, Shade(leaf, 1.1f));
    if (k.rnd.Next() < 0.5f)
        k.Piece(o, "Berry", Mesh::Ball, {0.2f, 1.05f, 0.5f}, glm::vec3(0.22f), k.c.accent);
}

void Rock(const Kit& k, engine::GameObject& o) {
    // One size scales the stone, the pebble and the collider, on top of the scale of the prop's
    // placement.
    const float s = k.rnd.Range(0.9f, 2.0f);
    const glm::vec4 stone = Shade(k.c.rock, k.rnd.Range(0.9f, 1.1f));
    // The middle is at 0.3 s and the half height is 0.5 s, so the stone is sunk 0.2 s into the
    // ground and does not seem to float on uneven land. For s = 2 it runs from -0.4 to 1.6.
    k.Piece(o, "Stone", Mesh::Stone, {0, s * 0.3f, 0}, {s * 1.5f, s * 1.0f, s * 1.2f}, stone);
    k.Piece(o, "Pebble", Mesh::Stone, {s * 0.8f, s * 0.1f, s * 0.4f}, glm::vec3(s * 0.5f),
            Shade(stone, 0.9f));
    // The box is narrower than the stone, which is rounded at its corners, and starts at the same
    // depth of 0.2 s below the ground.
    Solid(o, {s * 1.3f, s * 1.2f, s * 1.0f}, {0, s * 0.4f, 0});
}

void Hut(const Kit& k, engine::GameObject& o) {
    // The walls end at 2.4 and the roof starts at 2.35, so the two overlap. Turned by 45 degrees,
    // a roof 4.9 by 4.7 from corner to corner has edges about 3.4 long, enough to overhang walls
    // of 3.2 by 3.0.
    k.Piece(o, "Walls", Mesh::Box, {0, 1.2f, 0}, {3.2f, 2.4f, 3.0f}, k.c.wall);
    // A four-sided roof, turned so its edges lie along the walls.
    k.Piece(o, "Roof", Mesh::Pyramid, {0, 3.3f, 0}, {4.9f, 1.9f, 4.7f}, k.c.roof, {0, 45, 0});
    k.Piece(o, "Door", Mesh::Box, {0, 0.8f, 1.52f}, {0.9f, 1.6f, 0.06f}, Shade(k.c.trunk, 0.8f));
    k.Piece(o, "Window", Mesh::Box, {1.61f, 1.4f, 0}, {0.06f, 0.7f, 0.8f}, k.c.glow);
    k.Piece(o, "Chimney", Mesh::Box, {-0.9f, 3.6f, -0.6f}, {0.45f, 1.3f, 0.45f}, Shade(k.c.rock, 0.9f));
    Solid(o, {3.3f, 3.0f, 3.1f}, {0, 1.5f, 0});
}

void Fence(const Kit& k, engine::GameObject& o) {
    const glm::vec4 wood = Shade(k.c.trunk, 1.2f);
    for (int i = 0; i < 3; ++i) {
        k.Piece(o, "Post", Mesh::Post, {-2.0f + 2.0f * i, 0.6f, 0}, {0.22f, 1.2f, 0.22f}, wood);
    }
    // The posts stand at -2, 0 and 2, so a rail of 4.3 reaches 0.15 past the middle of each end
    // post.
    k.Piece(o, "Rail", Mesh::Box, {0, 0.85f, 0}, {4.3f, 0.14f, 0.08f}, wood);
    k.Piece(o, "Rail", Mesh::Box, {0, 0.45f, 0}, {4.3f, 0.14f, 0.08f}, wood);
    // One box covers the whole fence, gaps between the rails included.
    Solid(o, {4.3f, 1.2f, 0.3f}, {0, 0.6f, 0});
}

void Lantern(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Post", Mesh::Post, {0, 1.1f, 0}, {0.16f, 2.2f, 0.16f}, Shade(k.c.trunk, 0.7f));
    k.Piece(o, "Lamp", Mesh::Box, {0, 2.4f, 0}, {0.42f, 0.5f, 0.42f}, k.c.glow).receiveShadows = false;
    // The same 45 degree turn as the hut's roof: 0.7 across the corners gives edges of about 0.49,
    // a little over the lamp's 0.42.
    k.Piece(o, "Cap", Mesh::Pyramid, {0, 2.82f, 0}, {0.7f, 0.35f, 0.7f}, Shade(k.c.trunk, 0.6f), {0, 45, 0});
    Trunk(o, 0.15f, 2.2f);
}

void Snowman(const Kit& k, engine::GameObject& o) {
    // The balls overlap to look pressed together: the body's top is at 1.45 and the chest starts
    // at 1.2. The scarf at 2.2 covers the join between chest and head. The igloo builds its guard
    // with this function too, so a change here shows there.
    k.Piece(o, "Body", Mesh::Ball, {0, 0.7f, 0}, glm::vec3(1.5f), k.c.snow);
    k.Piece(o, "Chest", Mesh::Ball, {0, 1.75f, 0}, glm::vec3(1.1f), k.c.snow);
    k.Piece(o, "Head", Mesh::Ball, {0, 2.55f, 0}, glm::vec3(0.75f), k.c.snow);
    // A spire points up; 90 degrees about x lays it forward along z, out of the face.
    k.Piece(o, "Nose", Mesh::Spire, {0, 2.55f, 0.5f}, {0.16f, 0.5f, 0.16f}, Rgb(240, 130, 40), {90, 0, 0});
    k.Piece(o, "Hat", Mesh::Drum, {0, 3.0f, 0}, {0.55f, 0.5f, 0.55f}, Rgb(40, 40, 48));
    k.Piece(o, "Brim", Mesh::Drum, {0, 2.8f, 0}, {0.85f, 0.06f, 0.85f}, Rgb(40, 40, 48));
    k.Piece(o, "Scarf", Mesh::Drum, {0, 2.2f, 0}, {0.85f, 0.18f, 0.85f}, k.c.accent);
    Trunk(o, 0.7f, 2.8f);
}

void LavaVent(const Kit& k, engine::GameObject& o) {
    // A pool of glowing rock in a ring of black stones, smoke above it.
    k.Piece(o, "Lava", Mesh::Drum, {0, 0.05f, 0}, {2.0f, 0.1f, 2.0f}, k.c.glow).receiveShadows = false;
    for (int i = 0; i < 6; ++i) {
        // 1.047 radians is a sixth of a turn, and the jitter of 0.2 is about 11 degrees, so the
        // ring looks rough yet its stones keep their order.
        const float a = 1.047f * static_cast<float>(i) + k.rnd.Range(-0.2f, 0.2f);
        k.Piece(o, "Stone", Mesh::Stone, {1.3f * std::cos(a), 0.25f, 1.3f * std::sin(a)},
                {0.9f, k.rnd.Range(0.5f, 0.9f), 0.8f}, Shade(k.c.rock, k.rnd.Range(0.7f, 1.0f)));
    }
    k.Cover(o, "Smoke", Mesh::Ball, {0.1f, 1.6f, 0}, glm::vec3(0.8f), Rgb(110, 104, 104));
    k.Cover(o, "Smoke", Mesh::Ball, {0.3f, 2.5f, 0.2f}, glm::vec3(0.6f), Rgb(130, 124, 124));
    // A low box over the whole ring keeps the player out of the lava; the smoke above is not part
    // of it.
    Solid(o, {3.0f, 0.8f, 3.0f}, {0, 0.4f, 0});
}

void Crystal(const Kit& k, engine::GameObject& o) {
    // A cluster of pointed stones: each an upward and a downward pyramid.
    const struct {
        glm::vec3 at, turn;
        float h;
    } shards[] = {{{0, 0, 0}, {0, 0, 0}, 2.2f},
                  {{0.6f, 0, 0.3f}, {0, 20, -22}, 1.4f},
                  {{-0.5f, 0, -0.3f}, {14, 50, 18}, 1.2f}};
    int n = 0;
    for (const auto& s : shards) {
        // The counter goes up after the test, so the shards are accent, glow, accent.
        const glm::vec4 colour = n++ % 2 ? k.c.glow : k.c.accent;
        // Each shard has a node of its own at its foot. Turning the node leans both pyramids
        // together about that point; turning them singly would pull them apart at the waist.
        engine::GameObject& shard = Node(k.e, o, "Shard", s.at);
        shard.transform().SetLocalEulerAngles(s.turn);
        // The two pyramids meet at half height. For h = 2.2 the foot fills 0 to 1.1 and the point
        // 1.1 to 2.2, and their equal width of 0.7 makes the seam close.
        k.Piece(shard, "Point", Mesh::Pyramid, {0, s.h * 0.75f, 0}, {0.7f, s.h * 0.5f, 0.7f}, colour)
            .receiveShadows = false;
        k.Piece(shard, "Foot", Mesh::Pyramid, {0, s.h * 0.25f, 0}, {0.7f, s.h * 0.5f, 0.7f},
                Shade(colour, 0.8f), {180, 0, 0})
            .receiveShadows = false;
    }
    Trunk(o, 0.5f, 2.2f);
}

// All parts are covers and no collider is added, so the player walks straight through.
void Mushroom(const Kit& k, engine::GameObject& o) {
    k.Cover(o, "Stem", Mesh::Drum, {0, 0.3f, 0}, {0.25f, 0.6f, 0.25f}, Rgb(240, 230, 210));
    k.Cover(o, "Cap", Mesh::Ball, {0, 0.62f, 0}, {0.8f, 0.4f, 0.8f}, k.c.accent);
    k.Cover(o, "Stem", Mesh::Drum, {0.45f, 0.2f, 0.2f}, {0.18f, 0.4f, 0.18f}, Rgb(240, 230, 210));
    k.Cover(o, "Cap", Mesh::Ball, {0.45f, 0.42f, 0.2f}, {0.55f, 0.28f, 0.55f}, k.c.accent);
}

void Log(const Kit& k, engine::GameObject& o) {
    // The post is 3.0 long along its own y; 90 degrees about z lays it along x. Its middle at 0.35
    // is its radius, so it rests on the ground, and the box below has the same measures with x and
    // y exchanged.
    k.Piece(o, "Wood", Mesh::Post, {0, 0.35f, 0}, {0.7f, 3.0f, 0.7f}, k.c.trunk, {0, 0, 90});
    k.Cover(o, "Moss", Mesh::Stone, {0.3f, 0.65f, 0}, {1.0f, 0.2f, 0.5f}, k.c.leafDark);
    Solid(o, {3.0f, 0.7f, 0.7f}, {0, 0.35f, 0});
}

void Flowers(const Kit& k, engine::GameObject& o) {
    // Gives 3, 4 or 5 flowers: the cast drops the fraction and 2.99 keeps the drawn part below 3.
    const int n = 3 + static_cast<int>(k.rnd.Range(0, 2.99f));
    for (int i = 0; i < n; ++i) {
        // Each flower takes its own draws for its place, so the number of draws this prop uses
        // depends on n.
        const glm::vec3 at(k.rnd.Range(-0.7f, 0.7f), 0, k.rnd.Range(-0.7f, 0.7f));
        k.Cover(o, "Stem", Mesh::Post, at + glm::vec3(0, 0.22f, 0), {0.06f, 0.44f, 0.06f}, k.c.leafDark);
        k.Cover(o, "Bloom", Mesh::Ball, at + glm::vec3(0, 0.48f, 0), {0.28f, 0.16f, 0.28f},
                i % 2 ? k.c.accent : Shade(k.c.glow, 1.1f));
    }
}

void GrassTuft(const Kit& k, engine::GameObject& o) {
    const glm::vec4 blade = Shade(k.c.leaf, k.rnd.Range(0.85f, 1.1f));
    // Turns and feet are matched by index; a fifth blade needs an entry in both arrays and a
    // higher loop limit.
    const glm::vec3 turns[] = {{0, 0, 0}, {14, 0, 10}, {-12, 0, -14}, {8, 0, -20}};
    const glm::vec3 feet[] = {{0, 0, 0}, {0.18f, 0, 0.1f}, {-0.15f, 0, -0.12f}, {0.05f, 0, -0.2f}};
    for (int i = 0; i < 4; ++i) {
        // A blade is turned about its middle at 0.35, not its root, so the leaning ones shift a
        // little at the ground too.
        k.Cover(o, "Blade", Mesh::Spire, feet[i] + glm::vec3(0, 0.35f, 0), {0.22f, 0.7f, 0.22f}, blade,
                turns[i]);
    }
}

// ---------------------------------------------------------------- landmarks

void Windmill(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Tower", Mesh::Drum, {0, 3.5f, 0}, {4.0f, 7.0f, 4.0f}, k.c.wall);
    k.Piece(o, "Roof", Mesh::Spire, {0, 8.1f, 0}, {4.6f, 2.4f, 4.6f}, k.c.roof);
    // The tower is 4.0 across, so its radius is 2.0; the door's middle at 1.98 with 0.1 of depth
    // leaves its face just proud of the wall.
    k.Piece(o, "Door", Mesh::Box, {0, 1.0f, 1.98f}, {1.1f, 2.0f, 0.1f}, Shade(k.c.trunk, 0.8f));
    k.Piece(o, "Window", Mesh::Box, {0, 4.6f, 1.98f}, {0.8f, 0.8f, 0.1f}, k.c.glow);
    // Four sails on a hub at the front of the roof, turned a little off square.
    k.Piece(o, "Hub", Mesh::Ball, {0, 7.0f, 2.3f}, glm::vec3(0.7f), Shade(k.c.trunk, 0.8f));
    for (int i = 0; i < 4; ++i) {
        const float a = 20.0f + 90.0f * static_cast<float>(i);
        // The offset and the sail itself use the same angle, so each sail points away from the
        // hub. With its middle 2.6 out and a length of 4.6 it runs from 0.3 to 4.9, and the lowest
        // one, at 200 degrees, ends a little over 2 units above the ground.
        const glm::vec3 along = engine::EulerToQuat({0, 0, a}) * glm::vec3(0, 2.6f, 0);
        k.Piece(o, "Sail", Mesh::Box, glm::vec3(0, 7.0f, 2.45f) + along, {1.2f, 4.6f, 0.08f},
                i % 2 ? Rgb(245, 240, 228) : Rgb(226, 214, 196), {0, 0, a});
    }
    // Only the tower is solid; the sails reach beyond the box and block nothing.
    Solid(o, {4.0f, 8.0f, 4.0f}, {0, 4.0f, 0});
}

void Lodge(const Kit& k, engine::GameObject& o) {
    // A long log house with a gabled roof and a porch.
    k.Piece(o, "Walls", Mesh::Box, {0, 1.8f, 0}, {7.0f, 3.6f, 5.0f}, k.c.wall);
    // The logs lie along x on the front wall only, at 0.45, 1.35, 2.25 and 3.15. They are half
    // sunk in it, and 0.2 longer than the wall so that their ends show.
    for (int i = 0; i < 4; ++i) {
        k.Piece(o, "Log", Mesh::Post, {0, 0.45f + 0.9f * i, 2.52f}, {0.35f, 7.2f, 0.35f},
                Shade(k.c.trunk, 1.1f), {0, 0, 90});
    }
    // Both slabs tilt down and outward by 32 degrees. Their inner edges pass the middle by about
    // 0.08 at a height near 5.5, so they cross at the ridge without a slit, and the outer edges
    // hang about half a unit past the walls.
    for (const float side : {-1.0f, 1.0f}) {
        k.Piece(o, "Roof", Mesh::Box, {0, 4.55f, side * 1.45f}, {7.8f, 0.3f, 3.6f}, k.c.roof,
                {side * 32, 0, 0});
    }
    // Squashed to 0.2 in x, a pyramid becomes a flat triangle that closes the end of the roof. It
    // is not turned by 45 degrees as the roofs are: its corners must lie on the z axis to span the
    // full 5.0 of the wall.
    k.Piece(o, "Gable", Mesh::Pyramid, {-3.4f, 4.4f, 0}, {0.2f, 1.7f, 5.0f}, k.c.wall);
    k.Piece(o, "Gable", Mesh::Pyramid, {3.4f, 4.4f, 0}, {0.2f, 1.7f, 5.0f}, k.c.wall);
    k.Piece(o, "Chimney", Mesh::Box, {2.2f, 5.6f, -1.0f}, {0.8f, 2.4f, 0.8f}, k.c.rock);
    k.Piece(o, "Door", Mesh::Box, {0, 1.1f, 2.56f}, {1.3f, 2.2f, 0.1f}, Shade(k.c.trunk, 0.7f));
    k.Piece(o, "Window", Mesh::Box, {-2.2f, 2.0f, 2.56f}, {1.0f, 0.9f, 0.1f}, k.c.glow);
    k.Piece(o, "Window", Mesh::Box, {2.2f, 2.0f, 2.56f}, {1.0f, 0.9f, 0.1f}, k.c.glow);
    Solid(o, {7.2f, 4.5f, 5.2f}, {0, 2.25f, 0});
}

void Obelisk(const Kit& k, engine::GameObject& o) {
    // A tall stone needle with a golden tip, in a ring of broken columns.
    k.Piece(o, "Plinth", Mesh::Box, {0, 0.4f, 0}, {3.2f, 0.8f, 3.2f}, Shade(k.c.rock, 0.9f));
    k.Piece(o, "Needle", Mesh::Box, {0, 4.8f, 0}, {1.5f, 8.0f, 1.5f}, k.c.wall);
    // Across its corners the tip is 2.1, which gives edges of about 1.48 to fit the needle's 1.5;
    // its base at 8.7 sinks 0.1 into the needle's top.
    k.Piece(o, "Tip", Mesh::Pyramid, {0, 9.4f, 0}, {2.1f, 1.4f, 2.1f}, k.c.accent, {0, 45, 0});
    for (int i = 0; i < 6; ++i) {
        const float a = 1.047f * static_cast<float>(i);
        // The remainder runs 0, 1, 2, 0, 1, 2, so the heights are 1.4, 3.0 and 4.6, and columns
        // facing each other match.
        const float h = 1.4f + 1.6f * static_cast<float>((i * 7) % 3);
        engine::GameObject& column = Node(k.e, o, "Column", {6.0f * std::cos(a), 0, 6.0f * std::sin(a)});
        k.Piece(column, "Shaft", Mesh::Drum, {0, h / 2, 0}, {0.9f, h, 0.9f}, k.c.wall);
        k.Piece(column, "Capital", Mesh::Box, {0, h + 0.15f, 0}, {1.2f, 0.3f, 1.2f}, Shade(k.c.wall, 0.92f));
        // Each column carries its own collider on its node, so the player can walk between the
        // columns and the needle.
        auto& pillar = column.AddComponent<engine::CapsuleCollider>();
        pillar.radius = 0.5f;
        pillar.height = h;
        pillar.center = {0, h / 2, 0};
    }
    Solid(o, {3.2f, 9.0f, 3.2f}, {0, 4.5f, 0});
}

void Igloo(const Kit& k, engine::GameObject& o) {
    // A dome of snow blocks half sunk in the snow, its tunnel facing out, a snowman on guard.
    k.Piece(o, "Dome", Mesh::Ball, {0, 0, 0}, {6.0f, 5.0f, 6.0f}, k.c.snow);
    // After the turn about x the drum's second size is its depth along z: the tunnel runs from
    // 2.2, inside the dome, to 4.2.
    k.Piece(o, "Tunnel", Mesh::Drum, {0, 0.8f, 3.2f}, {2.2f, 2.0f, 2.0f}, Shade(k.c.snow, 0.95f), {90, 0, 0});
    // The dark disc is 0.05 thick around 4.21, so it stands out about 0.035 from the tunnel's end;
    // set flush with it, the two faces would flicker.
    k.Piece(o, "Doorway", Mesh::Drum, {0, 0.8f, 4.21f}, {1.4f, 0.05f, 1.3f}, Rgb(60, 70, 90), {90, 0, 0});
    // The guard is a child of the igloo and brings its own capsule.
    engine::GameObject& guard = Node(k.e, o, "Snowman", {3.6f, 0, 3.0f}, -30, 1.3f);
    Snowman(k, guard);
    // The sphere covers the dome only, slightly inside its half width of 3.0; the tunnel has no
    // collider.
    auto& dome = o.AddComponent<engine::SphereCollider>();
    dome.radius = 2.9f;
}

void Volcano(const Kit& k, engine::GameObject& o) {
    // A small smoking mountain with a glowing mouth and streams of lava down its side.
    k.Piece(o, "Mountain", Mesh::Spire, {0, 4.5f, 0}, {16.0f, 9.0f, 16.0f}, k.c.rock);
    // The ball reaches up to 9.0, the height of the mountain's tip, and is wider than the cone
    // there, so it hides the point.
    k.Piece(o, "Mouth", Mesh::Ball, {0, 8.3f, 0}, {2.6f, 1.4f, 2.6f}, k.c.glow).receiveShadows = false;
    for (int i = 0; i < 3; ++i) {
        const float yaw = 40.0f + 120.0f * static_cast<float>(i);
        engine::GameObject& side = Node(k.e, o, "Stream", {0, 0, 0}, yaw);
        k.Piece(side, "Lava", Mesh::Box, {0, 4.4f, 4.0f}, {0.7f, 0.2f, 9.2f}, k.c.glow, {-42, 0, 0})
            .receiveShadows = false;
    }
    k.Cover(o, "Smoke", Mesh::Ball, {0.5f, 10.2f, 0}, glm::vec3(2.0f), Rgb(120, 112, 112));
    k.Cover(o, "Smoke", Mesh::Ball, {1.5f, 12.0f, 0.6f}, glm::vec3(1.5f), Rgb(140, 134, 134));
    // The capsule reaches 5.5 from the middle while the mountain's foot is 8 out, so the outer
    // part of the slope is not solid.
    auto& body = o.AddComponent<engine::CapsuleCollider>();
    body.radius = 5.5f;
    body.height = 11.0f;
    body.center = {0, 2.0f, 0};
}

void GreatCrystal(const Kit& k, engine::GameObject& o) {
    k.Piece(o, "Base", Mesh::Stone, {0, 0.3f, 0}, {5.0f, 1.4f, 5.0f}, k.c.rock);
    k.Piece(o, "Point", Mesh::Pyramid, {0, 5.4f, 0}, {2.4f, 5.0f, 2.4f}, k.c.glow).receiveShadows = false;
    k.Piece(o, "Foot", Mesh::Pyramid, {0, 1.9f, 0}, {2.4f, 2.0f, 2.4f}, Shade(k.c.glow, 0.8f), {180, 0, 0})
        .receiveShadows = false;
    for (int i = 0; i < 4; ++i) {
        const float a = 1.57f * static_cast<float>(i) + 0.6f;
        engine::GameObject& shard = Node(k.e, o, "Shard", {2.0f * std::cos(a), 0.6f, 2.0f * std::sin(a)});
        // The signs make every shard lean outward, away from the great one. For a = 0.6 the shard
        // stands at x 1.65, z 1.13 and is turned about 11 degrees about x and -17 about z, which
        // tips it towards those same sides.
        shard.transform().SetLocalEulerAngles({20 * std::sin(a), 0, -20 * std::cos(a)});
        k.Piece(shard, "Point", Mesh::Pyramid, {0, 1.2f, 0}, {0.9f, 2.4f, 0.9f}, k.c.accent).receiveShadows =
            false;
    }
    Trunk(o, 1.4f, 7.0f);
}

void Lighthouse(const Kit& k, engine::GameObject& o) {
    // Red and white rings up to a gallery, a lamp room that glows and a red cap.
    for (int i = 0; i < 4; ++i) {
        // The rings narrow from 3.0 to 2.25. Each is 2 tall with its middle at 1, 3, 5 and 7, so
        // they stack without gaps from 0 to 8. Their colours are fixed, so the tower looks the
        // same in every theme.
        const float w = 3.0f - 0.25f * static_cast<float>(i);
        k.Piece(o, "Ring", Mesh::Drum, {0, 1.0f + 2.0f * i, 0}, {w, 2.0f, w},
                i % 2 ? Rgb(236, 236, 232) : Rgb(214, 64, 56));
    }
    k.Piece(o, "Gallery", Mesh::Drum, {0, 8.1f, 0}, {3.0f, 0.25f, 3.0f}, Rgb(60, 60, 68));
    k.Piece(o, "Lamp", Mesh::Drum, {0, 8.9f, 0}, {1.6f, 1.3f, 1.6f}, Rgb(255, 236, 150)).receiveShadows =
        false;
    k.Piece(o, "Cap", Mesh::Spire, {0, 10.1f, 0}, {2.2f, 1.2f, 2.2f}, Rgb(214, 64, 56));
    k.Piece(o, "Door", Mesh::Box, {0, 0.8f, 1.45f}, {0.8f, 1.6f, 0.1f}, Rgb(90, 70, 60));
    Trunk(o, 1.5f, 9.0f);
}

}  // namespace

// The values are for scale 1, so a caller that scales the prop has to scale the result too. They
// follow the widest parts rather than the colliders: the obelisk's 8 takes in columns standing 6
// out, the windmill's 5 its sails.
float PropFootprint(PropKind kind) {
    switch (kind) {
        case PropKind::Flowers:
        case PropKind::GrassTuft:
        case PropKind::Mushroom:
            return 1.0f;
        case PropKind::Lantern:
        case PropKind::Cactus:
        case PropKind::Bush:
        case PropKind::Snowman:
        case PropKind::Crystal:
            return 2.0f;
        case PropKind::Hut:
        case PropKind::Fence:
        case PropKind::Log:
        case PropKind::LavaVent:
            return 3.5f;
        case PropKind::Windmill:
        case PropKind::Lighthouse:
        case PropKind::GreatCrystal:
            return 5.0f;
        case PropKind::Lodge:
        case PropKind::Igloo:
            return 6.5f;
        case PropKind::Obelisk:
            return 8.0f;
        case PropKind::Volcano:
            return 10.0f;
        // The trees and the rock end up here, and so would a new kind with no case of its own.
        default:
            return 2.5f;
    }
}

engine::GameObject& BuildProp(engine::Engine& e, engine::GameObject& parent, PropKind kind,
                              const PropPlacement& place, const PropColours& colours, Scatter& rnd,
                              CrownList& crowns) {
    const Kit k{e, colours, rnd, crowns};
    // Indexed by the enum's value, so the names must stay in the order of PropKind; SnowyPine, for
    // one, is value 5 and the sixth name. A kind added to the enum alone would shift the names or
    // read past the end.
    static constexpr const char* kNames[] = {
        "RoundTree",   "PineTree", "AutumnTree", "PalmTree", "Cactus",  "SnowyPine",    "DeadTree",
        "CharredTree", "GlowTree", "Bush",       "Rock",     "Hut",     "Fence",        "Lantern",
        "Snowman",     "LavaVent", "Crystal",    "Mushroom", "Log",     "Flowers",      "GrassTuft",
        "Windmill",    "Lodge",    "Obelisk",    "Igloo",    "Volcano", "GreatCrystal", "Lighthouse"};
    // Place, yaw and scale go on the root only. The builders work in its local space at scale 1,
    // with the ground at y = 0.
    engine::GameObject& o = Node(e, parent, kNames[static_cast<int>(kind)], place.at, place.yaw, place.scale);
    // There is no default: a kind without a case would leave an object with a name and no pieces.
    switch (kind) {
        case PropKind::RoundTree:
            RoundTree(k, o);
            break;
        case PropKind::PineTree:
            PineTree(k, o, false);
            break;
        case PropKind::AutumnTree:
            AutumnTree(k, o);
            break;
        case PropKind::PalmTree:
            PalmTree(k, o);
            break;
        case PropKind::Cactus:
            Cactus(k, o);
            break;
        case PropKind::SnowyPine:
            PineTree(k, o, true);
            break;
        case PropKind::DeadTree:
            BareTree(k, o, false);
            break;
        case PropKind::CharredTree:
            BareTree(k, o, true);
            break;
        case PropKind::GlowTree:
            GlowTree(k, o);
            break;
        case PropKind::Bush:
            Bush(k, o);
            break;
        case PropKind::Rock:
            Rock(k, o);
            break;
        case PropKind::Hut:
            Hut(k, o);
            break;
        case PropKind::Fence:
            Fence(k, o);
            break;
        case PropKind::Lantern:
            Lantern(k, o);
            break;
        case PropKind::Snowman:
            Snowman(k, o);
            break;
        case PropKind::LavaVent:
            LavaVent(k, o);
            break;
        case PropKind::Crystal:
            Crystal(k, o);
            break;
        case PropKind::Mushroom:
            Mushroom(k, o);
            break;
        case PropKind::Log:
            Log(k, o);
            break;
        case PropKind::Flowers:
            Flowers(k, o);
            break;
        case PropKind::GrassTuft:
            GrassTuft(k, o);
            break;
        case PropKind::Windmill:
            Windmill(k, o);
            break;
        case PropKind::Lodge:
            Lodge(k, o);
            break;
        case PropKind::Obelisk:
            Obelisk(k, o);
            break;
        case PropKind::Igloo:
            Igloo(k, o);
            break;
        case PropKind::Volcano:
            Volcano(k, o);
            break;
        case PropKind::GreatCrystal:
            GreatCrystal(k, o);
            break;
        case PropKind::Lighthouse:
            Lighthouse(k, o);
            break;
    }
    return o;
}

}  // namespace game
