// Particle emitters without a renderer: they simulate in scaled game time, end by switching their
// object off (or removing it), keep their own random numbers, and emit what their settings say.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/render/particle_system.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::ParticleSystem;

// Sixty of these make one second of game time at time scale 1, so the frame counts below divide by
// 60 to give seconds.
constexpr double kFrame = 1.0 / 60.0;

// A one-shot burst of ten particles that live exactly `lifetime` seconds.
ParticleSystem& Burst(Engine& e, float lifetime, GameObject* parent = nullptr) {
    // Tests go on changing the returned emitter's settings before their first frame. That works
    // because the particles are emitted during a frame, not when the component is added.
    GameObject& o = e.CreateObject("Burst", parent);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.burstCount = 10;
    // Shorter than every lifetime the tests pass, so the end of a burst is set by its last
    // particle's death and not by the end of the cycle.
    ps.duration = 0.1f;
    ps.startLifetime = {lifetime, lifetime};
    return ps;
}

// Frames until the object is off, at most `limit` seconds; returns the game time then, or -1.
double RunUntilOff(Engine& e, const GameObject& o, double limit) {
    // The limit is compared with the clock itself, not with the time since the call, so an engine
    // that has already run has used up part of it. The time scale must not be zero here, or the
    // clock could not reach the limit.
    while (e.time().time() < limit) {
        e.Frame(kFrame);
        if (!o.activeSelf()) return e.time().time();
    }
    // No clock reading is negative, so callers tell a timeout from a real end with a check for
    // greater than zero.
    return -1;
}

TEST(ParticleSystemStop, AFinishedBurstSwitchesItsOwnObjectOffOnceItsLastParticleHasDied) {
    Engine e;
    ParticleSystem& ps = Burst(e, 0.5f);
    e.Frame(kFrame);
    e.Frame(kFrame);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
    // The expected end is 0.5 + 2/60, about 0.533, and the tolerance accepts roughly 0.5 to 0.567.
    // The limit of 3 seconds is far beyond that, so reaching it means the emitter did not end.
    const double off = RunUntilOff(e, ps.gameObject(), 3.0);
    ASSERT_GT(off, 0) << "the emitter never switched itself off";
    // Born at its first simulated frame, dead half a second of game time later.
    EXPECT_NEAR(off, 0.5 + 2 * kFrame, 2 * kFrame);
    // The emitter can still be read here because the default stop action only switches the object
    // off and does not remove it.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystemStop, TheStopActionsDisableRemoveOrLeaveTheObject) {
    Engine e;
    ParticleSystem& disable = Burst(e, 0.3f);
    ParticleSystem& remove = Burst(e, 0.3f);
    remove.stopAction = ParticleSystem::StopAction::Destroy;
    ParticleSystem& none = Burst(e, 0.3f);
    none.stopAction = ParticleSystem::StopAction::None;
    // Taken before any frame runs: the plain reference must not be used once the object is
    // removed, while this handle then tests false.
    const engine::ObjectRef removed(&remove.gameObject());
    // One second, over three times the 0.3 second lifetime, so all three emitters have finished.
    for (int i = 0; i < 60; ++i) e.Frame(kFrame);
    EXPECT_FALSE(disable.gameObject().activeSelf());
    EXPECT_FALSE(removed) << "a Destroy stop action removes the object";
    EXPECT_TRUE(none.gameObject().activeSelf());
    // Playing ends even when the object stays on, so the two states are checked apart.
    EXPECT_FALSE(none.isPlaying());
}

TEST(ParticleSystemStop, ALoopingEmitterNeverFinishesAndStopEndsItWithoutTheStopAction) {
    Engine e;
    // Each particle outlives a cycle, so there is always one about.
    ParticleSystem& ps = Burst(e, 0.6f);
    ps.looping = true;
    ps.duration = 0.5f;
    // Five seconds, about ten cycles of 0.5 seconds; without looping the burst would have ended
    // within the first second.
    for (int i = 0; i < 300; ++i) e.Frame(kFrame);
    EXPECT_TRUE(ps.gameObject().activeSelf());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0) << "each cycle bursts again";
    ps.Stop();
    // The frame after Stop gives the stop action its chance to run. The default action is set, so
    // an object still on shows that Stop bypassed it, and the zero count shows that live particles
    // are dropped, not left to die out.
    e.Frame(kFrame);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.gameObject().activeSelf()) << "stopping by hand is not finishing";
}

TEST(ParticleSystemTime, ItStandsStillWhileTheTimeScaleIsZeroAndPlaysAgainWhenShownAgain) {
    Engine e;
    ParticleSystem& ps = Burst(e, 0.5f);
    e.Frame(kFrame);
    e.Frame(kFrame);
    e.time().timeScale = 0;
    // At normal scale this would be two seconds, four times the particles' lifetime.
    for (int i = 0; i < 120; ++i) e.Frame(kFrame);
    EXPECT_TRUE(ps.gameObject().activeSelf());
    // Must hold before the next line reads the first particle.
    ASSERT_EQ(ps.particleCount(), 10);
    EXPECT_NEAR(ps.particles()[0].age, kFrame, 1e-4) << "a paused game ages no particle";
    e.time().timeScale = 1;
    ASSERT_GT(RunUntilOff(e, ps.gameObject(), 5.0), 0);
    // Shown again, it plays from the start, as an effect part shown once more does.
    ps.gameObject().SetActive(true);
    // Exactly ten again: a new burst has come out and nothing is left of the old one.
    e.Frame(kFrame);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST(ParticleSystemEmission, RateDelayAndCapGiveTheCountsTheSettingsSay) {
    Engine e;
    GameObject& o = e.CreateObject("Rate");
    auto& ps = o.AddComponent<ParticleSystem>();
    // Without a burst, the particles counted come from the rate alone.
    ps.burstCount = 0;
    ps.startDelay = 0.5f;
    ps.duration = 1.0f;
    ps.emissionRate = 60;
    // Longer than the two seconds simulated, so no particle dies and the count is the total
    // emitted so far.
    ps.startLifetime = {10, 10};
    while (e.time().time() < 0.45) e.Frame(kFrame);
    EXPECT_EQ(ps.particleCount(), 0) << "nothing before the delay";
    while (e.time().time() < 1.0) e.Frame(kFrame);
    // Half a second after the delay at 60 a second gives 30.
    EXPECT_NEAR(ps.particleCount(), 30, 2);
    while (e.time().time() < 2.0) e.Frame(kFrame);
    // Emission runs from 0.5 to 1.5, which gives 60, and the last half second adds none.
    EXPECT_NEAR(ps.particleCount(), 60, 1) << "the rate emits over the duration only";
    EXPECT_FALSE(ps.isEmitting());

    ParticleSystem& capped = Burst(e, 1.0f);
    capped.burstCount = 500;
    capped.maxParticles = 40;
    e.Frame(kFrame);
    e.Frame(kFrame);
    EXPECT_EQ(capped.particleCount(), 40);
}

TEST(ParticleSystemEmission, ShapesPlaceAndAimTheParticlesAsNamed) {
    Engine e;
    ParticleSystem& ring = Burst(e, 1.0f);
    ring.burstCount = 50;
    ring.shape = ParticleSystem::EmitShape::Ring;
    ring.shapeRadius = 2.0f;
    ParticleSystem& cone = Burst(e, 1.0f);
    cone.burstCount = 50;
    cone.shape = ParticleSystem::EmitShape::Cone;
    cone.coneAngle = 20;
    ParticleSystem& dome = Burst(e, 1.0f);
    dome.burstCount = 50;
    dome.shape = ParticleSystem::EmitShape::Hemisphere;
    e.Frame(kFrame);
    e.Frame(kFrame);
    for (const auto& p : ring.particles()) {
        // The tolerance leaves room for the outward drift since birth.
        EXPECT_NEAR(glm::length(glm::vec2(p.position.x, p.position.z)), 2.0f, 0.2f);
        EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
        // The emitter stands at the origin, so a particle's position is also its outward
        // direction.
        EXPECT_GT(glm::dot(p.velocity, p.position), 0.0f) << "a ring throws outwards";
    }
    // A unit vector within 20 degrees of straight up has a y of at least cos 20, about 0.94; the
    // small allowance is for rounding.
    const float cosLimit = std::cos(glm::radians(20.0f)) - 1e-4f;
    for (const auto& p : cone.particles()) EXPECT_GE(glm::normalize(p.velocity).y, cosLimit);
    for (const auto& p : dome.particles()) EXPECT_GE(p.velocity.y, 0.0f);
}

TEST(ParticleSystemRandom, EffectsNeverDrawFromTheGamesGeneratorAndRepeatUnderTheSameSeed) {
    auto run = [](std::vector<glm::vec3>& out, std::uint64_t& engineState) {
        Engine e;
        ParticleSystem& ps = Burst(e, 1.0f);
        ps.burstCount = 20;
        ps.gravity = {0, -9.8f, 0};
        const std::uint64_t before = e.random().State();
        // A third of a second, within the one second lifetime, so all 20 particles are still there
        // to be copied out.
        for (int i = 0; i < 20; ++i) e.Frame(kFrame);
        engineState = e.random().State();
        EXPECT_EQ(engineState, before);
        for (const auto& p : ps.particles()) out.push_back(p.position);
    };
    std::vector<glm::vec3> a, b;
    std::uint64_t stateA = 0, stateB = 0;
    run(a, stateA);
    run(b, stateB);
    ASSERT_EQ(a.size(), 20u);
    // Compared exactly, without a tolerance: the same seed and the same frames must give identical
    // positions.
    EXPECT_EQ(a, b);
    // The particles differ from one another: they are not all thrown the same way.
    EXPECT_NE(a.front(), a.back());
}

TEST(ParticleSystemPlay, WithoutPlayOnEnableItWaitsForPlay) {
    Engine e;
    GameObject& o = e.CreateObject("Idle");
    // Switched off while the component is added, so that playOnEnable is already false when the
    // emitter is first enabled.
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnEnable = false;
    ps.burstCount = 3;
    o.SetActive(true);
    e.Frame(kFrame);
    e.Frame(kFrame);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(o.activeSelf()) << "an emitter that never played does not finish";
    ps.Play();
    e.Frame(kFrame);
    EXPECT_EQ(ps.particleCount(), 3);
}

}  // namespace
