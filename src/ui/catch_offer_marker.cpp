/*
 * Finds the offered monster nearest to the player, projects a point on it onto the canvas and,
 * when that point is out of sight, puts the marker on the play area's border and turns the arrow.
 * LateUpdate drives this from a kept list of spawn points, asking them afresh for their offers
 * whenever it gets as far as the search. Place is plain geometry on its arguments and touches no
 * scene object. Every way out of LateUpdate passes through Show first, so the marker never keeps a
 * stale state.
 */
#include "ui/catch_offer_marker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/animal.h"
#include "battle/point_spawn_animal.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "ui/screen_boxes.h"
#include "world/game_manager.h"
#include "world/player.h"

namespace game {

namespace {

constexpr float kRefreshSeconds = 1.0f;
// The marker points at the monster's middle, not its feet.
constexpr float kAimHeight = 1.0f;

// The monster a point offers right now, if any: the first entry of its list while it waits to be
// caught.
const Animal* OfferedMonster(const PointSpawnAnimal& point) {
    // The handle at the front is tested before it is followed, as an entry can be empty.
    if (!point.isCatch || point.listAnimal.empty() || !point.listAnimal.front()) return nullptr;
    const engine::GameObject& monster = *point.listAnimal.front();
    const Animal* animal = monster.GetComponent<Animal>();
    if (animal == nullptr || animal->status != Animal::Status::Catch || !monster.activeInHierarchy())
        return nullptr;
    return animal;
}

}  // namespace

CatchOfferMarker::Placement CatchOfferMarker::Place(glm::vec3 point, glm::vec2 canvasSize, glm::vec4 insets,
                                                    float sightMargin) {
    // The insets come as left, right, top, bottom, and y grows upward, so the low corner takes the
    // left and the bottom one.
    const glm::vec2 low(insets.x, insets.w);
    const glm::vec2 high(canvasSize.x - insets.y, canvasSize.y - insets.z);
    Placement out;
    const bool inFront = point.z > 0.0f;
    if (inFront && point.x >= sightMargin && point.x <= canvasSize.x - sightMargin && point.y >= low.y &&
        point.y <= high.y)
        return out;
    const glm::vec2 centre = (low + high) * 0.5f;
    // Held to at least 1, so that insets wider than the canvas cannot give a negative size and
    // throw the marker to the opposite side.
    const glm::vec2 half = glm::max((high - low) * 0.5f, glm::vec2(1.0f));
    glm::vec2 d = glm::vec2(point) - centre;
    // Behind the camera the projection comes out mirrored through the centre.
    if (!inFront) d = -d;
    // A point on the centre gives no direction, so straight down is taken, with an angle of -90.
    if (glm::length(d) < 1e-3f) d = {0.0f, -1.0f};
    // How far d must be stretched to reach a side border; a component near zero never reaches it,
    // and the largest float lets the other axis decide.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : std::numeric_limits<float>::max();
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : std::numeric_limits<float>::max();
    out.visible = true;
    // The smaller factor is the border met first. With centre (455, 1005), half (365, 575) and d
    // (730, 575), the factors are 0.5 and 1, which gives (820, 1292.5) on the right border.
    out.position = centre + d * std::min(tx, ty);
    out.angle = glm::degrees(std::atan2(d.y, d.x));
    return out;
}

void CatchOfferMarker::Start() {
    Show(false);
}

void CatchOfferMarker::Show(bool on) {
    isShowing = on;
    if (marker && marker->activeSelf() != on) marker->SetActive(on);
}

void CatchOfferMarker::LateUpdate() {
    timeRefresh += engine().time().deltaTime();
    // An empty list is looked up again every frame; a filled one can miss a new spawn point for up
    // to a second.
    if (points_.empty() || timeRefresh >= kRefreshSeconds) {
        timeRefresh = 0;
        points_.clear();
        for (PointSpawnAnimal* p : engine().FindObjectsOfType<PointSpawnAnimal>())
            points_.emplace_back(&p->gameObject());
    }
    GameManager* gm = GameManager::Instance;
    const std::optional<ScreenView> view = MainScreenView(engine());
    // At the offer already, busy fighting, or looking at the map: nothing to point at now.
    if (gm == nullptr || !gm->player || gm->player->isCatch || gm->player->isInBattle || !view) {
        Show(false);
        return;
    }
    // The offer nearest to the player.
    const glm::vec3 from = gm->player->transform().position();
    const Animal* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::ObjectRef& o : points_) {
        // A point may have gone since the lookup, so its handle is tested each time.
        const auto* point = o ? o->GetComponent<PointSpawnAnimal>() : nullptr;
        const Animal* offered = point != nullptr ? OfferedMonster(*point) : nullptr;
        if (offered == nullptr) continue;
        const float d = glm::distance(offered->transform().position(), from);
        if (d < best) {
            best = d;
            nearest = offered;
        }
    }
    if (nearest == nullptr) {
        Show(false);
        return;
    }
    const glm::vec3 at = view->ToCanvas(nearest->transform().position() + glm::vec3(0.0f, kAimHeight, 0.0f));
    const Placement place =
        Place(at, view->canvasSize, {insetLeft, insetRight, insetTop, insetBottom}, sightMargin);
    Show(place.visible);
    if (!place.visible || !marker) return;
    if (auto* rect = marker->GetComponent<engine::RectTransform>()) rect->anchoredPosition = place.position;
    if (arrow) arrow->transform().SetLocalEulerAngles({0.0f, 0.0f, place.angle});
}

void CatchOfferMarker::Reflect(engine::Reflector& r) {
    r.Field("marker", marker);
    r.Field("arrow", arrow);
    r.Field("insetLeft", insetLeft);
    r.Field("insetRight", insetRight);
    r.Field("sightMargin", sightMargin);
    r.Field("insetTop", insetTop);
    r.Field("insetBottom", insetBottom);
    r.Field("timeRefresh", timeRefresh);
    r.Field("isShowing", isShowing);
}

}  // namespace game
