/*
 * Drives the game: Frame advances time, runs the behaviours' hooks phase by phase, then carries
 * out the destroys and scene loads asked for meanwhile. Objects are owned by their parent or
 * scene, while the behaviour lists hold plain pointers into them. So destroyed objects move to a
 * graveyard, and the lists are compacted before it is emptied. Hooks may change the tree at nearly
 * any point; walks therefore collect their behaviours first, check each again before calling it,
 * and leave reparenting and joining copies until the outermost walk has ended.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/preference_store.h"

namespace engine {

namespace {

// Time is summed in whole microseconds so that long runs gather no floating-point drift; a frame
// of 1/60 s counts as 16667.
std::int64_t ToMicros(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds * 1e6));
}

// Points handles that lead into a template at the matching objects of its copy.
class RemapReflector final : public Reflector {
public:
    // Keeps a reference to the map, which must outlive the reflector.
    explicit RemapReflector(const std::unordered_map<const GameObject*, GameObject*>& map) : map_(map) {}

    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, bool&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, glm::vec2&) override {}
    void Field(const char*, glm::vec3&) override {}
    void Field(const char*, glm::vec4&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, ObjectRef& v) override { Remap(v); }
    void Field(const char*, std::vector<ObjectRef>& v) override {
        for (auto& r : v) Remap(r);
    }
    void ComponentField(const char*, AnyRef& v, bool (*)(const Component*)) override { Remap(v); }
    void ComponentList(const char*, RefList& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) Remap(list.At(i));
    }
    void BoundCalls(const char*, std::vector<BoundCall>& calls) override {
        for (auto& call : calls) Remap(call.target);
    }

private:
    void Remap(ObjectRef& r) {
        // A null handle, or one that leads outside the copied tree, is not in the map and stays as
        // it is.
        const auto it = map_.find(r.get());
        if (it != map_.end()) r = ObjectRef(it->second);
    }
    void Remap(AnyRef& r) {
        Component* c = r.component();
        if (c == nullptr) return;
        const auto it = map_.find(r.object());
        if (it == map_.end()) return;
        // A component is matched by its place in the object's list. This relies on CloneTree
        // attaching the copies in the original's order.
        const auto& from = r.object()->components();
        const auto& to = it->second->components();
        for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
            if (from[i].get() == c) {
                r.Reset(to[i].get());
                return;
            }
        }
    }
    const std::unordered_map<const GameObject*, GameObject*>& map_;
};

// Visits an object before its children. The child lists are read while walking, so the callers
// here only mark or collect in f and run hooks afterwards.
template <class F>
void PreOrder(GameObject& root, F&& f) {
    f(root);
    for (int i = 0; i < root.childCount(); ++i) PreOrder(*root.GetChild(i), f);
}

}  // namespace

// Counts the tree walks that call hooks; when the outermost one ends, the changes of the tree its
// hooks asked for are made.
class Engine::TreeWalk {
public:
    explicit TreeWalk(Engine& engine) : engine_(engine) { ++engine_.treeWalks_; }
    ~TreeWalk() {
        // Walks nest when a hook sets off another one; changes wait for the outermost, when no
        // caller is still going through a list of children.
        if (--engine_.treeWalks_ == 0) engine_.ApplyTreeChanges();
    }
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

private:
    Engine& engine_;
};

// ---------------------------------------------------------------- behaviours

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // live_ is set after Awake returns, so OnEnable is the earliest hook from which a routine can
    // start.
    if (!isActiveAndEnabled()) {
        engine().log().Warning("a routine cannot start on the inactive object " + gameObject().name());
        return {};
    }
    return engine().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    engine().routines().Stop(handle);
    // Cleared so that the caller's handle no longer names the stopped routine.
    handle = {};
}

void Behaviour::StopAllRoutines() {
    engine().routines().StopOwnedBy(*this);
}

// ---------------------------------------------------------------- engine

Engine::Engine(Config config)
    : random_(config.seed),
      screen_(config.screen),
      clock_(std::make_unique<SystemClock>()),
      audio_(std::make_unique<SilentAudioDevice>()),
      scheduler_(time_),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      templates_(std::make_unique<Scene>(*this, "templates")) {}

Engine::~Engine() {
    // Scenes go first, with their hooks, while every service is still there.
    for (auto& scene : scenes_) UnloadScene(*scene);
    // The kept objects go after the loaded scenes, whose closing hooks may still use them.
    UnloadScene(*persistent_);
    scenes_.clear();
    templates_.reset();
    CompactBehaviours();
}

PreferenceStore& Engine::prefs() {
    // Unlike the clock and the audio device, the store has no default, so it must be set before
    // anything asks for it.
    if (!prefs_) throw std::logic_error("the engine has no preference store");
    return *prefs_;
}

void Engine::SetPreferenceStore(std::unique_ptr<PreferenceStore> store) {
    prefs_ = std::move(store);
}

void Engine::RemoveService(EngineService* service) {
    services_.erase(std::remove(services_.begin(), services_.end(), service), services_.end());
}

// The test made just before a hook is called. Lists may still name a behaviour that is switched
// off, or destroyed and not yet compacted away.
bool Engine::IsLive(const Behaviour& b) {
    return b.live_ && !b.destroyed_;
}

// One frame in fixed order: clocks, services, as many physics steps as are due, Update, routines,
// LateUpdate, destroys, scene loads, rendering. A negative delta counts as zero.
void Engine::Frame(double unscaledDeltaTime) {
    ++time_.frameCount_;
    const double unscaled = std::max(0.0, unscaledDeltaTime);
    time_.unscaledDeltaTime_ = static_cast<float>(unscaled);
    time_.unscaledUs_ += ToMicros(unscaled);
    // A long stall is cut to the maximum before scaling, which bounds the physics steps one frame
    // has to catch up on. A negative time scale counts as zero, so game time can stand still but
    // not run back.
    const double scaled = std::min(unscaled, static_cast<double>(Time::kMaximumDeltaTime)) *
                          static_cast<double>(std::max(0.0f, time_.timeScale));
    const std::int64_t scaledUs = ToMicros(scaled);
    time_.deltaTime_ = static_cast<float>(scaled);
    time_.timeUs_ += scaledUs;
    time_.accumulatorUs_ += scaledUs;

    // Goes over a copy, so a service that adds or removes one does not upset the loop; the change
    // counts from the next pass.
    for (EngineService* s : std::vector<EngineService*>(services_)) s->BeginFrame(*this);

    // Whole steps are taken and the rest is carried over. If a step were 20000 us, a frame of
    // 50000 would run two and leave 10000 for the next frame; a short frame may run none.
    while (time_.accumulatorUs_ >= Time::kFixedStepUs) {
        time_.accumulatorUs_ -= Time::kFixedStepUs;
        ++time_.fixedStepCount_;
        RunPendingStarts();
        // The count is taken first and the list is indexed, because hooks may append to it and
        // move its storage. Newcomers wait for the next pass. The list must not shrink here, which
        // is why destroying is only queued.
        const std::size_t n = fixedUpdaters_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (b != nullptr && b->started_ && IsLive(*b)) b->FixedUpdate();
        }
        scheduler_.ResumeFixedStep();
        for (EngineService* s : std::vector<EngineService*>(services_))
            s->PhysicsStep(*this, Time::kFixedDeltaTime);
    }

    RunPendingStarts();
    {
        const std::size_t n = updaters_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A behaviour woken during this phase has not had its Start yet, so started_ keeps it
            // out until the next one.
            Behaviour* b = updaters_[i];
            if (b != nullptr && b->started_ && IsLive(*b)) b->Update();
        }
    }
    scheduler_.ResumeFrame();
    {
        const std::size_t n = lateUpdaters_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = lateUpdaters_[i];
            if (b != nullptr && b->started_ && IsLive(*b)) b->LateUpdate();
        }
    }
    // Destroys and loads come after the last hook loop, when no list is being walked, and before
    // Render, so the picture shows the tree as it now stands.
    FlushDestroys();
    ProcessSceneLoads();
    for (EngineService* s : std::vector<EngineService*>(services_)) s->Render(*this);
    // Comes last, so that hooks, routines and services have all seen the same input.
    input_.EndFrame();
}

void Engine::RaiseApplicationPause(bool paused) {
    // A hook may create or destroy behaviours: the ones there now hear it, checked again just before.
    const std::vector<Behaviour*> listeners = behaviours_;
    for (Behaviour* b : listeners) {
        if (b != nullptr && IsLive(*b)) b->OnApplicationPause(paused);
    }
}

void Engine::RaiseApplicationQuit() {
    // The copied pointers stay readable when a hook destroys something, since Destroy only queues
    // and the memory is freed in a later flush.
    const std::vector<Behaviour*> listeners = behaviours_;
    for (Behaviour* b : listeners) {
        if (b != nullptr && IsLive(*b)) b->OnApplicationQuit();
    }
}

void Engine::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Behaviour*> due;
    // Swapped out so that behaviours woken by a Start collect in the emptied list and wait for the
    // next phase.
    due.swap(pendingStart_);
    for (Behaviour* b : due) {
        // One that was switched off and on again before its Start is listed twice; started_ drops
        // the second entry.
        if (b->destroyed_ || b->started_) continue;
        if (!IsLive(*b)) {
            continue;  // goes back on the list when its object is activated again
        }
        b->started_ = true;
        b->Start();
    }
}

// ---------------------------------------------------------------- activation

void Engine::OnComponentAttached(GameObject& object, Component& component) {
    // A picture or a text added to a panel's element changes what that panel draws.
    object.SubtreeChanged();
    // Behaviours on templates are not registered, so they get no hooks; a copy made by Instantiate
    // is registered on its own account.
    if (!component.IsBehaviour() || object.isTemplate()) return;
    auto& b = static_cast<Behaviour&>(component);
    // Added to an object that is being destroyed, it goes with it without ever running.
    if (object.destroyed_) {
        b.destroyed_ = true;
        return;
    }
    // Registered even while the object is inactive. Activate looks at this mark when it picks whom
    // to wake.
    b.registered_ = true;
    behaviours_.push_back(&b);
    // Each list holds just the behaviours with a hook of that kind, in the order they were
    // attached.
    if ((b.hooks() & Behaviour::kFixedUpdate) != 0) fixedUpdaters_.push_back(&b);
    if ((b.hooks() & Behaviour::kUpdate) != 0) updaters_.push_back(&b);
    if ((b.hooks() & Behaviour::kLateUpdate) != 0) lateUpdaters_.push_back(&b);
    // While a scene is built or a copy is put together nothing wakes here: BuildScene or
    // Instantiate activates the finished tree, so Awake can find its neighbours.
    if (building_ == nullptr && holdHooks_ == 0 && object.activeInHierarchy()) AwakenBehaviour(b);
}

// Runs Awake the first time, then OnEnable, and queues Start for the next phase. Does nothing for
// a behaviour that is already live or is being destroyed.
void Engine::AwakenBehaviour(Behaviour& b) {
    if (b.live_ || b.destroyed_ || b.gameObject().destroyed_) return;
    if (!b.awakened_) {
        b.awakened_ = true;
        b.Awake();
        // Awake may have switched its own object off or destroyed it. awakened_ stays set, so a
        // later activation goes straight to OnEnable.
        if (!b.gameObject().activeInHierarchy() || b.destroyed_) return;
    }
    // Set before OnEnable so that the hook can already start routines.
    b.live_ = true;
    b.OnEnable();
    if (!b.started_) pendingStart_.push_back(&b);
}

void Engine::Activate(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Held until the hooks below have run, so the parent changes they ask for are queued.
    TreeWalk walk(*this);
    // Behaviours are woken in engine order, which within one tree is its creation order.
    std::vector<Behaviour*> waking;
    // Collected before any hook runs, since a hook may add objects or components to the lists
    // being walked.
    PreOrder(root, [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (c->IsBehaviour()) {
                auto* b = static_cast<Behaviour*>(c.get());
                // Leaves out those already live, which must not get a second OnEnable.
                if (!b->live_ && b->registered_) waking.push_back(b);
            }
        }
    });
    // An earlier hook may have switched one off again.
    for (Behaviour* b : waking) {
        if (b->gameObject().activeInHierarchy()) AwakenBehaviour(*b);
    }
}

void Engine::Deactivate(GameObject& root) {
    TreeWalk walk(*this);
    std::vector<Behaviour*> going;
    // Unlike Activate this looks at inactive objects too: the switch has already been made, and
    // live_ still tells who was running.
    PreOrder(root, [&](GameObject& o) {
        for (const auto& c : o.components()) {
            if (c->IsBehaviour() && static_cast<Behaviour*>(c.get())->live_) {
                going.push_back(static_cast<Behaviour*>(c.get()));
            }
        }
    });
    // An earlier hook may have disabled one already (switching its object off itself), or switched
    // its object back on.
    for (Behaviour* b : going) {
        if (b->live_ && !b->gameObject().activeInHierarchy()) Disable(*b);
    }
}

void Engine::Disable(Behaviour& b) {
    // Cleared before OnDisable, so a routine the hook tries to start is refused; those already
    // running end after it.
    b.live_ = false;
    b.OnDisable();
    scheduler_.StopOwnedBy(b);
}

// Reparents at once when no walk is running, otherwise queues the move. A hook that asks for a new
// parent therefore still sees the old one until the walk ends.
void Engine::RequestSetParent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (treeWalks_ == 0) {
        object.Reparent(parent, worldPositionStays);
        return;
    }
    TreeChange change;
    change.object = ObjectRef(&object);
    change.parent = ObjectRef(parent);
    // Tells a move to the root, where null is meant, from a parent that has gone by the time the
    // change is made.
    change.toRoot = parent == nullptr;
    change.worldPositionStays = worldPositionStays;
    treeChanges_.push_back(std::move(change));
}

void Engine::ApplyTreeChanges() {
    // The walks these changes cause queue further changes behind them; this loop makes those too.
    if (applyingTreeChanges_) return;
    applyingTreeChanges_ = true;
    for (std::size_t i = 0; i < treeChanges_.size(); ++i) {
        // Moved out of the list, because hooks run below may append to it and move its storage.
        TreeChange change = std::move(treeChanges_[i]);
        GameObject* parent = change.parent.get();
        const bool parentGone = !change.toRoot && (parent == nullptr || parent->destroyed_);
        if (change.copy) {
            if (parentGone) {
                ThrowAway(std::move(change.copy));
                continue;
            }
            // Taken before the pointer is moved into the parent's list; the object itself stays at
            // its address.
            GameObject& copy = *change.copy;
            copy.waitingToJoin_ = false;
            parent->children_.push_back(std::move(change.copy));
            copy.SubtreeChanged();
            // Passing false treats the copy as inactive until now, so its behaviours wake if the
            // parent is active in the hierarchy.
            OnActiveChanged(copy, false);
            continue;
        }
        GameObject* object = change.object.get();
        if (object == nullptr || object->destroyed_ || parentGone) continue;
        object->Reparent(parent, change.worldPositionStays);
    }
    treeChanges_.clear();
    applyingTreeChanges_ = false;
}

void Engine::ThrowAway(std::unique_ptr<GameObject> copy) {
    // No hook ran on it, so none runs now; its memory goes with this frame's destroyed objects.
    PreOrder(*copy, [](GameObject& o) {
        o.destroyed_ = true;
        for (const auto& c : o.components_) {
            // The copy's behaviours are already in the engine's lists. The mark lets
            // CompactBehaviours drop them before the graveyard frees them.
            if (c->IsBehaviour()) static_cast<Behaviour*>(c.get())->destroyed_ = true;
        }
    });
    graveyard_.push_back(std::move(copy));
}

void Engine::OnActiveChanged(GameObject& object, bool wasActiveInHierarchy) {
    TreeChanged();
    const bool now = object.activeInHierarchy();
    // What counts is the state in the hierarchy: switching an object on under an inactive parent
    // changes nothing here. While hooks are held, the tree is activated later as a whole.
    if (now == wasActiveInHierarchy || building_ != nullptr || holdHooks_ > 0) return;
    if (now) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    // A child takes its scene and its template mark from the parent, so a whole tree agrees on
    // both.
    if (parent != nullptr) {
        auto child = std::make_unique<GameObject>(*this, std::move(name));
        GameObject& ref = *child;
        ref.serial_ = nextSerial_++;
        ref.parent_ = parent;
        ref.scene_ = parent->scene_;
        ref.isTemplate_ = parent->isTemplate_;
        // A child made under a dying parent is dying too, so behaviours attached to it never run.
        ref.destroyed_ = parent->destroyed_;
        parent->children_.push_back(std::move(child));
        ref.SubtreeChanged();
        return ref;
    }
    // Objects made by a scene's builder go to the scene being built, which is not the active one
    // yet.
    Scene* target = building_ != nullptr ? building_ : activeScene_;
    if (target == nullptr) {
        // No scene yet (a test building objects by hand): they live in the kept scene.
        target = persistent_.get();
    }
    return CreateObjectInScene(std::move(name), *target);
}

GameObject& Engine::CreateObjectInScene(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.serial_ = nextSerial_++;
    ref.scene_ = &scene;
    // Whatever is created in the templates scene is a template; children made under it inherit the
    // mark.
    ref.isTemplate_ = &scene == templates_.get();
    scene.roots_.push_back(std::move(object));
    TreeChanged();
    return ref;
}

GameObject& Engine::CreateTemplate(std::string name) {
    return CreateObjectInScene(std::move(name), *templates_);
}

// Copies an object with its components and children and notes each pair in the map. The copy is in
// nobody's list yet, and its handles still lead into the original until Instantiate remaps them.
// The caller must hold the hooks, or behaviours could wake in a half-made tree.
std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, GameObject* parent, Scene* scene,
                                              std::unordered_map<const GameObject*, GameObject*>& map) {
    auto copy = std::make_unique<GameObject>(*this, original.name());
    // A copy gets a serial of its own, in the order the tree is walked.
    copy->serial_ = nextSerial_++;
    copy->parent_ = parent;
    copy->scene_ = scene;
    copy->isTemplate_ = false;
    copy->activeSelf_ = original.activeSelf_;
    copy->transform_.localPosition = original.transform_.localPosition;
    copy->transform_.localRotation = original.transform_.localRotation;
    copy->transform_.localScale = original.transform_.localScale;
    map[&original] = copy.get();
    // The order must be kept: remapping finds a component's copy by its index.
    for (const auto& c : original.components_) copy->Attach(c->Clone());
    for (const auto& child : original.children_) {
        copy->children_.push_back(CloneTree(*child, copy.get(), scene, map));
    }
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, original.transform().localPosition, original.transform().localRotation,
                       parent);
}

// Clones the tree, points its inner handles at the copies, places it and wakes it. The reference
// stays valid when the copy has to wait for its parent, as only the owning pointer moves.
GameObject& Engine::Instantiate(const GameObject& original, const glm::vec3& position,
                                const glm::quat& rotation, GameObject* parent) {
    Scene* scene = parent != nullptr ? parent->scene_ : (building_ != nullptr ? building_ : activeScene_);
    if (scene == nullptr) scene = persistent_.get();
    // A copy made for a parent during a tree walk waits to join it until the walk ends.
    const bool waits = parent != nullptr && treeWalks_ > 0 && !parent->isTemplate_;
    // A counter and not a flag, so that nested holds end with the outermost.
    ++holdHooks_;
    std::unordered_map<const GameObject*, GameObject*> map;
    auto copy = CloneTree(original, parent, scene, map);
    GameObject& ref = *copy;
    // Done after the whole tree is cloned, because a handle may lead to an object that is copied
    // later than its holder.
    for (const auto& [from, to] : map) {
        for (const auto& c : to->components_) {
            RemapReflector remap(map);
            c->Reflect(remap);
        }
    }
    if (waits) {
        ref.waitingToJoin_ = true;
    } else if (parent != nullptr) {
        parent->children_.push_back(std::move(copy));
    } else {
        scene->roots_.push_back(std::move(copy));
    }
    if (!waits && parent != nullptr) {
        ref.SubtreeChanged();
    } else {
        TreeChanged();
    }
    // Placed while hooks are still held, so Awake and OnEnable already see the final position and
    // rotation.
    ref.transform_.SetPosition(position);
    ref.transform_.SetRotation(rotation);
    --holdHooks_;
    if (waits) {
        TreeChange change;
        // The queued change owns the copy until it joins. If the parent goes first,
        // ApplyTreeChanges throws the copy away without running a hook.
        change.parent = ObjectRef(parent);
        change.copy = std::move(copy);
        treeChanges_.push_back(std::move(change));
        return ref;
    }
    // During a build, BuildScene wakes it together with the rest of the scene.
    if (building_ == nullptr) Activate(ref);
    return ref;
}

// Only queues; the hooks run and the object leaves the tree in FlushDestroys. Templates are left
// alone.
void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (object.isTemplate_) return;
    if (delaySeconds > 0) {
        // Due in game time, which follows the time scale: at 3000000 us a delay of 0.5 s falls due
        // at 3500000, and a stopped game holds it back.
        delayedDestroys_.push_back({ObjectRef(&object), time_.timeUs_ + ToMicros(delaySeconds)});
        return;
    }
    // A second request for the same object is dropped, so it is queued once.
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

// Ends a whole tree at once: OnDisable for the live behaviours, OnDestroy for those that were
// awakened, then the move to the graveyard. The caller must compact the behaviour lists before the
// graveyard is emptied.
void Engine::DestroyNow(GameObject& object) {
    TreeWalk walk(*this);
    std::vector<GameObject*> order;
    PreOrder(object, [&](GameObject& o) { order.push_back(&o); });
    // From here the whole tree is going: nothing in it wakes again, and nothing added to it runs.
    for (GameObject* o : order) o->destroyed_ = true;
    std::vector<Behaviour*> running;
    std::vector<Behaviour*> dying;  // children first
    for (GameObject* o : order) {
        for (const auto& c : o->components_) {
            if (c->IsBehaviour() && static_cast<Behaviour*>(c.get())->live_) {
                running.push_back(static_cast<Behaviour*>(c.get()));
            }
        }
    }
    // Backwards through a parent-first order puts children before parents: A with children B and
    // D, and C under B, is listed A B C D and dies D C B A.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (const auto& c : (*it)->components_) {
            if (c->IsBehaviour()) dying.push_back(static_cast<Behaviour*>(c.get()));
        }
    }
    // Hooks first: OnDisable for what was running, then OnDestroy children first.
    for (Behaviour* b : running) {
        // An earlier OnDisable may have switched this one off already.
        if (b->live_) Disable(*b);
    }
    for (Behaviour* b : dying) {
        if (b->destroyed_) continue;
        // Marked before OnDestroy, so that the behaviour can neither start a routine nor wake
        // again from its own last hook.
        b->destroyed_ = true;
        scheduler_.StopOwnedBy(*b);
        // One that never woke has nothing to undo and gets no OnDestroy.
        if (b->awakened_) b->OnDestroy();
    }
    // Detach from the tree; the memory goes once the behaviour list no longer names it.
    std::unique_ptr<GameObject> owned;
    auto& list = object.parent_ != nullptr ? object.parent_->children_ : object.scene_->roots_;
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (found != list.end()) {
        owned = std::move(*found);
        list.erase(found);
    }
    if (object.parent_ != nullptr) {
        object.parent_->SubtreeChanged();
    } else {
        TreeChanged();
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

// Moves the delayed destroys that are due into the queue, empties the queue, then frees the
// memory.
void Engine::FlushDestroys() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        // The object went some other way before its time came.
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (it->dueUs <= time_.timeUs_) {
            Destroy(*it->object);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Repeats until nothing is queued, because an OnDisable or OnDestroy may destroy further
    // objects; those go in the same flush.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectRef> due;
        due.swap(destroyQueue_);
        for (const ObjectRef& r : due) {
            if (r) DestroyNow(*r);
        }
    }
    if (!graveyard_.empty()) {
        // Must come before the clear: it reads destroyed_ through pointers into the objects about
        // to be freed.
        CompactBehaviours();
        graveyard_.clear();
    }
}

void Engine::CompactBehaviours() {
    // Removal keeps the order of the rest, so the hooks still run in engine order.
    auto gone = [](const Behaviour* b) { return b == nullptr || b->destroyed_; };
    for (std::vector<Behaviour*>* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), gone),
                        pendingStart_.end());
}

// Counts registered behaviours whether live or not, with destroyed ones included until the next
// compaction.
std::size_t Engine::behaviourCount() const {
    return behaviours_.size();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.count(std::string(name)) != 0;
}

void Engine::LoadScene(std::string_view name) {
    // The name is checked when the load is processed. Without an operation the load is due at the
    // end of the current frame.
    pendingLoads_.push_back({std::string(name), LoadSceneMode::Single, nullptr, -1});
}

void Engine::LoadFirstScene(std::string_view name) {
    LoadScene(name);
    // Loads at once and may free whole scenes, so it must not be called from a hook, where Frame
    // may be walking the behaviour lists.
    ProcessSceneLoads();
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The frame number makes the load wait for a later frame: one asked for in frame 10 is built
    // at the end of frame 11.
    pendingLoads_.push_back({std::string(name), mode, op, time_.frameCount_});
    return op;
}

std::vector<std::string> Engine::LoadedSceneNames() const {
    std::vector<std::string> names;
    for (const auto& s : scenes_) names.push_back(s->name());
    return names;
}

// The kept scene is found by its name after the loaded ones; the templates scene is not found
// here.
Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    if (name == persistent_->name()) return persistent_.get();
    return nullptr;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Only the root of a loaded scene can be kept; for a child, or an object already kept, the
    // call does nothing.
    if (object.parent_ != nullptr || object.scene_ == persistent_.get() || object.scene_ == nullptr) return;
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    // The whole tree must change scene, since new children take theirs from the parent.
    PreOrder(object, [&](GameObject& o) { o.scene_ = persistent_.get(); });
    persistent_->roots_.push_back(std::move(owned));
    TreeChanged();
}

void Engine::UnloadScene(Scene& scene) {
    // Every root goes as if destroyed, with its hooks.
    while (!scene.roots_.empty()) {
        GameObject& root = *scene.roots_.back();
        DestroyNow(root);
    }
    CompactBehaviours();
    graveyard_.clear();
    TreeChanged();
}

// Builds with hooks held, then wakes the roots, so no Awake runs before the whole scene exists.
// The name must be registered, since at() throws otherwise.
Scene& Engine::BuildScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(*this, name));
    Scene& scene = *scenes_.back();
    TreeChanged();
    building_ = &scene;
    builders_.at(name)(*this, scene);
    building_ = nullptr;
    // Copied first, because a hook may add roots to the scene while they are being woken.
    std::vector<GameObject*> roots;
    for (const auto& r : scene.roots_) roots.push_back(r.get());
    for (GameObject* r : roots) Activate(*r);
    return scene;
}

void Engine::ProcessSceneLoads() {
    if (pendingLoads_.empty()) return;
    std::vector<PendingLoad> due;
    due.swap(pendingLoads_);
    std::vector<PendingLoad> later;
    bool changed = false;
    for (auto& load : due) {
        // Pushed back until the frame count has moved past the one it was asked in.
        if (load.operation && load.requestedFrame >= time_.frameCount_) {
            later.push_back(std::move(load));
            continue;
        }
        if (!HasScene(load.name)) {
            log_.Error("there is no scene named " + load.name);
            continue;
        }
        if (load.mode == LoadSceneMode::Single) {
            // Unload in reverse load order; the kept objects stay.
            while (!scenes_.empty()) {
                UnloadScene(*scenes_.back());
                scenes_.pop_back();
            }
            activeScene_ = nullptr;
            // Clears what the closing hooks queued, so that no destroy from the old scene is left
            // over when the new one is built.
            FlushDestroys();
        }
        // A quiet moment: fold the store's journal while the screen changes anyway.
        if (prefs_) prefs_->Checkpoint();
        Scene& scene = BuildScene(load.name);
        // An additive scene becomes the active one only when there is none.
        if (load.mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = &scene;
        if (load.operation) load.operation->done_ = true;
        changed = true;
    }
    // Loads requested while these scenes were built wait for a later frame.
    later.insert(later.end(), std::make_move_iterator(pendingLoads_.begin()),
                 std::make_move_iterator(pendingLoads_.end()));
    pendingLoads_.swap(later);
    // Told once after the whole batch, however many scenes it loaded.
    if (changed) NotifyScenesChanged();
}

void Engine::NotifyScenesChanged() {
    for (EngineService* s : std::vector<EngineService*>(services_)) s->ScenesChanged(*this);
}

// ---------------------------------------------------------------- lookup

GameObject* Engine::FindObjectByName(std::string_view name) const {
    GameObject* found = nullptr;
    auto search = [&](const Scene& scene) {
        for (const auto& root : scene.roots_) {
            if (found != nullptr) return;
            PreOrder(*root, [&](GameObject& o) {
                // The walk cannot be cut short, so later matches are passed over here.
                if (found == nullptr && o.name() == name && o.activeInHierarchy()) found = &o;
            });
        }
    };
    for (const auto& s : scenes_) {
        if (found == nullptr) search(*s);
    }
    if (found == nullptr) search(*persistent_);
    return found;
}

// The result is in engine order and leaves out behaviours on inactive objects.
std::vector<Behaviour*> Engine::FindBehavioursByTypeName(std::string_view typeName) const {
    std::vector<Behaviour*> out;
    for (Behaviour* b : behaviours_) {
        if (b != nullptr && IsLive(*b) && b->TypeName() == typeName) out.push_back(b);
    }
    return out;
}

// Writes a path that FindByPath can follow. An object that shares its name with a sibling, or has
// none, is given by its index among all siblings: under Menu in scene Main, the second Item of
// Title, Item, Item is Main/Menu/#2.
std::string Engine::PathOf(const GameObject& object) const {
    std::vector<std::string> parts;
    for (const GameObject* o = &object; o != nullptr; o = o->parent_) {
        const auto& siblings = o->parent_ != nullptr ? o->parent_->children_ : o->scene_->roots_;
        int same = 0;
        int index = 0;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i]->name_ == o->name_) ++same;
            if (siblings[i].get() == o) index = static_cast<int>(i);
        }
        parts.push_back(same > 1 || o->name_.empty() ? "#" + std::to_string(index) : o->name_);
    }
    std::string path = object.scene_ != nullptr ? object.scene_->name() : std::string("?");
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += "/" + *it;
    return path;
}

// Follows a path from its scene name downwards, one list of children per part. Inactive objects
// are found too, and templates through the name of their scene. Null when a part matches nothing
// or no slash follows the scene.
GameObject* Engine::FindByPath(std::string_view path) const {
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const Scene* scene =
        path.substr(0, slash) == templates_->name() ? templates_.get() : FindScene(path.substr(0, slash));
    if (scene == nullptr) return nullptr;
    path = path.substr(slash + 1);
    const std::vector<std::unique_ptr<GameObject>>* level = &scene->roots_;
    GameObject* at = nullptr;
    while (!path.empty()) {
        const auto next = path.find('/');
        const std::string_view part = path.substr(0, next);
        at = nullptr;
        if (!part.empty() && part[0] == '#') {
            int index = -1;
            // An index that does not parse, is negative or lies past the list leaves null, which
            // ends the search below.
            if (Operations::ParseArg(std::string(part.substr(1)), index) && index >= 0 &&
                static_cast<std::size_t>(index) < level->size()) {
                at = (*level)[static_cast<std::size_t>(index)].get();
            }
        } else {
            for (const auto& o : *level) {
                // The first sibling of that name wins; PathOf writes an index where names repeat.
                if (o->name_ == part) {
                    at = o.get();
                    break;
                }
            }
        }
        if (at == nullptr) return nullptr;
        level = &at->children_;
        // After the last part the rest is empty, which ends the loop with the object found.
        path = next == std::string_view::npos ? std::string_view{} : path.substr(next + 1);
    }
    return at;
}

}  // namespace engine
