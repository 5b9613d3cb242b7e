// A fight in the open world of the first area drawn as the fight render bench draws it (off screen,
// 540 x 960, quality 1) and written as a picture, so that the look can be compared before and after
// a change to the renderer.
//
//   SDL_VIDEODRIVER=offscreen ./fight-picture COUNT FILE.png [FRAMES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/script_protocol.h"
#include "platform/window/window_service.h"
#include "world_fight.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fight-picture COUNT FILE.png [FRAMES]\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int frames = argc > 3 ? std::atoi(argv[3]) : 30;
    if (count < 0 || frames < 0) {
        std::fprintf(stderr, "fight-picture: COUNT and FRAMES are whole numbers from 0\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bench::WorldWithFight world("fight-picture", count);
    if (!world.opened()) {
        std::fprintf(stderr, "fight-picture: the open world did not come up\n");
        return 1;
    }
    engine::Engine& e = world.engine();
    std::string error;
    auto window = engine::CreateWindowService(e, {}, &error);
    if (!window) {
        std::fprintf(stderr, "fight-picture: no window: %s\n", error.c_str());
        return 1;
    }
    app::ScriptProtocol script(e, 1.0 / 60.0, nullptr);
    std::string answer;
    for (const char* line : {"pref set int Quality 1", "call Setting.LoadQualitySetting"})
        script.Execute(line, &answer);
    world.StartTheFight();
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60.0);
    if (!window->Screenshot(argv[2])) {
        std::fprintf(stderr, "fight-picture: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
