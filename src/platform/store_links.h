// Opening an address in the platform's app store (or browser). Headless runs and tests use the
// recording opener, which opens nothing and remembers what it was asked to open.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Log;

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& address) = 0;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    void Open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Opens addresses through the desktop (SDL_OpenURL); failures go to the log.
std::unique_ptr<LinkOpener> CreateSystemLinkOpener(Log& log);

}  // namespace engine
