// The engine's debug log. Messages go to standard error and are kept, bounded, so that tests and
// the headless runner can read what was logged.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Debug, Warning, Error };

    void Write(Level level, std::string message);
    void Debug(std::string message) { Write(Level::Debug, std::move(message)); }
    void Warning(std::string message) { Write(Level::Warning, std::move(message)); }
    void Error(std::string message) { Write(Level::Error, std::move(message)); }

    const std::deque<std::string>& Messages() const { return messages_; }
    // The kept messages written as errors, oldest first.
    std::vector<std::string> Errors() const;
    void SetEcho(bool echo) { echo_ = echo; }

private:
    static constexpr std::size_t kKept = 1000;
    std::deque<std::string> messages_;
    std::deque<Level> levels_;  // beside messages_, one per message
    bool echo_ = true;
};

}  // namespace engine
