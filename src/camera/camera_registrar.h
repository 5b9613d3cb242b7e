// The camera's and the catching's behaviour types and bound operations.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterCamera(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
