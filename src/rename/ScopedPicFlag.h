#pragma once

#include "rename/PicInfoManager.h"

// Holds the wildcard manager on one format family for a scope and restores the previous one.
class TScopedPicFlag {
public:
    TScopedPicFlag(TKoPictureInfoManager& wildcards, PicFlag flag)
        : FWildcards(wildcards), FPrevious(wildcards.Flag()) {
        wildcards.SetFlag(flag);
    }
    ~TScopedPicFlag() { FWildcards.SetFlag(FPrevious); }
    TScopedPicFlag(const TScopedPicFlag&) = delete;
    TScopedPicFlag& operator=(const TScopedPicFlag&) = delete;

private:
    TKoPictureInfoManager& FWildcards;
    PicFlag FPrevious;
};
