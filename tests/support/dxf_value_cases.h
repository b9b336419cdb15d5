// The value lines that both DXF readers must take alike, with what each
// number rule makes of them: the strict reading (nullopt: a read error), the
// lenient one (a polyline vertex) and the whole one (a flag or colour).
#pragma once

#include <optional>

struct DxfValueCase {
  const char* value;
  std::optional<double> strict;
  double lenient;
};

inline constexpr DxfValueCase kDxfValueCases[] = {
    {"12.5", 12.5, 12.5},
    {"  12.5\t", 12.5, 12.5},
    {"+3", 3, 3},
    {"-.5", -0.5, -0.5},
    {"5.", 5, 5},
    {"1e3", 1000, 1000},
    {"2.5E-2", 0.025, 0.025},
    {"-0", 0, 0},
    {"3.4e38", 3.4e38, 3.4e38},
    // Hexadecimal is no decimal number, whatever the C library would take.
    {"0x10", std::nullopt, 0},
    {"0x1p3", std::nullopt, 0},
    {"1d3", std::nullopt, 1000},
    {"12abc", std::nullopt, 12},
    {"1 2", std::nullopt, 12},
    {"1,5", std::nullopt, 1},
    {"+-5", std::nullopt, 0},
    {"abc", std::nullopt, 0},
    {"", std::nullopt, 0},
    {".", std::nullopt, 0},
    {"inf", std::nullopt, 0},
    {"-infinity", std::nullopt, 0},
    {"nan", std::nullopt, 0},
    // Finite as doubles, but beyond what the store holds in single precision.
    {"1e308", std::nullopt, 0},
    {"-3.5e38", std::nullopt, 0},
    {"1e400", std::nullopt, 0},
};

struct DxfWholeCase {
  const char* value;
  int whole16;
};

inline constexpr DxfWholeCase kDxfWholeCases[] = {
    {"1", 1},        {" 129 ", 129},  {"2.5", 2},   {"3.5", 4},     {"-2.5", -2},
    {"1.7abc", 2},   {"abc", 0},      {"0x10", 0},  {"40000", 32767}, {"-40000", -32768},
    {"1e308", 0},
};
