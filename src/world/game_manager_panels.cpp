// The buttons that open the game's panels: each shows its panel (which then opens with its own
// motion) and plays the click.
#include "platform/engine.h"
#include "world/game_manager.h"
#include "world/sound_manager.h"

namespace game {

namespace {
void ShowPanel(const engine::ObjectRef& panel) {
    if (panel) panel->SetActive(true);
    SoundManager::ClickRight();
}
}  // namespace

void GameManager::ShowSettingPopup() {
    ShowPanel(settingPopup);
}
void GameManager::ShowShopPopup() {
    ShowPanel(shopPopup);
}
void GameManager::ShowMoreGamePopup() {
    ShowPanel(moreGamePopup);
}
void GameManager::ShowCharacterPopup() {
    ShowPanel(characterPopup);
}
void GameManager::ShowPetPopup() {
    ShowPanel(petPopup);
}
void GameManager::ShowOnlinePopup() {
    ShowPanel(onlinePopup);
}
void GameManager::ShowCatchAnimalPopup() {
    ShowPanel(catchAnimalPopup);
}
void GameManager::ShowAreaPopup() {
    ShowPanel(areaPopup);
}
void GameManager::ShowAreaPopupInCanvasMap() {
    ShowPanel(areaInCanvasMapPopup);
}
void GameManager::ShowNPCPopup() {
    ShowPanel(npcPopup);
}

}  // namespace game
