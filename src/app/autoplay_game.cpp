#include "app/autoplay_game.h"

#include <fstream>

#include "app/autoplay_chart.h"
#include "platform/engine.h"

namespace app {

AutoplayGame::AutoplayGame(engine::Engine& engine, ScriptProtocol& protocol, AutoplaySettings settings)
    : engine_(engine),
      settings_(settings),
      journal_(engine),
      watch_(engine),
      planner_(engine, protocol, journal_),
      wallStart_(std::chrono::steady_clock::now()),
      gameStart_(engine.time().unscaledTime()) {}

double AutoplayGame::gameSeconds() const {
    return engine_.time().unscaledTime() - gameStart_;
}

double AutoplayGame::wallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

void AutoplayGame::Stop(const std::string& why) {
    if (over()) return;
    end_ = why;
    planner_.LetGo();
}

bool AutoplayGame::Tick() {
    if (over()) return false;
    const double now = gameSeconds();
    planner_.Tick(now);
    watch_.Look(now);
    if (journal_.medals() >= 24 && journal_.highestIsland() >= 5) {
        finished_ = true;
        Stop("finished: 24 medals, all six islands reached");
    } else if (settings_.stopAtIsland > 0 && journal_.highestIsland() + 1 >= settings_.stopAtIsland) {
        Stop("reached island " + std::to_string(settings_.stopAtIsland));
    } else if (settings_.budgetSeconds > 0 && now >= settings_.budgetSeconds) {
        Stop("the time budget ran out");
    } else if (now - journal_.lastMilestoneTime() > settings_.stuckSeconds) {
        Stop("stuck: no milestone for " + std::to_string(static_cast<int>(settings_.stuckSeconds)) +
             " s while after: " + planner_.goal());
    }
    return !over();
}

void AutoplayGame::Play(double frameTime) {
    while (Tick()) engine_.Frame(frameTime);
}

bool AutoplayGame::WriteReport(const std::filesystem::path& dir) const {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    engine::Json j = journal_.ToJson(gameSeconds(), wallSeconds(), finished_, end_);
    engine::Json::Array breaches;
    for (const auto& b : watch_.breaches()) breaches.emplace_back(b);
    j.Set("breaches", engine::Json(std::move(breaches)));
    std::ofstream out(dir / "autoplay.json");
    out << j.Dump() << '\n';
    out.close();
    const bool chart = WriteAutoplayChart(journal_, gameSeconds(), (dir / "balance.png").string());
    return out.good() && chart;
}

}  // namespace app
