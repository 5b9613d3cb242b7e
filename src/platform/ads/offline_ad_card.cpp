/*
 * Builds the offline ad's card out of engine UI objects and words its countdown. One helper adds
 * and sets a RectTransform, another makes a centred text object with it, and the builder stacks
 * these under a canvas root. The builder only lays things out: it returns handles to the root, the
 * countdown and the close button, and keeps no clock. Its caller has to fill in the countdown,
 * switch the button on and destroy the root.
 */
#include "platform/ads/offline_ad_card.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// Above every panel of the game, so that nothing behind the card can be pressed.
constexpr int kCardSortingOrder = 30000;

// Anchors {0, 0} and {1, 1} with a zero size fill the parent; equal anchors make `size` the whole
// extent and `position` an offset from that point.
RectTransform& Place(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                     glm::vec2 size) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& AddLabel(Engine& e, GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size,
               const std::string& text, int fontSize, bool bold) {
    GameObject& o = e.CreateObject(name, &parent);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& label = o.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bold = bold;
    label.alignment = TextAnchor::MiddleCenter;
    return label;
}

}  // namespace

// Rounding up keeps the last number at 1 until time is out: 4.2 seconds left reads "Reward in 5",
// 0.3 reads 1, and overdue time is held at 0.
std::string OfflineAdCountdownText(double secondsLeft) {
    const int whole = static_cast<int>(std::ceil(std::max(0.0, secondsLeft)));
    return "Reward in " + std::to_string(whole);
}

OfflineAdCardView BuildOfflineAdCard(Engine& e, const OfflineAdCardContent& content,
                                     std::function<void()> onClose) {
    GameObject& root = e.CreateObject("OfflineAdCard");
    root.AddComponent<Canvas>().sortingOrder = kCardSortingOrder;
    Place(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    e.DontDestroyOnLoad(root);

    GameObject& backdrop = e.CreateObject("Backdrop", &root);
    Place(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop.AddComponent<Image>().color = {0.07f, 0.1f, 0.2f, 1};

    GameObject& panel = e.CreateObject("Panel", &root);
    // Spans y -590 to 710 around the root's centre (60 plus or minus 650), which leaves the strip
    // around -780 free for the countdown and the button.
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {920, 1300});
    panel.AddComponent<Image>().color = {0.16f, 0.24f, 0.42f, 1};

    AddLabel(e, panel, "Badge", {0, 580}, {860, 70}, "Ad - Monster Isles", 34, false).color = {0.75f, 0.82f,
                                                                                               1, 1};
    if (!content.picture.empty()) {
        GameObject& picture = e.CreateObject("Picture", &panel);
        Place(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {460, 460});
        auto& image = picture.AddComponent<Image>();
        image.sprite = content.picture;
        image.raycastTarget = false;
    }
    AddLabel(e, panel, "Title", {0, -60}, {860, 120}, content.title, 64, true);
    AddLabel(e, panel, "Text", {0, -260}, {820, 260}, content.text, 42, false);

    OfflineAdCardView view;
    view.root = &root;
    Text& countdown = AddLabel(e, root, "Countdown", {0, -780}, {900, 110}, "", 56, true);
    countdown.color = {1, 0.85f, 0.3f, 1};
    view.countdown = &countdown;

    GameObject& close = e.CreateObject("ButtonClose", &root);
    Place(close, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -780}, {420, 130});
    close.AddComponent<Image>().color = {0.3f, 0.75f, 0.35f, 1};
    close.AddComponent<Button>().onClick.AddListener(std::move(onClose));
    AddLabel(e, close, "Label", {0, 0}, {400, 120}, "Close", 52, true);
    // Shares the countdown's place at y -780, so it starts hidden and the two have to be swapped.
    close.SetActive(false);
    view.closeButton = &close;
    return view;
}

}  // namespace engine
