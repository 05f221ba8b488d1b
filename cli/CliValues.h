#pragma once

#include <QCommandLineOption>
#include <QString>

#include <array>
#include <optional>

// How every option group reads values and words its refusals.

// The option as typed: "--" and its long name.
QString OptionName(const QCommandLineOption& option);
// A whole number within low..high; empty otherwise.
std::optional<int> WholeIn(const QString& text, int low, int high);
// "RRGGBB" in hexadecimal, with or without a leading '#', as red, green and blue.
std::optional<std::array<int, 3>> HexRgb(QString text);
