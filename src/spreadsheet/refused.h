// A member call the spreadsheet refuses (no sheet at that position, a name
// another sheet has, an address that is none): it ends the writer that
// made it, and Attempt turns it into an error result for that writer's
// caller, the way a failed automation call ends a routine.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace spreadsheet {

class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Outcome {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
};

// Runs one writer; a refused call inside it ends it with ok false.
template <class Writer>
Outcome Attempt(Writer&& writer) {
  try {
    std::forward<Writer>(writer)();
    return {};
  } catch (const Refused& refused) {
    return {false, refused.what()};
  }
}

}  // namespace spreadsheet
