/*
 * Prints each message to standard error while echo is on and stores it with its level in two
 * parallel deques.
 */
#include "platform/log.h"

#include <cstdio>

namespace engine {

void Log::Write(Level level, std::string message) {
    if (echo_) {
        const char* tag = level == Level::Error ? "error" : level == Level::Warning ? "warning" : "log";
        // Must print before the message is moved away below.
        std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
    }
    messages_.push_back(std::move(message));
    levels_.push_back(level);
    // Both deques drop their oldest entry together, so an index means the same message in each.
    if (messages_.size() > kKept) {
        messages_.pop_front();
        levels_.pop_front();
    }
}

std::vector<std::string> Log::Errors() const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        if (levels_[i] == Level::Error) errors.push_back(messages_[i]);
    }
    return errors;
}

}  // namespace engine
