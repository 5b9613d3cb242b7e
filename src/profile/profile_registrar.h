// The profile's behaviour types, by the names scene files give them.
#pragma once

namespace engine {
class ComponentTypes;
}  // namespace engine

namespace game {

void RegisterProfile(engine::ComponentTypes& types);

}  // namespace game
