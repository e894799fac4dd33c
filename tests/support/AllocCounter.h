// Counts every call of the global operator new in this executable.
#pragma once

long long AllocationCount();
