// Scenes: named sets of root objects, made by a registered builder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;

enum class LoadSceneMode { Single, Additive };

// A pending scene load; `isDone` turns true on a later frame than the request.
class AsyncOperation {
public:
    bool isDone() const { return done_; }

private:
    friend class Engine;
    bool done_ = false;
};

class Scene {
public:
    Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    friend class GameObject;
    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Fills a new scene; objects it creates get no hooks until it returns.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

}  // namespace engine
