// A shared library loaded with the system loader for the life of the object, and symbol lookup in it.
#pragma once

#include <string>

class TDynamicLibrary {
 public:
  // Loads the library at this exact path, resolving all its symbols at once; IsLoaded() tells the outcome.
  explicit TDynamicLibrary(const std::string& path);
  // Unloads the library.
  ~TDynamicLibrary();
  TDynamicLibrary(const TDynamicLibrary&) = delete;
  TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

  bool IsLoaded() const { return handle_ != nullptr; }
  // The loader's message when loading failed.
  const std::string& LoadError() const { return load_error_; }
  // Address of the exported symbol, or nullptr when the library lacks it (or is not loaded).
  void* Symbol(const std::string& name) const;

 private:
  void* handle_ = nullptr;
  std::string load_error_;
};
