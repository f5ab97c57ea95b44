#pragma once

#include <cstdint>

#include "engine/core/DiskWrite.h"

namespace engine::testing {

// A disk that fills after the given number of bytes, for as long as this lives: every write through
// DiskWrite past it fails with ENOSPC, as a full phone would.
class DiskBudget {
public:
    explicit DiskBudget(int64_t bytes) { DiskWrite::SetBudgetForTesting(bytes); }
    ~DiskBudget() { DiskWrite::SetBudgetForTesting(-1); }
    DiskBudget(const DiskBudget&) = delete;
    DiskBudget& operator=(const DiskBudget&) = delete;
};

}  // namespace engine::testing
