/*
 * Return types that hold either a result or a failure, so a caller tests ok() before reading
 * value() or error(). The constructors are implicit, which lets a function return a plain value,
 * or what fail() gives, without naming the type. The void specialisations store only the failure
 * side. The result classes are [[nodiscard]], so the compiler warns when a caller drops one
 * unread.
 */
#pragma once
// Failures are values that carry the Dutch message text; nothing is thrown across a module
// boundary.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace morvandel {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    // The alternative is picked by index, not by type, so a T that could itself be built from an
    // Error still lands in slot 0.
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    // Used as std::move(r).value(). The reference points into the result, so store it as a T
    // before a temporary result ends; ok() stays true after the move.
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const {
        assert(!ok());
        return std::get<1>(v_).message;
    }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.message)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        assert(failed_);
        return error_;
    }

private:
    std::string error_;
    // Kept apart from the text, so a failure with an empty message still counts as one.
    bool failed_ = false;
};

// The Error converts to a Result of whichever type the calling function returns.
inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace morvandel

namespace morvandel {

// A value or a typed error, for operations whose callers tell kinds of failure apart (the
// error type says why, and gives its Dutch text through its own `to_string`).
template <class T, class E>
class [[nodiscard]] Expected {
public:
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : v_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(v_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(v_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(v_));
    }
    const E& error() const {
        assert(!ok());
        return std::get<1>(v_);
    }

private:
    std::variant<T, E> v_;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
public:
    Expected() = default;
    Expected(E error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const E& error() const {
        assert(!ok());
        return *error_;
    }

private:
    // Empty means success, which is what default construction gives.
    std::optional<E> error_;
};

}  // namespace morvandel
