/*
 * Steps one emitter through its life and hands the renderer the colour and size of its live
 * particles. Play resets the cycle, then Update calls Simulate, which moves the old particles,
 * drops the dead ones, lets Emit add new ones and calls Finish once nothing emits and nothing
 * lives. The flags playing_ and emitting_ are separate because the last particles outlive the
 * emission. Random numbers are drawn only in Emit, so the order of its draws fixes how a seeded
 * effect looks.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Turns a local vector about the y axis.
glm::vec3 TurnAboutY(const glm::vec3& v, float radians) {
    // A positive quarter turn takes (1, 0, 0) to (0, 0, -1).
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

}  // namespace

void ParticleSystem::Awake() {
    // Play may get here before the engine does; the flag keeps a second call from restarting the
    // random sequence.
    if (!seeded_) {
        // The creation number is the same in every run of a seeded game, so the effects are too.
        const std::uint64_t base = seed != 0 ? static_cast<std::uint64_t>(seed) : gameObject().serial();
        random_.Seed(base * 2654435761ULL + 1);
        seeded_ = true;
    }
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    Simulate(engine().time().deltaTime());
}

void ParticleSystem::Play() {
    if (!seeded_) Awake();
    particles_.clear();
    playing_ = true;
    emitting_ = true;
    burstDone_ = false;
    // The generator is not reseeded, so a replay draws fresh numbers.
    cycleTime_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Simulate(float dt) {
    // A step of zero is allowed, and fires the burst at once when there is no start delay.
    if (!playing_ || dt < 0) return;

    // The living particles move first, so that the ones born in this step start where they are born.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const float turn = glm::radians(orbitSpeed) * dt;
    for (Particle& p : particles_) {
        p.age += dt;
        // The new velocity, not the old one, moves the particle below. With drag 2 and a step of
        // 0.1 it keeps 0.8 of its speed; the floor of 0 stops a long step from reversing it.
        p.velocity = (p.velocity + gravity * dt) * keep;
        if (turn != 0.0f) {
            p.position = TurnAboutY(p.position, turn);
            p.velocity = TurnAboutY(p.velocity, turn);
        }
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (emitting_) {
        cycleTime_ += dt;
        const float t = cycleTime_ - startDelay;
        if (t >= 0) {
            if (!burstDone_) {
                Emit(burstCount);
                burstDone_ = true;
            }
            // Only the part of this step that falls inside the cycle emits at the rate.
            const float from = std::max(t - dt, 0.0f);
            // With duration 1 and a step of 0.1 ending at t = 1.05, only 0.95 to 1.0 emits.
            const float to = std::min(t, duration);
            if (emissionRate > 0 && to > from) {
                emitCarry_ += emissionRate * (to - from);
                const int n = static_cast<int>(emitCarry_);
                // At 30 a second and 60 steps a second each step owes 0.5, so every second step
                // emits one.
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            if (t >= duration) {
                if (looping && duration > 0) {
                    // The overshoot carries into the next cycle, and the start delay is not waited
                    // for again.
                    cycleTime_ = startDelay + (t - duration);
                    burstDone_ = false;
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::Emit(int count) {
    // Particles over the cap are dropped, not owed to a later step.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        glm::vec3 direction(0, 1, 0);
        switch (shape) {
            case EmitShape::Sphere:
            case EmitShape::Hemisphere: {
                const float around = random_.Range(0.0f, kTwoPi);
                float y = random_.Range(-1.0f, 1.0f);
                if (shape == EmitShape::Hemisphere) y = std::abs(y);
                // An even draw of the height y spreads directions evenly over the sphere; y = 0.6
                // gives r = 0.8.
                const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
                direction = {r * std::cos(around), y, r * std::sin(around)};
                p.position = direction * (shapeRadius * random_.Range(0.0f, 1.0f));
                break;
            }
            case EmitShape::Cone: {
                const float around = random_.Range(0.0f, kTwoPi);
                // The square root fills the disc evenly: a draw of 0.25 lands at half the radius,
                // which encloses a quarter of the area.
                const float r = shapeRadius * std::sqrt(random_.Range(0.0f, 1.0f));
                const float tilt = glm::radians(coneAngle) * random_.Range(0.0f, 1.0f);
                p.position = {r * std::cos(around), 0.0f, r * std::sin(around)};
                direction = {std::sin(tilt) * std::cos(around), std::cos(tilt),
                             std::sin(tilt) * std::sin(around)};
                break;
            }
            case EmitShape::Ring: {
                const float around = random_.Range(0.0f, kTwoPi);
                direction = {std::cos(around), 0.0f, std::sin(around)};
                p.position = direction * shapeRadius;
                break;
            }
        }
        p.velocity = direction * random_.Range(startSpeed.x, startSpeed.y);
        // ColorOf and SizeOf divide by the lifetime, so it must stay above zero.
        p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
        p.size = random_.Range(startSize.x, startSize.y);
        p.spin = random_.Range(0.0f, kTwoPi);
        particles_.push_back(p);
    }
}

void ParticleSystem::Finish() {
    // The flags fall before the stop action, so whatever it triggers already sees the system as
    // not playing.
    playing_ = false;
    emitting_ = false;
    switch (stopAction) {
        case StopAction::None:
            break;
        case StopAction::Disable:
            gameObject().SetActive(false);
            break;
        case StopAction::Destroy:
            engine().Destroy(gameObject());
            break;
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return glm::mix(startColor, endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.size * glm::mix(1.0f, endSizeFactor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("startDelay", startDelay);
    r.Field("burstCount", burstCount);
    r.Field("emissionRate", emissionRate);
    r.Field("maxParticles", maxParticles);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("endSizeFactor", endSizeFactor);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("gravity", gravity);
    r.Field("drag", drag);
    r.Field("orbitSpeed", orbitSpeed);
    r.Field("shape", shape);
    r.Field("shapeRadius", shapeRadius);
    r.Field("coneAngle", coneAngle);
    r.Field("look", look);
    r.Field("additive", additive);
    r.Field("playOnEnable", playOnEnable);
    r.Field("stopAction", stopAction);
    r.Field("seed", seed);
    // Read-outs for `inspect`: what is running now.
    bool isPlayingNow = playing_;
    // Both read-outs are local copies, so nothing written to them reaches the system.
    int count = particleCount();
    r.Field("isPlaying", isPlayingNow);
    r.Field("particleCount", count);
}

}  // namespace engine
