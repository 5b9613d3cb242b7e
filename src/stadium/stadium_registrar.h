// The stadium's behaviour types and bound operations.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterStadium(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
