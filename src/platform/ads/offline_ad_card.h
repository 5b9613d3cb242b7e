// The full-screen card the offline ad network puts up in place of a video: a picture, a title and a
// line of text handed in by the game, a countdown, and a close button that shows once the countdown
// is over. It lies above every other interface and takes every press while it is up.
#pragma once

#include <functional>
#include <string>

#include "platform/handle.h"

namespace engine {

class Engine;
class Text;

struct OfflineAdCardContent {
    std::string title;
    std::string text;
    std::string picture;  // a registered picture's name; empty shows none
};

struct OfflineAdCardView {
    ObjectRef root;
    Ref<Text> countdown;
    ObjectRef closeButton;
};

// Builds the card as a root kept across scene loads; `onClose` runs when its close button is clicked.
OfflineAdCardView BuildOfflineAdCard(Engine& engine, const OfflineAdCardContent& content,
                                     std::function<void()> onClose);

// The countdown's text for the seconds left (rounded up).
std::string OfflineAdCountdownText(double secondsLeft);

}  // namespace engine
