#pragma once

// A value or the fault that explains why there is none. Failures the page
// sees travel as values; exceptions stop at the task boundary.

#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace scoreharbour {

// One sentence for the user and, when the system refused, the system's own
// error, so that callers decide on the error (a name taken, a file missing)
// rather than on its words.
struct Failure {
    std::string message;
    std::error_code cause;  // empty for a fault of our own

    bool is(std::errc error) const { return cause == error; }
    // The same fault with what failed said first: "Could not copy a.json: " + "File exists".
    Failure after(std::string_view words) const { return Failure{std::string(words) + message, cause}; }
};

inline Failure fail(std::string message) { return Failure{std::move(message), {}}; }
inline Failure fail(std::string message, std::error_code cause) { return Failure{std::move(message), cause}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const { return failure().message; }
    const Failure& failure() const { return std::get<1>(state_); }
    // Whether it failed with this system error.
    bool failed_with(std::errc error) const { return !ok() && failure().is(error); }

private:
    std::variant<T, Failure> state_;
};

// For operations that succeed with nothing to say.
struct Done {};
using Status = Result<Done>;
inline Status done() { return Done{}; }

}  // namespace scoreharbour
