// The draw lists: gathered by a tree walk when the tree changes shape, placed every frame.
#include "platform/render/draw_lists.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

}  // namespace

// Refresh rebuilds the lists and the nodes; after it returns true, Place must run before WorldOf
// is read, since the matrices do not yet belong to the new nodes.
bool DrawLists::Refresh(const Engine& engine) {
    // The count test forces the first gather even if the tree's version equals the initial 0.
    if (seenVersion_ == engine.treeVersion() && gatherCount_ > 0) return false;
    seenVersion_ = engine.treeVersion();
    ++gatherCount_;
    nodes_.clear();
    meshRenderers_.clear();
    canvases_.clear();
    particleSystems_.clear();
    cameras_.clear();
    lights_.clear();
    merged_.clear();
    std::vector<const Scene*> scenes;
    for (const std::string& name : engine.LoadedSceneNames()) {
        const Scene* s = engine.FindScene(name);
        // Should two names find the same scene, listing it twice would draw its objects twice.
        if (s != nullptr && std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    }
    if (const Scene* kept = engine.FindScene(kKeptSceneName)) scenes.push_back(kept);
    for (const Scene* s : scenes) {
        for (const auto& root : s->roots()) Visit(*root, -1, -1, glm::mat4(1.0f));
    }
    worlds_.resize(nodes_.size());
    return true;
}

void DrawLists::Visit(const GameObject& o, int parent, int group, const glm::mat4& chain) {
    if (!o.activeSelf()) return;
    // The index is fixed before the children are visited, since they store it as their parent. A
    // node dropped at the end of Visit is the last one, so no other index shifts.
    const int node = static_cast<int>(nodes_.size());
    nodes_.push_back({&o, parent});
    bool draws = false;
    // Where `o` sits in its group: the group's own object is its space.
    glm::mat4 place(1.0f);
    // A MeshGroup inside another group is not looked up, so its mergeable parts join the outer
    // one.
    if (group < 0) {
        if (const auto* mg = o.GetComponent<MeshGroup>()) {
            group = static_cast<int>(merged_.size());
            merged_.push_back({mg, &o, node, {}, 0});
            draws = true;
        }
    } else {
        place = chain * o.transform().LocalMatrix();
    }
    for (const auto& c : o.components()) {
        const Component* comp = c.get();
        if (const auto* mr = ComponentAs<MeshRenderer>(comp)) {
            if (group >= 0) {
                Merged& m = merged_[static_cast<std::size_t>(group)];
                // The shape's scale goes into the part alone; `place`, handed on to the children,
                // stays free of it.
                const glm::mat4 unit = glm::scale(place, ShapeScale(*mr));
                if (o.layer() == m.object->layer() && Mergeable(*mr, unit)) {
                    m.parts.push_back({mr, KeyOf(*mr), unit, mr->color, mr->castShadows});
                    // Skips `draws = true`: the group's node places this part, so an object that
                    // holds only merged parts needs no node of its own.
                    continue;
                }
            }
            meshRenderers_.push_back({mr, &o, node});
        } else if (const auto* cam = ComponentAs<Camera>(comp)) {
            cameras_.push_back({cam, &o, node});
        } else if (const auto* l = ComponentAs<Light>(comp)) {
            lights_.push_back({l, &o, node});
        } else if (const auto* canvas = ComponentAs<Canvas>(comp)) {
            canvases_.push_back({canvas, &o, node});
        } else if (const auto* ps = ComponentAs<ParticleSystem>(comp)) {
            particleSystems_.push_back({ps, &o, node});
        } else {
            continue;
        }
        draws = true;
    }
    for (int i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), node, group, place);
    // True only back at the group's own object, once the parts below it have been added, so the
    // signature covers the full list.
    if (group >= 0 && merged_[static_cast<std::size_t>(group)].object == &o) {
        Merged& m = merged_[static_cast<std::size_t>(group)];
        m.signature = SignatureOf(m.parts);
    }
    // An object with nothing drawn at or below it need not be placed each frame.
    if (!draws && static_cast<int>(nodes_.size()) == node + 1) nodes_.pop_back();
}

void DrawLists::Place() {
    // Parents come before their children, so one pass in order places everything, multiplying in
    // the same order as a walk from the roots would.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        const Transform& t = n.object->transform();
        const bool parentMoved = n.parent >= 0 && nodes_[static_cast<std::size_t>(n.parent)].moved;
        // Compared exactly, so the smallest change counts; a freshly gathered node has `placed`
        // false and is worked out whatever its values.
        const bool ownMoved = !n.placed || t.localPosition != n.localPosition ||
                              t.localRotation != n.localRotation || t.localScale != n.localScale;
        n.moved = ownMoved || parentMoved;
        if (!n.moved) continue;
        if (ownMoved) {
            n.placed = true;
            n.localPosition = t.localPosition;
            n.localRotation = t.localRotation;
            n.localScale = t.localScale;
            n.local = t.LocalMatrix();
        }
        // With A above B above C and only B changed, A is skipped, B rebuilds its local matrix,
        // and C reuses its own and only multiplies again.
        worlds_[i] = n.parent < 0 ? n.local : worlds_[static_cast<std::size_t>(n.parent)] * n.local;
    }
}

}  // namespace engine
