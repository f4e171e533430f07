// A stored monitor request read back: the choices it makes and whatever in it
// the composer would never have written.
#pragma once

#include <cstddef>

#include "core/model/file_problem.h"
#include "requests/model/monitor_request.h"

namespace kwil::requests::monitor {

// Reads the request from a file's bytes into *choices (when the size is
// right) and reports what differs from a composed request: the size, the
// kind "ML", the flag bytes, the '1' at its place and zero bytes.
bool CheckRequest(const unsigned char* bytes, std::size_t size, Choices* choices,
                  kwil::core::FileProblems* problems);

}  // namespace kwil::requests::monitor
