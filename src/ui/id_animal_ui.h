// The monster-kind tag of a display model in the team panel; the model's evolution parts start
// hidden (the panel shows the one that fits).
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace game {

class IDAnimalUI final : public engine::BehaviourOf<IDAnimalUI> {
public:
    static constexpr const char* kTypeName = "IDAnimalUI";

    int idAnimal = 0;
    engine::ObjectRef evolveObject1;
    engine::ObjectRef evolveObject2;

    void Start() override {
        if (evolveObject1) evolveObject1->SetActive(false);
        if (evolveObject2) evolveObject2->SetActive(false);
    }
    void Reflect(engine::Reflector& r) override {
        r.Field("idAnimal", idAnimal);
        r.Field("evolveObject1", evolveObject1);
        r.Field("evolveObject2", evolveObject2);
    }
};

}  // namespace game
