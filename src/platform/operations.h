// The registry of bound operations: what a scene's buttons run when clicked and what the headless
// runner's `call Class.Operation ARGS` reaches. An operation is named "Class.Operation". A bound
// member operation runs on a given object's instance of its class when the caller names one (a
// scene's targeted call), else on the live instance (the first active one in engine order).
//
// Each behaviour binds its own operations in a static `BindOperations` beside its class; a registrar
// per subsystem folder calls them, before any scene file is loaded, so that the loader can refuse a
// call to an operation that does not exist.
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;

class Operations {
    struct Entry;

public:
    // What Bind hands back, to narrow what its int arguments may be: `.Range(0, 0, 5)` refuses a
    // first argument outside 0..5 with an error, before the operation runs, from a scene's call
    // (a load error), the runner (an error answer) or a button (an error in the log).
    class Binding {
    public:
        explicit Binding(Entry& entry) : entry_(&entry) {}
        Binding& Range(std::size_t argument, int lowest, int highest) {
            entry_->ranges->push_back({argument, lowest, highest});
            return *this;
        }

    private:
        Entry* entry_;
    };

    using Args = std::vector<std::string>;
    // Returns an error text, or nothing when the operation ran.
    using Fn = std::function<std::optional<std::string>(Engine&, const Args&)>;

    // An operation that belongs to no class (it cannot take a target).
    void Register(std::string name, Fn fn) {
        Entry entry;
        entry.run = [fn = std::move(fn)](Engine& engine, GameObject*, const Args& args) {
            return fn(engine, args);
        };
        ops_[std::move(name)] = std::move(entry);
    }
    bool Has(std::string_view name) const { return ops_.find(name) != ops_.end(); }

    // Runs the operation on the live instance of its class.
    std::optional<std::string> Call(Engine& engine, std::string_view name, const Args& args) const {
        const auto it = ops_.find(name);
        if (it == ops_.end()) return "unknown operation " + std::string(name);
        return it->second.run(engine, nullptr, args);
    }

    // Runs the operation on `target`'s instance of its class.
    std::optional<std::string> CallOn(Engine& engine, std::string_view name, GameObject& target,
                                      const Args& args) const {
        const auto it = ops_.find(name);
        if (it == ops_.end()) return "unknown operation " + std::string(name);
        if (!it->second.carriedBy) return std::string(name) + " belongs to no object and takes no target";
        return it->second.run(engine, &target, args);
    }

    // What a scene file's call would meet when it runs: an error text for an unknown operation,
    // arguments the operation cannot take, or a target without the operation's class.
    std::optional<std::string> Check(std::string_view name, const Args& args,
                                     const GameObject* target) const {
        const auto it = ops_.find(name);
        if (it == ops_.end()) return "unknown operation '" + std::string(name) + "'";
        const Entry& entry = it->second;
        if (entry.checkArgs) {
            if (auto error = entry.checkArgs(args)) return error;
        }
        if (auto error = RangeError(std::string(name), *entry.ranges, args)) return error;
        if (target != nullptr) {
            if (!entry.carriedBy) return std::string(name) + " belongs to no object and takes no target";
            if (!entry.carriedBy(*target))
                return "the target of " + std::string(name) + " has no " + ClassOf(name);
        }
        return std::nullopt;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : ops_) names.push_back(entry.first);
        return names;
    }

    // Binds `method` of T under `name`; arguments are parsed from text by the parameter types. (The
    // file that binds includes platform/engine.h: finding the instance needs the engine and objects.)
    template <class T, class R, class... A>
    Binding Bind(std::string name, R (T::*method)(A...)) {
        Entry& entry = ops_[name];
        entry = Entry{};
        entry.checkArgs = [name](const Args& args) {
            std::tuple<std::decay_t<A>...> parsed;
            return ParseArgs(name, args, parsed, std::index_sequence_for<A...>{});
        };
        entry.carriedBy = [](const GameObject& object) { return InstanceOn<T>(object) != nullptr; };
        entry.run = [name, method, ranges = entry.ranges](Engine& engine, GameObject* on,
                                                          const Args& args) -> std::optional<std::string> {
            if (args.size() != sizeof...(A)) return CountError(name, args, sizeof...(A));
            if (auto error = RangeError(name, *ranges, args)) return error;
            T* target = on != nullptr ? InstanceOn<T>(*on) : LiveInstance<T>(engine);
            if (target == nullptr) return (on != nullptr ? "the target has no " : "no live ") + ClassOf(name);
            std::tuple<std::decay_t<A>...> parsed;
            if (auto error = ParseArgs(name, args, parsed, std::index_sequence_for<A...>{})) return error;
            std::apply([&](auto&... a) { (target->*method)(a...); }, parsed);
            return std::nullopt;
        };
        return Binding(entry);
    }

    static bool ParseArg(const std::string& text, int& out) {
        const auto* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, out);
        return r.ec == std::errc() && r.ptr == end && !text.empty();
    }
    static bool ParseArg(const std::string& text, float& out) {
        const auto* end = text.data() + text.size();
        const auto r = std::from_chars(text.data(), end, out);
        return r.ec == std::errc() && r.ptr == end && !text.empty();
    }
    static bool ParseArg(const std::string& text, bool& out) {
        if (text == "true" || text == "1") {
            out = true;
            return true;
        }
        if (text == "false" || text == "0") {
            out = false;
            return true;
        }
        return false;
    }
    static bool ParseArg(const std::string& text, std::string& out) {
        out = text;
        return true;
    }

private:
    struct ArgRange {
        std::size_t argument;
        int lowest;
        int highest;
    };
    struct Entry {
        std::function<std::optional<std::string>(Engine&, GameObject*, const Args&)> run;
        // Shared with the running closure, which outlives no entry but must not point into the map.
        std::shared_ptr<std::vector<ArgRange>> ranges = std::make_shared<std::vector<ArgRange>>();
        std::function<std::optional<std::string>(const Args&)> checkArgs;  // empty: any arguments
        std::function<bool(const GameObject&)> carriedBy;                  // empty: no class
    };

    static std::string CountError(const std::string& name, const Args& args, std::size_t wanted) {
        return name + " takes " + std::to_string(wanted) + " argument(s), got " + std::to_string(args.size());
    }
    // The first int argument outside its range, as an error; arguments that are no int are the
    // parser's to refuse.
    static std::optional<std::string> RangeError(const std::string& name, const std::vector<ArgRange>& ranges,
                                                 const Args& args) {
        for (const ArgRange& range : ranges) {
            int value = 0;
            if (range.argument >= args.size() || !ParseArg(args[range.argument], value)) continue;
            if (value < range.lowest || value > range.highest) {
                return "argument " + std::to_string(range.argument + 1) + " of " + name +
                       " is out of range: " + args[range.argument] + " (" + std::to_string(range.lowest) +
                       ".." + std::to_string(range.highest) + ")";
            }
        }
        return std::nullopt;
    }
    static std::string ClassOf(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

    // Templates on the engine and object types, so that this header needs neither definition.
    template <class T, class E>
    static T* LiveInstance(E& engine) {
        return engine.template FindObjectOfType<T>();
    }
    template <class T, class O>
    static T* InstanceOn(O& object) {
        return object.template GetComponent<T>();
    }

    template <class Tuple, std::size_t... I>
    static std::optional<std::string> ParseArgs(const std::string& name, const Args& args, Tuple& parsed,
                                                std::index_sequence<I...>) {
        if (args.size() != sizeof...(I)) return CountError(name, args, sizeof...(I));
        std::optional<std::string> error;
        ((error || ParseArg(args[I], std::get<I>(parsed))
              ? void()
              : void(error = "argument " + std::to_string(I + 1) + " of " + name + " is not valid: '" +
                             args[I] + "'")),
         ...);
        return error;
    }

    std::map<std::string, Entry, std::less<>> ops_;
};

}  // namespace engine
