#include "app/ad_command.h"

#include <array>
#include <utility>

#include "app/script_protocol.h"
#include "platform/ads/offline_ad_network.h"
#include "platform/ads/scripted_ad_network.h"
#include "platform/engine.h"

namespace app {

using engine::Json;

namespace {

constexpr std::array<engine::RewardedAdEvent, 5> kEvents = {
    engine::RewardedAdEvent::Loaded, engine::RewardedAdEvent::FailedToLoad, engine::RewardedAdEvent::Opening,
    engine::RewardedAdEvent::UserEarnedReward, engine::RewardedAdEvent::Closed};

Json ScriptedState(const engine::ScriptedAdNetwork& network) {
    const engine::ScriptedAdNetwork::State s = network.state();
    Json::Array keywords;
    for (const auto& k : s.keywords) keywords.emplace_back(k);
    Json j = Json::MakeObject();
    j.Set("network", "scripted");
    j.Set("created", s.created);
    j.Set("live", s.live);
    j.Set("adUnitId", s.adUnitId);
    j.Set("loads", s.loads);
    j.Set("shows", s.shows);
    j.Set("keywords", Json(std::move(keywords)));
    return j;
}

Json OfflineState(engine::Engine& e, const engine::OfflineAdNetwork& network) {
    Json j = Json::MakeObject();
    j.Set("network", "offline");
    engine::GameObject* card = network.card();
    j.Set("card", card != nullptr ? Json(e.PathOf(*card)) : Json());
    return j;
}

}  // namespace

void AddAdCommand(ScriptProtocol& protocol, engine::Engine& e) {
    protocol.AddCommand("ad", [&e](const ScriptProtocol::Args& a) {
        const char* usage = "usage: ad [load|fail|open|reward|close]";
        if (a.size() > 1) return ScriptProtocol::Error(usage);
        auto* network = e.GetService<engine::AdNetwork>();
        if (auto* scripted = dynamic_cast<engine::ScriptedAdNetwork*>(network)) {
            if (a.empty()) return ScriptedState(*scripted);
            for (const engine::RewardedAdEvent event : kEvents) {
                if (a[0] != engine::RewardedAdEventName(event)) continue;
                if (auto error = scripted->Raise(event)) return ScriptProtocol::Error(*error);
                Json j = ScriptedState(*scripted);
                j.Set("raised", a[0]);
                return j;
            }
            return ScriptProtocol::Error(usage);
        }
        if (auto* offline = dynamic_cast<engine::OfflineAdNetwork*>(network)) {
            if (a.empty()) return OfflineState(e, *offline);
            if (a[0] != "close")
                return ScriptProtocol::Error(
                    "the offline ad network raises its own events; ad close closes its card");
            if (!offline->CloseCard()) return ScriptProtocol::Error("no ad card is up");
            Json j = OfflineState(e, *offline);
            j.Set("raised", "close");
            return j;
        }
        return ScriptProtocol::Error("this run has no ad network");
    });
}

}  // namespace app
