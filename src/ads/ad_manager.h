// Keeps one rewarded ad loaded, tells the rest of the game through `RequestRewardAds` whether one is
// ready, shows it when a watch-ad control asks, and one second after the viewer earned the reward
// calls the operation the control chose with `VideoAdRewarded`. One manager lives for the whole run:
// the first keeps itself across scene loads and every later one removes itself.
//
// Reward selectors and the operations they reach (by name, through the engine's operations):
//   0 GameManager.BuyToUnlockBridge(IDAreaForAD, IDBridgeForAD)   4
//   PopupCharacter.BuyCharacter(IDCharacterForAD) 1 GameManager.BuyCatchAnimalObject() on
//   GameManager.characterPopup 2 GameManager.FullHP()                                        5
//   GameManager.ButtonEvolveAnimal(IDAnimalForAD) 3 GameManager.X2Claim() 6
//   PopupPet.BuyToUnlockRune(IDTypeForAD)
//                                                                 7 PopupPet.BuyToUpgradeRune(IDTypeForAD)
//                                                                   both on GameManager.petPopup
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace engine {
class Operations;
class RewardedAd;
}  // namespace engine

namespace game {

class AdManager final : public engine::BehaviourOf<AdManager> {
public:
    static constexpr const char* kTypeName = "AdManager";
    static void BindOperations(engine::Operations& ops);

    static AdManager* Instance;
    // The loaded or loading rewarded ad; at most one.
    static std::shared_ptr<engine::RewardedAd> m_RewardBasedVideoAd;

    // The rewarded ad unit identifier, set with the scene.
    std::string m_RewardAdIdNormal;
    // An ad is on screen or the application is paused.
    bool isPaused = false;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Reflect(engine::Reflector& r) override;

    void RequestRewardAdNormal();
    void ShowRewardAdNormal();

    // The ad network's events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    engine::Routine HandleReward();
    void StartPause();
    engine::Routine PauseGame();
    int ReturnNowTimeBySecond() const;

private:
    void DropRewardedAd();
    bool duplicate_ = false;
};

}  // namespace game
