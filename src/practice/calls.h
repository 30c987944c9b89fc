// The calls of the simulated stations and how a person hears a call sent to them.
#pragma once

#include <string>
#include <string_view>

#include "practice/random.h"

namespace talven {

// A plausible call of this contest's stations: a prefix, a digit and one to three letters.
std::string GeneratedCall(PracticeRandom& random);

// How a call sent by the operator stands to a station's own call: its own, nearly its
// own (one or two characters wrong, or "?" standing for some), or another's.
enum class CallMatch { Exact, Near, None };
CallMatch MatchCall(std::string_view sent, std::string_view own);

}  // namespace talven
