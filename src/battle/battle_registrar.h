// The battle's behaviour types and bound operations: monsters, their skills and effects, the spawn
// points, and the controller's team operations.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterBattle(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
