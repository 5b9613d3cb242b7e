#include "app/game_session.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/offline_ad_cards.h"
#include "app/game_composition.h"
#include "platform/ads/offline_ad_network.h"
#include "platform/ads/scripted_ad_network.h"
#include "platform/clock.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"
#include "platform/preference_store.h"

namespace app {

namespace {

// Headless runs answer to the runner's `ad` command; the player's game shows its own ad cards.
void InstallAdNetwork(engine::Engine& e, const Options& options) {
    Options::Ads ads = options.ads;
    // The autoplay player watches the offline network's cards, headless too.
    if (ads == Options::Ads::Automatic)
        ads = options.headless && !options.autoplay ? Options::Ads::Scripted : Options::Ads::Offline;
    if (ads == Options::Ads::Scripted) {
        e.SetService<engine::AdNetwork>(std::make_shared<engine::ScriptedAdNetwork>());
        return;
    }
    std::string error;
    auto offline = game::LoadOfflineAdOptions(&error);
    if (!offline) throw std::runtime_error("the game data is damaged: " + error);
    offline->failLoading = ads == Options::Ads::OfflineFailing;
    engine::OfflineAdNetwork::Install(e, std::move(*offline));
}

}  // namespace

GameSession StartGameSession(const Options& options) {
    GameSession session;
    engine::Engine::Config config;
    // Headless runs are reproducible: seed 1 unless told otherwise. A player's game gets a new seed.
    const bool scripted = options.headless || !options.script.empty();
    config.seed =
        options.seedGiven || scripted
            ? options.seed
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    session.engine = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *session.engine;

    if (scripted) {
        auto clock = std::make_unique<engine::ManualClock>();
        clock->Set({12, 0, 0}, 0);
        session.clock = clock.get();
        e.SetClock(std::move(clock));
    }

    const std::filesystem::path dir =
        options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
    e.SetPreferenceStore(engine::PreferenceStore::Open(dir, e.log()));

    // Agents move first in each physics step, so that bodies see where they went.
    engine::NavigationWorld::Install(e);
    engine::PhysicsWorld::Install(e);
    game::RegisterGameContent(e);
    InstallAdNetwork(e, options);
    e.LoadFirstScene("Logo");
    return session;
}

}  // namespace app
