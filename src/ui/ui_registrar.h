// The interface's behaviour types and bound operations: panels, notices, settings, monster labels.
#pragma once

namespace engine {
class ComponentTypes;
class Operations;
}  // namespace engine

namespace game {

void RegisterUi(engine::ComponentTypes& types, engine::Operations& ops);

}  // namespace game
