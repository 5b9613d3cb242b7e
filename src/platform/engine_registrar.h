// The engine's own behaviour types (widgets, rendering, physics, navigation, animation, sound), by
// the names scene files give them.
#pragma once

namespace engine {

class ComponentTypes;

void RegisterEngineTypes(ComponentTypes& types);

}  // namespace engine
