// Reading and checking the monster kind file.
#include "content/monster_kinds.h"

#include <fstream>
#include <sstream>

#include "platform/json.h"
#include "profile/database.h"

namespace game {

namespace {

// Elements count from 0, so the valid ones are 0..4, while stars run from 1 to 5 with both ends
// allowed.
constexpr int kElementCount = 5;
constexpr int kLowestStar = 1;
constexpr int kHighestStar = 5;

// Returns false so that a check can report and give up in one statement. `error` may be null when
// the caller does not want the reason.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

// Reads an integer member within [lo, hi] into *out.
bool ReadRanged(const engine::Json& kind, const char* member, int lo, int hi, const std::string& where,
                int* out, std::string* error) {
    const engine::Json& value = kind.Get(member);
    if (!value.IsInt()) return Fail(error, where + ": \"" + member + "\" must be a whole number");
    // The range is checked on the 64-bit value before it is narrowed, so a number too large for an
    // int is refused and cannot wrap into the range. On failure *out is left as it was.
    const std::int64_t n = value.AsInt();
    if (n < lo || n > hi) {
        return Fail(error, where + ": \"" + member + "\" must be " + std::to_string(lo) + ".." +
                               std::to_string(hi) + ", found " + std::to_string(n));
    }
    *out = static_cast<int>(n);
    return true;
}

}  // namespace

// All or nothing: the first problem found ends the loading with its reason in *error, and kinds
// already read are thrown away with the local result.
std::optional<MonsterKinds> LoadMonsterKinds(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    const std::optional<engine::Json> root = engine::Json::Parse(text.str(), &why);
    if (!root) {
        Fail(error, path.string() + ": " + why);
        return std::nullopt;
    }
    const engine::Json& list = root->Get("kinds");
    if (!list.IsArray()) {
        Fail(error, path.string() + ": \"kinds\" must be a list");
        return std::nullopt;
    }
    // Only a lower limit: kinds beyond the count the game needs are checked and loaded like the
    // others.
    if (static_cast<int>(list.Size()) < Database::kKindCount) {
        Fail(error, path.string() + ": " + std::to_string(list.Size()) + " kinds, the game needs at least " +
                        std::to_string(Database::kKindCount));
        return std::nullopt;
    }

    MonsterKinds kinds;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const engine::Json& kind = list[i];
        const std::string where = path.string() + ": kind " + std::to_string(i);
        if (!kind.IsObject()) {
            Fail(error, where + " must be an object");
            return std::nullopt;
        }
        // Tables are indexed by kind id, so the list must be in id order without gaps.
        const engine::Json& id = kind.Get("id");
        // The entry at index 3 must have id 3, so a swapped, repeated or skipped id is caught at
        // the first place where it breaks the order.
        if (!id.IsInt() || id.AsInt() != static_cast<std::int64_t>(i)) {
            Fail(error, where + ": \"id\" must be " + std::to_string(i));
            return std::nullopt;
        }
        const engine::Json& name = kind.Get("name");
        if (!name.IsString() || name.AsString().empty()) {
            Fail(error, where + ": \"name\" must be a text that is not empty");
            return std::nullopt;
        }
        int element = 0;
        int hp = 0;
        int atk = 0;
        int ctr = 0;
        int spd = 0;
        // The chain stops at the first member that fails, so the reason it wrote is not replaced
        // by a later one.
        if (!ReadRanged(kind, "element", 0, kElementCount - 1, where, &element, error) ||
            !ReadRanged(kind, "hpStar", kLowestStar, kHighestStar, where, &hp, error) ||
            !ReadRanged(kind, "atkStar", kLowestStar, kHighestStar, where, &atk, error) ||
            !ReadRanged(kind, "ctrStar", kLowestStar, kHighestStar, where, &ctr, error) ||
            !ReadRanged(kind, "spdStar", kLowestStar, kHighestStar, where, &spd, error)) {
            return std::nullopt;
        }
        // Added only once the whole entry has passed, and to all six lists together, so they stay
        // equally long and index i means kind i in each.
        kinds.names.push_back(name.AsString());
        kinds.element.push_back(element);
        kinds.hpStar.push_back(hp);
        kinds.atkStar.push_back(atk);
        kinds.ctrStar.push_back(ctr);
        kinds.spdStar.push_back(spd);
    }
    return kinds;
}

std::filesystem::path MonsterKindsAssetPath() {
    return std::filesystem::path(MONSTER_ISLES_ASSET_DIR) / "monster_kinds.json";
}

// Replaces the five number tables as a whole, which keeps them in step with each other. The names
// are not handed over, so whoever shows them has to keep `kinds`.
void ApplyMonsterKinds(const MonsterKinds& kinds, Database& database) {
    database.listTypeElement = kinds.element;
    database.listHpStar = kinds.hpStar;
    database.listAtkStar = kinds.atkStar;
    database.listCtrStar = kinds.ctrStar;
    database.listSpdStar = kinds.spdStar;
}

}  // namespace game
