#include "platform/store_links.h"

#include <SDL.h>

#include "platform/log.h"

namespace engine {

namespace {
class SystemLinkOpener final : public LinkOpener {
public:
    explicit SystemLinkOpener(Log& log) : log_(log) {}
    void Open(const std::string& address) override {
        if (SDL_OpenURL(address.c_str()) != 0)
            log_.Warning("could not open " + address + ": " + SDL_GetError());
    }

private:
    Log& log_;
};
}  // namespace

std::unique_ptr<LinkOpener> CreateSystemLinkOpener(Log& log) {
    return std::make_unique<SystemLinkOpener>(log);
}

}  // namespace engine
