// The team panel's preview rig in the real game: far from the world on its own layer, a camera that
// draws only that layer into "pet_preview", one hidden display model per kind, nothing drawn while
// the panel is closed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "support/headless_game.h"
#include "ui/id_animal_ui.h"
#include "ui/rotate_ui.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

// Starts the full game headless for each test, runs it to the world and inspects the preview rig
// through pointers into the live object tree. The fixture looks up the rig and its Models holder
// before the test body runs, so the bodies can use both without checking again. Two tests read the
// rig as it stands with the panel closed, and the last drives the panel with console commands and
// watches the camera and the holders' active flags follow. The saved team has to be written before
// the panel is opened, since the selection on opening comes from it.
constexpr int kPreviewLayer = 8;

class PetPreview : public ::testing::Test {
protected:
    // The lookups sit here and not in a constructor because ASSERT macros need a void function,
    // and a fatal failure in SetUp keeps the test body from running with a null pointer.
    void SetUp() override {
        game = std::make_unique<HeadlessGame>(dir.path());
        game->RunToWorld();
        rig = game->engine().FindByPath("Gameplay/PetPreview");
        ASSERT_NE(rig, nullptr);
        models = rig->Find("Models");
        ASSERT_NE(models, nullptr);
    }

    // Declared before the game because members are destroyed in reverse order: the directory whose
    // path the game was given outlives it.
    TempDir dir;
    std::unique_ptr<HeadlessGame> game;
    // Borrowed from the running game and not deleted here; both pointers are good only while the
    // game exists.
    engine::GameObject* rig = nullptr;
    engine::GameObject* models = nullptr;
};

TEST_F(PetPreview, ItsCameraDrawsOnlyThePreviewLayerIntoItsTextureAndIsOffWhileThePanelIsClosed) {
    engine::GameObject* cameraObject = rig->Find("Camera");
    ASSERT_NE(cameraObject, nullptr);
    const auto* camera = cameraObject->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(cameraObject->activeInHierarchy());
    EXPECT_EQ(camera->targetTexture, "pet_preview");
    // The whole mask is compared, 1 << 8 = 256, so a camera that drew layer 8 and another one
    // besides would fail.
    EXPECT_EQ(camera->cullingMask, 1 << kPreviewLayer);
    EXPECT_GT(camera->targetWidth, 0);
    EXPECT_EQ(camera->targetWidth, camera->targetHeight);

    // The world's camera leaves the preview layer out, and the rig is beyond its reach anyway.
    engine::GameObject* mainCamera = game->engine().FindByPath("Gameplay/Main Camera");
    ASSERT_NE(mainCamera, nullptr);
    const auto* main = mainCamera->GetComponent<engine::Camera>();
    EXPECT_FALSE(main->DrawsLayer(kPreviewLayer));
    EXPECT_TRUE(main->DrawsLayer(0));
    EXPECT_GT(glm::distance(rig->transform().position(), mainCamera->transform().position()),
              main->farClipPlane);
    // It looks at the models: they are in front of it.
    EXPECT_GT(camera->WorldToViewportPoint(models->transform().position() + glm::vec3(0, 0.8f, 0), 1.0f).z,
              0.0f);
}

TEST_F(PetPreview, EachKindHasOneHiddenDisplayModelOnThePreviewLayerWithItsEvolutionPartsHidden) {
    // The child index doubles as the kind: child 7 has to carry idAnimal 7, which the loop checks
    // for 0 to 59.
    ASSERT_EQ(models->childCount(), 60);
    for (int kind = 0; kind < 60; ++kind) {
        engine::GameObject& holder = *models->GetChild(kind);
        const auto* tag = holder.GetComponent<game::IDAnimalUI>();
        ASSERT_NE(tag, nullptr) << kind;
        EXPECT_EQ(tag->idAnimal, kind);
        // The holder's own flag is read, so a parent that is switched off cannot pass for a hidden
        // model.
        EXPECT_FALSE(holder.activeSelf()) << "kind " << kind << " shows before the panel asks";
        ASSERT_TRUE(tag->evolveObject1) << kind;
        ASSERT_TRUE(tag->evolveObject2) << kind;
        // The holder is inactive here, so the search must take in inactive objects too. The lower
        // bound on the count keeps the layer loop from passing on an empty list.
        const auto parts = holder.GetComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GT(parts.size(), 8u) << kind;
        for (const auto* part : parts)
            EXPECT_EQ(part->gameObject().layer(), kPreviewLayer) << kind << ": " << part->gameObject().name();
    }
    // They turn slowly about the upright axis.
    const auto* turn = models->GetComponent<game::RotateUI>();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->type, game::RotateUI::Type::y);
    EXPECT_GT(turn->speed, 0.0f);
    // Shown, a model keeps its evolution parts hidden until the panel sets them.
    engine::GameObject& shown = *models->GetChild(7);
    const auto* tag = shown.GetComponent<game::IDAnimalUI>();
    // Switching on the holder alone is enough for it to be active in the hierarchy, which shows
    // that its parents are on and that the camera is what keeps the closed preview dark.
    shown.SetActive(true);
    game->Run("frames 2");
    EXPECT_FALSE(tag->evolveObject1->activeSelf());
    EXPECT_FALSE(tag->evolveObject2->activeSelf());
    EXPECT_TRUE(shown.activeInHierarchy());
}

TEST_F(PetPreview, TheTeamPanelTurnsThePreviewOnWithTheSelectedKindWhileItIsOpenAndOffWhenItCloses) {
    // Kinds 8 and 20 go into slots 0 and 1, and slot 2 is left without a member for the empty case
    // below.
    for (const char* line : {"pref set text Animal8IsCatched OK", "pref set text Animal20IsCatched OK",
                             "pref set int Team0 8", "pref set int Team1 20"})
        ASSERT_FALSE(game->Run(line).Has("error")) << line;
    engine::GameObject* cameraObject = rig->Find("Camera");
    // Gathers the kind of every holder that is switched on, so comparing with a list of one also
    // proves that the previously shown model was switched off.
    const auto shownKinds = [&] {
        std::vector<int> kinds;
        for (int k = 0; k < models->childCount(); ++k) {
            if (models->GetChild(k)->activeSelf())
                kinds.push_back(models->GetChild(k)->GetComponent<game::IDAnimalUI>()->idAnimal);
        }
        return kinds;
    };
    ASSERT_FALSE(game->Run("call GameManager.ShowPetPopup").Has("error"));
    game->Run("seconds 1");
    EXPECT_TRUE(cameraObject->activeInHierarchy());
    EXPECT_EQ(shownKinds(), std::vector<int>{8}) << "slot 0 is selected on opening";
    game->Run("call PopupPet.ButtonAnimalInTeam 1");
    EXPECT_EQ(shownKinds(), std::vector<int>{20});
    game->Run("call PopupPet.ButtonAnimalInTeam 2");
    EXPECT_EQ(shownKinds(), std::vector<int>{}) << "an empty slot shows no model";
    // The panel is still open, so the missing model comes from the empty slot and not from a
    // closed preview.
    EXPECT_EQ(game->Run("get Gameplay/Canvas/PetPopup").Get("activeInHierarchy").AsBool(false), true);

    game->Run("call PopupUI.ClosePopup");
    game->Run("seconds 1");
    EXPECT_FALSE(game->engine().FindByPath("Gameplay/Canvas/PetPopup")->activeInHierarchy());
    EXPECT_FALSE(cameraObject->activeInHierarchy()) << "the closed panel's preview still draws";
}

}  // namespace
