// Shared pieces of the profile tests: a store that remembers every write, kind tables to build a
// Database with, and a tiny engine holding one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/preference_store.h"
#include "profile/database.h"

namespace profile_test {

// An in-memory store that also keeps the order of every write and the set of keys it holds, so a
// test can compare whole profiles and see which keys an operation touched.
class RecordingStore final : public engine::PreferenceStore {
public:
    using Dump = std::map<std::string, Value, std::less<>>;

    RecordingStore() : inner_(engine::PreferenceStore::InMemory()) {}

    int ReadInt(std::string_view key) const override { return inner_->ReadInt(key); }
    float ReadFloat(std::string_view key) const override { return inner_->ReadFloat(key); }
    std::string ReadText(std::string_view key) const override { return inner_->ReadText(key); }
    void WriteInt(std::string_view key, int value) override {
        Note(key);
        inner_->WriteInt(key, value);
    }
    void WriteFloat(std::string_view key, float value) override {
        Note(key);
        inner_->WriteFloat(key, value);
    }
    void WriteText(std::string_view key, std::string_view value) override {
        Note(key);
        inner_->WriteText(key, value);
    }
    std::optional<Type> TypeOf(std::string_view key) const override { return inner_->TypeOf(key); }
    std::size_t Size() const override { return inner_->Size(); }
    std::vector<std::string> Keys() const override { return inner_->Keys(); }
    void Checkpoint() override {}
    const OpenReport& Report() const override { return inner_->Report(); }

    // Every key with its stored value.
    Dump Contents() const {
        Dump out;
        for (const std::string& key : keys_) {
            switch (*inner_->TypeOf(key)) {
                case Type::Int:
                    out.emplace(key, inner_->ReadInt(key));
                    break;
                case Type::Float:
                    out.emplace(key, inner_->ReadFloat(key));
                    break;
                case Type::Text:
                    out.emplace(key, inner_->ReadText(key));
                    break;
            }
        }
        return out;
    }

    const std::vector<std::string>& writes() const { return writes_; }
    void ClearWrites() { writes_.clear(); }

private:
    void Note(std::string_view key) {
        writes_.emplace_back(key);
        keys_.emplace(key);
    }

    std::unique_ptr<engine::PreferenceStore> inner_;
    std::vector<std::string> writes_;
    std::set<std::string, std::less<>> keys_;
};

// Kind tables for 60 kinds (or more).
struct KindTables {
    std::vector<int> element, hp, atk, ctr, spd;
};

// Every kind rated `star` in every stat; elements Fire, Water, Nature, Electric, Ground in turn.
inline KindTables UniformKinds(int star, int count = game::Database::kKindCount) {
    KindTables t;
    for (int i = 0; i < count; ++i) {
        t.element.push_back(i % 5);
        t.hp.push_back(star);
        t.atk.push_back(star);
        t.ctr.push_back(star);
        t.spd.push_back(star);
    }
    return t;
}

// Kinds whose four ratings differ from each other and from kind to kind, so that a draw made with
// the wrong stat's rating or the wrong kind's shows.
inline KindTables VariedKinds(int count = game::Database::kKindCount) {
    KindTables t;
    for (int i = 0; i < count; ++i) {
        t.element.push_back((i * 3) % 5);
        t.hp.push_back(1 + i % 5);
        t.atk.push_back(1 + (i + 1) % 5);
        t.ctr.push_back(1 + (i + 3) % 5);
        t.spd.push_back(5 - i % 5);
    }
    return t;
}

// A headless engine with a recording in-memory store.
class TinyEngine {
public:
    explicit TinyEngine(std::uint64_t seed = 7, engine::Screen screen = {}) : e(Config(seed, screen)) {
        auto recording = std::make_unique<RecordingStore>();
        store = recording.get();
        e.SetPreferenceStore(std::move(recording));
        e.log().SetEcho(false);
    }

    // A Database object whose tables (and anything `configure` sets) are in place before its
    // creation step runs, as a scene sets them before it wakes its objects.
    game::Database& CreateDatabase(const KindTables& tables,
                                   const std::function<void(game::Database&)>& configure = {}) {
        engine::GameObject& object = e.CreateObject("Database");
        object.SetActive(false);
        auto& database = object.AddComponent<game::Database>();
        database.listTypeElement = tables.element;
        database.listHpStar = tables.hp;
        database.listAtkStar = tables.atk;
        database.listCtrStar = tables.ctr;
        database.listSpdStar = tables.spd;
        if (configure) configure(database);
        object.SetActive(true);
        return database;
    }

    // Destroys the object of a Database, as leaving its scene does.
    void DestroyNow(game::Database& database) {
        e.Destroy(database.gameObject());
        e.Frame(1.0 / 60.0);
    }

    engine::Engine e;
    RecordingStore* store = nullptr;

private:
    static engine::Engine::Config Config(std::uint64_t seed, engine::Screen screen) {
        engine::Engine::Config config;
        config.seed = seed;
        config.screen = screen;
        return config;
    }
};

// One stat draw with the default roll constants, replayed on a copy of the game's generator.
inline int DefaultStatDraw(engine::Random& rng, bool isHP, int star) {
    return isHP ? rng.Range(15 + 5 * star, 30 + 5 * star + 1) : rng.Range(1 + star, 5 + star + 1);
}
inline int DefaultRuneDraw(engine::Random& rng) {
    return rng.Range(1, 7);
}

}  // namespace profile_test
