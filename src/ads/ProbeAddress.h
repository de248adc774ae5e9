#pragma once
// The connectivity probes' web address, from the build settings of the run.
#include <string>

// The address of the loaded build settings; empty when none are loaded.
std::string ProbeAddress();
