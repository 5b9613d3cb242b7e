// The engine: objects, scenes, time, routines and the services the game reaches.
//
// One frame, in this order:
//   1. input (services' BeginFrame)
//   2. physics steps of 0.02 s of scaled time, as many as are due; each step runs the FixedUpdate
//      of every behaviour, then the routines waiting for a physics step, then the physics world step
//      and its trigger events
//   3. Update of every behaviour
//   4. routines waiting for the next frame or for seconds
//   5. LateUpdate of every behaviour
//   6. destruction of the objects marked with Destroy (children first, OnDestroy)
//   7. the scene loads that were requested
//   8. render (services' Render)
//   9. the input edges of this frame end
// Pending Start hooks run at the beginning of each physics step and of the update pass.
//
// Tree walks. Activation, deactivation and destruction walk a tree and call hooks on it (Awake and
// OnEnable; OnDisable; OnDisable then OnDestroy); a scene load activates each of its roots and an
// unload destroys each. Each walk first collects the behaviours it will call, in the order of its
// hooks, and then calls them one by one, checking each again just before its hook:
// one that an earlier hook already disabled, switched back on or destroyed is passed over. While a
// walk runs (and the walks its hooks cause), the tree keeps its shape:
//   - SetParent waits until the outermost walk ends; until then the object reads its old place.
//   - Instantiate with a parent returns the finished copy at once; it already reads its parent and
//     its world place, but it is not among the parent's children yet, reads inactive and gets no
//     hooks. When the outermost walk ends it joins the parent, and is activated if the parent is.
//   - The waiting changes are made in the order they were asked for; those that hooks ask for
//     while they are being made follow them.
//   - An object destroyed in the walk stays destroyed: moving it away is dropped, moving something
//     under it is dropped (that object stays where it was), a copy made under it is thrown away
//     without hooks, and a behaviour added to it never runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/operations.h"
#include "platform/random.h"
#include "platform/render_settings.h"
#include "platform/routine_scheduler.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace engine {

class PreferenceStore;

// A platform service the engine drives each frame (window input, physics world, renderer).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void BeginFrame(Engine&) {}
    virtual void PhysicsStep(Engine&, float /*dt*/) {}
    virtual void Render(Engine&) {}
    // A new scene was built or one was unloaded; physics and navigation rebuild what they hold.
    virtual void ScenesChanged(Engine&) {}
};

struct Screen {
    int width = 1080;
    int height = 1920;
};

class Engine {
public:
    struct Config {
        std::uint64_t seed = 1;
        Screen screen;
    };

    explicit Engine(Config config);
    Engine() : Engine(Config{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Operations& operations() { return operations_; }
    Screen& screen() { return screen_; }
    PreferenceStore& prefs();
    void SetPreferenceStore(std::unique_ptr<PreferenceStore> store);
    bool hasPrefs() const { return prefs_ != nullptr; }
    const LocalClock& clock() const { return *clock_; }
    void SetClock(std::unique_ptr<LocalClock> clock) { clock_ = std::move(clock); }
    AudioDevice& audio() { return *audio_; }
    void SetAudioDevice(std::unique_ptr<AudioDevice> device) { audio_ = std::move(device); }
    void AddService(EngineService* service) { services_.push_back(service); }
    void RemoveService(EngineService* service);
    RoutineScheduler& routines() { return scheduler_; }
    Input& input() { return input_; }
    RenderSettings& renderSettings() { return renderSettings_; }

    // Platform services that only some runs have (a window, a physics world) register here by type,
    // so the engine core need not know them.
    template <class T>
    T* GetService() const {
        const auto it = typedServices_.find(std::type_index(typeid(T)));
        return it != typedServices_.end() ? static_cast<T*>(it->second.get()) : nullptr;
    }
    template <class T>
    T& SetService(std::shared_ptr<T> service) {
        T& ref = *service;
        typedServices_[std::type_index(typeid(T))] = std::move(service);
        return ref;
    }

    // ---- the frame
    // Runs one frame with the given unscaled frame time in seconds.
    void Frame(double unscaledDeltaTime);

    // ---- the application's life: the window (or the runner) raises these; every live behaviour
    // hears them in engine order
    void RaiseApplicationPause(bool paused);
    void RaiseApplicationQuit();

    // ---- scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces all loaded scenes at the end of the current frame.
    void LoadScene(std::string_view name);
    // Builds the first scene of a run at once, before the first frame.
    void LoadFirstScene(std::string_view name);
    // Loads on a later frame; the operation's isDone turns true once the scene is there.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    std::vector<std::string> LoadedSceneNames() const;
    Scene* FindScene(std::string_view name) const;
    // The scene that plain creations and Instantiate without a parent go into: the last one loaded
    // with the replacing mode.
    Scene* activeScene() const { return activeScene_; }
    // Keeps a root object across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // ---- objects
    // A new object under `parent`, or a root of the active scene (of the scene being built, while
    // a builder runs). Under a template it is part of that template.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject& CreateObjectInScene(std::string name, Scene& scene);
    // A template: an object held outside every scene; it never gets hooks.
    GameObject& CreateTemplate(std::string name);

    // A copy of `original` under `parent`, or a root of the active scene, woken at once. Made for a
    // parent during a tree walk, it joins that parent when the walk ends (see the top of this file).
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);
    void Destroy(GameObject& object, float delaySeconds = 0);

    // The first active object with that name in the loaded scenes (scene order, then tree order).
    GameObject* FindObjectByName(std::string_view name) const;

    template <class T>
    T* FindObjectOfType() const {
        for (Behaviour* b : behaviours_) {
            if (b != nullptr && IsLive(*b)) {
                if (auto* t = dynamic_cast<T*>(b)) return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Behaviour* b : behaviours_) {
            if (b != nullptr && IsLive(*b)) {
                if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
            }
        }
        return out;
    }
    // Active behaviours whose type name is `typeName`, in engine order.
    std::vector<Behaviour*> FindBehavioursByTypeName(std::string_view typeName) const;

    // Object paths: the scene name, then object names down the tree, joined by '/', with "#N" for
    // child N where a name is ambiguous among siblings.
    std::string PathOf(const GameObject& object) const;
    GameObject* FindByPath(std::string_view path) const;

    std::size_t behaviourCount() const;

    // Moves on whenever the shape of the loaded tree may have changed: an object or a component
    // added, an object (de)activated, moved, destroyed or kept, a scene built or unloaded. Whoever
    // caches what the tree holds (the draw lists) gathers again when it differs from the last seen.
    std::uint64_t treeVersion() const { return treeVersion_; }
    void TreeChanged() { ++treeVersion_; }

    // ---- internal, used by GameObject and Behaviour
    void OnComponentAttached(GameObject& object, Component& component);
    void OnActiveChanged(GameObject& object, bool wasActiveInHierarchy);
    bool IsBuilding() const { return building_ != nullptr; }
    // Moves the object now, or when the running tree walk ends (see the top of this file).
    void RequestSetParent(GameObject& object, GameObject* parent, bool worldPositionStays);

private:
    struct DelayedDestroy {
        ObjectRef object;
        std::int64_t dueUs;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        std::int64_t requestedFrame;
    };

    // A change of the tree asked for during a walk: a move, or a parented copy waiting to join.
    struct TreeChange {
        ObjectRef object;
        ObjectRef parent;
        bool toRoot = false;  // a move out of every parent
        bool worldPositionStays = true;
        std::unique_ptr<GameObject> copy;
    };
    // Marks a tree walk for as long as it lives; the outermost one makes the waiting changes.
    class TreeWalk;

    static bool IsLive(const Behaviour& b);
    void RunPendingStarts();
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void Disable(Behaviour& b);
    void ApplyTreeChanges();
    void ThrowAway(std::unique_ptr<GameObject> copy);
    void AwakenBehaviour(Behaviour& b);
    void DestroyNow(GameObject& object);
    void FlushDestroys();
    void ProcessSceneLoads();
    Scene& BuildScene(const std::string& name);
    void UnloadScene(Scene& scene);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, GameObject* parent, Scene* scene,
                                          std::unordered_map<const GameObject*, GameObject*>& map);
    void CompactBehaviours();
    void NotifyScenesChanged();

    Time time_;
    Random random_;
    Log log_;
    Operations operations_;
    Screen screen_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<LocalClock> clock_;
    std::unique_ptr<AudioDevice> audio_;
    std::vector<EngineService*> services_;
    RoutineScheduler scheduler_;
    Input input_;
    RenderSettings renderSettings_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> typedServices_;

    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes in load order
    std::unique_ptr<Scene> persistent_;           // objects kept across loads
    std::unique_ptr<Scene> templates_;            // templates, never run
    Scene* activeScene_ = nullptr;
    Scene* building_ = nullptr;
    std::vector<PendingLoad> pendingLoads_;

    std::vector<Behaviour*> behaviours_;  // engine order; null where one was destroyed
    // The same, of those with a FixedUpdate, an Update or a LateUpdate of their own: a frame walks
    // these instead of every behaviour three times.
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed this frame, freed after compaction
    std::uint64_t nextSerial_ = 1;
    int holdHooks_ = 0;  // while a copy is being made, its behaviours wait to be woken
    int treeWalks_ = 0;  // tree walks running, nested ones included
    bool applyingTreeChanges_ = false;
    std::vector<TreeChange> treeChanges_;
    std::uint64_t treeVersion_ = 1;
};

}  // namespace engine
