// The registry of bound operations: what a scene's buttons run when clicked and what the headless
// runner's `call Class.Operation ARGS` reaches. An operation is named "Class.Operation"; a bound
// member operation runs on the live instance of its class (the first active one in engine order).
#pragma once

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;

class Operations {
public:
    using Args = std::vector<std::string>;
    // Returns an error text, or nothing when the operation ran.
    using Fn = std::function<std::optional<std::string>(Engine&, const Args&)>;

    void Register(std::string name, Fn fn) { ops_[std::move(name)] = std::move(fn); }
    bool Has(std::string_view name) const { return ops_.find(name) != ops_.end(); }

    std::optional<std::string> Call(Engine& engine, std::string_view name, const Args& args) const {
        const auto it = ops_.find(name);
        if (it == ops_.end()) return "unknown operation " + std::string(name);
        return it->second(engine, args);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : ops_) names.push_back(entry.first);
        return names;
    }

    // Binds `method` of the live T under `name`; arguments are parsed from text by the parameter types.
    template <class T, class R, class... A>
    void Bind(std::string name, R (T::*method)(A...)) {
        Register(name, [name, method](Engine& engine, const Args& args) -> std::optional<std::string> {
            if (args.size() != sizeof...(A)) {
                return name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                       std::to_string(args.size());
            }
            T* target = LiveInstance<T>(engine);
            if (target == nullptr) return "no live " + name.substr(0, name.find('.'));
            std::tuple<std::decay_t<A>...> parsed;
            std::optional<std::string> error;
            ParseAll(name, args, parsed, error, std::index_sequence_for<A...>{});
            if (error) return error;
            std::apply([&](auto&... a) { (target->*method)(a...); }, parsed);
            return std::nullopt;
        });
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
    template <class T, class E>
    static T* LiveInstance(E& engine) {
        return engine.template FindObjectOfType<T>();
    }

    template <class Tuple, std::size_t... I>
    static void ParseAll(const std::string& name, const Args& args, Tuple& parsed, std::optional<std::string>& error,
                         std::index_sequence<I...>) {
        ((error || ParseArg(args[I], std::get<I>(parsed))
              ? void()
              : void(error = "argument " + std::to_string(I + 1) + " of " + name + " is not valid: '" + args[I] +
                             "'")),
         ...);
    }

    std::map<std::string, Fn, std::less<>> ops_;
};

}  // namespace engine
