// Where things lie on the phone's screen, in canvas units (1080x1920 portrait, origin bottom left):
// the box a label hanging in the world covers as the main camera sees it, the box of a HUD element,
// and the small bookkeeping that moves a world label by a screen offset for one frame at a time.
// The HUD behaviours that keep labels readable (out of the HUD, apart from each other) share it.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/handle.h"
#include "platform/render/camera.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
    // Whether the two boxes share more than a line, with `margin` of room kept around this one.
    // Inline: keeping a crowd's panels off the HUD asks it thousands of times a frame.
    bool Overlaps(const ScreenBox& other, float margin = 0.0f) const {
        return min.x - margin < other.max.x && other.min.x < max.x + margin && min.y - margin < other.max.y &&
               other.min.y < max.y + margin;
    }
    ScreenBox Moved(glm::vec2 by) const { return {min + by, max + by}; }
};

// The main camera as the screen shows it: the follow camera of the playing scene, or the object
// named "Main Camera" in a scene without a game controller. Empty while it is hidden (the map view).
struct ScreenView {
    const engine::Camera* camera = nullptr;
    glm::vec2 canvasSize{0.0f};
    float aspect = 1.0f;
    // The camera's matrices when the view was taken: a frame maps hundreds of label corners.
    engine::ViewportProjection projection;

    // A world point on the screen: x, y in canvas units, z its distance in front of the camera.
    glm::vec3 ToCanvas(const glm::vec3& world) const;
    // The same for a point of a flat canvas placed by `world`: `ViewOf` its matrix once, then map
    // each of its points.
    glm::mat4 ViewOf(const glm::mat4& world) const { return projection.view * world; }
    // Inline, and the plane's third axis left out (its points have no depth in it): a frame maps
    // every corner of every element of a fight's panels.
    glm::vec3 PlaneToCanvas(const glm::mat4& viewOfPlane, glm::vec2 point) const {
        const glm::vec4 inView = (viewOfPlane[0] * point.x + viewOfPlane[1] * point.y) + viewOfPlane[3];
        const glm::vec4 clip = projection.projection * inView;
        const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
        return {(clip.x / w * 0.5f + 0.5f) * canvasSize.x, (clip.y / w * 0.5f + 0.5f) * canvasSize.y,
                -inView.z};
    }
    // The world offset, at `depth` in front of the camera, that moves a point by `shift` canvas units.
    glm::vec3 ShiftToWorld(glm::vec2 shift, float depth) const;
};
std::optional<ScreenView> MainScreenView(engine::Engine& engine);

// The box a world-space canvas (a monster's floating panel, a board) covers on the screen, and the
// distance of its centre; empty when any corner lies behind the camera.
struct WorldLabelBox {
    ScreenBox box;
    float depth = 0.0f;
};
std::optional<WorldLabelBox> WorldCanvasBox(const engine::GameObject& canvas, const ScreenView& view);
// The same for what the canvas shows: its visible pictures and texts only (a catchable monster's
// panel shows just its tag), so a label is moved no further than its drawing needs. Dearer: it lays
// out the whole panel.
std::optional<WorldLabelBox> WorldCanvasContentBox(const engine::GameObject& canvas, const ScreenView& view);

// The box a screen-space element covers, in canvas units.
ScreenBox HudBox(const engine::GameObject& element, glm::vec2 canvasSize);

// Moves world labels by world offsets for one frame, in their parents' space, so that the label's
// own motion (a monster walking) carries on undisturbed and undoing is exact. One set per engine,
// shared by every behaviour that moves labels, so that the moves of a frame add up and are all
// undone, newest first, before the first move of the next frame. A label that its owner has placed
// anew since is left where the owner put it.
class LabelNudges {
public:
    static LabelNudges& Of(engine::Engine& engine);

    // Undoes the last frame's moves, once per frame: the first caller of the frame does it.
    void StartFrame(std::int64_t frame);
    // Puts every label moved so far back where it was; destroyed ones are dropped.
    void Undo();
    void Nudge(engine::GameObject& label, const glm::vec3& worldOffset);

private:
    struct Entry {
        engine::ObjectRef label;
        glm::vec3 localDelta{0.0f};
        glm::vec3 leftAt{0.0f};  // the local position the nudge left
    };
    std::vector<Entry> moved_;
    std::int64_t frame_ = -1;
};

}  // namespace game
