/*
 * Starts and stops a looping audio source as the run starts and stops. Instance points at the
 * latest object to wake, and isRunning makes repeated calls harmless to the loop.
 */
#include "world/footstep_loop.h"

#include "platform/audio.h"
#include "platform/engine.h"

namespace game {

FootstepLoop* FootstepLoop::Instance = nullptr;

void FootstepLoop::Awake() {
    Instance = this;
    if (!audioSource) audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (audioSource) audioSource->loop = true;
}

void FootstepLoop::OnDestroy() {
    // If a newer object has already taken Instance, destroying the older one leaves it alone.
    if (Instance == this) Instance = nullptr;
}

// A run started while already running keeps the stride going rather than restarting it.
void FootstepLoop::StartSteps() {
    if (isRunning) return;
    isRunning = true;
    if (audioSource) audioSource->Play();
}

void FootstepLoop::StopSteps() {
    if (!isRunning) return;
    isRunning = false;
    if (audioSource) audioSource->Stop();
}

void FootstepLoop::Reflect(engine::Reflector& r) {
    r.Field("audioSource", audioSource);
    r.Field("isRunning", isRunning);
}

}  // namespace game
