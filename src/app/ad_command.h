// The runner's `ad` command, which drives the run's ad network:
//   ad                                  what the game asked of the network so far
//   ad load|fail|open|reward|close      raises that event on the newest rewarded ad (scripted
//                                       network); with the offline network only `close`, which
//                                       closes its card as its close button does
#pragma once

namespace engine {
class Engine;
}

namespace app {

class ScriptProtocol;

void AddAdCommand(ScriptProtocol& protocol, engine::Engine& engine);

}  // namespace app
