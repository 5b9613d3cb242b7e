// What the renderer draws, by type: mesh renderers, canvases, particle systems, cameras and lights
// of the active objects of the loaded scenes, each list in tree order (scene load order, then the
// kept objects; parents before children, children in order, components in order).
//
// Gathering means walking every object of every scene, so the lists are kept between frames and
// gathered again only when the engine says the tree changed shape. What moves every frame (world
// matrices) is worked out per frame along a flat list of the objects on the way to something drawn.
//
// The parts of a MeshGroup that can be merged are not listed as mesh renderers: the group is listed
// once, with its parts placed in its own space as they were at the gather (mergedModels).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/merged_mesh.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class Engine;
class GameObject;
class Light;
class MeshGroup;
class MeshRenderer;
class ParticleSystem;

class DrawLists {
public:
    template <class T>
    struct Entry {
        const T* component;
        const GameObject* object;
        int node;  // index into the placed objects, for the world matrix
    };

    // A MeshGroup and the parts merged under it, placed in its space; `signature` tells its look
    // (SignatureOf). Its parts that cannot be merged are among the mesh renderers.
    struct Merged {
        const MeshGroup* group;
        const GameObject* object;
        int node;
        std::vector<MergedPart> parts;
        std::uint64_t signature = 0;
    };

    // Gathers again if the tree changed since the last call; returns whether it did.
    bool Refresh(const Engine& engine);
    // Works out the world matrix of every placed object from the transforms as they are now; an
    // object whose own and parents' local values are as last time keeps its matrix.
    void Place();
    const glm::mat4& WorldOf(int node) const { return worlds_[static_cast<std::size_t>(node)]; }

    const std::vector<Entry<MeshRenderer>>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Merged>& mergedModels() const { return merged_; }
    const std::vector<Entry<Canvas>>& canvases() const { return canvases_; }
    const std::vector<Entry<ParticleSystem>>& particleSystems() const { return particleSystems_; }
    const std::vector<Entry<Camera>>& cameras() const { return cameras_; }
    const std::vector<Entry<Light>>& lights() const { return lights_; }
    // How many times the tree was walked: once per change of its shape, not once per frame.
    std::uint64_t gatherCount() const { return gatherCount_; }

private:
    struct Node {
        const GameObject* object;
        int parent;  // -1 for a root
        // The local values the world matrix was last worked out from: most objects of a world
        // stand still, and theirs need not be worked out again.
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        // Its local matrix from those: a part carried along by a moving parent keeps its own.
        glm::mat4 local{1.0f};
        bool placed = false;
        bool moved = false;  // this frame: its world matrix changed, so its children's did
    };
    // `group`: the index of the merged model `o` is in, or -1; `chain`: `o`'s parent's place in it.
    void Visit(const GameObject& o, int parent, int group, const glm::mat4& chain);

    std::uint64_t seenVersion_ = 0;
    std::uint64_t gatherCount_ = 0;
    std::vector<Node> nodes_;
    std::vector<glm::mat4> worlds_;
    std::vector<Entry<MeshRenderer>> meshRenderers_;
    std::vector<Merged> merged_;
    std::vector<Entry<Canvas>> canvases_;
    std::vector<Entry<ParticleSystem>> particleSystems_;
    std::vector<Entry<Camera>> cameras_;
    std::vector<Entry<Light>> lights_;
};

}  // namespace engine
