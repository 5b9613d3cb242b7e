#include "platform/log.h"

#include <cstdio>

namespace engine {

void Log::Write(Level level, std::string message) {
    if (echo_) {
        const char* tag = level == Level::Error ? "error" : level == Level::Warning ? "warning" : "log";
        std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
    }
    messages_.push_back(std::move(message));
    if (messages_.size() > kKept) messages_.pop_front();
}

}  // namespace engine
