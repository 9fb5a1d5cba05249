#pragma once
#include "engine/exceptions.h"

namespace Engine {

// A store on disk could not be opened, read or written. The message names the file and the
// database's own error, never a stored value.
class StorageException : public System::Exception {
  public:
    using System::Exception::Exception;
};

}  // namespace Engine
