// Every key of the player's profile in the preference store, in one place.
//
// A key is literal pieces and whole numbers joined in a fixed order ("Animal7HPEvolve2",
// "Area3Checkpoint0"). Numbers are plain decimal: no padding, a minus sign only when negative.
// Patterned keys are built by the functions below, fixed keys are the constants. Flags are texts:
// "OK" is true and the empty text false; the game writes nothing else.
#pragma once

#include <string>
#include <string_view>

#include "profile/stat.h"

namespace game::keys {

inline constexpr std::string_view kFlagOn = "OK";
inline constexpr std::string_view kFlagOff = "";

namespace detail {
inline void Append(std::string& key, std::string_view piece) {
    key += piece;
}
inline void Append(std::string& key, int number) {
    key += std::to_string(number);
}
}  // namespace detail

// Joins literal pieces and numbers into one key text.
template <class... Pieces>
std::string Join(const Pieces&... pieces) {
    std::string key;
    key.reserve(32);
    (detail::Append(key, pieces), ...);
    return key;
}

// ---- the player's monster of one kind
inline std::string AnimalLevel(int idAnimal) {
    return Join("Animal", idAnimal, "Level");
}
inline std::string AnimalEvolve(int idAnimal) {
    return Join("Animal", idAnimal, "Evolve");
}
inline std::string AnimalTypeElement(int idAnimal) {
    return Join("Animal", idAnimal, "TypeElement");
}
// Base stat rolled when the record was made.
inline std::string AnimalStat(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, StatTag(s));
}
// Sum of the stat's gains over all level-ups.
inline std::string AnimalStatLevel(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, StatTag(s), "Level");
}
// Stat gain of reaching stage idEvolve.
inline std::string AnimalStatEvolve(int idAnimal, Stat s, int idEvolve) {
    return Join("Animal", idAnimal, StatTag(s), "Evolve", idEvolve);
}
// Reserved: written 0 with the record and read by nothing; the rune bonus lives in AnimalRune.
inline std::string AnimalStatRune(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, StatTag(s), "Rune");
}
inline std::string AnimalCurrentHP(int idAnimal) {
    return Join("Animal", idAnimal, "CurrentHP");
}
inline std::string AnimalCurrentExp(int idAnimal) {
    return Join("Animal", idAnimal, "CurrentExp");
}
inline std::string AnimalLevelRune(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, "LevelRune", StatTag(s));
}
// Rune bonus in percent of the stat.
inline std::string AnimalRune(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, "Rune", StatTag(s));
}
inline std::string AnimalActiveRune(int idAnimal, Stat s) {
    return Join("Animal", idAnimal, "ActiveRune", StatTag(s));
}
inline std::string AnimalIsCatched(int idAnimal) {
    return Join("Animal", idAnimal, "IsCatched");
}

// ---- the trainer record of one kind (mixed-case stat tags)
inline std::string AnimalNPCLevel(int idAnimal) {
    return Join("AnimalNPC", idAnimal, "Level");
}
inline std::string AnimalNPCEvolve(int idAnimal) {
    return Join("AnimalNPC", idAnimal, "Evolve");
}
inline std::string AnimalNPCStat(int idAnimal, Stat s) {
    return Join("AnimalNPC", idAnimal, NpcStatTag(s));
}

// ---- teams
inline std::string Team(int slot) {
    return Join("Team", slot);
}
inline std::string TeamNPC(int slot) {
    return Join("TeamNPC", slot);
}
inline std::string TeamOnline(int slot) {
    return Join("TeamOnline", slot);
}

// ---- world progress
inline constexpr std::string_view kAreaID = "AreaID";
inline std::string AreaUnlock(int idArea) {
    return Join("Area", idArea, "Unlock");
}
inline std::string AreaCheckpoint(int idArea, int idCheckpoint) {
    return Join("Area", idArea, "Checkpoint", idCheckpoint);
}
inline std::string AreaBridge(int idArea, int idBridge) {
    return Join("Area", idArea, "Bridge", idBridge);
}
inline std::string AreaMapMinX(int idArea) {
    return Join("Area", idArea, "MapMinX");
}
inline std::string AreaMapMaxX(int idArea) {
    return Join("Area", idArea, "MapMaxX");
}
inline std::string AreaMapMinY(int idArea) {
    return Join("Area", idArea, "MapMinY");
}
inline std::string AreaMapMaxY(int idArea) {
    return Join("Area", idArea, "MapMaxY");
}
inline std::string NPCMedal(int idNPC) {
    return Join("NPC", idNPC, "Medal");
}
inline std::string ListIDAnimalEnemyInArea(int pos) {
    return Join("ListIDAnimalEnemyInArea", pos);
}

// ---- currencies, items and characters
inline constexpr std::string_view kGold = "Gold";
inline constexpr std::string_view kGem = "Gem";
inline constexpr std::string_view kCatchObject = "CatchObject";
inline constexpr std::string_view kCurrentIDCharacter = "CurrentIDCharacter";
inline std::string IsOwnedCharacter(int id) {
    return Join("IsOwnedCharacter", id);
}

// ---- hand-over values and counters
inline constexpr std::string_view kIsInStadium = "IsInStadium";
inline constexpr std::string_view kCharPosX = "CharPosX";
inline constexpr std::string_view kCharPosY = "CharPosY";
inline constexpr std::string_view kCharPosZ = "CharPosZ";
inline constexpr std::string_view kIDNPC = "IDNPC";
inline constexpr std::string_view kX2Claim = "X2Claim";
inline constexpr std::string_view kTimeX2Claim = "TimeX2Claim";
inline constexpr std::string_view kCountRateGame = "CountRateGame";
inline constexpr std::string_view kRateGame = "RateGame";
inline constexpr std::string_view kElo = "Elo";
inline constexpr std::string_view kWinOnline = "WinOnline";
inline constexpr std::string_view kLoseOnline = "LoseOnline";

// ---- rewarded ads
inline constexpr std::string_view kVideoAdRewarded = "VideoAdRewarded";
inline constexpr std::string_view kIDAreaForAD = "IDAreaForAD";
inline constexpr std::string_view kIDBridgeForAD = "IDBridgeForAD";
inline constexpr std::string_view kIDCharacterForAD = "IDCharacterForAD";
inline constexpr std::string_view kIDAnimalForAD = "IDAnimalForAD";
inline constexpr std::string_view kIDTypeForAD = "IDTypeForAD";
inline constexpr std::string_view kRequestRewardAds = "RequestRewardAds";
inline constexpr std::string_view kSuccessLoadAds = "SuccessLoadAds";

// ---- settings
inline constexpr std::string_view kQuality = "Quality";
inline constexpr std::string_view kShadow = "Shadow";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kSoundSlider = "SoundSlider";
inline constexpr std::string_view kResolution = "Resolution";
inline constexpr std::string_view kScaleRender = "ScaleRender";
// The game's window on a desktop: its size while not full screen (pixels), and full screen (flag).
inline constexpr std::string_view kWindowWidth = "WindowWidth";
inline constexpr std::string_view kWindowHeight = "WindowHeight";
inline constexpr std::string_view kWindowFullScreen = "WindowFullScreen";

// ---- first-run guards, each written once its step has completed
inline constexpr std::string_view kFirstCreateDatabase = "FirstCreateDatabase";
inline constexpr std::string_view kFirstCreateListIDAnimalEnemyInArea1 =
    "FirstCreateListIDAnimalEnemyInArea1";
inline constexpr std::string_view kFirstTimeDatabse = "FirstTimeDatabse";
inline constexpr std::string_view kFirstQuality = "FirstQuality";
inline constexpr std::string_view kFirstSound = "FirstSound";
inline constexpr std::string_view kFirstSoundSlider = "FirstSoundSlider";

}  // namespace game::keys
