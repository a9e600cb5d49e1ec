#pragma once
// The runner's JSON reader, under the names the runner's and the soak's
// tests use: they check that trace lines and dumps are well-formed and
// compare key lists exactly.
#include "hosts/sim/JsonReader.h"

namespace chores::sim::test {

using sim::Json;
using sim::JsonReader;

} // namespace chores::sim::test
