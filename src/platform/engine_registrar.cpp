/*
 * Fills a caller's component type table with the engine's built-in behaviours through one
 * templated call per class, so the set is fixed at compile time and this code keeps no state
 * between calls.
 */
#include "platform/engine_registrar.h"

#include "platform/animation/animator.h"
#include "platform/audio.h"
#include "platform/component_types.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {

// The table is borrowed by reference and stays the caller's. A new engine type needs both its
// header above and its own line here, since this function gathers nothing by itself.
void RegisterEngineTypes(ComponentTypes& types) {
    types.Register<RectTransform>();
    // No header above is named after Canvas, so its declaration arrives through another include;
    // check this before dropping one that looks unused.
    types.Register<Canvas>();
    types.Register<Image>();
    types.Register<RawImage>();
    types.Register<Text>();
    types.Register<Button>();
    types.Register<AudioSource>();
    types.Register<Slider>();
    types.Register<Dropdown>();
    types.Register<ScrollRect>();
    types.Register<DynamicJoystick>();
    types.Register<MeshRenderer>();
    types.Register<MeshGroup>();
    types.Register<Camera>();
    types.Register<Light>();
    types.Register<Rigidbody>();
    // The template argument names one exact class, so each collider shape needs its own call.
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<HeightfieldCollider>();
    types.Register<MeshCollider>();
    types.Register<NavMeshAgent>();
    types.Register<NavMeshWalkable>();
    types.Register<Animator>();
    types.Register<ParticleSystem>();
}

}  // namespace engine
