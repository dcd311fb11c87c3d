/*
 * Wraps dlopen, dlsym and dlclose; an address from Symbol must not be used after the object is
 * gone.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

TDynamicLibrary::TDynamicLibrary(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    // dlerror clears its message when read, so it is called once and the pointer kept.
    const char* message = dlerror();
    load_error_ = message != nullptr ? message : "unknown loader error";
  }
}

TDynamicLibrary::~TDynamicLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* TDynamicLibrary::Symbol(const std::string& name) const {
  if (handle_ == nullptr) return nullptr;
  return dlsym(handle_, name.c_str());
}
