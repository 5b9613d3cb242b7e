// The stadium's behaviour types and bound operations: the team selection and the match.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterStadium(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
