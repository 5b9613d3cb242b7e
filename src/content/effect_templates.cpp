// The battle's effect templates (see effect_templates.h). Sizes are in metres for a monster about
// 1.6 m tall whose hit anchor is at chest height and whose critical anchor is over its head.
#include "content/effect_templates.h"

#include <string>

#include "battle/effect.h"
#include "battle/skill.h"
#include "battle/timed_removal.h"
#include "content/model_parts.h"
#include "platform/engine.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "world/game_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using Shape = engine::ParticleSystem::EmitShape;
using Look = engine::ParticleSystem::Look;

glm::vec4 Faded(glm::vec4 c) {
    c.a = 0.0f;
    return c;
}

// One particle part: a child of `parent` at `at`, playing once when shown and switching itself off
// when its last particle is gone.
ParticleSystem& Part(engine::Engine& e, GameObject& parent, const std::string& name, glm::vec3 at) {
    GameObject& o = e.CreateObject(name, &parent);
    o.transform().localPosition = at;
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.stopAction = ParticleSystem::StopAction::Disable;
    ps.burstCount = 0;
    return ps;
}

// One still particle that swells and fades where it stands: a flash, or with the ring look a shock ring.
ParticleSystem& Pulse(engine::Engine& e, GameObject& parent, const std::string& name, glm::vec3 at,
                      float lifetime, float size, float grow, glm::vec4 from, glm::vec4 to) {
    ParticleSystem& ps = Part(e, parent, name, at);
    ps.burstCount = 1;
    ps.duration = 0.1f;
    ps.startLifetime = {lifetime, lifetime};
    ps.startSpeed = {0, 0};
    ps.startSize = {size, size};
    ps.endSizeFactor = grow;
    ps.startColor = from;
    ps.endColor = to;
    return ps;
}

// ---------------------------------------------------------------- the pooled hit effects

// The pool puts an effect at its anchor's own offset once more (under the anchor, at the anchor's
// local position), so the parts are drawn back by that offset to land on the anchor's spot.
constexpr glm::vec3 kHitAnchorOffset{0, 1.0f, 0.5f};
constexpr glm::vec3 kCritAnchorOffset{0, 2.0f, 0};

// Normal hit: a white flash and a spray of yellow sparks.
GameObject& BuildHitEffect(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("HitEffect");
    root.AddComponent<Effect>();
    const glm::vec3 at = -kHitAnchorOffset;
    Pulse(e, root, "Flash", at, 0.16f, 0.9f, 1.8f, Rgb(255, 255, 235, 0.95f), Faded(Rgb(255, 230, 140)));
    ParticleSystem& sparks = Part(e, root, "Sparks", at);
    sparks.additive = false;
    sparks.burstCount = 14;
    sparks.duration = 0.1f;
    sparks.look = Look::Spark;
    sparks.shapeRadius = 0.1f;
    sparks.startLifetime = {0.2f, 0.35f};
    sparks.startSpeed = {3.5f, 6.5f};
    sparks.startSize = {0.12f, 0.2f};
    sparks.drag = 3.0f;
    sparks.gravity = {0, -6, 0};
    sparks.startColor = Rgb(255, 240, 130);
    sparks.endColor = Faded(Rgb(255, 170, 40));
    ParticleSystem& dust = Part(e, root, "Dust", at);
    dust.burstCount = 6;
    dust.duration = 0.1f;
    dust.additive = false;
    dust.shapeRadius = 0.2f;
    dust.startLifetime = {0.3f, 0.45f};
    dust.startSpeed = {0.6f, 1.2f};
    dust.startSize = {0.25f, 0.35f};
    dust.endSizeFactor = 1.8f;
    dust.startColor = Rgb(255, 255, 255, 0.7f);
    dust.endColor = Faded(Rgb(240, 240, 230));
    return root;
}

// Critical hit: a bigger orange-red burst with a shock ring.
GameObject& BuildCriticalEffect(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("CriticalEffect");
    root.AddComponent<Effect>();
    const glm::vec3 at = glm::vec3(0, 1.4f, 0.3f) - 2.0f * kCritAnchorOffset;
    ParticleSystem& flash =
        Pulse(e, root, "Flash", at, 0.24f, 1.6f, 1.7f, Rgb(255, 170, 60, 0.85f), Faded(Rgb(255, 60, 30)));
    flash.additive = false;
    ParticleSystem& burst = Part(e, root, "Burst", at);
    burst.additive = false;
    burst.burstCount = 26;
    burst.duration = 0.1f;
    burst.look = Look::Spark;
    burst.shapeRadius = 0.15f;
    burst.startLifetime = {0.3f, 0.5f};
    burst.startSpeed = {5.0f, 9.0f};
    burst.startSize = {0.22f, 0.34f};
    burst.drag = 3.5f;
    burst.gravity = {0, -5, 0};
    burst.startColor = Rgb(255, 150, 40);
    burst.endColor = Faded(Rgb(220, 30, 20));
    ParticleSystem& shock =
        Pulse(e, root, "Shock", at, 0.32f, 0.6f, 5.0f, Rgb(255, 210, 120), Faded(Rgb(255, 70, 30)));
    shock.look = Look::Ring;
    return root;
}

// Skill hit: an element-neutral white-blue flash with motes; the pool shows it at 1.25 times.
GameObject& BuildHitSkillEffect(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("HitSkillEffect");
    root.AddComponent<Effect>();
    const glm::vec3 at = (glm::vec3(0, 1.2f, 0) - 2.0f * kCritAnchorOffset) / 1.25f;
    Pulse(e, root, "Flash", at, 0.22f, 1.3f, 2.0f, Rgb(235, 245, 255), Faded(Rgb(150, 200, 255)));
    ParticleSystem& motes = Part(e, root, "Motes", at);
    motes.burstCount = 18;
    motes.duration = 0.1f;
    motes.shape = Shape::Hemisphere;
    motes.shapeRadius = 0.3f;
    motes.startLifetime = {0.4f, 0.6f};
    motes.startSpeed = {2.0f, 4.0f};
    motes.startSize = {0.14f, 0.22f};
    motes.drag = 2.0f;
    motes.gravity = {0, -3, 0};
    motes.startColor = Rgb(255, 255, 255);
    motes.endColor = Faded(Rgb(140, 190, 255));
    ParticleSystem& ring =
        Pulse(e, root, "Ring", at, 0.3f, 0.5f, 4.0f, Rgb(210, 230, 255), Faded(Rgb(120, 170, 255)));
    ring.look = Look::Ring;
    return root;
}

// ---------------------------------------------------------------- one-off effects on a monster

// They hang under "PositionCrit", over the head; their parts start at the feet.
constexpr glm::vec3 kFeet = -kCritAnchorOffset;

GameObject& OneOffRoot(engine::Engine& e, const std::string& name, float lifetime) {
    GameObject& root = e.CreateTemplate(name);
    root.AddComponent<TimedRemoval>().lifetime = lifetime;
    return root;
}

// Level-up: golden sparks rising from the feet and a golden halo.
GameObject& BuildLevelUpEffect(engine::Engine& e) {
    GameObject& root = OneOffRoot(e, "LevelUpEffect", 2.2f);
    ParticleSystem& rise = Part(e, root, "Rise", kFeet);
    rise.additive = false;
    rise.shape = Shape::Cone;
    rise.shapeRadius = 0.7f;
    rise.coneAngle = 6;
    rise.duration = 1.0f;
    rise.emissionRate = 45;
    rise.startLifetime = {0.7f, 1.1f};
    rise.startSpeed = {1.6f, 3.0f};
    rise.startSize = {0.12f, 0.2f};
    rise.startColor = Rgb(255, 226, 90);
    rise.endColor = Faded(Rgb(255, 170, 30));
    ParticleSystem& stars = Part(e, root, "Stars", kFeet + glm::vec3(0, 1.0f, 0));
    stars.additive = false;
    stars.burstCount = 10;
    stars.duration = 0.1f;
    stars.look = Look::Cross;
    stars.shape = Shape::Hemisphere;
    stars.shapeRadius = 0.6f;
    stars.startLifetime = {0.8f, 1.2f};
    stars.startSpeed = {0.8f, 1.6f};
    stars.startSize = {0.22f, 0.3f};
    stars.startColor = Rgb(255, 246, 170);
    stars.endColor = Faded(Rgb(255, 200, 60));
    ParticleSystem& halo = Pulse(e, root, "Halo", kFeet + glm::vec3(0, 0.9f, 0), 0.6f, 0.8f, 3.5f,
                                 Rgb(255, 220, 100), Faded(Rgb(255, 180, 40)));
    halo.look = Look::Ring;
    return root;
}

// Evolution: a column of white light wound by a rising spiral, ending in a big flash.
GameObject& BuildEvolveEffect(engine::Engine& e) {
    GameObject& root = OneOffRoot(e, "EvolveEffect", 3.2f);
    ParticleSystem& spiral = Part(e, root, "Spiral", kFeet);
    spiral.shape = Shape::Ring;
    spiral.shapeRadius = 1.1f;
    spiral.duration = 1.6f;
    spiral.emissionRate = 90;
    spiral.maxParticles = 300;
    spiral.startLifetime = {1.0f, 1.3f};
    spiral.startSpeed = {0.0f, 0.15f};
    spiral.gravity = {0, 2.6f, 0};
    spiral.orbitSpeed = 300;
    spiral.startSize = {0.16f, 0.26f};
    spiral.startColor = Rgb(200, 225, 255);
    spiral.endColor = Faded(Rgb(255, 240, 170));
    ParticleSystem& column = Part(e, root, "Column", kFeet);
    column.shape = Shape::Cone;
    column.shapeRadius = 0.45f;
    column.coneAngle = 4;
    column.duration = 1.6f;
    column.emissionRate = 40;
    column.look = Look::Spark;
    column.startLifetime = {0.5f, 0.8f};
    column.startSpeed = {3.5f, 5.5f};
    column.startSize = {0.2f, 0.3f};
    column.startColor = Rgb(255, 255, 255);
    column.endColor = Faded(Rgb(190, 220, 255));
    ParticleSystem& flash = Pulse(e, root, "Flash", kFeet + glm::vec3(0, 1.0f, 0), 0.5f, 3.0f, 1.8f,
                                  Rgb(255, 255, 240), Faded(Rgb(255, 230, 150)));
    flash.startDelay = 1.5f;
    ParticleSystem& ring = Pulse(e, root, "Ring", kFeet + glm::vec3(0, 1.0f, 0), 0.6f, 1.0f, 6.0f,
                                 Rgb(255, 245, 200), Faded(Rgb(200, 220, 255)));
    ring.startDelay = 1.5f;
    ring.look = Look::Ring;
    return root;
}

// Healing: green crosses and sparkles rising around the monster.
GameObject& BuildHealingEffect(engine::Engine& e) {
    GameObject& root = OneOffRoot(e, "HealingEffect", 2.4f);
    ParticleSystem& crosses = Part(e, root, "Crosses", kFeet + glm::vec3(0, 0.3f, 0));
    crosses.shape = Shape::Cone;
    crosses.shapeRadius = 0.9f;
    crosses.coneAngle = 8;
    crosses.duration = 1.0f;
    crosses.emissionRate = 16;
    crosses.burstCount = 4;
    crosses.look = Look::Cross;
    crosses.additive = false;
    crosses.startLifetime = {0.9f, 1.3f};
    crosses.startSpeed = {0.8f, 1.5f};
    crosses.startSize = {0.28f, 0.38f};
    crosses.startColor = Rgb(90, 235, 110);
    crosses.endColor = Faded(Rgb(60, 210, 90));
    ParticleSystem& sparkles = Part(e, root, "Sparkles", kFeet + glm::vec3(0, 0.2f, 0));
    sparkles.additive = false;
    sparkles.shape = Shape::Cone;
    sparkles.shapeRadius = 0.8f;
    sparkles.coneAngle = 15;
    sparkles.duration = 1.2f;
    sparkles.emissionRate = 40;
    sparkles.startLifetime = {0.6f, 1.0f};
    sparkles.startSpeed = {1.2f, 2.4f};
    sparkles.startSize = {0.1f, 0.16f};
    sparkles.startColor = Rgb(220, 255, 200);
    sparkles.endColor = Faded(Rgb(80, 230, 120));
    return root;
}

// ---------------------------------------------------------------- the element skills

// A monster casts from up to 5 m away from its enemy (Animal::kReach), so the skills that surround
// the caster reach that far and a little more.
constexpr float kAroundCasterReach = 5.2f;

// A skill's hit volume: a trigger sphere about the monsters' middle and its Skill; the whole object
// goes once its particles have played, after its hit window.
void HitVolume(GameObject& o, Skill::TypeSkill type, float radius) {
    auto& trigger = o.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = radius;
    trigger.center = {0, 0.8f, 0};
    o.AddComponent<Skill>().typeSkill = type;
}

// Fire, at the target: a column of flame and a burst of embers while it burns (0.2 s to 1 s).
GameObject& BuildFireSkill(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("FireSkill");
    HitVolume(root, Skill::TypeSkill::FireSkill, 2.0f);
    root.AddComponent<TimedRemoval>().lifetime = 1.8f;
    ParticleSystem& flames = Part(e, root, "Flames", {0, 0.1f, 0});
    flames.additive = false;
    flames.startDelay = 0.15f;
    flames.shape = Shape::Cone;
    flames.shapeRadius = 1.1f;
    flames.coneAngle = 18;
    flames.duration = 0.85f;
    flames.emissionRate = 110;
    flames.startLifetime = {0.35f, 0.65f};
    flames.startSpeed = {2.0f, 4.0f};
    flames.startSize = {0.55f, 0.85f};
    flames.endSizeFactor = 0.35f;
    flames.startColor = Rgb(255, 210, 90);
    flames.endColor = Faded(Rgb(230, 40, 10));
    ParticleSystem& burst = Part(e, root, "Burst", {0, 0.9f, 0});
    burst.additive = false;
    burst.startDelay = 0.2f;
    burst.burstCount = 32;
    burst.duration = 0.1f;
    burst.look = Look::Spark;
    burst.shapeRadius = 0.3f;
    burst.startLifetime = {0.35f, 0.6f};
    burst.startSpeed = {4.0f, 7.5f};
    burst.startSize = {0.2f, 0.32f};
    burst.drag = 2.5f;
    burst.gravity = {0, -4, 0};
    burst.startColor = Rgb(255, 190, 60);
    burst.endColor = Faded(Rgb(220, 40, 10));
    ParticleSystem& fireball = Pulse(e, root, "Fireball", {0, 0.9f, 0}, 0.45f, 2.0f, 1.6f, Rgb(255, 150, 40),
                                     Faded(Rgb(200, 30, 10)));
    fireball.additive = false;
    fireball.startDelay = 0.1f;
    return root;
}

// Water, at the target: a geyser that rises and falls back, and a splash (0.2 s to 1.5 s).
GameObject& BuildWaterSkill(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("WaterSkill");
    HitVolume(root, Skill::TypeSkill::WaterSkill, 2.2f);
    root.AddComponent<TimedRemoval>().lifetime = 2.6f;
    ParticleSystem& geyser = Part(e, root, "Geyser", {0, 0, 0});
    geyser.startDelay = 0.15f;
    geyser.shape = Shape::Cone;
    geyser.shapeRadius = 0.45f;
    geyser.coneAngle = 12;
    geyser.duration = 1.3f;
    geyser.emissionRate = 120;
    geyser.maxParticles = 260;
    geyser.additive = false;
    geyser.startLifetime = {0.7f, 1.0f};
    geyser.startSpeed = {6.0f, 9.0f};
    geyser.gravity = {0, -14, 0};
    geyser.startSize = {0.28f, 0.42f};
    geyser.startColor = Rgb(150, 210, 255, 0.9f);
    geyser.endColor = Faded(Rgb(70, 140, 240));
    ParticleSystem& splash = Part(e, root, "Splash", {0, 0.2f, 0});
    splash.startDelay = 0.2f;
    splash.burstCount = 36;
    splash.duration = 0.1f;
    splash.shape = Shape::Hemisphere;
    splash.shapeRadius = 0.6f;
    splash.additive = false;
    splash.startLifetime = {0.5f, 0.8f};
    splash.startSpeed = {3.0f, 5.5f};
    splash.gravity = {0, -10, 0};
    splash.startSize = {0.2f, 0.32f};
    splash.startColor = Rgb(220, 240, 255, 0.95f);
    splash.endColor = Faded(Rgb(100, 170, 255));
    ParticleSystem& ripples = Part(e, root, "Ripples", {0, 0.1f, 0});
    ripples.startDelay = 0.2f;
    ripples.duration = 1.2f;
    ripples.emissionRate = 4;
    ripples.burstCount = 1;
    ripples.look = Look::Ring;
    ripples.shapeRadius = 0.0f;
    ripples.startLifetime = {0.6f, 0.6f};
    ripples.startSpeed = {0, 0};
    ripples.startSize = {1.0f, 1.0f};
    ripples.endSizeFactor = 4.0f;
    ripples.startColor = Rgb(200, 235, 255, 0.9f);
    ripples.endColor = Faded(Rgb(120, 190, 255));
    return root;
}

// Electric, at the target: bolts strike from above, sparks fly where they land (0.3 s to 0.5 s).
GameObject& BuildElectricSkill(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("ElectricSkill");
    HitVolume(root, Skill::TypeSkill::ElectricSkill, 2.0f);
    root.AddComponent<TimedRemoval>().lifetime = 1.4f;
    ParticleSystem& bolt = Part(e, root, "Bolt", {0, 6.0f, 0});
    // Turned over, so that its cone points down.
    bolt.gameObject().transform().SetLocalEulerAngles({180, 0, 0});
    bolt.startDelay = 0.15f;
    bolt.shape = Shape::Cone;
    bolt.shapeRadius = 0.25f;
    bolt.coneAngle = 3;
    bolt.duration = 0.4f;
    bolt.emissionRate = 80;
    bolt.look = Look::Spark;
    bolt.startLifetime = {0.18f, 0.2f};
    bolt.startSpeed = {28.0f, 32.0f};
    bolt.startSize = {0.5f, 0.6f};
    bolt.additive = false;
    bolt.startColor = Rgb(255, 252, 190);
    bolt.endColor = Rgb(170, 210, 255, 0.3f);
    ParticleSystem& sparks = Part(e, root, "Sparks", {0, 0.8f, 0});
    sparks.additive = false;
    sparks.startDelay = 0.3f;
    sparks.burstCount = 30;
    sparks.duration = 0.2f;
    sparks.emissionRate = 60;
    sparks.look = Look::Spark;
    sparks.shapeRadius = 0.4f;
    sparks.startLifetime = {0.2f, 0.4f};
    sparks.startSpeed = {4.0f, 8.0f};
    sparks.startSize = {0.14f, 0.22f};
    sparks.drag = 2.0f;
    sparks.startColor = Rgb(255, 250, 150);
    sparks.endColor = Faded(Rgb(120, 170, 255));
    ParticleSystem& flash = Part(e, root, "Flash", {0, 0.8f, 0});
    flash.startDelay = 0.3f;
    flash.burstCount = 1;
    flash.duration = 0.2f;
    flash.emissionRate = 10;
    flash.startLifetime = {0.15f, 0.2f};
    flash.startSpeed = {0, 0};
    flash.startSize = {2.6f, 3.2f};
    flash.startColor = Rgb(255, 250, 170);
    flash.endColor = Faded(Rgb(160, 200, 255));
    return root;
}

// Ground, around the caster: a slam that throws a ring of dust and stones outwards (0 to 0.2 s).
GameObject& BuildGroundSkill(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("GroundSkill");
    HitVolume(root, Skill::TypeSkill::GroundSkill, kAroundCasterReach);
    root.AddComponent<TimedRemoval>().lifetime = 1.3f;
    ParticleSystem& wave = Part(e, root, "Shockwave", {0, 0.5f, 0});
    wave.burstCount = 64;
    wave.duration = 0.1f;
    wave.shape = Shape::Ring;
    wave.shapeRadius = 0.6f;
    wave.additive = false;
    wave.startLifetime = {0.4f, 0.55f};
    wave.startSpeed = {10.0f, 12.5f};
    wave.drag = 2.5f;
    wave.startSize = {0.5f, 0.75f};
    wave.endSizeFactor = 1.6f;
    wave.startColor = Rgb(196, 160, 110, 0.95f);
    wave.endColor = Faded(Rgb(150, 120, 80));
    ParticleSystem& stones = Part(e, root, "Stones", {0, 0.2f, 0});
    stones.burstCount = 22;
    stones.duration = 0.1f;
    stones.shape = Shape::Hemisphere;
    stones.shapeRadius = 1.0f;
    stones.additive = false;
    stones.startLifetime = {0.5f, 0.8f};
    stones.startSpeed = {4.0f, 7.0f};
    stones.gravity = {0, -16, 0};
    stones.startSize = {0.2f, 0.32f};
    stones.startColor = Rgb(120, 96, 70);
    stones.endColor = Rgb(100, 80, 60, 0.0f);
    ParticleSystem& ring = Pulse(e, root, "Ring", {0, 0.4f, 0}, 0.35f, 1.2f, 9.0f, Rgb(255, 220, 150, 0.9f),
                                 Faded(Rgb(200, 150, 90)));
    ring.look = Look::Ring;
    return root;
}

// Nature, around the caster: a storm of leaves circling it; its first child holds the hit volume
// (0 to 1.8 s).
GameObject& BuildNatureSkill(engine::Engine& e) {
    GameObject& root = e.CreateTemplate("NatureSkill");
    root.AddComponent<TimedRemoval>().lifetime = 3.1f;
    ParticleSystem& storm = Part(e, root, "LeafStorm", {0, 0.2f, 0});
    HitVolume(storm.gameObject(), Skill::TypeSkill::NatureSkill, kAroundCasterReach);
    storm.shape = Shape::Ring;
    storm.shapeRadius = 3.6f;
    storm.duration = 1.8f;
    storm.emissionRate = 70;
    storm.burstCount = 20;
    storm.maxParticles = 260;
    storm.look = Look::Leaf;
    storm.additive = false;
    storm.startLifetime = {0.8f, 1.2f};
    storm.startSpeed = {0.0f, 0.4f};
    storm.gravity = {0, 1.4f, 0};
    storm.orbitSpeed = 230;
    storm.startSize = {0.32f, 0.46f};
    storm.startColor = Rgb(110, 200, 70);
    storm.endColor = Faded(Rgb(70, 160, 50));
    ParticleSystem& petals = Part(e, root, "Petals", {0, 0.6f, 0});
    petals.additive = false;
    petals.shape = Shape::Ring;
    petals.shapeRadius = 2.2f;
    petals.duration = 1.8f;
    petals.emissionRate = 40;
    petals.look = Look::Leaf;
    petals.startLifetime = {0.7f, 1.0f};
    petals.startSpeed = {0.0f, 0.3f};
    petals.gravity = {0, 1.0f, 0};
    petals.orbitSpeed = -260;
    petals.startSize = {0.2f, 0.3f};
    petals.startColor = Rgb(220, 255, 150);
    petals.endColor = Faded(Rgb(140, 230, 90));
    return root;
}

// ---------------------------------------------------------------- damage numbers

// A damage number: a small world-space rectangle with its label as child 0, laid out in the units
// of the monster's floating panel.
GameObject& BuildNumberLabel(engine::Engine& e, const std::string& name, glm::vec4 color, int fontSize) {
    GameObject& root = e.CreateTemplate(name);
    root.AddComponent<engine::RectTransform>().sizeDelta = {420, 90};
    GameObject& label = e.CreateObject("Text", &root);
    label.AddComponent<engine::RectTransform>().sizeDelta = {420, 90};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = color;
    text.bold = true;
    return root;
}

}  // namespace

EffectTemplates BuildEffectTemplates(engine::Engine& e) {
    EffectTemplates t;
    t.hitEffect = BuildHitEffect(e);
    t.criticalEffect = BuildCriticalEffect(e);
    t.hitSkillEffect = BuildHitSkillEffect(e);
    t.levelUpEffect = BuildLevelUpEffect(e);
    t.evolveEffect = BuildEvolveEffect(e);
    t.healingSkill = BuildHealingEffect(e);
    t.fireSkill = BuildFireSkill(e);
    t.waterSkill = BuildWaterSkill(e);
    t.electricSkill = BuildElectricSkill(e);
    t.groundSkill = BuildGroundSkill(e);
    t.natureSkill = BuildNatureSkill(e);
    t.hpLossNormalUI = BuildNumberLabel(e, "HPLossNormalUI", Rgb(255, 255, 255), 44);
    t.hpLossStronglyUI = BuildNumberLabel(e, "HPLossStronglyUI", Rgb(255, 150, 40), 48);
    t.hpLossWeaklyUI = BuildNumberLabel(e, "HPLossWeaklyUI", Rgb(175, 175, 180), 38);
    t.hpLossCriticalUI = BuildNumberLabel(e, "HPLossCriticalUI", Rgb(240, 40, 40), 60);
    t.missUI = BuildNumberLabel(e, "MissUI", Rgb(150, 215, 255), 42);
    return t;
}

void ApplyEffectTemplates(const EffectTemplates& t, GameManager& manager) {
    manager.hitEffect = t.hitEffect;
    manager.criticalEffect = t.criticalEffect;
    manager.hitSkillEffect = t.hitSkillEffect;
    manager.levelUpEffect = t.levelUpEffect;
    manager.evolveEffect = t.evolveEffect;
    manager.healingSkill = t.healingSkill;
    manager.hpLossNormalUI = t.hpLossNormalUI;
    manager.hpLossStronglyUI = t.hpLossStronglyUI;
    manager.hpLossWeaklyUI = t.hpLossWeaklyUI;
    manager.hpLossCriticalUI = t.hpLossCriticalUI;
    manager.missUI = t.missUI;
    manager.fireSkill = t.fireSkill;
    manager.waterSkill = t.waterSkill;
    manager.electricSkill = t.electricSkill;
    manager.groundSkill = t.groundSkill;
    manager.natureSkill = t.natureSkill;
}

}  // namespace game
