// A particle emitter: short-lived glowing points, sparks, crosses, rings and leaves that a battle
// effect is made of. It simulates in the object's own space (an effect under a monster moves with
// it), in game time, every frame; the renderer draws every live particle of every emitter in one or
// two batched draws, so a long fight with dozens of emitters stays cheap.
//
// One cycle: after `startDelay`, `burstCount` particles at once, then `emissionRate` per second
// until `duration` has passed (again and again while `looping`). Each particle lives
// `startLifetime` seconds (a range), leaves the shape at a speed drawn in `startSpeed`, falls with
// `gravity` (local axes), slows with `drag`, turns about the local y axis at `orbitSpeed` degrees a
// second, and fades from `startColor` to `endColor` while its size goes from `startSize` to
// `startSize` x `endSizeFactor`.
//
// When a cycle is over, nothing emits any more and the last particle has died, the system has
// finished: with the stop action `Disable` it switches its own object off, with `Destroy` it removes
// it. That is how an effect part ends by itself.
//
// Its random numbers come from a generator of its own, seeded from `seed` (or, when that is 0, from
// the object's creation number), never from the engine's: an effect can never change what the game
// rolls.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/random.h"

namespace engine {

class ParticleSystem final : public BehaviourOf<ParticleSystem> {
public:
    static constexpr const char* kTypeName = "ParticleSystem";

    // Where particles start and which way they leave.
    enum class EmitShape {
        Sphere = 0,      // anywhere in a ball of shapeRadius, outwards in every direction
        Hemisphere = 1,  // the upper half of it
        Cone = 2,        // from a disc of shapeRadius, up the local y axis within coneAngle
        Ring = 3,        // on a circle of shapeRadius in the local xz plane, outwards along it
    };
    // How a particle looks on screen.
    enum class Look {
        Dot = 0,    // a soft round glow
        Spark = 1,  // a streak stretched along its motion
        Cross = 2,  // a plus sign
        Ring = 3,   // a thin circle
        Leaf = 4,   // a pointed leaf
    };
    enum class StopAction { None = 0, Disable = 1, Destroy = 2 };

    struct Particle {
        glm::vec3 position{0.0f};  // local
        glm::vec3 velocity{0.0f};  // local
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float spin = 0;  // a per-particle angle, so leaves and crosses do not all line up
    };

    // ---- the emission
    float duration = 1.0f;
    bool looping = false;
    float startDelay = 0.0f;
    int burstCount = 10;
    float emissionRate = 0.0f;  // particles per second during the cycle
    int maxParticles = 200;

    // ---- each particle
    glm::vec2 startLifetime{0.5f, 1.0f};
    glm::vec2 startSpeed{1.0f, 2.0f};
    glm::vec2 startSize{0.2f, 0.3f};
    float endSizeFactor = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    glm::vec3 gravity{0.0f};
    float drag = 0.0f;        // fraction of the speed lost per second
    float orbitSpeed = 0.0f;  // degrees per second about the local y axis
    EmitShape shape = EmitShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees from the axis

    // ---- how it is drawn and how it ends
    Look look = Look::Dot;
    bool additive = true;  // glow adds light; otherwise it is painted over the scene
    bool playOnEnable = true;
    StopAction stopAction = StopAction::Disable;
    int seed = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

    // Starts a new cycle from the beginning (the particles of the last one are cleared).
    void Play();
    // Ends the emission and clears the particles, without the stop action.
    void Stop();
    // True from Play until it has finished or was stopped.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }

    // Advances the simulation by `dt` seconds; Update calls it with the frame's scaled time.
    void Simulate(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The colour and size of a particle at its age, as drawn.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    void Emit(int count);
    void Finish();

    Random random_;
    bool seeded_ = false;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDone_ = false;
    float cycleTime_ = 0;  // seconds since Play, the delay included
    float emitCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace engine
