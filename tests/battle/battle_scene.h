// A tiny battle ground for the monster tests: flat ground the destination rays land on and the
// monsters walk on, a Database with kind tables, a game controller held as a template so that only
// its fields are used, and a monster template shaped like the game's (panel under "Canvas", the
// hit anchors, an agent, a body, a sphere collider and the monsters' animation controller).
#pragma once

#include <vector>

#include "battle/animal.h"
#include "battle/battle_hooks.h"
#include "battle/battle_log.h"
#include "content/animator_controllers.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_walkable.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/preference_store.h"
#include "platform/ui/image.h"
#include "profile/database.h"
#include "world/game_manager.h"

namespace battle_test {

class BattleScene {
public:
    explicit BattleScene(std::uint64_t seed = 1, bool withNavigation = false) : e(Config(seed)) {
        e.SetPreferenceStore(engine::PreferenceStore::InMemory());
        e.log().SetEcho(false);
        engine::PhysicsWorld::Install(e);
        if (withNavigation) engine::NavigationWorld::Install(e);

        engine::GameObject& ground = e.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {120, 1, 120};
        ground.AddComponent<engine::NavMeshWalkable>();

        engine::GameObject& dbObject = e.CreateObject("Database");
        dbObject.SetActive(false);
        db = &dbObject.AddComponent<game::Database>();
        for (int i = 0; i < game::Database::kKindCount; ++i) {
            db->listTypeElement.push_back(i % 5);
            db->listHpStar.push_back(3);
            db->listAtkStar.push_back(3);
            db->listCtrStar.push_back(3);
            db->listSpdStar.push_back(3);
        }
        dbObject.SetActive(true);

        manager = &e.CreateTemplate("GameManager").AddComponent<game::GameManager>();
        game::GameManager::Instance = manager;

        monster = &e.CreateTemplate("Monster");
        engine::GameObject& canvas = e.CreateObject("Canvas", monster);
        engine::GameObject& panel = e.CreateObject("Panel", &canvas);
        engine::GameObject& hpBarObject = e.CreateObject("HPBar", &panel);
        monster->AddComponent<engine::Animator>().SetController(game::MonsterAnimatorController());
        auto& agent = monster->AddComponent<engine::NavMeshAgent>();
        agent.acceleration = 40;
        auto& body = monster->AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.freezeRotation = true;
        body.drag = 0.95f;
        monster->AddComponent<engine::SphereCollider>().radius = 0.5f;
        e.CreateObject("PositionHit", monster);
        e.CreateObject("PositionCrit", monster);
        auto& animal = monster->AddComponent<game::Animal>();
        animal.hpBar = &hpBarObject.AddComponent<engine::Image>();
        if (withNavigation) {
            if (auto* nav = e.GetService<engine::NavigationWorld>()) nav->BuildNavMesh();
        }
    }
    ~BattleScene() { game::GameManager::Instance = nullptr; }
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    // A monster of kind `idAnimal` for side `idTeam`; it takes its stats at its first frame.
    game::Animal& Spawn(int idAnimal, int idTeam, glm::vec3 position, bool onTeam = false) {
        monster->GetComponent<game::Animal>()->idAnimal = idAnimal;
        monster->GetComponent<game::Animal>()->idTeam = idTeam;
        engine::GameObject& o = e.Instantiate(*monster, position, glm::quat(1, 0, 0, 0));
        auto* a = o.GetComponent<game::Animal>();
        if (onTeam) manager->myAnimals.emplace_back(a);
        return *a;
    }

    // Fixed stats, set after the set-up has run.
    static void SetStats(game::Animal& a, int hp, int atk, int ctr, int spd, int idElement) {
        a.hp = a.maxHP = hp;
        a.atk = atk;
        a.ctr = ctr;
        a.spd = spd;
        a.idElement = idElement;
        a.typeElement = static_cast<game::Animal::TypeElement>(idElement);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(1.0 / 50);  // one physics step per frame
    }
    // s is never negative, so adding a half rounds to the nearest frame.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    void Seconds(float s) { Frames(static_cast<int>(s * 50.0f + 0.5f)); }

    engine::Engine e;
    game::Database* db = nullptr;
    game::GameManager* manager = nullptr;
    engine::GameObject* monster = nullptr;

private:
    static engine::Engine::Config Config(std::uint64_t seed) {
        engine::Engine::Config c;
        c.seed = seed;
        return c;
    }
};

}  // namespace battle_test
