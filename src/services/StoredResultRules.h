#pragma once

#include "model/AnalysisResult.h"

// What every result the scanner writes holds, checked on a stored result
// before the history takes it: no size, count, depth or duration below zero,
// and no more largest files than a scan keeps. A file that breaks a rule was
// not written by a scan (or was damaged since), and would show nonsense.
class StoredResultRules
{
public:
    // Throws Error naming the first value that breaks a rule
    // ("result.largestFiles[2].size: the size -1 is negative").
    static void check(const AnalysisResult& result);
};
