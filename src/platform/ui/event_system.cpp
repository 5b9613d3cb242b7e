/*
 * Finds the widget under a screen point and turns raw pointer phases into handler calls. Hit
 * testing goes through the screen canvases from the top down and takes the last matching object in
 * drawing order; a walk up the parents then finds the component that wants the event. BeginFrame
 * feeds each pointer to Began, Moved or Ended, which share one Press record per pointer id in
 * presses_. Handlers are held there as references and looked up again through Live before a call,
 * because an earlier callback may have hidden or destroyed them.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Holds bare pointers, so an entry is good only within the hit test that gathered it; the list is
// built anew for each test.
struct CanvasEntry {
    const GameObject* object;
    const Canvas* canvas;
};

template <class F>
void PreOrderActive(const GameObject& o, F&& f) {
    // An inactive object hides its whole subtree, so the walk stops here and does not look at the
    // children's own flags.
    if (!o.activeSelf()) return;
    f(o);
    for (int i = 0; i < o.childCount(); ++i) PreOrderActive(*o.GetChild(i), f);
}

// The screen canvases from the top one down.
std::vector<CanvasEntry> ScreenCanvasesTopFirst(const Engine& engine) {
    std::vector<const Scene*> scenes;
    for (const std::string& name : engine.LoadedSceneNames()) {
        if (const Scene* s = engine.FindScene(name)) scenes.push_back(s);
    }
    if (const Scene* kept = engine.FindScene("DontDestroyOnLoad")) scenes.push_back(kept);
    std::vector<CanvasEntry> canvases;
    for (const Scene* scene : scenes) {
        for (const auto& root : scene->roots()) {
            PreOrderActive(*root, [&](const GameObject& o) {
                const auto* c = o.GetComponent<Canvas>();
                if (c != nullptr && c->renderMode == Canvas::RenderMode::ScreenSpace)
                    canvases.push_back({&o, c});
            });
        }
    }
    // Canvases with orders 0, 0 and 10 and serials 5, 9 and 2 come out as the one with order 10,
    // then serial 9, then serial 5.
    std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        return a.object->serial() > b.object->serial();
    });
    return canvases;
}

// PointerHandler is a second base beside the component class, so only a dynamic_cast can cross
// over to it; a component that is no handler gives null.
PointerHandler* AsHandler(Component* c) {
    return dynamic_cast<PointerHandler*>(c);
}

bool IsRaycastTarget(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image != nullptr && image->raycastTarget)
            return true;
        if (const PointerHandler* h = AsHandler(c.get()); h != nullptr && h->IsZone()) return true;
    }
    return false;
}

bool ClipsChildren(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (const PointerHandler* h = AsHandler(c.get()); h != nullptr && h->ClipsChildren()) return true;
    }
    return false;
}

// The last object in drawing order under the point: the one drawn on top.
void FindTopmost(const GameObject& o, bool isRoot, glm::vec2 point, glm::vec2 canvasSize,
                 const GameObject*& best) {
    if (!o.activeSelf()) return;
    // The starting canvas is let through by isRoot; without that flag the search would stop at its
    // first object.
    if (!isRoot && o.GetComponent<Canvas>() != nullptr) return;  // a nested canvas has its own turn
    const bool target = IsRaycastTarget(o);
    const bool clips = ClipsChildren(o);
    bool inside = false;
    // The layout is worked out up the parent chain on each call, so it is skipped for objects that
    // neither take hits nor clip.
    if (target || clips) inside = ComputeLayout(o, canvasSize).Contains(point);
    // Later visits overwrite earlier ones, so a child or a later sibling wins over what it covers.
    if (target && inside) best = &o;
    // Children of a clipping object cannot be hit outside its rectangle. Without clipping the walk
    // goes on, since a child may reach beyond its parent.
    if (clips && !inside) return;
    for (int i = 0; i < o.childCount(); ++i) FindTopmost(*o.GetChild(i), false, point, canvasSize, best);
}

// The member function pointer chooses the ability to look for, so one walk serves both presses and
// drags. The starting object itself is included, and a null start gives null. A handler that is
// not interactable still ends the search, so the press does not pass through to a parent.
Component* FindHandlerUp(GameObject* from, bool (PointerHandler::*takes)() const) {
    for (GameObject* o = from; o != nullptr; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (const PointerHandler* h = AsHandler(c.get()); h != nullptr && (h->*takes)()) return c.get();
        }
    }
    return nullptr;
}

// A handler that may still receive events: it exists and its object is shown.
PointerHandler* Live(const AnyRef& ref) {
    Component* c = ref.component();
    if (c == nullptr || !c->gameObject().activeInHierarchy()) return nullptr;
    return AsHandler(c);
}

glm::vec2 ScreenSize(Engine& engine) {
    return {static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)};
}

}  // namespace

// Undoes the layout's transform: with scale 2 and an offset of 100, canvas coordinate 300 becomes
// 100. A transform squeezed to nearly zero area has no usable inverse, so the origin is returned.
glm::vec2 LocalPoint(const UiLayout& layout, glm::vec2 canvasPoint) {
    const float det = glm::determinant(layout.toCanvas);
    if (std::abs(det) < 1e-12f) return {0, 0};
    return glm::vec2(glm::inverse(layout.toCanvas) * glm::vec3(canvasPoint, 1.0f));
}

UiHit HitTest(Engine& engine, glm::vec2 screenPixels) {
    UiHit hit;
    const glm::vec2 screen = ScreenSize(engine);
    // A screen without size would break the logarithms and the division in CanvasScale, so the
    // empty hit is returned first.
    if (screen.x <= 0 || screen.y <= 0) return hit;
    hit.canvasSize = CanvasSize(screen);
    hit.canvasPoint = screenPixels / CanvasScale(screen);
    for (const CanvasEntry& entry : ScreenCanvasesTopFirst(engine)) {
        const GameObject* best = nullptr;
        FindTopmost(*entry.object, true, hit.canvasPoint, hit.canvasSize, best);
        if (best != nullptr) {
            hit.target = const_cast<GameObject*>(best);
            return hit;
        }
    }
    return hit;
}

Component* PressTargetAt(Engine& engine, glm::vec2 screenPixels) {
    const UiHit hit = HitTest(engine, screenPixels);
    return FindHandlerUp(hit.target, &PointerHandler::TakesPress);
}

// Button has its own Click and is tried first. For other widgets the first press handler decides:
// if it is not interactable the answer is false and later components are not tried. Otherwise it
// gets down, up and click in a row at the object's centre, with no hit test, so something lying on
// top does not block it.
bool ClickObject(GameObject& object) {
    if (auto* button = object.GetComponent<Button>()) return button->Click();
    if (!object.activeInHierarchy()) return false;
    for (const auto& c : object.components()) {
        PointerHandler* h = AsHandler(c.get());
        if (h == nullptr || !h->TakesPress()) continue;
        if (!h->Interactable()) return false;
        PointerEventData data;
        const glm::vec2 screen = ScreenSize(object.engine());
        data.canvasSize = CanvasSize(screen);
        data.position = data.pressPosition = ComputeLayout(object, data.canvasSize).CanvasCenter();
        data.screenPosition = data.position * CanvasScale(screen);
        h->OnPointerDown(data);
        h->OnPointerUp(data);
        h->OnPointerClick(data);
        // Leaves the loop right after the callbacks, which may have changed the object's
        // components.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the per-frame routing

void EventSystem::BeginFrame(Engine& engine) {
    // The pointers must be in before they are routed: from the next frame on this service comes
    // after every service added since (the window, which feeds them).
    engine.RemoveService(this);
    engine.AddService(this);

    // This is a copy, so a callback that changes the input does not disturb the loop.
    const std::vector<Pointer> pointers = engine.input().pointers();
    for (const Pointer& p : pointers) {
        switch (p.phase) {
            case PointerPhase::Began:
                presses_.erase(p.id);
                Began(engine, p.id, p.position);
                break;
            case PointerPhase::Moved:
            case PointerPhase::Stationary:
                // A pointer whose press was not recorded is ignored; Moved would otherwise create
                // an empty record for it through operator[].
                if (presses_.count(p.id) != 0) Moved(engine, p.id, p.position);
                break;
            case PointerPhase::Ended:
                // Pressed and released between two frames: both happen now, at the release point.
                if (presses_.count(p.id) == 0) Began(engine, p.id, p.position);
                Ended(engine, p.id, p.position);
                break;
        }
    }
    // Pointers that vanished without a release (the window lost them) end where they were.
    for (auto it = presses_.begin(); it != presses_.end();) {
        const bool present = std::any_of(pointers.begin(), pointers.end(),
                                         [&](const Pointer& p) { return p.id == it->first; });
        it = present ? std::next(it) : presses_.erase(it);
    }
}

namespace {
PointerEventData MakeData(Engine& engine, int id, glm::vec2 screen, glm::vec2 pressCanvas, glm::vec2 last) {
    const glm::vec2 size = ScreenSize(engine);
    PointerEventData data;
    data.pointerId = id;
    data.screenPosition = screen;
    data.canvasSize = CanvasSize(size);
    data.position = screen / CanvasScale(size);
    data.pressPosition = pressCanvas;
    // The movement is counted in canvas units since the last recorded position: at a canvas scale
    // of 2, screen x 400 is canvas x 200, and with a last x of 190 the delta is 10.
    data.delta = data.position - last;
    return data;
}
}  // namespace

void EventSystem::Began(Engine& engine, int id, glm::vec2 screen) {
    const UiHit hit = HitTest(engine, screen);
    Press press;
    press.pressScreen = screen;
    press.pressCanvas = press.lastCanvas = hit.canvasPoint;
    // Press and drag are looked up separately from the same target, so a button inside a list can
    // take the press while the list takes the drag.
    if (Component* c = FindHandlerUp(hit.target, &PointerHandler::TakesPress)) press.press = AnyRef(c);
    if (Component* c = FindHandlerUp(hit.target, &PointerHandler::TakesDrag)) press.drag = AnyRef(c);
    // Stored even when nothing was hit, so that later moves and the release find their record, and
    // before OnPointerDown, so that PressedObject already answers inside that callback.
    presses_[id] = press;
    if (PointerHandler* h = Live(press.press)) {
        h->OnPointerDown(MakeData(engine, id, screen, press.pressCanvas, press.lastCanvas));
    }
}

void EventSystem::Moved(Engine& engine, int id, glm::vec2 screen) {
    Press& press = presses_[id];
    const PointerEventData data = MakeData(engine, id, screen, press.pressCanvas, press.lastCanvas);
    if (data.delta == glm::vec2(0)) return;
    if (!press.dragging) {
        if (PointerHandler* dragger = Live(press.drag)) {
            const float slack = dragger->DragsAtOnce() ? 0.0f : kDragThresholdPixels;
            // The distance is taken from the press point, not from the last frame, so slow
            // movement adds up. From (100, 100), a move to (106, 106) is about 8.5 pixels and
            // still a tap; (108, 106) is exactly 10 and starts the drag.
            if (glm::length(screen - press.pressScreen) >= slack) {
                press.dragging = true;
                // A drag taken by another widget (the list around a button) ends the press: no click.
                if (press.drag.component() != press.press.component()) {
                    if (PointerHandler* pressed = Live(press.press)) pressed->OnPointerUp(data);
                    // The pressed widget has just had its OnPointerUp; emptying the reference
                    // keeps Ended from sending a second one.
                    press.press = AnyRef();
                    press.eligibleForClick = false;
                }
                dragger->OnBeginDrag(data);
            }
        }
    }
    if (press.dragging) {
        // Looked up anew because OnBeginDrag may have hidden the widget. The movement that starts
        // a drag thus gives OnBeginDrag and then OnDrag with the same data.
        if (PointerHandler* dragger = Live(press.drag)) dragger->OnDrag(data);
    }
    press.lastCanvas = data.position;
}

void EventSystem::Ended(Engine& engine, int id, glm::vec2 screen) {
    // Delivers the last stretch of movement first, which may still start a drag and so cancel the
    // click. The data built below then has a delta of zero.
    Moved(engine, id, screen);
    // Copied and erased before any callback, so during the release PressedObject no longer reports
    // this pointer.
    const Press press = presses_[id];
    presses_.erase(id);
    const PointerEventData data = MakeData(engine, id, screen, press.pressCanvas, press.lastCanvas);
    if (PointerHandler* pressed = Live(press.press)) {
        pressed->OnPointerUp(data);
        // The hit test runs after OnPointerUp, so it sees any change that callback made to the
        // interface. The press must still resolve to the same component; sliding off a button
        // before letting go gives no click.
        if (press.eligibleForClick && PressTargetAt(engine, screen) == press.press.component()) {
            if (PointerHandler* still = Live(press.press)) still->OnPointerClick(data);
        }
    }
    if (press.dragging) {
        if (PointerHandler* dragger = Live(press.drag)) dragger->OnEndDrag(data);
    }
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    const auto it = presses_.find(pointerId);
    return it != presses_.end() ? it->second.press.object() : nullptr;
}

// Counts any raycast target, even a plain picture without a handler, unlike PressTargetAt.
bool EventSystem::IsPointerOverWidget(Engine& engine, glm::vec2 screenPixels) const {
    return HitTest(engine, screenPixels).target != nullptr;
}

EventSystem& InstallEventSystem(Engine& engine) {
    // A second call returns the first system, so pointers are not routed twice in a frame.
    if (EventSystem* existing = engine.GetService<EventSystem>()) return *existing;
    auto system = std::make_shared<EventSystem>();
    engine.SetService(system);
    engine.AddService(system.get());
    return *system;
}

}  // namespace engine
