// The languages the shell knows. The application object keeps the current one
// and the app's offered subset; the language tools map them to codes.
#pragma once

#include <cstdint>

/// The numbers are part of the shell's contract with every app; never reorder.
enum class ZorvikLanguage : int32_t {
    Bengali = 0,
    Bulgarian = 1,
    Catalan = 2,
    SimplifiedChinese = 3,
    TraditionalChinese = 4,
    Croatian = 5,
    Czech = 6,
    Dutch = 7,
    English = 8,
    French = 9,
    German = 10,
    Greek = 11,
    Hindi = 12,
    Hungarian = 13,
    Indonesian = 14,
    Italian = 15,
    Japanese = 16,
    Korean = 17,
    Latvian = 18,
    Norwegian = 19,
    Polish = 20,
    Portuguese = 21,
    Romanian = 22,
    Russian = 23,
    Serbian = 24,
    Slovak = 25,
    Spanish = 26,
    Thai = 27,
    Turkish = 28,
    Ukrainian = 29,
    Unknown = 30,
};
