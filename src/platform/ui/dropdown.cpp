/*
 * Keeps a chosen index into a list of option strings and, while open, builds a temporary tree of
 * objects under the root canvas to pick from. Show builds the whole tree anew from the current
 * options and stores its top object in blocker_, the one piece of state that says whether the list
 * is open. Hide clears that reference and destroys the tree, so nothing is kept between openings.
 * A click on an item runs Hide and then SetValue, which updates the index and the caption before
 * it tells the listeners.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

GameObject& MakeRect(Engine& engine, const std::string& name, GameObject& parent, glm::vec2 anchorMin,
                     glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

// The canvas the list opens in: the outermost ancestor that is a canvas (or the root).
GameObject& RootCanvas(GameObject& from) {
    GameObject* best = &from;
    for (GameObject* o = &from; o != nullptr; o = o->parent()) {
        if (o->GetComponent<Canvas>() != nullptr || o->parent() == nullptr) best = o;
    }
    return *best;
}

}  // namespace

// The empty case comes first because std::clamp needs its upper bound to be no less than its lower
// one, and with no options the bound would be -1. With three options, 7 becomes 2 and -4 becomes
// 0.
int Dropdown::Clamped(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

// The comparison uses the clamped value: with three options and value 2, SetValue(7) changes
// nothing and raises nothing. That early return also skips the caption, so code that edits options
// in place has to call RefreshShownValue itself.
void Dropdown::SetValue(int v) {
    v = Clamped(v);
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    onValueChanged.Invoke(engine(), value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = Clamped(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // The search looks below the children in order and stops at the first Text found, which stays
    // in captionText for later calls.
    if (!captionText) {
        for (int i = 0; i < gameObject().childCount() && !captionText; ++i) {
            captionText = gameObject().GetChild(i)->GetComponentInChildren<Text>(true);
        }
    }
    if (!captionText) return;
    // A negative value_ turns into a huge unsigned number here, so the one comparison below covers
    // both ends of the range and gives an empty caption.
    const auto index = static_cast<std::size_t>(value_);
    captionText->text = index < options.size() ? options[index] : std::string();
}

void Dropdown::Awake() {
    RefreshShownValue();
}

// Only this path checks interactable; Show called from code opens the list regardless.
void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    if (isExpanded()) {
        Hide();
    } else {
        Show();
    }
}

GameObject* Dropdown::list() const {
    return blocker_ && blocker_->childCount() > 0 ? blocker_->GetChild(0) : nullptr;
}

// Show creates the items in option order, so a child's index under Content is also its option's
// index.
GameObject* Dropdown::item(int index) const {
    GameObject* shown = list();
    GameObject* content = shown != nullptr ? shown->Find("Content") : nullptr;
    return content != nullptr && index >= 0 && index < content->childCount() ? content->GetChild(index)
                                                                             : nullptr;
}

void Dropdown::Show() {
    if (isExpanded() || options.empty() || !gameObject().activeInHierarchy()) return;
    Engine& e = engine();
    GameObject& canvas = RootCanvas(gameObject());
    // Both layouts use the same canvas size, so their points can be compared through canvas units
    // even when the dropdown sits deep under scaled or turned parents.
    const glm::vec2 canvasSize =
        CanvasSize({static_cast<float>(e.screen().width), static_cast<float>(e.screen().height)});
    const UiLayout own = ComputeLayout(gameObject(), canvasSize);
    const UiLayout root = ComputeLayout(canvas, canvasSize);
    // The dropdown's corners in the root canvas's own units.
    const glm::vec2 a = LocalPoint(root, own.CanvasPoint(own.localMin));
    const glm::vec2 b = LocalPoint(root, own.CanvasPoint(own.localMax));
    // Taking min and max after the conversion keeps lo the lower left corner even if a turn or a
    // negative scale swaps the two. Subtracting root.localMin makes both offsets from the canvas's
    // lower left corner, where the list is anchored.
    const glm::vec2 lo = glm::min(a, b) - root.localMin;
    const glm::vec2 hi = glm::max(a, b) - root.localMin;
    const float total = itemHeight * static_cast<float>(options.size());

    // The blocker covers the whole canvas and closes the list; being the last child it lies on top.
    GameObject& blocker =
        MakeRect(e, "Dropdown Blocker", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The image is fully transparent but still a raycast target by default, which lets the hit
    // test find the blocker.
    blocker.AddComponent<Image>().color = glm::vec4(0.0f);
    // The list lives under the root canvas and not under the dropdown, so the callbacks hold a Ref
    // and test it before use.
    Ref<Dropdown> self(this);
    blocker.AddComponent<Button>().onClick.AddListener([self] {
        if (self) self->Hide();
    });

    // Below the dropdown, or above it when there is more room there; a long list scrolls.
    const float canvasTop = root.localMax.y - root.localMin.y;
    const bool below = lo.y >= total || lo.y >= canvasTop - hi.y;
    const float room = std::max(itemHeight, below ? lo.y : canvasTop - hi.y);
    // The height is cut to whole rows, with one row as the least. With 20 options of 90 units,
    // 1000 units below and 830 above, the list opens below: the total is 1800, 11 rows fit, and
    // the height is 990.
    const float height = std::min(total, std::max(itemHeight, std::floor(room / itemHeight) * itemHeight));
    // The pivot picks the edge that touches the dropdown: 1 hangs the list's top from lo.y, 0
    // stands its bottom on hi.y.
    GameObject& list = MakeRect(e, "Dropdown List", blocker, {0, 0}, {0, 0}, {0, below ? 1.0f : 0.0f},
                                {lo.x, below ? lo.y : hi.y}, {hi.x - lo.x, height});
    list.AddComponent<Image>().color = glm::vec4(0.95f, 0.95f, 0.95f, 1.0f);
    GameObject& content = MakeRect(e, "Content", list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, total});
    list.AddComponent<ScrollRect>().content = ObjectRef(content);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const int index = static_cast<int>(i);
        // Items are anchored to the top of the content and placed downwards: with a height of 90,
        // item 2 starts at -180.
        GameObject& item = MakeRect(e, "Item " + std::to_string(i), content, {0, 1}, {1, 1}, {0.5f, 1},
                                    {0, -itemHeight * static_cast<float>(i)}, {0, itemHeight});
        item.AddComponent<Image>().color =
            index == value_ ? glm::vec4(0.75f, 0.85f, 1.0f, 1.0f) : glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
        item.AddComponent<Button>().onClick.AddListener([self, index] {
            if (!self) return;
            // The list closes before the value changes, so a listener that calls Show again gets a
            // new list and not one about to be destroyed.
            self->Hide();
            self->SetValue(index);
        });
        GameObject& label = MakeRect(e, "Item Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, 0});
        Text& text = label.AddComponent<Text>();
        text.text = options[i];
        text.color = glm::vec4(0.15f, 0.15f, 0.2f, 1.0f);
        text.fontSize = 36;
    }
    blocker_ = ObjectRef(blocker);
}

void Dropdown::Hide() {
    if (!blocker_) return;
    GameObject& blocker = *blocker_;
    // Cleared before the object is switched off, so a Hide that comes in during the teardown, or
    // later from OnDisable or OnDestroy, returns at once.
    blocker_ = ObjectRef();
    // Hidden at once so that nothing more lands on it; the objects go at the end of the frame.
    blocker.SetActive(false);
    engine().Destroy(blocker);
}

void Dropdown::Reflect(Reflector& r) {
    r.Field("options", options);
    r.Field("value", value_);
    r.Field("interactable", interactable);
    r.Field("captionText", captionText);
    r.Field("itemHeight", itemHeight);
    r.BoundCalls("onValueChanged", onValueChanged.bound);
}

}  // namespace engine
