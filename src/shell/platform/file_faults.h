#pragma once

namespace qf::file_faults {

// The steps of file access that can fail on a real disk.
enum class Step { Write, Rename, Sync, MakeFolder };

// A test seam: once armed, the n-th step of that kind (counted from 1) fails with the error number
// given (ENOSPC, EIO, EACCES, ...), and so do the steps after it up to `times` in all, as a folder that
// keeps refusing. The program itself never arms it, so each step costs one check.
void arm(Step step, int nth, int error, int times = 1);
void disarm();
// Whether the armed fault has struck.
bool struck();

// Asked before each step: the error number to fail it with, or 0 to go on.
int faultFor(Step step);

} // namespace qf::file_faults
