#pragma once

#include <QString>

#include <optional>
#include <utility>

// Why an operation failed, in the words the user is shown.
struct TFailure {
    QString Error;
};

// The outcome of a fallible operation: its value, or the reason it failed. Returned by every
// fallible function and marked [[nodiscard]], so that a failure cannot pass unseen.
template <class T = void> class [[nodiscard]] TResult {
public:
    TResult(T value) : FValue(std::move(value)) {}
    TResult(TFailure failure) : FError(std::move(failure.Error)) {}

    bool ok() const { return FValue.has_value(); }
    const T& value() const { return *FValue; }
    T& value() { return *FValue; }
    const QString& error() const { return FError; }

private:
    std::optional<T> FValue;
    QString FError;
};

// An operation that gives nothing but success or its failure.
template <> class [[nodiscard]] TResult<void> {
public:
    TResult() = default;
    TResult(TFailure failure) : FOk(false), FError(std::move(failure.Error)) {}

    bool ok() const { return FOk; }
    const QString& error() const { return FError; }

private:
    bool FOk = true;
    QString FError;
};
